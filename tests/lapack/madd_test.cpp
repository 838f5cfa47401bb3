#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"

namespace {

using namespace testing_support;

template <class T>
using Madd = void (*)(int, int, Real<T>, const T*, int, Real<T>, const T*, int, T*, int);

// A kernel, and which of A and B it reads transposed; C is laid out as A is read.
struct Form {
    const char* kernel;
    bool transA;
    bool transB;
};
const Form kForms[] = {{"MADD_NN_k", false, false},
                       {"MADD_NT_k", false, true},
                       {"MADD_TN_k", true, false},
                       {"MADD_TT_k", true, true}};

template <class T>
std::string Name(const Form& f) {
    return Instance(f.kernel, TypeName<T>() + ", " + TypeName<Real<T>>());
}

// Element (i, j) of op(X), for X stored with leading dimension ld.
template <class T>
T& Element(std::vector<T>& x, bool transposed, int i, int j, int ld) {
    return transposed ? At(x, j, i, ld) : At(x, i, j, ld);
}

// alpha a + beta b rounded as the kernels promise: beta b first, then one fused multiply-add,
// part by part.
template <class T>
T Expected(Real<T> alpha, T a, Real<T> beta, T b) {
    if constexpr (orva::IsComplex<T>::value) {
        return T(std::fma(alpha, a.re, beta * b.re), std::fma(alpha, a.im, beta * b.im));
    } else {
        return std::fma(alpha, a, beta * b);
    }
}

template <class T>
class MaddTest : public LibraryTest {};
TYPED_TEST_SUITE(MaddTest, AllTypes);

TYPED_TEST(MaddTest, AddsInEveryFormWithItsRounding) {
    using T = TypeParam;
    using R = Real<T>;
    const R alpha = R(0.7), beta = R(-1.3);
    for (const Form& f : kForms) {
        for (const auto& [m, n] : {std::pair{1, 1}, {17, 5}, {33, 40}}) {
            // The stored shapes: op(A), op(B) and the form of C are m x n.
            const int rowsA = f.transA ? n : m, rowsB = f.transB ? n : m;
            const int lda = rowsA + 3, ldb = rowsB + 1, ldc = rowsA + 2;
            const int columnsA = f.transA ? m : n, columnsB = f.transB ? m : n;
            std::vector<T> a = Random<T>(static_cast<std::size_t>(lda) * columnsA, 1);
            std::vector<T> b = Random<T>(static_cast<std::size_t>(ldb) * columnsB, 2);
            std::vector<T> c = Random<T>(static_cast<std::size_t>(ldc) * columnsA, 3);
            DeviceArray<T> da(a), db(b), dc(c);
            LaunchByName<Madd<T>>(
                Name<T>(f).c_str(),
                dim3(static_cast<unsigned>((m + 15) / 16), static_cast<unsigned>((n + 15) / 16)),
                dim3(16, 16), m, n, alpha, da.get(), lda, beta, db.get(), ldb, dc.get(), ldc);
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < m; ++i) {
                    Element(c, f.transA, i, j, ldc) =
                        Expected(alpha, Element(a, f.transA, i, j, lda), beta,
                                 Element(b, f.transB, i, j, ldb));
                }
            }
            EXPECT_TRUE(SameElements(dc.ToHost(), c)) << Name<T>(f) << " " << m << " x " << n;
            EXPECT_TRUE(SameElements(da.ToHost(), a));
            EXPECT_TRUE(SameElements(db.ToHost(), b));
        }
    }
}

// The bounds are compared signed: a negative size leaves every thread idle.
TYPED_TEST(MaddTest, NegativeSizesWriteNothing) {
    using T = TypeParam;
    const std::vector<T> a = Random<T>(256, 4), c = Random<T>(256, 5);
    DeviceArray<T> da(a), dc(c);
    for (const Form& f : kForms) {
        for (const auto& [m, n] : {std::pair{-1, 5}, {5, -1}}) {
            LaunchByName<Madd<T>>(Name<T>(f).c_str(), dim3(1, 1), dim3(16, 16), m, n, Real<T>(1),
                                  da.get(), 16, Real<T>(1), da.get(), 16, dc.get(), 16);
            EXPECT_TRUE(SameElements(dc.ToHost(), c)) << Name<T>(f) << " " << m << " x " << n;
        }
    }
}

}  // namespace
