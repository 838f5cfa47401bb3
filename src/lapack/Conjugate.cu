// Conjugation in place of device matrices, triangles and vectors, one thread per element: the
// imaginary part is negated and the real part kept. A real instance touches no memory, so that
// real and complex code can make the same call.
#include "core/Status.h"
#include "lapack/Conjugate.h"
#include "lapack/Geometry.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::EachThread;
using cu::Offset;

constexpr int kTile = 16;
constexpr int kThreads2D = kTile * kTile;
constexpr int kThreads1D = 256;

template <class T>
__device__ __forceinline__ void ConjugateInPlace(T&) {}
template <class R>
__device__ __forceinline__ void ConjugateInPlace(orva::Complex<R>& x) {
    x = orva::Conjugate(x);
}

// The guard of a kernel's index, compared unsigned.
__device__ __forceinline__ bool Below(int index, int size) {
    return static_cast<unsigned>(index) < static_cast<unsigned>(size);
}

// Which elements of a triangle the triangular kernels conjugate.
template <bool upper, bool diag>
__device__ __forceinline__ bool InTriangle(int i, int j) {
    if (i == j) return diag;
    return upper ? i < j : i > j;
}

// A := conj(A) on the m x n matrix, over 16 x 16 blocks: thread (x, y) of block (bx, by) owns
// element (16 bx + x, 16 by + y).
template <class Map, class T>
__global__ void __launch_bounds__(kThreads2D) ConjugateMatrix_k(int m, int n, T* A, int lda) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    EachThread<kThreads2D>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        const int i = i0 + k.x, j = j0 + k.y;
        if (Below(i, m) && Below(j, n)) ConjugateInPlace(A[Offset(i, j, lda)]);
    });
}

// The same over the upper (i <= j) or lower (i >= j) triangle of the m x n matrix, with or
// without its diagonal.
template <class Map, class T, bool upper, bool diag>
__global__ void __launch_bounds__(kThreads2D)
    ConjugateMatrixTriangular_k(int m, int n, T* A, int lda) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    EachThread<kThreads2D>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        const int i = i0 + k.x, j = j0 + k.y;
        if (Below(i, m) && Below(j, n) && InTriangle<upper, diag>(i, j))
            ConjugateInPlace(A[Offset(i, j, lda)]);
    });
}

// x[k incx] := conj(x[k incx]) for 0 <= k < n. k is the flat index over the (x, y) grids of
// GridFor1D, whose thread count stays below 2^32, so the unsigned 32-bit index does not wrap.
template <class Map, class T>
__global__ void __launch_bounds__(kThreads1D) ConjugateVector_k(int n, T* x, int incx) {
    const unsigned k0 = (blockIdx.y * gridDim.x + blockIdx.x) * kThreads1D;
    EachThread<kThreads1D>([&](int t) {
        const unsigned k = k0 + t;
        if (k < static_cast<unsigned>(n)) ConjugateInPlace(x[cu::Strided(k, incx)]);
    });
}

// The leading dimension is tested before the pointer, against m itself, so lda = 0 passes for
// m = 0; the pointer only matters when there is an element.
void CheckArgsConjugate(int m, int n, const void* A, int lda) {
    if (m < 0) ThrowArgumentError(-1);
    if (n < 0) ThrowArgumentError(-2);
    if (lda < m) ThrowArgumentError(-4);
    if (n == 0) return;
    if (m != 0 && !A) ThrowArgumentError(-3);
}

using cudalib::Map1D;
using cudalib::Map2D;
using cudalib::TriangularMap2D;
using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<ConjugateMatrix_k<Map2D, C>, ConjugateMatrix_k<Map2D, Z>,
                        ConjugateVector_k<Map1D, float>, ConjugateVector_k<Map1D, double>,
                        ConjugateVector_k<Map1D, C>, ConjugateVector_k<Map1D, Z>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, float, true, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, float, true, false>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, float, false, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, float, false, false>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, double, true, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, double, true, false>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, double, false, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, double, false, false>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, C, true, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, C, true, false>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, C, false, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, C, false, false>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, Z, true, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, Z, true, false>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, Z, false, true>,
                        ConjugateMatrixTriangular_k<TriangularMap2D, Z, false, false>>
    module("Conjugate");

}  // namespace

namespace orva {

template <class T>
void ConjugateMatrix(int m, int n, T* A, int lda) {
    if constexpr (IsComplex<T>::value) {
        CheckArgsConjugate(m, n, A, lda);
        if (m == 0 || n == 0) return;
        cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
            cu::Launch<ConjugateMatrix_k<cudalib::Map2D, T>>(
                cudalib::Map2D(s.rows, s.cols), s.rows, s.cols, A + cu::Offset(s.row, s.col, lda),
                lda);
        });
    }
}

template void ConjugateMatrix<float>(int, int, float*, int);
template void ConjugateMatrix<Complex<float>>(int, int, Complex<float>*, int);

}  // namespace orva
