/*
 * Fills matrices with one value off the diagonal and another on it, in the part a letter selects,
 * and compares the result with a fill computed on the host. Each fill test starts from random
 * data, runs the device fill, applies SetPart to the host copy and expects identical elements.
 * Types without a launch function go through the registered kernel instead, while argument checks
 * and empty sizes are tested on the launch function alone.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/Geometry.h"
#include "lapack/LASET.h"

namespace {

using namespace testing_support;

template <class T>
class LasetTest : public LibraryTest {};
TYPED_TEST_SUITE(LasetTest, AllTypes);

template <class T>
class LasetLaunchTest : public LibraryTest {};
TYPED_TEST_SUITE(LasetLaunchTest, SingleTypes);

// By the launch function where one serves T, otherwise the registered kernel, which takes the
// letter as it is.
template <class T>
void LasetOn(char uplo, int m, int n, T alpha, T beta, T* A, int lda) {
    if constexpr (kLaunched<T>) {
        orva::Laset(uplo, m, n, alpha, beta, A, lda);
    } else {
        const cudalib::Map2D map(m, n);
        LaunchByName<void (*)(char, int, int, T, T, T*, int)>(
            Instance("LASET_k", TypeName<T>()).c_str(), map.gridDim(), map.blockDim(), uplo, m, n,
            alpha, beta, A, lda);
    }
}

// The expected fill of the part that the upper-case letter names.
template <class T>
void SetPart(std::vector<T>& a, int lda, int m, int n, char part, T alpha, T beta) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            if (i == j) At(a, i, j, lda) = beta;
            // The diagonal takes beta for every letter, and 'A' and 'F' both fill the two sides.
            // For a 4 x 2 matrix and 'L', (0, 1) keeps its value, (1, 1) becomes beta and (3, 1)
            // alpha.
            if ((i > j && part != 'U') || (i < j && part != 'L')) At(a, i, j, lda) = alpha;
        }
}

TYPED_TEST(LasetTest, SetsThePartAndLeavesTheRest) {
    using T = TypeParam;
    const std::string letters = kLaunched<T> ? "ULAFulaf" : "ULAF";
    const auto scalars = Random<T>(2, 1);  // both parts set for a complex T
    const T alpha = scalars[0], beta = scalars[1];
    for (const auto& [m, n] : {std::pair{3, 3}, {4, 2}, {2, 4}, {17, 33}, {40, 20}}) {
        for (const char uplo : letters) {
            const int lda = m + 3;
            // Three padding rows per column and one column past the matrix hold random values too,
            // so a write outside m x n breaks the comparison.
            auto a = Random<T>(static_cast<std::size_t>(lda) * (n + 1), 2);
            DeviceArray<T> da(a);
            LasetOn(uplo, m, n, alpha, beta, da.get(), lda);
            SetPart(a, lda, m, n, static_cast<char>(std::toupper(uplo)), alpha, beta);
            EXPECT_TRUE(SameElements(da.ToHost(), a)) << uplo << " " << m << " x " << n;
        }
    }
}

TYPED_TEST(LasetLaunchTest, ChecksItsArgumentsInOrder) {
    using T = TypeParam;
    T* p = reinterpret_cast<T*>(alignof(T) * 64);  // never touched: every case is refused
    const auto laset = [](char uplo, int m, int n, T* A, int lda) {
        return [=] { orva::Laset<T>(uplo, m, n, Value<T>(1), Value<T>(2), A, lda); };
    };
    // Each code is minus the position of the first bad argument, with alpha and beta counted as 4
    // and 5. A negative n is refused even when m is 0.
    ExpectArgumentErrors({
        {laset('X', -1, -1, nullptr, 0), -1},
        {laset('F', -1, -1, nullptr, 0), -2},
        {laset('u', 2, -1, nullptr, 0), -3},
        {laset('F', 0, -1, nullptr, 0), -3},
        {laset('L', 2, 3, nullptr, 0), -6},
        {laset('F', 2, 3, p, 1), -7},
        {laset('a', 1, 1, p, 0), -7},
    });
    const long launches = CallCountOf(orvaCpuLaunch, [] {
        orva::Laset<T>('F', 0, 3, Value<T>(1), Value<T>(2), nullptr, 0);
        orva::Laset<T>('l', 3, 0, Value<T>(1), Value<T>(2), nullptr, -1);
    });
    EXPECT_EQ(launches, 0);
}

using LasetOnDevice = LibraryTest;

// Element offsets are 64-bit: columns 2 and 3 lie past 2^31 and 2^32 elements.
TEST_F(LasetOnDevice, ReachesOffsetsPast32Bits) {
    const int m = 4, n = 4;
    FarMatrix<float> far(m, n);
    auto a = Random<float>(m * n, 5);
    far.Put(a);
    orva::Laset('L', m, n, 3.0f, 4.0f, far.get(), far.ld);
    // The host copy is packed, so its leading dimension is m, not far.ld.
    SetPart(a, m, m, n, 'L', 3.0f, 4.0f);
    EXPECT_TRUE(SameElements(far.Get(), a));
}

}  // namespace
