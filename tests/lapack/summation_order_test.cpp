// The matrix-vector kernels sum in a fixed order with fixed rounding, so their results are
// reproducible bit for bit. Each is compared here with a host transcription of that order: the
// same terms, added in the same sequence, with a fused multiply-add exactly where the kernel has
// one (this binary is compiled without contraction, as the kernels are).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DeviceArrays.h"
#include "LibraryTest.h"
#include "lapack/gemv.h"
#include "lapack/symv.h"

namespace {

using namespace testing_support;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The element arithmetic of the kernels. A complex product has each part as one product and one
// fused multiply-add: re = fma(-a.im, b.im, a.re b.re), im = fma(a.re, b.im, b.re a.im); its
// operands are therefore taken in the order the kernels give them.
template <class T>
T Add(T a, T b) {
    if constexpr (orva::IsComplex<T>::value) {
        return T(a.re + b.re, a.im + b.im);
    } else {
        return a + b;
    }
}
template <class T>
T Mul(T a, T b) {
    if constexpr (orva::IsComplex<T>::value) {
        return T(std::fma(-a.im, b.im, a.re * b.re), std::fma(a.re, b.im, b.re * a.im));
    } else {
        return a * b;
    }
}
// acc + a x: one fused multiply-add for a real element, product then sum for a complex one.
template <class T>
T MulAdd(T acc, T a, T x) {
    if constexpr (orva::IsComplex<T>::value) {
        return Add(acc, Mul(a, x));
    } else {
        return std::fma(a, x, acc);
    }
}
template <class T>
bool IsZero(T x) {
    if constexpr (orva::IsComplex<T>::value) {
        return x.re == 0 && x.im == 0;
    } else {
        return x == 0;
    }
}

// The columns per block (BX) and thread rows per block (BY) of the transposed product.
template <class T>
constexpr int kBX = std::is_same_v<T, float> ? 32 : 16;
template <class T>
constexpr int kBY = kBX<T> / 2;

// y(j) := alpha sum op(A(i, j)) x(i) + beta y(j). Thread row ty of column j sums rows 2ty and
// 2ty + 1 of each sub-step of BX rows, sub-step by sub-step and chunk by chunk of BX BY rows (the
// last chunk with zeros past row m); the BY sums then meet in a halving tree.
template <class T>
std::vector<T> TransposedInOrder(bool conj, int m, int n, T alpha, const std::vector<T>& a, int lda,
                                 const std::vector<T>& x, int incx, T beta, std::vector<T> y,
                                 int incy) {
    constexpr int bx = kBX<T>, by = kBY<T>, chunk = bx * by;
    const int mRounded = m - m % chunk;
    for (int j = 0; j < n; ++j) {
        std::vector<T> acc(by, T(0));
        for (int k = 0; k < m; k += chunk) {
            const bool tail = k == mRounded;
            for (int s = 0; s < by; ++s)
                for (int ty = 0; ty < by; ++ty)
                    for (int e = 0; e < 2; ++e) {
                        const int i = k + bx * s + 2 * ty + e;
                        const bool row = !tail || i < m;
                        T aij = row ? At(a, i, j, lda) : T(0);
                        if (conj) aij = orva::Conjugate(aij);
                        const T xi = row ? x[static_cast<std::size_t>(i) * incx] : T(0);
                        acc[ty] = MulAdd(acc[ty], aij, xi);
                    }
        }
        for (int stride = by / 2; stride > 0; stride /= 2)
            for (int ty = 0; ty < stride; ++ty) acc[ty] = Add(acc[ty], acc[ty + stride]);
        T& yj = y[static_cast<std::size_t>(j) * incy];
        if constexpr (orva::IsComplex<T>::value) {
            yj = Add(IsZero(beta) ? T(0) : Mul(yj, beta), Mul(alpha, acc[0]));
        } else {
            yj = std::fma(acc[0], alpha, IsZero(beta) ? T(0) : yj * beta);
        }
    }
    return y;
}

template <class T>
class SummationOrderTest : public LibraryTest {};
TYPED_TEST_SUITE(SummationOrderTest, AllTypes);

// Chunks of 512 rows for float and 128 for the others: only a tail, whole chunks and no tail,
// both; columns that fill the last block or not.
TYPED_TEST(SummationOrderTest, TransposedProductMatchesItsOrderBitForBit) {
    using T = TypeParam;
    struct Shape {
        int m, n, incx, incy;
    };
    const Shape shapes[] = {{1, 1, 1, 1}, {100, 5, 2, 1}, {512, 32, 1, 3}, {1000, 33, 1, 1}};
    const T alpha = Narrow<T>({0.75, -0.5});
    for (const Shape& s : shapes) {
        const int lda = s.m + 3;
        const auto a = Random<T>(static_cast<std::size_t>(lda) * s.n, 1);
        const auto x = Random<T>(static_cast<std::size_t>(s.m) * s.incx, 2);
        for (const bool conj : {false, true})
            for (const T beta : {Narrow<T>({-1.25, 0.25}), T(0)}) {
                auto y = Random<T>(static_cast<std::size_t>(s.n) * s.incy, 3);
                if (IsZero(beta)) y.assign(y.size(), Narrow<T>({kNaN, kNaN}));
                DeviceArray<T> da(a), dx(x), dy(y);
                orva::GemvTransposed<T>(conj, s.m, s.n, alpha, da.get(), lda, dx.get(), s.incx,
                                        beta, dy.get(), s.incy);
                EXPECT_TRUE(SameElements(
                    dy.ToHost(),
                    TransposedInOrder(conj, s.m, s.n, alpha, a, lda, x, s.incx, beta, y, s.incy)))
                    << s.m << " x " << s.n << " conj " << conj << " beta " << Magnitude(beta);
            }
    }
}

// The symmetric product of one block of 64 threads, as the block forms it; its sends go to
// send(row, value), in the order the block makes them.
template <class T, class Send>
void SymmetricBlock(int b, char uplo, int n, const std::vector<T>& a, int lda,
                    const std::vector<T>& x, int incx, Send send) {
    const bool lower = uplo == 'L', checked = n % 32 != 0;
    const int own = 32 * b;
    const auto matrix = [&](int i, int j) {
        return !checked || (i < n && j < n) ? At(a, i, j, lda) : T(0);
    };
    const auto vector = [&](int i) {
        return !checked || i < n ? x[static_cast<std::size_t>(i) * incx] : T(0);
    };
    T aa[544], xn[32], xt[32], acc[64], first[64], second[64];
    const auto a17 = [&](int j, int i) -> T& { return aa[17 * j + i]; };
    const auto a33 = [&](int j, int i) -> T& { return aa[33 * j + i]; };
    for (int t = 0; t < 64; ++t) acc[t] = T(0);
    for (int r = 0; r < 32; ++r) xn[r] = xt[r] = vector(own + r);

    // The diagonal tile, as three 16 x 16 sub-tiles at row offset ro and column offset co.
    const int subTiles[3][2] = {{0, 0}, {lower ? 16 : 0, lower ? 0 : 16}, {16, 16}};
    for (const auto& [ro, co] : subTiles) {
        for (int t = 0; t < 64; ++t)
            for (int k = 0; k < 4; ++k)
                a17(t / 16 + 4 * k, t % 16) = matrix(own + ro + t % 16, own + co + t / 16 + 4 * k);
        if (ro == co)
            for (int t = 0; t < 64; ++t)
                for (int k = 0; k < 4; ++k) {
                    const int p = t % 16, j = t / 16 + 4 * k;
                    if (lower ? j > p : j < p) a17(j, p) = orva::Conjugate(a17(p, j));
                    if constexpr (orva::IsComplex<T>::value) {
                        if (j == p) a17(j, p).im = 0;
                    }
                }
        for (int t = 0; t < 64; ++t) {
            const int p = t % 16, c = t / 16;
            first[t] = T(0);
            for (int k = 0; k < 4; ++k)
                first[t] = MulAdd(first[t], a17(c + 4 * k, p), xn[co + c + 4 * k]);
        }
        if (ro != co) {
            for (int t = 0; t < 64; ++t) {
                const int p = t % 16, c = t / 16;
                second[t] = T(0);
                for (int k = 0; k < 4; ++k)
                    second[t] =
                        MulAdd(second[t], orva::Conjugate(a17(p, c + 4 * k)), xt[ro + c + 4 * k]);
            }
            for (int t = 0; t < 64; ++t) a17(t % 16, t / 16) = second[t];
            for (int t = 0; t < 64; ++t)
                if (t / 16 == co / 16)
                    for (int c = 0; c < 4; ++c) acc[t] = Add(acc[t], a17(t % 16, c));
        }
        for (int t = 0; t < 64; ++t) a17(t / 16, t % 16) = first[t];
        for (int t = 0; t < 64; ++t)
            if (t / 16 == ro / 16)
                for (int c = 0; c < 4; ++c) acc[t] = Add(acc[t], a17(c, t % 16));
    }

    // Each later tile of the stored triangle, in four chunks of eight columns.
    for (int other = own + 32; other < n; other += 32) {
        const auto element = [&](int i, int j) {
            return lower ? matrix(other + i, own + j) : matrix(own + i, other + j);
        };
        for (int r = 0; r < 32; ++r) (lower ? xt : xn)[r] = vector(other + r);
        T kappa[64][4];
        for (int t = 0; t < 64; ++t) first[t] = T(0);
        for (int m = 0; m < 4; ++m) {
            for (int t = 0; t < 64; ++t)
                for (int k = 0; k < 4; ++k)
                    a33(t / 32 + 2 * k, t % 32) = element(t % 32, 8 * m + t / 32 + 2 * k);
            for (int t = 0; t < 64; ++t) {
                const int r = t % 32, h = t / 32, q = t % 8, g = t / 8;
                T row = T(0), column = T(0);
                for (int k = 0; k < 4; ++k)
                    row = MulAdd(row, a33(h + 2 * k, r), xn[8 * m + h + 2 * k]);
                for (int k = 0; k < 4; ++k)
                    column = MulAdd(column, orva::Conjugate(a33(q, g + 8 * k)), xt[g + 8 * k]);
                first[t] = Add(first[t], row);
                kappa[t][m] = column;
            }
        }
        for (int t = 0; t < 64; ++t)
            for (int m = 0; m < 4; ++m) a33(t / 8, t % 8 + 8 * m) = kappa[t][m];
        for (int t = 0; t < 32; ++t) {
            T total = lower ? acc[t] : T(0);
            for (int g = 0; g < 8; ++g) total = Add(total, a33(g, t));
            if (lower) {
                acc[t] = total;
            } else {
                send(other + t, total);
            }
        }
        for (int t = 0; t < 64; ++t) a33(t / 32, t % 32) = first[t];
        for (int t = 0; t < 32; ++t) {
            if (lower) {
                send(other + t, Add(Add(T(0), a33(0, t)), a33(1, t)));
            } else {
                acc[t] = Add(Add(acc[t], a33(0, t)), a33(1, t));
            }
        }
    }
    for (int t = 0; t < 32; ++t) send(own + t, acc[t]);
}

// y := beta y, then each block's sends: with atomic sums alpha v added into y as the blocks run,
// in order (reversed in checking mode); with a workspace fma(v, alpha, 0) into the block's own
// vector, which are then added into y in block order.
template <class T>
std::vector<T> SymmetricInOrder(bool workspace, char uplo, int n, T alpha, const std::vector<T>& a,
                                int lda, const std::vector<T>& x, int incx, T beta,
                                std::vector<T> y, int incy) {
    const int tiles = (n + 31) / 32;
    const auto yAt = [&](int i) -> T& { return y[static_cast<std::size_t>(i) * incy]; };
    for (int i = 0; i < n; ++i) yAt(i) = IsZero(beta) ? T(0) : Mul(yAt(i), beta);
    std::vector<T> work(static_cast<std::size_t>(n) * tiles, T(0));
    const bool reversed = orvaCpuChecking() != 0;
    for (int step = 0; step < tiles; ++step) {
        const int b = reversed ? tiles - 1 - step : step;
        SymmetricBlock<T>(b, uplo, n, a, lda, x, incx, [&](int i, T v) {
            if (i >= n) return;
            if (workspace) {
                T& w = work[static_cast<std::size_t>(b) * n + i];
                w = MulAdd(w, v, alpha);
            } else {
                yAt(i) = Add(yAt(i), Mul(alpha, v));
            }
        });
    }
    if (workspace)
        for (int i = 0; i < n; ++i)
            for (int b = 0; b < tiles; ++b)
                yAt(i) = Add(yAt(i), work[static_cast<std::size_t>(b) * n + i]);
    return y;
}

// One tile and several, full and with a partial last tile, both triangles, both ways of summing.
// Below 128 blocks (n < 4096) the platform runs a launch's blocks one after another on the
// calling thread, so the atomic additions too come in a fixed order.
TYPED_TEST(SummationOrderTest, SymmetricProductMatchesItsOrderBitForBit) {
    using T = TypeParam;
    struct Shape {
        int n, incx, incy;
    };
    const Shape shapes[] = {{1, 1, 1},  {32, 2, 1}, {33, 1, 3},
                            {64, 1, 1}, {97, 1, 1}, {1201, 1, 1}};
    const T alpha = Narrow<T>({0.75, -0.5}), beta = Narrow<T>({-1.25, 0.25});
    for (const Shape& s : shapes) {
        const int lda = s.n + 2, tiles = (s.n + 31) / 32;
        const auto a = Random<T>(static_cast<std::size_t>(lda) * s.n, 4);
        const auto x = Random<T>(static_cast<std::size_t>(s.n) * s.incx, 5);
        const auto y = Random<T>(static_cast<std::size_t>(s.n) * s.incy, 6);
        DeviceArray<T> da(a), dx(x);
        for (const char uplo : {'L', 'U'})
            for (const bool workspace : {false, true}) {
                DeviceArray<T> dy(y);
                DeviceArray<T> dwork(static_cast<std::size_t>(s.n) * tiles,
                                     Narrow<T>({kNaN, kNaN}));
                orva::symvTiled<T>(uplo, s.n, alpha, da.get(), lda, dx.get(), s.incx, beta,
                                   dy.get(), s.incy, workspace ? dwork.get() : nullptr);
                EXPECT_TRUE(
                    SameElements(dy.ToHost(), SymmetricInOrder(workspace, uplo, s.n, alpha, a, lda,
                                                               x, s.incx, beta, y, s.incy)))
                    << s.n << " " << uplo << " workspace " << workspace;
            }
    }
}

}  // namespace
