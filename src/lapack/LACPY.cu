// Copies of a whole matrix or of one triangle (the diagonal included) in device memory, with
// LAPACK's argument list and numbering. One thread per element of the m x n rectangle; the
// threads outside the triangle neither read nor write.
#include <cctype>

#include "core/Options.h"
#include "core/Status.h"
#include "lapack/Geometry.h"
#include "lapack/LACPY.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::EachThread;
using cu::Offset;

constexpr int kTile = 16;  // a Map2D block is kTile x kTile threads
constexpr int kTileThreads = kTile * kTile;

// B(i, j) := A(i, j) where i < m and j < n (signed) and in(i, j).
template <class T, class Part>
__device__ __forceinline__ void CopyPart(int m, int n, const T* A, int lda, T* B, int ldb,
                                         Part in) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    EachThread<kTileThreads>([&](int t) {
        const int i = i0 + t % kTile, j = j0 + t / kTile;
        if (i < m && j < n && in(i, j)) B[Offset(i, j, ldb)] = A[Offset(i, j, lda)];
    });
}

template <class T>
__global__ void __launch_bounds__(kTileThreads)
    LACPY_G_Kernel(int m, int n, T* A, int lda, T* B, int ldb) {
    CopyPart(m, n, A, lda, B, ldb, [](int, int) { return true; });
}

template <class T>
__global__ void __launch_bounds__(kTileThreads)
    LACPY_U_Kernel(int m, int n, T* A, int lda, T* B, int ldb) {
    CopyPart(m, n, A, lda, B, ldb, [](int i, int j) { return i <= j; });
}

template <class T>
__global__ void __launch_bounds__(kTileThreads)
    LACPY_L_Kernel(int m, int n, T* A, int lda, T* B, int ldb) {
    CopyPart(m, n, A, lda, B, ldb, [](int i, int j) { return i >= j; });
}

// The letter is upper-cased in place; the pointers and leading dimensions of an empty matrix are
// not looked at.
void CheckArgsLacpy(char& uplo, int m, int n, const void* A, int lda, const void* B, int ldb) {
    uplo = static_cast<char>(std::toupper(static_cast<unsigned char>(uplo)));
    if (!IsOneOf(uplo, "ULAF")) ThrowArgumentError(-1);
    if (m < 0) ThrowArgumentError(-2);
    if (n < 0) ThrowArgumentError(-3);
    if (m == 0 || n == 0) return;
    if (!A) ThrowArgumentError(-4);
    if (lda < (m > 1 ? m : 1)) ThrowArgumentError(-5);
    if (!B) ThrowArgumentError(-6);
    if (ldb < (m > 1 ? m : 1)) ThrowArgumentError(-7);
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<LACPY_G_Kernel<float>, LACPY_G_Kernel<double>, LACPY_G_Kernel<C>,
                        LACPY_G_Kernel<Z>, LACPY_U_Kernel<float>, LACPY_U_Kernel<double>,
                        LACPY_U_Kernel<C>, LACPY_U_Kernel<Z>, LACPY_L_Kernel<float>,
                        LACPY_L_Kernel<double>, LACPY_L_Kernel<C>, LACPY_L_Kernel<Z>>
    module("LACPY");

}  // namespace

namespace orva {

template <class T>
void Lacpy(char uplo, int m, int n, const T* A, int lda, T* B, int ldb) {
    CheckArgsLacpy(uplo, m, n, A, lda, B, ldb);
    if (m == 0 || n == 0) return;
    // A slice off the diagonal is copied whole or not at all.
    cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
        const cudalib::Map2D map(s.rows, s.cols);
        auto* a = const_cast<T*>(A) + Offset(s.row, s.col, lda);
        T* b = B + Offset(s.row, s.col, ldb);
        if (uplo == 'L' && s.OnDiagonal()) {
            cu::Launch<LACPY_L_Kernel<T>>(map, s.rows, s.cols, a, lda, b, ldb);
        } else if (uplo == 'U' && s.OnDiagonal()) {
            cu::Launch<LACPY_U_Kernel<T>>(map, s.rows, s.cols, a, lda, b, ldb);
        } else if (uplo != (s.Above() ? 'L' : 'U')) {
            cu::Launch<LACPY_G_Kernel<T>>(map, s.rows, s.cols, a, lda, b, ldb);
        }
    });
}

template void Lacpy<float>(char, int, int, const float*, int, float*, int);
template void Lacpy<C>(char, int, int, const C*, int, C*, int);

}  // namespace orva
