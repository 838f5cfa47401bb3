// Scaled sums of two matrices, C := alpha op(A) + beta op(B) with real alpha and beta, where the
// letters of a kernel's name say which of A and B are read transposed; C is laid out as A is
// read. Element by element over 16 x 16 blocks with i = 16 bx + tx, j = 16 by + ty for i < m
// and j < n (signed bounds). Nothing in the library launches them; they are registered with
// the module.
#include <cstdint>

#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"
#include "orvadev/Complex.h"

namespace {

using cu::EachThread;
using cu::Offset;

constexpr int kTile = 16;
constexpr int kThreads = kTile * kTile;

// alpha a + beta b, with beta b rounded first and then added in one fused multiply-add; both
// parts of a complex element alike, none conjugated.
template <class S>
__device__ __forceinline__ S Combined(S alpha, S a, S beta, S b) {
    return fma(alpha, a, beta * b);
}
template <class S>
__device__ __forceinline__ orva::Complex<S> Combined(S alpha, orva::Complex<S> a, S beta,
                                                     orva::Complex<S> b) {
    return orva::Complex<S>(fma(alpha, a.re, beta * b.re), fma(alpha, a.im, beta * b.im));
}

// The offset of (i, j), or of (j, i) when transposed.
template <bool transposed>
__device__ __forceinline__ std::int64_t At(int i, int j, int ld) {
    return transposed ? Offset(j, i, ld) : Offset(i, j, ld);
}

template <bool transA, bool transB, class T, class S>
__device__ __forceinline__ void AddMatrices(int m, int n, S alpha, const T* A, int lda, S beta,
                                            const T* B, int ldb, T* C, int ldc) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    EachThread<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        const int i = i0 + k.x, j = j0 + k.y;
        if (i >= m || j >= n) return;
        C[At<transA>(i, j, ldc)] =
            Combined(alpha, A[At<transA>(i, j, lda)], beta, B[At<transB>(i, j, ldb)]);
    });
}

// C(i, j) := alpha A(i, j) + beta B(i, j).
template <class T, class S>
__global__ void __launch_bounds__(kThreads) MADD_NN_k(int m, int n, S alpha, const T* A, int lda,
                                                      S beta, const T* B, int ldb, T* C, int ldc) {
    AddMatrices<false, false>(m, n, alpha, A, lda, beta, B, ldb, C, ldc);
}

// C(i, j) := alpha A(i, j) + beta B(j, i).
template <class T, class S>
__global__ void __launch_bounds__(kThreads) MADD_NT_k(int m, int n, S alpha, const T* A, int lda,
                                                      S beta, const T* B, int ldb, T* C, int ldc) {
    AddMatrices<false, true>(m, n, alpha, A, lda, beta, B, ldb, C, ldc);
}

// C(j, i) := alpha A(j, i) + beta B(i, j).
template <class T, class S>
__global__ void __launch_bounds__(kThreads) MADD_TN_k(int m, int n, S alpha, const T* A, int lda,
                                                      S beta, const T* B, int ldb, T* C, int ldc) {
    AddMatrices<true, false>(m, n, alpha, A, lda, beta, B, ldb, C, ldc);
}

// C(j, i) := alpha A(j, i) + beta B(j, i).
template <class T, class S>
__global__ void __launch_bounds__(kThreads) MADD_TT_k(int m, int n, S alpha, const T* A, int lda,
                                                      S beta, const T* B, int ldb, T* C, int ldc) {
    AddMatrices<true, true>(m, n, alpha, A, lda, beta, B, ldb, C, ldc);
}

using Cf = orva::Complex<float>;
using Zd = orva::Complex<double>;

static const cu::Module<MADD_TT_k<float, float>, MADD_TN_k<float, float>, MADD_NT_k<float, float>,
                        MADD_NN_k<float, float>, MADD_TT_k<double, double>,
                        MADD_TN_k<double, double>, MADD_NT_k<double, double>,
                        MADD_NN_k<double, double>, MADD_TT_k<Cf, float>, MADD_TN_k<Cf, float>,
                        MADD_NT_k<Cf, float>, MADD_NN_k<Cf, float>, MADD_TT_k<Zd, double>,
                        MADD_TN_k<Zd, double>, MADD_NT_k<Zd, double>, MADD_NN_k<Zd, double>>
    module("MADD");

}  // namespace
