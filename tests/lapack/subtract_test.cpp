#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/Subtract.h"

namespace {

using namespace testing_support;

struct Problem {
    int m, n;
    bool transA, transB;
    int lda, ldb;

    int rowsA() const { return transA ? n : m; }
    int colsA() const { return transA ? m : n; }
    int rowsB() const { return transB ? n : m; }
    int colsB() const { return transB ? m : n; }
};

// A after the subtraction. One subtraction of two elements of the type, computed in double and
// rounded once, is the type's own correctly rounded difference, so results compare bit for bit.
template <class T>
std::vector<T> Expected(const Problem& p, std::vector<T> a, const std::vector<T>& b) {
    const auto op = [](bool trans, std::complex<double> x) { return trans ? std::conj(x) : x; };
    for (int j = 0; j < p.n; ++j) {
        for (int i = 0; i < p.m; ++i) {
            T& aij = p.transA ? At(a, j, i, p.lda) : At(a, i, j, p.lda);
            const T bij = p.transB ? At(b, j, i, p.ldb) : At(b, i, j, p.ldb);
            aij = Narrow<T>(op(p.transA, Widen(aij)) - op(p.transB, Widen(bij)));
        }
    }
    return a;
}

// Runs body(A, B) on device copies of random operands with padded leading dimensions, and
// compares A, padding included, with the expected result; B is only read.
template <class T, class Body>
void CheckSubtraction(Problem p, Body body) {
    p.lda = p.rowsA() + 3;
    p.ldb = p.rowsB() + 2;
    const auto a = Random<T>(static_cast<std::size_t>(p.lda) * p.colsA(), 11);
    const auto b = Random<T>(static_cast<std::size_t>(p.ldb) * p.colsB(), 12);
    DeviceArray<T> da(a), db(b);
    body(da.get(), p.lda, db.get(), p.ldb);
    EXPECT_TRUE(SameElements(da.ToHost(), Expected(p, a, b)))
        << p.m << " x " << p.n << ", transA " << p.transA << ", transB " << p.transB;
    EXPECT_TRUE(SameElements(db.ToHost(), b)) << "B is only read";
}

// Partial 16 x 16 blocks in both directions, and m != n so that a swapped index shows.
constexpr int kShapes[][2] = {{1, 1}, {17, 5}, {5, 33}, {40, 33}};

template <class T>
class SubtractMatrixTest : public LibraryTest {};
TYPED_TEST_SUITE(SubtractMatrixTest, SingleTypes);

// Only upper-case 'T' and 'C' transpose, and both conjugate a complex operand.
TYPED_TEST(SubtractMatrixTest, ChoosesTheKernelFromTheLetters) {
    using T = TypeParam;
    const struct {
        char transa, transb;
        bool transA, transB;
    } letters[] = {{'N', 'N', false, false}, {'N', 'C', false, true},  {'N', 'T', false, true},
                   {'C', 'N', true, false},  {'T', 'C', true, true},   {'C', 'T', true, true},
                   {'n', 'n', false, false}, {'X', 'N', false, false}, {'c', 't', false, false}};
    for (const auto& l : letters) {
        for (const auto& [m, n] : kShapes) {
            CheckSubtraction<T>(
                {m, n, l.transA, l.transB, 0, 0}, [&](T* A, int lda, T* B, int ldb) {
                    orva::SubtractMatrix<T>(l.transa, l.transb, m, n, A, lda, B, ldb);
                });
        }
    }
}

// A far operand holds element (i, j) at i + j kFarLd, so that its column 2 lies past 2^31
// elements: first A, then a transposed B.
TYPED_TEST(SubtractMatrixTest, ReachesElementsPastTwoToTheThirtyOne) {
    using T = TypeParam;
    const auto far = [](int i, int j) { return i + std::int64_t{j} * kFarLd; };
    const auto a = Random<T>(6, 13), b = Random<T>(6, 14);
    const auto storeFar = [&](SparseDeviceArray<T>& x, const std::vector<T>& packed) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i) x.Set(far(i, j), At(packed, i, j, 2));
    };
    {
        SparseDeviceArray<T> da(far(2, 2));
        storeFar(da, a);
        DeviceArray<T> db(b);
        orva::SubtractMatrix<T>('N', 'N', 2, 3, da.get(), kFarLd, db.get(), 2);
        const std::vector<T> expected = Expected({2, 3, false, false, 2, 2}, a, b);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(da.Get(far(i, j)), At(expected, i, j, 2)) << i << ", " << j;
    }
    {
        DeviceArray<T> da(a);
        SparseDeviceArray<T> db(far(2, 2));
        storeFar(db, b);
        orva::SubtractMatrix<T>('N', 'C', 3, 2, da.get(), 3, db.get(), kFarLd);
        EXPECT_TRUE(SameElements(da.ToHost(), Expected({3, 2, false, true, 3, 2}, a, b)));
    }
}

// Every kernel on every element type, by the name it is registered under.
template <class T>
class SubtractKernelTest : public LibraryTest {};
TYPED_TEST_SUITE(SubtractKernelTest, AllTypes);

TYPED_TEST(SubtractKernelTest, EachKernelOnEachElementType) {
    using T = TypeParam;
    const struct {
        const char* kernel;
        bool transA, transB;
    } kernels[] = {{"SubtractMatrix_NN_k", false, false},
                   {"SubtractMatrix_NT_k", false, true},
                   {"SubtractMatrix_TN_k", true, false},
                   {"SubtractMatrix_TT_k", true, true}};
    for (const auto& k : kernels) {
        const std::string name = Instance(k.kernel, TypeName<T>());
        for (const auto& [m, n] : kShapes) {
            CheckSubtraction<T>({m, n, k.transA, k.transB, 0, 0},
                                [&](T* A, int lda, T* B, int ldb) {
                                    LaunchByName<void (*)(int, int, T*, int, T*, int)>(
                                        name.c_str(), dim3((m + 15) / 16, (n + 15) / 16),
                                        dim3(16, 16), m, n, A, lda, B, ldb);
                                });
        }
    }
}

}  // namespace
