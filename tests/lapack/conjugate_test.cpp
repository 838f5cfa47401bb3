#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/Conjugate.h"

namespace {

using namespace testing_support;

// a with the elements (i, j) of its leading m x n block for which pick(i, j) holds conjugated.
template <class T>
std::vector<T> Conjugated(std::vector<T> a, int m, int n, int lda,
                          const std::function<bool(int, int)>& pick) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            if (pick(i, j)) At(a, i, j, lda) = orva::Conjugate(At(a, i, j, lda));
    return a;
}

const auto kEvery = [](int, int) { return true; };

struct Size {
    int m, n;
};
// One element, whole and partial 16 x 16 blocks, more rows than columns and the reverse.
constexpr Size kSizes[] = {{1, 1}, {16, 16}, {17, 5}, {5, 37}, {33, 40}};

using ConjugateMatrixTest = LibraryTest;

TEST_F(ConjugateMatrixTest, ConjugatesTheMatrixAndNotItsPadding) {
    for (const Size s : kSizes) {
        const int lda = s.m + 3;
        const auto a = Random<C>(static_cast<std::size_t>(lda) * s.n + 2, 5);
        DeviceArray<C> da(a);
        orva::ConjugateMatrix<C>(s.m, s.n, da.get(), lda);
        EXPECT_TRUE(SameElements(da.ToHost(), Conjugated(a, s.m, s.n, lda, kEvery)))
            << s.m << " x " << s.n;
    }
}

TEST_F(ConjugateMatrixTest, ReachesElementsPastTwoToTheThirtyOne) {
    const int m = 2, n = 3;
    const auto far = [](int i, int j) { return i + std::int64_t{j} * kFarLd; };
    const auto a = Random<C>(m * n, 6);
    SparseDeviceArray<C> da(far(m, n - 1));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) da.Set(far(i, j), At(a, i, j, m));
    orva::ConjugateMatrix<C>(m, n, da.get(), kFarLd);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            EXPECT_EQ(da.Get(far(i, j)), orva::Conjugate(At(a, i, j, m))) << i << ", " << j;
}

TEST_F(ConjugateMatrixTest, ChecksItsArgumentsInOrder) {
    C* p = reinterpret_cast<C*>(alignof(C) * 64);  // never touched: every case is refused
    ExpectArgumentErrors({
        {[&] { orva::ConjugateMatrix<C>(-1, 3, p, 1); }, -1},
        {[&] { orva::ConjugateMatrix<C>(2, -1, p, 2); }, -2},
        {[] { orva::ConjugateMatrix<C>(2, 3, nullptr, 1); }, -4},  // lda before A
        {[] { orva::ConjugateMatrix<C>(2, 3, nullptr, 2); }, -3},
    });
    // Empty matrices pass with a null A and launch nothing; the real form does nothing at all.
    const long launches = CallCountOf(orvaCpuLaunch, [] {
        orva::ConjugateMatrix<C>(2, 0, nullptr, 2);
        orva::ConjugateMatrix<C>(0, 3, nullptr, 0);
        orva::ConjugateMatrix<float>(-1, -2, nullptr, -3);
        orva::ConjugateMatrix<float>(4, 4, nullptr, 4);
    });
    EXPECT_EQ(launches, 0);
}

// The kernels that no launch function starts, run by name, on every element type: a real
// instance leaves its operand as it was, which is its conjugate.
template <class T>
class ConjugateKernelTest : public LibraryTest {};
TYPED_TEST_SUITE(ConjugateKernelTest, AllTypes);

// The 2-D kernel of one of the maps over an m x n matrix in 16 x 16 blocks.
template <class T>
void RunMatrixKernel(const std::string& name, const Size& s,
                     const std::function<bool(int, int)>& pick) {
    const int lda = s.m + 2;
    const auto a = Random<T>(static_cast<std::size_t>(lda) * s.n, 9);
    DeviceArray<T> da(a);
    const dim3 grid((s.m + 15) / 16, (s.n + 15) / 16);
    LaunchByName<void (*)(int, int, T*, int)>(name.c_str(), grid, dim3(16, 16), s.m, s.n, da.get(),
                                              lda);
    EXPECT_TRUE(SameElements(da.ToHost(), Conjugated(a, s.m, s.n, lda, pick)))
        << name << ", " << s.m << " x " << s.n;
}

TYPED_TEST(ConjugateKernelTest, TrianglesWithAndWithoutTheDiagonal) {
    using T = TypeParam;
    const struct {
        const char* upper;
        const char* diag;
        std::function<bool(int, int)> pick;
    } triangles[] = {{"true", "true", [](int i, int j) { return i <= j; }},
                     {"true", "false", [](int i, int j) { return i < j; }},
                     {"false", "true", [](int i, int j) { return i >= j; }},
                     {"false", "false", [](int i, int j) { return i > j; }}};
    for (const auto& t : triangles)
        for (const Size s : {Size{17, 5}, Size{20, 37}})
            RunMatrixKernel<T>(Instance("ConjugateMatrixTriangular_k",
                                        "cudalib::TriangularMap2D, " + TypeName<T>() + ", " +
                                            t.upper + ", " + t.diag),
                               s, t.pick);
}

TEST_F(ConjugateMatrixTest, DoublePrecisionInstance) {
    const std::string name = Instance("ConjugateMatrix_k", "cudalib::Map2D, " + TypeName<Z>());
    for (const Size s : kSizes) RunMatrixKernel<Z>(name, s, kEvery);
}

// Strided vectors over one-row grids and over a grid of two rows, whose second row holds the
// upper half of the flat index.
TYPED_TEST(ConjugateKernelTest, StridedVectorsAcrossBlocksAndGridRows) {
    using T = TypeParam;
    const std::string name = Instance("ConjugateVector_k", "cudalib::Map1D, " + TypeName<T>());
    const struct {
        int n, incx;
        dim3 grid;
    } cases[] = {{1, 1, dim3(1)}, {300, 1, dim3(2)}, {300, 3, dim3(2)}, {400, 2, dim3(1, 2)}};
    for (const auto& c : cases) {
        const auto x = Random<T>(static_cast<std::size_t>(c.n) * c.incx + 1, 4);
        DeviceArray<T> dx(x);
        LaunchByName<void (*)(int, T*, int)>(name.c_str(), c.grid, dim3(256), c.n, dx.get(),
                                             c.incx);
        EXPECT_TRUE(SameElements(dx.ToHost(), Conjugated(x, 1, c.n, c.incx, kEvery)))
            << c.n << " by " << c.incx;
    }
}

}  // namespace
