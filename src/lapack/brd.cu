// The shift of the reflector vectors that orgbr makes before it generates Q (one column to the
// right) or P^T (one row down) of an n x n matrix. One thread per row or column walks it from
// the far end, so that each value is read before it is overwritten and no two threads write the
// same element.
#include "lapack/Geometry.h"
#include "lapack/brd.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::EachThread;
using cu::Offset;

constexpr int kLineThreads = 256;  // a Map1D block

// The x-only index of this block's thread 0: right while the grid has one row, that is while
// n - 1 <= 256 times the device's x limit, which every matrix that fits in device memory meets.
__device__ __forceinline__ int FirstThread() { return kLineThreads * static_cast<int>(blockIdx.x); }

// Row i = t + 1 < n: A(i, j) := A(i, j - 1) for j from n - 1 down to 1. Column 0 and row 0 keep
// their values.
template <class T>
__global__ void __launch_bounds__(kLineThreads) ORGBR_COPY_L_k(int n, T* A, int lda) {
    const int t0 = FirstThread();
    EachThread<kLineThreads>([&](int t) {
        const int i = t0 + t + 1;
        if (i >= n) return;
        for (int j = n - 1; j >= 1; --j) A[Offset(i, j, lda)] = A[Offset(i, j - 1, lda)];
    });
}

// Column j = t + 1 < n with t > 0: A(i, j) := A(i - 1, j) for i from j - 1 down to 1. Row 0, the
// diagonal and everything below it keep their values.
template <class T>
__global__ void __launch_bounds__(kLineThreads) ORGBR_COPY_U_k(int n, T* A, int lda) {
    const int t0 = FirstThread();
    EachThread<kLineThreads>([&](int t) {
        const int k = t0 + t, j = k + 1;
        if (j >= n || k <= 0) return;  // column 1, of thread 0, has nothing to move
        for (int i = j - 1; i >= 1; --i) A[Offset(i, j, lda)] = A[Offset(i - 1, j, lda)];
    });
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<ORGBR_COPY_L_k<float>, ORGBR_COPY_L_k<double>, ORGBR_COPY_L_k<C>,
                        ORGBR_COPY_L_k<Z>, ORGBR_COPY_U_k<float>, ORGBR_COPY_U_k<double>,
                        ORGBR_COPY_U_k<C>, ORGBR_COPY_U_k<Z>>
    module("brd");

}  // namespace

namespace orva {

template <class T>
void OrgbrCopy(char uplo, int n, T* A, int lda) {
    if (n <= 1) return;
    const cudalib::Map1D map(n - 1);
    if (uplo == 'L') {
        cu::Launch<ORGBR_COPY_L_k<T>>(map, n, A, lda);
    } else if (uplo == 'U') {
        cu::Launch<ORGBR_COPY_U_k<T>>(map, n, A, lda);
    }
}

template void OrgbrCopy<float>(char, int, float*, int);
template void OrgbrCopy<Complex<float>>(char, int, Complex<float>*, int);

}  // namespace orva
