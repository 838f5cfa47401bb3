#include <gtest/gtest.h>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "RegisteredKernels.h"
#include "lapack/Copy.h"
#include "lapack/Geometry.h"

namespace {

using namespace testing_support;

template <class T>
class CopyTest : public LibraryTest {};
TYPED_TEST_SUITE(CopyTest, AllTypes);

template <class T>
class CopyLaunchTest : public LibraryTest {};
TYPED_TEST_SUITE(CopyLaunchTest, SingleTypes);

// The copies as the drivers start them: by the launch function where one serves T, otherwise the
// registered instance over the same geometry.
template <class T>
void CopyMatrixOn(int m, int n, T* dst, int lddst, T* src, int ldsrc) {
    if constexpr (kLaunched<T>) {
        orva::CopyMatrix(m, n, dst, lddst, src, ldsrc);
    } else {
        const cudalib::Map2D map(m, n);
        LaunchByName<void (*)(int, int, T*, int, T*, int)>(
            Instance("CopyMatrix_k", TypeName<T>()).c_str(), map.gridDim(), map.blockDim(), m, n,
            dst, lddst, src, ldsrc);
    }
}

template <class T>
void CopyRealOn(int n, T* y, std::int64_t incy, Real<T>* x, int incx) {
    if constexpr (kLaunched<T>) {
        orva::CopyVectorRealToComplex(n, y, incy, x, incx);
    } else {
        const cudalib::Map1D map(n);
        LaunchByName<void (*)(int, T*, std::int64_t, Real<T>*, int)>(
            Instance("CopyVectorRealToComplex_k", "cudalib::Map1D, " + TypeName<T>()).c_str(),
            map.gridDim(), map.blockDim(), n, y, incy, x, incx);
    }
}

TYPED_TEST(CopyTest, MatrixCopiesExactlyTheBlock) {
    using T = TypeParam;
    for (const auto& [m, n] : {std::pair{1, 1}, {17, 3}, {16, 16}, {33, 40}, {5, 100}}) {
        const int lddst = m + 3, ldsrc = m + 5;
        const auto src = Random<T>(static_cast<std::size_t>(ldsrc) * n, 1);
        auto dst = Random<T>(static_cast<std::size_t>(lddst) * (n + 1), 2);
        DeviceArray<T> dsrc(src), ddst(dst);
        CopyMatrixOn(m, n, ddst.get(), lddst, dsrc.get(), ldsrc);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) At(dst, i, j, lddst) = At(src, i, j, ldsrc);
        EXPECT_TRUE(SameElements(ddst.ToHost(), dst)) << m << " x " << n;
        EXPECT_TRUE(SameElements(dsrc.ToHost(), src)) << "src is only read";
    }
}

// gebrd's use: a real vector onto the diagonal of a padded matrix (incy = lda + 1), and plain
// strided vectors across several blocks.
TYPED_TEST(CopyTest, RealVectorLandsOnItsStridesWithZeroImaginaryParts) {
    using T = TypeParam;
    struct Case {
        int n, incy, incx;
        bool diagonal;  // y is an (incy - 1) x n matrix
    };
    for (const Case c : {Case{3, 6, 1, true}, Case{40, 46, 2, true}, Case{300, 2, 3, false},
                         Case{257, 1, 1, false}}) {
        const std::size_t ySize = static_cast<std::size_t>(c.incy - (c.diagonal ? 1 : 0)) * c.n;
        auto y = Random<T>(ySize + 1, 3);
        const auto x = Random<Real<T>>(static_cast<std::size_t>(c.incx) * c.n, 4);
        DeviceArray<T> dy(y);
        DeviceArray<Real<T>> dx(x);
        CopyRealOn(c.n, dy.get(), c.incy, dx.get(), c.incx);
        for (std::size_t k = 0; k < static_cast<std::size_t>(c.n); ++k)
            y[k * c.incy] = Value<T>(x[k * c.incx]);
        EXPECT_TRUE(SameElements(dy.ToHost(), y)) << c.n << " " << c.incy << " " << c.incx;
    }
}

using CopyOnDevice = LibraryTest;

