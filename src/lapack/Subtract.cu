// op(A) - op(B) stored over A, one thread per element of the m x n result, over 16 x 16 blocks:
// thread (x, y) of block (bx, by) owns element (i, j) = (16 bx + x, 16 by + y). A transposed
// operand is read as its conjugate transpose (the plain transpose for a real element), and a
// transposed A is written back where its element was read.
#include "lapack/Geometry.h"
#include "lapack/Subtract.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::Offset;

constexpr int kTile = 16;
constexpr int kThreads = kTile * kTile;

// a - b, each part of a complex element rounded once.
template <class T>
__device__ __forceinline__ T Difference(T a, T b) {
    return a - b;
}
template <class R>
__device__ __forceinline__ orva::Complex<R> Difference(orva::Complex<R> a, orva::Complex<R> b) {
    return orva::Complex<R>(a.re - b.re, a.im - b.im);
}

// Element (i, j) of op(X): X(i, j), or conj(X(j, i)) when trans.
template <bool trans, class T>
__device__ __forceinline__ T& Operand(T* X, int ld, int i, int j) {
    return trans ? X[Offset(j, i, ld)] : X[Offset(i, j, ld)];
}
template <bool trans, class T>
__device__ __forceinline__ T Read(T x) {
    return trans ? orva::Conjugate(x) : x;
}

// The body of the four kernels; i < m and j < n are compared unsigned.
template <bool transA, bool transB, class T>
__device__ __forceinline__ void Subtract(int m, int n, T* A, int lda, T* B, int ldb) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    cu::EachThread<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        const int i = i0 + k.x, j = j0 + k.y;
        if (static_cast<unsigned>(i) >= static_cast<unsigned>(m) ||
            static_cast<unsigned>(j) >= static_cast<unsigned>(n))
            return;
        T& a = Operand<transA>(A, lda, i, j);
        a = Difference(Read<transA>(a), Read<transB>(Operand<transB>(B, ldb, i, j)));
    });
}

// A(i, j) := A(i, j) - B(i, j).
template <class T>
__global__ void __launch_bounds__(kThreads)
    SubtractMatrix_NN_k(int m, int n, T* A, int lda, T* B, int ldb) {
    Subtract<false, false>(m, n, A, lda, B, ldb);
}

// A(i, j) := A(i, j) - conj(B(j, i)).
template <class T>
__global__ void __launch_bounds__(kThreads)
    SubtractMatrix_NT_k(int m, int n, T* A, int lda, T* B, int ldb) {
    Subtract<false, true>(m, n, A, lda, B, ldb);
}

// A(j, i) := conj(A(j, i)) - B(i, j).
template <class T>
__global__ void __launch_bounds__(kThreads)
    SubtractMatrix_TN_k(int m, int n, T* A, int lda, T* B, int ldb) {
    Subtract<true, false>(m, n, A, lda, B, ldb);
}

// A(j, i) := conj(A(j, i)) - conj(B(j, i)).
template <class T>
__global__ void __launch_bounds__(kThreads)
    SubtractMatrix_TT_k(int m, int n, T* A, int lda, T* B, int ldb) {
    Subtract<true, true>(m, n, A, lda, B, ldb);
}

// 'T' and 'C' transpose, compared exactly; every other letter is 'N'.
bool Transposes(char trans) { return trans == 'T' || trans == 'C'; }

// Element (row, col) of op(X), as Operand finds it.
template <bool trans, class T>
T* Corner(T* X, int ld, int row, int col) {
    return trans ? X + Offset(col, row, ld) : X + Offset(row, col, ld);
}

template <bool transA, bool transB, auto Kernel, class T>
void LaunchSubtract(int m, int n, T* A, int lda, T* B, int ldb) {
    cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
        cu::Launch<Kernel>(cudalib::Map2D(s.rows, s.cols, kTile, kTile), s.rows, s.cols,
                           Corner<transA>(A, lda, s.row, s.col), lda,
                           Corner<transB>(B, ldb, s.row, s.col), ldb);
    });
}

// The launch for each choice, indexed [transa transposes][transb transposes].
template <class T>
using SubtractLaunch = void (*)(int, int, T*, int, T*, int);
template <class T>
constexpr SubtractLaunch<T> kSubtractLaunches[2][2] = {
    {LaunchSubtract<false, false, SubtractMatrix_NN_k<T>, T>,
     LaunchSubtract<false, true, SubtractMatrix_NT_k<T>, T>},
    {LaunchSubtract<true, false, SubtractMatrix_TN_k<T>, T>,
     LaunchSubtract<true, true, SubtractMatrix_TT_k<T>, T>}};

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<SubtractMatrix_NN_k<float>, SubtractMatrix_NN_k<double>,
                        SubtractMatrix_NN_k<C>, SubtractMatrix_NN_k<Z>, SubtractMatrix_NT_k<float>,
                        SubtractMatrix_NT_k<double>, SubtractMatrix_NT_k<C>, SubtractMatrix_NT_k<Z>,
                        SubtractMatrix_TN_k<float>, SubtractMatrix_TN_k<double>,
                        SubtractMatrix_TN_k<C>, SubtractMatrix_TN_k<Z>, SubtractMatrix_TT_k<float>,
                        SubtractMatrix_TT_k<double>, SubtractMatrix_TT_k<C>, SubtractMatrix_TT_k<Z>>
    module("Subtract");

}  // namespace

namespace orva {

template <class T>
void SubtractMatrix(char transa, char transb, int m, int n, T* A, int lda, T* B, int ldb) {
    kSubtractLaunches<T>[Transposes(transa)][Transposes(transb)](m, n, A, lda, B, ldb);
}

template void SubtractMatrix<float>(char, char, int, int, float*, int, float*, int);
template void SubtractMatrix<Complex<float>>(char, char, int, int, Complex<float>*, int,
                                             Complex<float>*, int);

}  // namespace orva
