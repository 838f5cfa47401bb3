#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

#include "DeviceArrays.h"
#include "KernelInstances.h"
#include "LibraryTest.h"
#include "lapack/symv.h"

namespace {

using namespace testing_support;

template <class T>
class SymvTiledTest : public LibraryTest {};
TYPED_TEST_SUITE(SymvTiledTest, AllTypes);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Stored(char uplo, int i, int j) { return uplo == 'L' ? i >= j : i <= j; }

// A random matrix of which only the triangle uplo and the real parts of the diagonal are usable:
// the other triangle, the imaginary parts of the diagonal and the padding hold NaN.
template <class T>
std::vector<T> TriangleMatrix(int n, int lda, char uplo, unsigned seed) {
    std::vector<T> a = Random<T>(static_cast<std::size_t>(lda) * n, seed);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < lda; ++i) {
            T& aij = At(a, i, j, lda);
            if (i >= n || !Stored(uplo, i, j)) aij = Narrow<T>({kNaN, kNaN});
            if constexpr (orva::IsComplex<T>::value) {
                if (i == j) aij.im = static_cast<Real<T>>(kNaN);
            }
        }
    return a;
}

// Element (i, j) of the whole symmetric or Hermitian matrix.
template <class T>
std::complex<double> Whole(const std::vector<T>& a, int lda, char uplo, int i, int j) {
    if (i == j) return Widen(At(a, i, i, lda)).real();
    return Stored(uplo, i, j) ? Widen(At(a, i, j, lda)) : std::conj(Widen(At(a, j, i, lda)));
}

struct Vectors {
    int n, incx, incy;
};

// y := alpha A x + beta y in double precision on the host; y is not read when beta is zero.
template <class T>
std::vector<T> Reference(const Vectors& v, char uplo, T alpha, const std::vector<T>& a, int lda,
                         const std::vector<T>& x, T beta, std::vector<T> y) {
    for (int i = 0; i < v.n; ++i) {
        std::complex<double> sum = 0;
        for (int j = 0; j < v.n; ++j)
            sum += Whole(a, lda, uplo, i, j) * Widen(x[static_cast<std::size_t>(j) * v.incx]);
        T& yi = y[static_cast<std::size_t>(i) * v.incy];
        const std::complex<double> old = Magnitude(beta) == 0 ? 0 : Widen(yi) * Widen(beta);
        yi = Narrow<T>(Widen(alpha) * sum + old);
    }
    return y;
}

// The elements of a vector with increment inc that lie between its n elements.
template <class T>
std::vector<T> Gaps(const std::vector<T>& y, int inc) {
    std::vector<T> gaps;
    for (std::size_t k = 0; k < y.size(); ++k)
        if (k % inc != 0) gaps.push_back(y[k]);
    return gaps;
}

// Runs the product with atomic sums (work null) or with a workspace one vector longer than
// needed: its first n ceil(n / 32) elements hold NaN, so they must be cleared, and the rest must
// stay as it was.
template <class T>
std::vector<T> SymvOn(bool workspace, char uplo, int n, T alpha, const DeviceArray<T>& A, int lda,
                      const DeviceArray<T>& x, int incx, T beta, const std::vector<T>& y,
                      int incy) {
    DeviceArray<T> dy(y);
    if (!workspace) {
        orva::symvTiled<T>(uplo, n, alpha, A.get(), lda, x.get(), incx, beta, dy.get(), incy,
                           nullptr);
        return dy.ToHost();
    }
    const std::size_t used = static_cast<std::size_t>(n) * ((n + 31) / 32);
    std::vector<T> work(used, Narrow<T>({kNaN, kNaN}));
    const std::vector<T> tail = Random<T>(static_cast<std::size_t>(n), 11);
    work.insert(work.end(), tail.begin(), tail.end());
    DeviceArray<T> dwork(work);
    orva::symvTiled<T>(uplo, n, alpha, A.get(), lda, x.get(), incx, beta, dy.get(), incy,
                       dwork.get());
    const std::vector<T> after = dwork.ToHost();
    EXPECT_TRUE(SameElements(std::vector<T>(after.begin() + used, after.end()), tail))
        << "the workspace past n ceil(n / 32)";
    return dy.ToHost();
}

// Sums of 2n products of values below one: (n + 2) roundings of terms near sqrt(n).
template <class T>
double Tolerance(int n) {
    return 4 * (n + 2) * Epsilon<T>() * std::sqrt(n);
}

