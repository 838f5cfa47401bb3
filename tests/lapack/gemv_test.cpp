#include <gtest/gtest.h>

#include <limits>

#include "DeviceArrays.h"
#include "LibraryTest.h"
#include "core/Devices.h"
#include "lapack/gemv.h"

namespace {

using namespace testing_support;

template <class T>
class GemvTransposedTest : public LibraryTest {};
TYPED_TEST_SUITE(GemvTransposedTest, AllTypes);

struct Shape {
    int m, n, incx, incy;
};

// y := alpha op(A) x + beta y in double precision on the host, as the reference.
template <class T>
std::vector<T> Reference(const Shape& s, bool conj, T alpha, const std::vector<T>& a, int lda,
                         const std::vector<T>& x, T beta, std::vector<T> y) {
    for (int j = 0; j < s.n; ++j) {
        std::complex<double> sum = 0;
        for (int i = 0; i < s.m; ++i) {
            const std::complex<double> aij = Widen(At(a, i, j, lda));
            sum += (conj ? std::conj(aij) : aij) * Widen(x[static_cast<std::size_t>(i) * s.incx]);
        }
        T& yj = y[static_cast<std::size_t>(j) * s.incy];
        const std::complex<double> old = Magnitude(beta) == 0 ? 0 : Widen(yj) * Widen(beta);
        yj = Narrow<T>(Widen(alpha) * sum + old);
    }
    return y;
}

// Sizes on both sides of a chunk (512 rows for float, 128 otherwise) and of a block's columns.
TYPED_TEST(GemvTransposedTest, MatchesTheReferenceAcrossChunksAndPartialBlocks) {
    using T = TypeParam;
    const Shape shapes[] = {{1, 1, 1, 1},    {100, 31, 1, 1}, {128, 33, 3, 2},
                            {512, 16, 1, 1}, {513, 40, 2, 3}, {1000, 65, 1, 1}};
    const T alpha = Narrow<T>({0.75, -0.5}), beta = Narrow<T>({-1.25, 0.25});
    for (const Shape& s : shapes) {
        for (bool conj : {false, true}) {
            const int lda = s.m + 7;
            const auto a = Random<T>(static_cast<std::size_t>(lda) * s.n, 1);
            const auto x = Random<T>(static_cast<std::size_t>(s.m) * s.incx, 2);
            const auto y = Random<T>(static_cast<std::size_t>(s.n) * s.incy, 3);
            DeviceArray<T> da(a), dx(x), dy(y);
            orva::GemvTransposed<T>(conj, s.m, s.n, alpha, da.get(), lda, dx.get(), s.incx, beta,
                                    dy.get(), s.incy);
            // Sums of m products of values below one: (m + 2) roundings of terms near sqrt(m).
            const double tolerance = 2 * (s.m + 2) * Epsilon<T>() * std::sqrt(s.m);
            EXPECT_TRUE(Near(dy.ToHost(), Reference(s, conj, alpha, a, lda, x, beta, y), tolerance))
                << s.m << " x " << s.n << " conj " << conj;
        }
    }
}

// With beta zero, y is written without being read: a NaN in it leaves no trace.
TYPED_TEST(GemvTransposedTest, ZeroBetaIgnoresWhatYHeld) {
    using T = TypeParam;
    const Shape s{70, 20, 1, 1};
    const auto a = Random<T>(70 * 20, 4), x = Random<T>(70, 5);
    const std::vector<T> y(20, Narrow<T>({std::numeric_limits<double>::quiet_NaN(), 0}));
    DeviceArray<T> da(a), dx(x), dy(y);
    const T negativeZero = Narrow<T>({-0.0, -0.0});
    orva::GemvTransposed<T>(false, 70, 20, T(1), da.get(), 70, dx.get(), 1, negativeZero, dy.get(),
                            1);
    EXPECT_TRUE(Near(dy.ToHost(), Reference(s, false, T(1), a, 70, x, T(0), std::vector<T>(20)),
                     100 * Epsilon<T>()));
}

// More columns than one row of blocks covers on a 1.x device (32 times its x limit of 65535, in
// float) take two launches there, each over its own columns and elements of y, and one launch on a
// later device.
TEST_F(LibraryTest, GemvTransposedSplitsColumnsBeyondOneRowOfBlocks) {
    int limits[3];
    CurrentMaxGridSize(limits);
    const Shape s{3, 65535 * 32 + 1, 1, 2};
    const int lda = s.m;
    const auto a = Random<float>(static_cast<std::size_t>(lda) * s.n, 4);
    const auto x = Random<float>(static_cast<std::size_t>(s.m), 5);
    const auto y = Random<float>(static_cast<std::size_t>(s.n) * s.incy, 6);
    DeviceArray<float> da(a), dx(x), dy(y);
    const long launches = CallCountOf(orvaCpuLaunch, [&] {
        orva::GemvTransposed<float>(false, s.m, s.n, 0.75f, da.get(), lda, dx.get(), s.incx, -1.25f,
                                    dy.get(), s.incy);
    });
    EXPECT_EQ(launches, limits[0] == 65535 ? 2 : 1);
    EXPECT_TRUE(
        Near(dy.ToHost(), Reference(s, false, 0.75f, a, lda, x, -1.25f, y), 10 * Epsilon<float>()));
}

}  // namespace
