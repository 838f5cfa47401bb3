// Row and column interchanges, one thread per column (row form) or per row (column form). A
// launch applies up to swstruct::kCapacity interchanges, which travel in its arguments, so no
// pivot is copied to the device. A thread makes its launch's interchanges one after another, and
// the launches of a call follow each other on one stream, so each interchange sees the matrix as
// the earlier ones left it; threads touch disjoint lines and need no barrier.
#include <algorithm>
#include <cstdint>

#include "core/Status.h"
#include "lapack/Geometry.h"
#include "lapack/LASWP.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::Offset;
using orva::swstruct;

constexpr int kThreads = 256;

template <class T>
__device__ __forceinline__ void Exchange(T& x, T& y) {
    const T kept = x;
    x = y;
    y = kept;
}

// Interchanges k0 + c with sw.pivotRows[c] for c < count, in that order, on line `line` of A: its
// column when rows is true, else its row. The line is the flat index over the (x, y) grids of
// GridFor1D, whose thread count stays below 2^32, so the unsigned 32-bit index does not wrap.
template <bool rows, class T>
__device__ __forceinline__ void Interchange(int n, T* A, int lda, int k0, int count,
                                            const swstruct& sw) {
    const unsigned first = (blockIdx.y * gridDim.x + blockIdx.x) * kThreads;
    cu::EachThread<kThreads>([&](int t) {
        const unsigned line = first + t;
        if (line >= static_cast<unsigned>(n) || count < 1) return;
        for (int c = 0; c < swstruct::kCapacity && c < count; ++c) {
            const int r = k0 + c, p = sw.pivotRows[c];
            if (r == p) continue;
            if (rows) {
                Exchange(A[Offset(r, line, lda)], A[Offset(p, line, lda)]);
            } else {
                Exchange(A[Offset(line, r, lda)], A[Offset(line, p, lda)]);
            }
        }
    });
}

// Row interchanges: thread t owns column t.
template <class Map, class T>
__global__ void __launch_bounds__(kThreads)
    KernelLASWP(int n, T* A, int lda, int k0, int count, swstruct sw) {
    Interchange<true>(n, A, lda, k0, count, sw);
}

// Column interchanges: thread t owns row t.
template <class Map, class T>
__global__ void __launch_bounds__(kThreads)
    KernelLASWPCOL(int n, T* A, int lda, int k0, int count, swstruct sw) {
    Interchange<false>(n, A, lda, k0, count, sw);
}

// The checks of both forms, in their order; the forms differ in the least lda they accept (0 for
// the rows of n columns, n for the columns of n rows). Positions are 1-based, so k1 = 0 is
// refused. Only n is tested when n is 0.
void CheckArgsInterchanges(int n, const void* A, int lda, int leastLda, int k1, int k2,
                           const int* ipiv) {
    if (n < 0) ThrowArgumentError(-1);
    if (n == 0) return;
    if (!A) ThrowArgumentError(-2);
    if (lda < leastLda) ThrowArgumentError(-3);
    if (k1 < 1) ThrowArgumentError(-4);
    if (k2 < 0) ThrowArgumentError(-5);
    if (!ipiv) ThrowArgumentError(-6);
}

// One launch per chunk of positions from k1 to k2, in increasing order on one stream, all over
// the same grid. ipiv is read here, on the calling thread.
template <auto Kernel, class T>
void LaunchChunks(cudaStream_t stream, int n, T* A, int lda, int k1, int k2, const int* ipiv) {
    const cudalib::Map1D lines(n);
    const cudalib::FixedMap map{lines.gridDim(), lines.blockDim()};
    for (std::int64_t k = k1; k <= k2; k += swstruct::kCapacity) {
        const int count = static_cast<int>(std::min<std::int64_t>(swstruct::kCapacity, k2 - k + 1));
        swstruct sw{};
        for (int c = 0; c < count; ++c) sw.pivotRows[c] = ipiv[k - 1 + c] - 1;
        cu::LaunchOn<Kernel>(stream, map, n, A, lda, static_cast<int>(k - 1), count, sw);
    }
}

using cudalib::Map1D;
using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<KernelLASWP<Map1D, float>, KernelLASWP<Map1D, double>,
                        KernelLASWP<Map1D, C>, KernelLASWP<Map1D, Z>, KernelLASWPCOL<Map1D, float>,
                        KernelLASWPCOL<Map1D, double>, KernelLASWPCOL<Map1D, C>,
                        KernelLASWPCOL<Map1D, Z>>
    module("LASWP");

}  // namespace

namespace orva {

template <class T>
void Laswp(int n, T* A, int lda, int k1, int k2, const int* ipiv, int /*incx*/,
           cudaStream_t stream) {
    CheckArgsInterchanges(n, A, lda, 0, k1, k2, ipiv);
    if (n == 0 || k1 > k2) return;
    LaunchChunks<KernelLASWP<cudalib::Map1D, T>>(stream, n, A, lda, k1, k2, ipiv);
}

template <class T>
void Laswp(int n, T* A, int lda, int k1, int k2, const int* ipiv, int incx) {
    Laswp(n, A, lda, k1, k2, ipiv, incx, cudaStream_t{});
}

template <class T>
void LaswpCol(int n, T* A, int lda, int k1, int k2, const int* ipiv, int /*incx*/,
              cudaStream_t stream) {
    CheckArgsInterchanges(n, A, lda, n, k1, k2, ipiv);
    if (n == 0 || k1 > k2) return;
    LaunchChunks<KernelLASWPCOL<cudalib::Map1D, T>>(stream, n, A, lda, k1, k2, ipiv);
}

template <class T>
void LaswpCol(int n, T* A, int lda, int k1, int k2, const int* ipiv, int incx) {
    LaswpCol(n, A, lda, k1, k2, ipiv, incx, cudaStream_t{});
}

template void Laswp<float>(int, float*, int, int, int, const int*, int);
template void Laswp<float>(int, float*, int, int, int, const int*, int, cudaStream_t);
template void Laswp<C>(int, C*, int, int, int, const int*, int);
template void Laswp<C>(int, C*, int, int, int, const int*, int, cudaStream_t);
template void LaswpCol<float>(int, float*, int, int, int, const int*, int);
template void LaswpCol<float>(int, float*, int, int, int, const int*, int, cudaStream_t);
template void LaswpCol<C>(int, C*, int, int, int, const int*, int);
template void LaswpCol<C>(int, C*, int, int, int, const int*, int, cudaStream_t);

}  // namespace orva