// One tile and several, full (n a multiple of 32) and with a last tile of one or a few rows,
// both triangles, both ways of summing, and the orders that the BLAS layer passes.
TYPED_TEST(SymvTiledTest, MatchesTheReference) {
    using T = TypeParam;
    const Vectors cases[] = {{1, 1, 1},  {31, 2, 3},  {32, 1, 1},  {33, 1, 2},
                             {96, 3, 1}, {100, 1, 1}, {1201, 1, 1}};
    const T alpha = Narrow<T>({0.75, -0.5}), beta = Narrow<T>({-1.25, 0.25});
    for (const Vectors& v : cases) {
        for (const char uplo : {'U', 'L'}) {
            const int lda = v.n + 5;
            const auto a = TriangleMatrix<T>(v.n, lda, uplo, 1);
            auto x = Random<T>(static_cast<std::size_t>(v.n - 1) * v.incx + 1, 2);
            for (std::size_t k = 0; k < x.size(); ++k)
                if (k % v.incx != 0) x[k] = Narrow<T>({kNaN, kNaN});
            const auto y = Random<T>(static_cast<std::size_t>(v.n - 1) * v.incy + 1, 3);
            DeviceArray<T> da(a), dx(x);
            const auto expected = Reference(v, uplo, alpha, a, lda, x, beta, y);
            for (const bool workspace : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << v.n << " " << uplo << " workspace " << workspace);
                const auto result =
                    SymvOn(workspace, uplo, v.n, alpha, da, lda, dx, v.incx, beta, y, v.incy);
                EXPECT_TRUE(Near(result, expected, Tolerance<T>(v.n)));
                EXPECT_TRUE(SameElements(Gaps(result, v.incy), Gaps(y, v.incy)));
            }
        }
    }
}

// With beta zero, y is written without being read: a NaN in it leaves no trace.
TYPED_TEST(SymvTiledTest, ZeroBetaIgnoresWhatYHeld) {
    using T = TypeParam;
    const Vectors v{70, 1, 1};
    const auto a = TriangleMatrix<T>(70, 70, 'L', 4);
    const auto x = Random<T>(70, 5);
    const std::vector<T> y(70, Narrow<T>({kNaN, kNaN}));
    DeviceArray<T> da(a), dx(x);
    const auto expected = Reference(v, 'L', T(1), a, 70, x, T(0), std::vector<T>(70));
    for (const bool workspace : {false, true}) {
        const auto result = SymvOn(workspace, 'L', 70, T(1), da, 70, dx, 1, T(0), y, 1);
        EXPECT_TRUE(Near(result, expected, Tolerance<T>(70))) << workspace;
    }
}

// Element offsets are 64-bit: with this leading dimension column 32 lies past 2^31 elements from
// the start of A. The diagonal tile of block 1 reaches it, and in the upper triangle the tile
// right of block 0's diagonal as well. Pages of A are mapped only where touched.
TEST_F(LibraryTest, SymvTiledReachesElementsPastTwoToTheThirtyOne) {
    const int n = 33, lda = (1 << 26) + 16;
    const auto x = Random<float>(n, 6), y = Random<float>(n, 7);
    DeviceArray<float> dx(x);
    const int checking = orvaCpuChecking();
    orvaCpuSetChecking(0);  // leaves fresh memory unfilled
    float* far = nullptr;
    ASSERT_EQ(cudaMalloc(&far, std::size_t{lda} * n * sizeof(float)), cudaSuccess);
    orvaCpuSetChecking(checking);
    for (const char uplo : {'U', 'L'}) {
        const auto a = TriangleMatrix<float>(n, n, uplo, 8);
        ASSERT_EQ(cudaMemcpy2D(far, std::size_t{lda} * sizeof(float), a.data(), n * sizeof(float),
                               n * sizeof(float), n, cudaMemcpyHostToDevice),
                  cudaSuccess);
        const auto expected = Reference(Vectors{n, 1, 1}, uplo, 1.5f, a, n, x, 0.5f, y);
        for (const bool workspace : {false, true}) {
            DeviceArray<float> dy(y), dwork(2 * n);
            orva::symvTiled<float>(uplo, n, 1.5f, far, lda, dx.get(), 1, 0.5f, dy.get(), 1,
                                   workspace ? dwork.get() : nullptr);
            EXPECT_TRUE(Near(dy.ToHost(), expected, Tolerance<float>(n)))
                << uplo << " workspace " << workspace;
        }
    }
    cudaFree(far);
}

}  // namespace