// The longest vector of a one-row grid on a first-generation device (x limit 65535) plus one: its
// grid has two rows there, and the flat index must still give each element one thread. Element k
// gets k, exact in a float below 2^24.
TEST_F(CopyOnDevice, RealVectorCopyGivesEachElementItsOwnThread) {
    const int n = 16776961;
    std::vector<float> x(n);
    for (int k = 0; k < n; ++k) x[k] = static_cast<float>(k);
    DeviceArray<float> dx(x), dy(static_cast<std::size_t>(n) + 1, -1.0f);
    orva::CopyVectorRealToComplex(n, dy.get(), 1, dx.get(), 1);
    x.push_back(-1.0f);  // past the end: untouched
    EXPECT_TRUE(SameElements(dy.ToHost(), x));
}

TYPED_TEST(CopyLaunchTest, EmptyVectorsAndNonPositiveStridesLaunchNothing) {
    using T = TypeParam;
    const long launches = CallCountOf(orvaCpuLaunch, [] {
        for (const auto& [n, incy, incx] :
             {std::tuple{0, 1, 1}, {-2, 1, 1}, {3, 0, 1}, {3, -1, 1}, {3, 1, 0}, {3, 1, -1}})
            orva::CopyVectorRealToComplex<T>(n, nullptr, incy, nullptr, incx);
    });
    EXPECT_EQ(launches, 0);
}

// Element offsets are 64-bit: columns 2 and 3 of dst lie past 2^31 and 2^32 elements.
TEST_F(CopyOnDevice, MatrixCopyReachesOffsetsPast32Bits) {
    const int m = 3, n = 4;
    FarMatrix<float> dst(m, n);
    dst.Put(Random<float>(m * n, 4));
    const std::vector<float> src = Random<float>(m * n, 5);
    DeviceArray<float> dsrc(src);
    orva::CopyMatrix(m, n, dst.get(), dst.ld, dsrc.get(), m);
    EXPECT_TRUE(SameElements(dst.Get(), src));
}

// The kernels that nothing launches, each against its one-line effect.
TYPED_TEST(CopyTest, UnlaunchedKernelsMatchTheirEffects) {
    using T = TypeParam;
    const dim3 one(1, 1, 1);
    const auto values = Random<T>(2, 6);
    const auto reals = Random<Real<T>>(1, 7);
    DeviceArray<T> pair(values);
    LaunchByName<void (*)(T*, T*)>(Instance("CopySingle_k", TypeName<T>()).c_str(), one, one,
                                   pair.get(), pair.get() + 1);
    EXPECT_TRUE(SameElements(pair.ToHost(), {values[1], values[1]}));

    DeviceArray<T> single(values);
    DeviceArray<Real<T>> real(reals);
    LaunchByName<void (*)(T*, Real<T>*)>(Instance("CopyRealToComplex_k", TypeName<T>()).c_str(),
                                         one, one, single.get() + 1, real.get());
    EXPECT_TRUE(SameElements(single.ToHost(), {values[0], Value<T>(reals[0])}));

    if constexpr (orva::IsComplex<T>::value) {
        LaunchByName<void (*)(Real<T>*, T*)>(Instance("CopyComplexToReal_k", TypeName<T>()).c_str(),
                                             one, one, real.get(), pair.get());
        EXPECT_TRUE(SameElements(real.ToHost(), {values[1].re}));
    }

    const int n = 300, incy = 2, incx = 3;
    const auto x = Random<T>(static_cast<std::size_t>(incx) * n, 8);
    auto y = Random<T>(static_cast<std::size_t>(incy) * n + 1, 9);
    DeviceArray<T> dx(x), dy(y);
    const cudalib::Map1D map(n);
    LaunchByName<void (*)(int, T*, int, T*, int)>(
        Instance("CopyVector_k", "cudalib::Map1D, " + TypeName<T>()).c_str(), map.gridDim(),
        map.blockDim(), n, dy.get(), incy, dx.get(), incx);
    for (std::size_t k = 0; k < n; ++k) y[k * incy] = x[k * incx];
    EXPECT_TRUE(SameElements(dy.ToHost(), y));
}

}  // namespace
