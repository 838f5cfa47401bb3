// A matrix, or one triangle of it, set to alpha off the diagonal and beta on it, in device
// memory, with LAPACK's argument list and numbering. One thread per element of the m x n
// rectangle; the threads outside the chosen part write nothing.
#include <cctype>

#include "core/Options.h"
#include "core/Status.h"
#include "lapack/Geometry.h"
#include "lapack/LASET.h"
#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"

namespace {

using cu::EachThread;
using cu::Offset;

constexpr int kTile = 16;  // a Map2D block is kTile x kTile threads
constexpr int kTileThreads = kTile * kTile;

// Within i < m and j < n (signed): beta on the diagonal, alpha below it unless uplo is 'U' and
// above it unless uplo is 'L'.
template <class T>
__global__ void __launch_bounds__(kTileThreads)
    LASET_k(char uplo, int m, int n, T alpha, T beta, T* A, int lda) {
    const int i0 = kTile * static_cast<int>(blockIdx.x);
    const int j0 = kTile * static_cast<int>(blockIdx.y);
    EachThread<kTileThreads>([&](int t) {
        const int i = i0 + t % kTile, j = j0 + t / kTile;
        if (i >= m || j >= n) return;
        if (i == j) {
            A[Offset(i, j, lda)] = beta;
        } else if (i > j ? uplo != 'U' : uplo != 'L') {
            A[Offset(i, j, lda)] = alpha;
        }
    });
}

// The letter is upper-cased in place; alpha and beta (arguments 4 and 5) have nothing to check,
// and the pointer and leading dimension of an empty matrix are not looked at.
void CheckArgsLaset(char& uplo, int m, int n, const void* A, int lda) {
    uplo = static_cast<char>(std::toupper(static_cast<unsigned char>(uplo)));
    if (!IsOneOf(uplo, "ULAF")) ThrowArgumentError(-1);
    if (m < 0) ThrowArgumentError(-2);
    if (n < 0) ThrowArgumentError(-3);
    if (m == 0 || n == 0) return;
    if (!A) ThrowArgumentError(-6);
    if (lda < (m > 1 ? m : 1)) ThrowArgumentError(-7);
}

using C = orva::Complex<float>;
using Z = orva::Complex<double>;

static const cu::Module<LASET_k<float>, LASET_k<double>, LASET_k<C>, LASET_k<Z>> module("LASET");

}  // namespace

namespace orva {

template <class T>
void Laset(char uplo, int m, int n, T alpha, T beta, T* A, int lda) {
    CheckArgsLaset(uplo, m, n, A, lda);
    if (m == 0 || n == 0) return;
    // A slice off the diagonal is set to alpha whole or not at all.
    cudalib::ForEachSlice(m, n, dim3(kTile, kTile), [&](const cudalib::Slice& s) {
        const cudalib::Map2D map(s.rows, s.cols);
        T* a = A + Offset(s.row, s.col, lda);
        if (s.OnDiagonal()) {
            cu::Launch<LASET_k<T>>(map, uplo, s.rows, s.cols, alpha, beta, a, lda);
        } else if (uplo != (s.Above() ? 'L' : 'U')) {
            cu::Launch<LASET_k<T>>(map, 'A', s.rows, s.cols, alpha, alpha, a, lda);
        }
    });
}

template void Laset<float>(char, int, int, float, float, float*, int);
template void Laset<C>(char, int, int, C, C, C*, int);

}  // namespace orva
