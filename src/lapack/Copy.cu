// Element-wise copies in device memory: one thread per element, no shared memory, one pass.
#include "lapack/Copy.h"
#include "lapack/Geometry.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"
#include "lapack/cu/basic.h"

#include <cstdint>

namespace {

using cu::EachThread;
using cu::Offset;
using cu::Strided;

template <class T>
using Real = typename orva::ToReal<T>::type;

constexpr int kTile = 16;  // a Map2D block is kTile x kTile threads
constexpr int kTileThreads = kTile * kTile;
constexpr int kLineThreads = 256;  // a Map1D block

// The flat index of this block's thread 0 in a launch over a Map1D: the blocks are numbered
// along x, then row by row, so each index below x * y * 256 belongs to exactly one thread also
// when the grid has several rows. 64-bit, so that no product wraps.
__device__ __forceinline__ std::uint64_t FlatStart() {
    return (std::uint64_t{blockIdx.y} * gridDim.x + blockIdx.x) * kLineThreads;
}

// *dst := *src; started with one thread.
template <class T>
__global__ void __launch_bounds__(1) CopySingle_k(T* dst, T* src) {
    EachThread<1>([&](int) { *dst = *src; });
}

// *dst := the real part of *src; started with one thread.
template <class T>
__global__ void __launch_bounds__(1) CopyComplexToReal_k(Real<T>* dst, T* src) {
    EachThread<1>([&](int) {
        const T z = *src;
        *dst = z.real();
    });
}

// *dst := *src, or (*src, 0) for a complex T; started with one thread.
template <class T>
__global__ void __launch_bounds__(1) CopyRealToComplex_k(T* dst, Real<T>* src) {
    EachThread<1>([&](int) { cu::CopyRealToComplexPtr_kd(dst, src); });
}

// y[k incy] := x[k incx] for k < n (unsigned).
template <class Map, class T>
__global__ void __launch_bounds__(kLineThreads)
    CopyVector_k(int n, T* y, int incy, T* x, int incx) {
    const std::uint64_t k0 = FlatStart();
    EachThread<kLineThreads>([&](int t) {
        const std::uint64_t k = k0 + t;
        if (k < static_cast<unsigned>(n)) y[Strided(k, incy)] = x[Strided(k, incx)];
    });
}

// y[k incy] := x[k incx] for k < n (unsigned), a complex y getting (x, 0).
template <class Map, class T>
__global__ void __launch_bounds__(kLineThreads)
    CopyVectorRealToComplex_k(int n, T* y, std::int64_t incy, Real<T>* x, int incx) {
    const std::uint64_t k0 = FlatStart();
    EachThread<kLineThreads>([&](int t) {
        const std::uint64_t k = k0 + t;
        if (k < static_cast<unsigned>(n))
            cu::CopyRealToComplexPtr_kd(y + Strided(k, incy), x + Strided(k, incx));
    });
}

// dst(i, j) := src(i, j) for i < m and j < n (signed).
template <class T>
__global__ void __launch_bounds__(kTileThreads)
    CopyMatrix_k(int m, int n, T* dst, int lddst, T* src, int ldsrc) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    EachThread<kTileThreads>([&](int t) {
        const int i = i0 + t % kTile, j = j0 + t / kTile;
        if (i < m && j < n) dst[Offset(i, j, lddst)] = src[Offset(i, j, ldsrc)];
    });
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;
using cudalib::Map1D;

static const cu::Module<CopySingle_k<float>, CopySingle_k<double>, CopySingle_k<C>, CopySingle_k<Z>,
                        CopyComplexToReal_k<C>, CopyComplexToReal_k<Z>, CopyRealToComplex_k<float>,
                        CopyRealToComplex_k<double>, CopyRealToComplex_k<C>, CopyRealToComplex_k<Z>,
                        CopyVector_k<Map1D, float>, CopyVector_k<Map1D, double>,
                        CopyVector_k<Map1D, C>, CopyVector_k<Map1D, Z>, CopyMatrix_k<float>,
                        CopyMatrix_k<double>, CopyMatrix_k<C>, CopyMatrix_k<Z>,
                        CopyVectorRealToComplex_k<Map1D, float>,
                        CopyVectorRealToComplex_k<Map1D, double>,
                        CopyVectorRealToComplex_k<Map1D, C>, CopyVectorRealToComplex_k<Map1D, Z>>
    module("Copy");

}  // namespace

namespace orva {

template <class T>
void CopyMatrix(int m, int n, T* dst, int lddst, const T* src, int ldsrc) {
    cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
        cu::Launch<CopyMatrix_k<T>>(cudalib::Map2D(s.rows, s.cols), s.rows, s.cols,
                                    dst + Offset(s.row, s.col, lddst), lddst,
                                    const_cast<T*>(src) + Offset(s.row, s.col, ldsrc), ldsrc);
    });
}

template <class T>
void CopyVectorRealToComplex(int n, T* y, std::int64_t incy, const Real<T>* x, int incx) {
    if (n <= 0 || incy <= 0 || incx <= 0) return;
    cu::Launch<CopyVectorRealToComplex_k<Map1D, T>>(Map1D(n), n, y, incy, const_cast<Real<T>*>(x),
                                                    incx);
}

template void CopyMatrix<float>(int, int, float*, int, const float*, int);
template void CopyMatrix<C>(int, int, C*, int, const C*, int);
template void CopyVectorRealToComplex<float>(int, float*, std::int64_t, const float*, int);
template void CopyVectorRealToComplex<C>(int, C*, std::int64_t, const float*, int);

}  // namespace orva
