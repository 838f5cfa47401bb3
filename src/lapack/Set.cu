// Fills with the constant V (0 or 1; (V, 0) for a complex element) in device memory: one thread
// per element, no shared memory, one pass.
#include "lapack/Geometry.h"
#include "lapack/Set.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

#include <cstdint>

namespace {

using cu::EachThread;
using cu::Offset;
using cu::Strided;

constexpr int kTile = 16;  // a Map2D block is kTile x kTile threads
constexpr int kTileThreads = kTile * kTile;
constexpr int kLineThreads = 256;  // a Map1D block

template <class T, int V>
__device__ __forceinline__ T Constant() {
    return T(static_cast<typename orva::ToReal<T>::type>(V));
}

// The flat index of this block's thread 0 in a launch over a Map1D: the blocks are numbered
// along x, then row by row, so each index below x * y * 256 belongs to exactly one thread also
// when the grid has several rows. 64-bit, so that no product wraps.
__device__ __forceinline__ std::uint64_t FlatStart() {
    return (std::uint64_t{blockIdx.y} * gridDim.x + blockIdx.x) * kLineThreads;
}

// *p := V; started with one thread.
template <int V, class T>
__global__ void __launch_bounds__(1) SetSingle_k(T* p) {
    EachThread<1>([&](int) { *p = Constant<T, V>(); });
}

// x[k incx] := V for k < n (unsigned).
template <class Map, int V, class T>
__global__ void __launch_bounds__(kLineThreads) SetVector_k(int n, T* x, int incx) {
    const std::uint64_t k0 = FlatStart();
    EachThread<kLineThreads>([&](int t) {
        const std::uint64_t k = k0 + t;
        if (k < static_cast<unsigned>(n)) x[Strided(k, incx)] = Constant<T, V>();
    });
}

// A(i, j) := V for i < m and j < n (unsigned).
template <class Map, int V, class T>
__global__ void __launch_bounds__(kTileThreads) SetMatrix_k(int m, int n, T* A, int lda) {
    const unsigned i0 = kTile * blockIdx.x, j0 = kTile * blockIdx.y;
    EachThread<kTileThreads>([&](int t) {
        const unsigned i = i0 + t % kTile, j = j0 + t / kTile;
        if (i < static_cast<unsigned>(m) && j < static_cast<unsigned>(n))
            A[Offset(i, j, lda)] = Constant<T, V>();
    });
}

// Within i < m and j < n (signed): V below the diagonal when upper, above it otherwise, and the
// whole of value on the diagonal when setDiag. The other triangle, and the diagonal without
// setDiag, are left as they were.
template <int V, class T>
__global__ void __launch_bounds__(kTileThreads)
    SetTriangularMatrix_k(bool upper, bool setDiag, int m, int n, T* A, int lda, T value) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    EachThread<kTileThreads>([&](int t) {
        const int i = i0 + t % kTile, j = j0 + t / kTile;
        if (i >= m || j >= n) return;
        if (upper ? i > j : i < j) {
            A[Offset(i, j, lda)] = Constant<T, V>();
        } else if (setDiag && i == j) {
            A[Offset(i, j, lda)] = value;
        }
    });
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;
using cudalib::Map1D;
using cudalib::Map2D;

static const cu::Module<
    SetSingle_k<0, float>, SetSingle_k<0, double>, SetSingle_k<0, C>, SetSingle_k<0, Z>,
    SetSingle_k<1, float>, SetSingle_k<1, double>, SetSingle_k<1, C>, SetSingle_k<1, Z>,
    SetVector_k<Map1D, 0, float>, SetVector_k<Map1D, 0, double>, SetVector_k<Map1D, 0, C>,
    SetVector_k<Map1D, 0, Z>, SetVector_k<Map1D, 1, float>, SetVector_k<Map1D, 1, double>,
    SetVector_k<Map1D, 1, C>, SetVector_k<Map1D, 1, Z>, SetMatrix_k<Map2D, 0, float>,
    SetMatrix_k<Map2D, 0, double>, SetMatrix_k<Map2D, 0, C>, SetMatrix_k<Map2D, 0, Z>,
    SetMatrix_k<Map2D, 1, float>, SetMatrix_k<Map2D, 1, double>, SetMatrix_k<Map2D, 1, C>,
    SetMatrix_k<Map2D, 1, Z>, SetTriangularMatrix_k<0, float>, SetTriangularMatrix_k<0, double>,
    SetTriangularMatrix_k<0, C>, SetTriangularMatrix_k<0, Z>, SetTriangularMatrix_k<1, float>,
    SetTriangularMatrix_k<1, double>, SetTriangularMatrix_k<1, C>, SetTriangularMatrix_k<1, Z>>
    module("Set");

}  // namespace

namespace orva {

template <int V, class T>
void SetSingle(T* p) {
    cu::Launch<SetSingle_k<V, T>>(cudalib::FixedMap{dim3(1, 1, 1), dim3(1, 1, 1)}, p);
}

template <int V, class T>
void SetVector(int n, T* x, int incx) {
    if (n <= 0 || incx <= 0) return;
    cu::Launch<SetVector_k<Map1D, V, T>>(Map1D(n), n, x, incx);
}

template <int V, class T>
void SetMatrix(int m, int n, T* A, int lda) {
    if (n <= 0 || m <= 0 || lda <= 0) return;
    cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
        cu::Launch<SetMatrix_k<Map2D, V, T>>(Map2D(s.rows, s.cols), s.rows, s.cols,
                                             A + Offset(s.row, s.col, lda), lda);
    });
}

// The letters are compared exactly. 'U' sets the diagonal to one and 'Z' to zero; any other
// letter leaves it alone.
template <int V, class T>
void SetTriangularMatrix(char uplo, char diag, int m, int n, T* A, int lda) {
    const bool upper = uplo == 'U';
    const bool setDiag = diag == 'U' || diag == 'Z';
    const T value = diag == 'U' ? T(1) : T(0);
    // A slice off the diagonal is either wholly set or wholly left.
    cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
        const Map2D map(s.rows, s.cols);
        T* a = A + Offset(s.row, s.col, lda);
        if (s.OnDiagonal()) {
            cu::Launch<SetTriangularMatrix_k<V, T>>(map, upper, setDiag, s.rows, s.cols, a, lda,
                                                    value);
        } else if (s.Above() != upper) {
            cu::Launch<SetMatrix_k<Map2D, V, T>>(map, s.rows, s.cols, a, lda);
        }
    });
}

template void SetSingle<1, float>(float*);
template void SetSingle<1, C>(C*);
template void SetVector<0, float>(int, float*, int);
template void SetVector<0, C>(int, C*, int);
template void SetMatrix<0, float>(int, int, float*, int);
template void SetMatrix<0, C>(int, int, C*, int);
template void SetTriangularMatrix<0, float>(char, char, int, int, float*, int);
template void SetTriangularMatrix<0, C>(char, char, int, int, C*, int);

}  // namespace orva
