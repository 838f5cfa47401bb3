#include <gtest/gtest.h>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/Geometry.h"
#include "lapack/brd.h"

namespace {

using namespace testing_support;

template <class T>
class OrgbrCopyTest : public LibraryTest {};
TYPED_TEST_SUITE(OrgbrCopyTest, AllTypes);

template <class T>
class OrgbrCopyLaunchTest : public LibraryTest {};
TYPED_TEST_SUITE(OrgbrCopyLaunchTest, SingleTypes);

// By the launch function where one serves T, otherwise the registered kernel over the same
// geometry: n - 1 threads, given n.
template <class T>
void OrgbrCopyOn(char uplo, int n, T* A, int lda) {
    if constexpr (kLaunched<T>) {
        orva::OrgbrCopy(uplo, n, A, lda);
    } else {
        const cudalib::Map1D map(n - 1);
        LaunchByName<void (*)(int, T*, int)>(
            Instance(uplo == 'L' ? "ORGBR_COPY_L_k" : "ORGBR_COPY_U_k", TypeName<T>()).c_str(),
            map.gridDim(), map.blockDim(), n, A, lda);
    }
}

// The shifted matrix from a copy of the old one, so that the in-place order does not matter:
// for 'L' each row from 1 moves one column right; for 'U' rows 1 to j - 1 of each column j >= 2
// take the row above.
template <class T>
std::vector<T> Shifted(char uplo, const std::vector<T>& a, int n, int lda) {
    std::vector<T> b = a;
    for (int j = 1; j < n; ++j)
        for (int i = 1; i < n; ++i) {
            if (uplo == 'L') At(b, i, j, lda) = At(a, i, j - 1, lda);
            if (uplo == 'U' && i < j) At(b, i, j, lda) = At(a, i - 1, j, lda);
        }
    return b;
}

TYPED_TEST(OrgbrCopyTest, ShiftsTheReflectorsRightOrDown) {
    using T = TypeParam;
    // 300 needs two blocks of rows or columns, the second one partial.
    for (const int n : {2, 3, 4, 17, 300}) {
        for (const char uplo : {'L', 'U'}) {
            const int lda = n + 3;
            const auto a = Random<T>(static_cast<std::size_t>(lda) * n, 1);
            DeviceArray<T> da(a);
            OrgbrCopyOn(uplo, n, da.get(), lda);
            EXPECT_TRUE(SameElements(da.ToHost(), Shifted(uplo, a, n, lda))) << uplo << " " << n;
        }
    }
}

TYPED_TEST(OrgbrCopyLaunchTest, SmallMatricesAndOtherLettersLaunchNothing) {
    using T = TypeParam;
    const long launches = CallCountOf(orvaCpuLaunch, [] {
        for (const int n : {1, 0, -3}) {
            orva::OrgbrCopy<T>('L', n, nullptr, 1);
            orva::OrgbrCopy<T>('U', n, nullptr, 1);
        }
        for (const char uplo : {'l', 'u', 'X'}) orva::OrgbrCopy<T>(uplo, 5, nullptr, 5);
    });
    EXPECT_EQ(launches, 0);
}

using OrgbrCopyOnDevice = LibraryTest;

// Element offsets are 64-bit: columns 2 and 3 lie past 2^31 and 2^32 elements.
TEST_F(OrgbrCopyOnDevice, ReachesOffsetsPast32Bits) {
    const int n = 4;
    FarMatrix<float> far(n, n);
    const auto a = Random<float>(n * n, 5);
    far.Put(a);
    orva::OrgbrCopy('L', n, far.get(), far.ld);
    const auto shifted = Shifted('L', a, n, n);
    EXPECT_TRUE(SameElements(far.Get(), shifted));
    orva::OrgbrCopy('U', n, far.get(), far.ld);
    EXPECT_TRUE(SameElements(far.Get(), Shifted('U', shifted, n, n)));
}

}  // namespace
