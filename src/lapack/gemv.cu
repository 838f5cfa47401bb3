// y := alpha op(A) x + beta y for op(A) = A^T or A^H: one column of A per element of y. A block
// of BX x BY threads owns BX columns; it walks down them in chunks of BX*BY rows, each as BY
// sub-steps of BX rows staged in shared memory, and sums each column's BY partial sums by a
// halving tree.
#include "lapack/Geometry.h"
#include "lapack/cu/Arithmetic.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"
#include "lapack/gemv.h"

namespace {

using cu::IsZero;
using cu::MultiplyAdd;
using cu::Offset;
using cu::Phase;
using cu::Strided;

// y(j) := alpha sum + beta y(j); y is not read when beta is zero.
template <class T>
__device__ __forceinline__ T Finished(T sum, T alpha, T beta, const T* y) {
    return fma(sum, alpha, IsZero(beta) ? T(0) : *y * beta);
}
template <class R>
__device__ __forceinline__ orva::Complex<R> Finished(orva::Complex<R> sum, orva::Complex<R> alpha,
                                                     orva::Complex<R> beta,
                                                     const orva::Complex<R>* y) {
    using C = orva::Complex<R>;
    C out = IsZero(beta) ? C(0, 0) : (C(*y) *= beta);
    return out += (alpha *= sum);
}

template <class T, int BX, int BY, bool conj>
__global__ void __launch_bounds__((BX * BY))
    gemvt_k(int m, int n, T alpha, int mRounded, T* A, int lda, T beta, T* x, int incx, T* y,
            int incy) {
    constexpr int kThreads = BX * BY;
    constexpr int kLine = 64 / sizeof(T);
    __shared__ T x_smem[kThreads];
    __shared__ T A_smem[BX][BX + 1];
    cu::PerThread<T, kThreads> acc;
    const int col0 = BX * static_cast<int>(blockIdx.x);
    // The inner phases take their scalars by value, which keeps them in registers on the CPU,
    // and the shared arrays by address.
    T* const xs = x_smem;
    T(*const tile)[BX + 1] = A_smem;

    // One chunk of BX*BY rows from row k; the tail chunk guards its rows.
    const auto chunk = [&](int k, bool tail) {
        for (int s = 0; s < BY; ++s) {
            const int r0 = k + BX * s;
            Phase<BX, BY>([=](int t) {
                const cu::ThreadXY p = cu::Split<BX>(t);
                if (s == 0) xs[t] = !tail || k + t < m ? x[Strided(k + t, incx)] : T(0);
                const bool row = !tail || r0 + p.x < m;
                for (int half = 0; half < 2; ++half) {
                    const int col = col0 + p.y + half * BY;
                    const T a = row && col < n ? A[Offset(r0 + p.x, col, lda)] : T(0);
                    // The rows of a later sub-step, one hint per cache line; only a hint, so
                    // they may lie past the end.
                    if (col < n && p.x % kLine == 0)
                        cu::Prefetch(A + Offset(r0 + 4 * BX + p.x, col, lda));
                    tile[p.y + half * BY][p.x] = conj ? orva::Conjugate(a) : a;
                }
            });
            Phase<BX, BY>([=, &acc](int t) {
                const cu::ThreadXY p = cu::Split<BX>(t);
                acc[t] = MultiplyAdd(acc[t], tile[p.x][2 * p.y], xs[BX * s + 2 * p.y]);
                acc[t] = MultiplyAdd(acc[t], tile[p.x][2 * p.y + 1], xs[BX * s + 2 * p.y + 1]);
            });
        }
    };

    Phase<BX, BY>([&](int t) { acc[t] = T(0); });
    for (int k = 0; k < mRounded; k += kThreads) chunk(k, false);
    if (m > mRounded) chunk(mRounded, true);

    Phase<BX, BY>([&](int t) {
        const cu::ThreadXY p = cu::Split<BX>(t);
        A_smem[p.x][p.y] = acc[t];
    });
    for (int stride = BY / 2; stride > 0; stride /= 2) {
        Phase<BX, BY>([&](int t) {
            const cu::ThreadXY p = cu::Split<BX>(t);
            if (p.y < stride) A_smem[p.x][p.y] += A_smem[p.x][p.y + stride];
        });
    }
    cu::EachThread<kThreads>([&](int t) {
        const cu::ThreadXY p = cu::Split<BX>(t);
        const int j = col0 + p.x;
        if (p.y != 0 || static_cast<unsigned>(j) >= static_cast<unsigned>(n)) return;
        T* out = y + Strided(j, incy);
        *out = Finished(A_smem[p.x][0], alpha, beta, out);
    });
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<gemvt_k<float, 32, 16, true>, gemvt_k<float, 32, 16, false>,
                        gemvt_k<double, 16, 8, true>, gemvt_k<double, 16, 8, false>,
                        gemvt_k<C, 16, 8, true>, gemvt_k<C, 16, 8, false>, gemvt_k<Z, 16, 8, true>,
                        gemvt_k<Z, 16, 8, false>>
    module("gemv");

// Columns per block and thread rows per block of each element type.
template <class T>
struct GemvtShape {
    static constexpr int bx = 16, by = 8;
};
template <>
struct GemvtShape<float> {
    static constexpr int bx = 32, by = 16;
};

}  // namespace

namespace orva {

template <class T>
void GemvTransposed(bool conj, int m, int n, T alpha, const T* A, int lda, const T* x, int incx,
                    T beta, T* y, int incy) {
    constexpr int bx = GemvtShape<T>::bx, by = GemvtShape<T>::by;
    const int mRounded = m - m % (bx * by);
    auto* v = const_cast<T*>(x);
    // A block finds its columns by its x index alone: more columns than one row of blocks
    // covers are split among several launches.
    const auto launch = [&](const cudalib::Slice& columns) {
        const cudalib::FixedMap map{
            dim3(static_cast<unsigned>(cudalib::CeilDiv(columns.rows, bx)), 1, 1), dim3(bx, by, 1)};
        auto* a = const_cast<T*>(A) + Offset(0, columns.row, lda);
        T* out = y + Strided(columns.row, incy);
        if (conj) {
            cu::Launch<gemvt_k<T, bx, by, true>>(map, m, columns.rows, alpha, mRounded, a, lda,
                                                 beta, v, incx, out, incy);
        } else {
            cu::Launch<gemvt_k<T, bx, by, false>>(map, m, columns.rows, alpha, mRounded, a, lda,
                                                  beta, v, incx, out, incy);
        }
    };
    cudalib::ForEachSlice(n, 1, dim3(bx, 1, 1), launch);
}

template void GemvTransposed<float>(bool, int, int, float, const float*, int, const float*, int,
                                    float, float*, int);
template void GemvTransposed<double>(bool, int, int, double, const double*, int, const double*, int,
                                     double, double*, int);
template void GemvTransposed<C>(bool, int, int, C, const C*, int, const C*, int, C, C*, int);
template void GemvTransposed<Z>(bool, int, int, Z, const Z*, int, const Z*, int, Z, Z*, int);

}  // namespace orva
