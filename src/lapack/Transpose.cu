// Transposes in device memory, through a shared tile so that both the reads and the writes of
// consecutive threads run along columns.
#include "core/Status.h"
#include "lapack/Geometry.h"
#include "lapack/Transpose.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::EachThread;
using cu::Offset;
using cu::Phase;

constexpr int kTile = 16;
constexpr int kThreads = kTile * kTile;
// How far ahead, in rows, the CPU prefetches the columns that a block reads.
constexpr int kAhead = 4 * kTile;

template <bool conj, class T>
__device__ __forceinline__ T Moved(T x) {
    if constexpr (conj) {
        return orva::Conjugate(x);
    } else {
        return x;
    }
}

// B (n x m) := op(A) for the tile (bx, by) of A. The tile is one column wider than the block, so
// that a column of it falls on different shared-memory banks.
template <class T, bool conj>
__global__ void __launch_bounds__(kThreads)
    Transpose_k(T* B, int ldb, const T* A, int lda, int m, int n) {
    __shared__ T work[kTile][kTile + 1];
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    Phase<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        if (i0 + k.x < m && j0 + k.y < n) work[k.y][k.x] = A[Offset(i0 + k.x, j0 + k.y, lda)];
        // The columns' lines a few tiles further down, which this block's successors read.
        if (k.x == 0 && j0 + k.y < n) cu::Prefetch(A + Offset(i0 + kAhead, j0 + k.y, lda));
    });
    const int rows = m - i0 < kTile ? m - i0 : kTile;
    const int cols = n - j0 < kTile ? n - j0 : kTile;
    EachThread<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        if (k.x < cols && k.y < rows)
            B[Offset(j0 + k.x, i0 + k.y, ldb)] = Moved<conj>(work[k.x][k.y]);
    });
}

// The leading n x n block of A := op(A). Block (bx, by) with bx > by exchanges its tile with the
// mirrored one; a diagonal block transposes its own tile; the blocks above the diagonal have
// nothing to do.
template <class T, bool conj>
__global__ void __launch_bounds__(kThreads) TransposeInplace_k(T* A, int lda, int n) {
    __shared__ T blockA[kTile][kTile + 1];
    __shared__ T blockB[kTile][kTile + 1];
    const int bx = static_cast<int>(blockIdx.x);
    const int by = static_cast<int>(blockIdx.y);
    if (by > bx) return;
    const int i0 = kTile * bx, j0 = kTile * by;
    // Element (i0 + x, j0 + y) of the lower tile, and (j0 + x, i0 + y) of its mirror.
    const auto inLower = [&](cu::ThreadXY k) { return i0 + k.x < n && j0 + k.y < n; };
    const auto inUpper = [&](cu::ThreadXY k) { return j0 + k.x < n && i0 + k.y < n; };
    Phase<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        if (inLower(k)) blockA[k.y][k.x] = A[Offset(i0 + k.x, j0 + k.y, lda)];
        if (bx != by && inUpper(k)) blockB[k.y][k.x] = A[Offset(j0 + k.x, i0 + k.y, lda)];
        // The lines that the following blocks read: further down the lower tile's columns, and
        // the columns further right of the mirrored tile.
        if (k.x == 0 && j0 + k.y < n) {
            cu::Prefetch(A + Offset(i0 + kAhead, j0 + k.y, lda));
            cu::Prefetch(A + Offset(j0, i0 + kAhead + k.y, lda));
        }
    });
    EachThread<kThreads>([&](int t) {
        const cu::ThreadXY k = cu::Split<kTile>(t);
        if (bx == by) {
            if (inLower(k)) A[Offset(i0 + k.x, j0 + k.y, lda)] = Moved<conj>(blockA[k.x][k.y]);
            return;
        }
        if (inLower(k)) A[Offset(i0 + k.x, j0 + k.y, lda)] = Moved<conj>(blockB[k.x][k.y]);
        if (inUpper(k)) A[Offset(j0 + k.x, i0 + k.y, lda)] = Moved<conj>(blockA[k.x][k.y]);
    });
}

// The leading dimensions are tested before the pointers, against m and n themselves.
void CheckArgsTranspose(int m, int n, const void* A, int lda, const void* B, int ldb) {
    if (m < 0) ThrowArgumentError(-1);
    if (n < 0) ThrowArgumentError(-2);
    if (lda < m) ThrowArgumentError(-4);
    if (ldb < n) ThrowArgumentError(-6);
    if (m == 0 && n == 0) return;
    if (!A) ThrowArgumentError(-3);
    if (!B) ThrowArgumentError(-5);
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<
    Transpose_k<float, true>, Transpose_k<double, true>, Transpose_k<C, true>, Transpose_k<Z, true>,
    Transpose_k<float, false>, Transpose_k<double, false>, Transpose_k<C, false>,
    Transpose_k<Z, false>, TransposeInplace_k<float, true>, TransposeInplace_k<double, true>,
    TransposeInplace_k<C, true>, TransposeInplace_k<Z, true>, TransposeInplace_k<float, false>,
    TransposeInplace_k<double, false>, TransposeInplace_k<C, false>, TransposeInplace_k<Z, false>>
    module("Transpose");

}  // namespace

namespace orva {

template <class T, bool conj>
void Transpose(T* B, int ldb, const T* A, int lda, int m, int n) {
    CheckArgsTranspose(m, n, A, lda, B, ldb);
    if (m == 0 || n == 0) return;
    cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
        cu::Launch<Transpose_k<T, conj>>(cudalib::Map2D(s.rows, s.cols),
                                         B + Offset(s.col, s.row, ldb), ldb,
                                         A + Offset(s.row, s.col, lda), lda, s.rows, s.cols);
    });
}

template <class T, bool conj>
void TransposeInplace(T* A, int lda, int n) {
    if (n < 0) ThrowArgumentError(-1);
    if (lda < n) ThrowArgumentError(-3);
    if (n != 0 && !A) ThrowArgumentError(-2);
    if (n == 0) return;
    cu::Launch<TransposeInplace_k<T, conj>>(cudalib::Map2D(n, n), A, lda, n);
}

template void Transpose<float, true>(float*, int, const float*, int, int, int);
template void Transpose<float, false>(float*, int, const float*, int, int, int);
template void Transpose<Complex<float>, true>(Complex<float>*, int, const Complex<float>*, int, int,
                                              int);
template void Transpose<Complex<float>, false>(Complex<float>*, int, const Complex<float>*, int,
                                               int, int);
template void TransposeInplace<float, false>(float*, int, int);
template void TransposeInplace<Complex<float>, false>(Complex<float>*, int, int);

}  // namespace orva
