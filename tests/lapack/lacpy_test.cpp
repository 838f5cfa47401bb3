#include <gtest/gtest.h>

#include <cctype>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/Geometry.h"
#include "lapack/LACPY.h"

namespace {

using namespace testing_support;

template <class T>
class LacpyTest : public LibraryTest {};
TYPED_TEST_SUITE(LacpyTest, AllTypes);

template <class T>
class LacpyLaunchTest : public LibraryTest {};
TYPED_TEST_SUITE(LacpyLaunchTest, SingleTypes);

// B := A on the part uplo names: by the launch function where one serves T, otherwise the
// registered kernel of that part over the same geometry.
template <class T>
void LacpyOn(char uplo, int m, int n, T* A, int lda, T* B, int ldb) {
    if constexpr (kLaunched<T>) {
        orva::Lacpy(uplo, m, n, A, lda, B, ldb);
    } else {
        const char* kernel = uplo == 'L'   ? "LACPY_L_Kernel"
                             : uplo == 'U' ? "LACPY_U_Kernel"
                                           : "LACPY_G_Kernel";
        const cudalib::Map2D map(m, n);
        LaunchByName<void (*)(int, int, T*, int, T*, int)>(Instance(kernel, TypeName<T>()).c_str(),
                                                           map.gridDim(), map.blockDim(), m, n, A,
                                                           lda, B, ldb);
    }
}

// Whether (i, j) belongs to the part that the (upper-case) letter names.
bool InPart(char uplo, int i, int j) {
    if (uplo == 'U') return i <= j;
    if (uplo == 'L') return i >= j;
    return true;
}

TYPED_TEST(LacpyTest, CopiesThePartAndLeavesTheRest) {
    using T = TypeParam;
    // The launch function also takes 'A' and lower case; a kernel by name knows its part only.
    const std::string letters = kLaunched<T> ? "ULAFulaf" : "ULF";
    for (const auto& [m, n] : {std::pair{3, 3}, {4, 2}, {2, 4}, {17, 33}, {40, 20}}) {
        for (const char uplo : letters) {
            const int lda = m + 2, ldb = m + 5;
            const auto a = Random<T>(static_cast<std::size_t>(lda) * n, 1);
            auto b = Random<T>(static_cast<std::size_t>(ldb) * (n + 1), 2);
            DeviceArray<T> da(a), db(b);
            LacpyOn(uplo, m, n, da.get(), lda, db.get(), ldb);
            const char part = static_cast<char>(std::toupper(uplo));
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < m; ++i)
                    if (InPart(part, i, j)) At(b, i, j, ldb) = At(a, i, j, lda);
            EXPECT_TRUE(SameElements(db.ToHost(), b)) << uplo << " " << m << " x " << n;
            EXPECT_TRUE(SameElements(da.ToHost(), a)) << "A is only read";
        }
    }
}

TYPED_TEST(LacpyLaunchTest, ChecksItsArgumentsInOrder) {
    using T = TypeParam;
    T* p = reinterpret_cast<T*>(alignof(T) * 64);  // never touched: every case is refused
    const auto lacpy = [](char uplo, int m, int n, T* A, int lda, T* B, int ldb) {
        return [=] { orva::Lacpy<T>(uplo, m, n, A, lda, B, ldb); };
    };
    ExpectArgumentErrors({
        {lacpy('X', -1, -1, nullptr, 0, nullptr, 0), -1},
        {lacpy('\0', 3, 3, p, 3, p, 3), -1},
        {lacpy('F', -1, -1, nullptr, 0, nullptr, 0), -2},
        {lacpy('l', 3, -1, nullptr, 0, nullptr, 0), -3},
        {lacpy('F', 3, 2, nullptr, 0, nullptr, 0), -4},
        {lacpy('F', 3, 2, p, 2, nullptr, 0), -5},
        {lacpy('U', 0, -1, p, 0, p, 0), -3},
        {lacpy('F', 3, 2, p, 3, nullptr, 0), -6},
        {lacpy('F', 3, 2, p, 3, p, 2), -7},
        {lacpy('a', 1, 1, p, 0, p, 1), -5},
        {lacpy('a', 1, 1, p, 1, p, 0), -7},
    });
    // Empty matrices do nothing, whatever the pointers and leading dimensions.
    const long launches = CallCountOf(orvaCpuLaunch, [] {
        orva::Lacpy<T>('F', 0, 5, nullptr, 0, nullptr, 0);
        orva::Lacpy<T>('u', 4, 0, nullptr, 0, nullptr, 0);
    });
    EXPECT_EQ(launches, 0);
}

using LacpyOnDevice = LibraryTest;

// Element offsets are 64-bit: columns 2 and 3 of B lie past 2^31 and 2^32 elements.
TEST_F(LacpyOnDevice, ReachesOffsetsPast32Bits) {
    const int m = 4, n = 4;
    FarMatrix<float> b(m, n);
    auto expected = Random<float>(m * n, 3);
    b.Put(expected);
    const auto a = Random<float>(m * n, 4);
    DeviceArray<float> da(a);
    orva::Lacpy('L', m, n, da.get(), m, b.get(), b.ld);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < m; ++i) At(expected, i, j, m) = At(a, i, j, m);
    EXPECT_TRUE(SameElements(b.Get(), expected));
}

}  // namespace
