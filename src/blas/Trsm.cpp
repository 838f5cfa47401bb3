#include "blas/BlockSizes.h"
#include "blas/Checks.h"
#include "blas/Cublas.h"
#include "blas/Level3.h"
#include "blas/Scalars.h"

namespace orva {

namespace {

constexpr int kRecursiveFrom = 512;

// One of the two diagonal blocks of A with its part of B.
template <class T>
struct Half {
    const T* a;
    T* b;
    int order;
};

}  // namespace

template <class T>
void trsm(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A, int lda,
          T* B, int ldb) {
    CheckArgsTrsm(side, uplo, transa, diag, m, n, A, lda, B, ldb);
    if (OwnRoadServes(alpha) && m >= kRecursiveFrom && n >= kRecursiveFrom) {
        trsmRecursive(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    } else {
        CublasTrsm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }
}

// The half whose solution does not depend on the other is solved first with alpha; one gemm
// subtracts its part from the other half's right-hand side, applying alpha to that, and the other
// half is solved with one.
template <class T>
void trsmRecursive(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A,
                   int lda, T* B, int ldb) {
    const bool left = side == 'L';
    const int dim = left ? m : n;
    const int k = SplitPoint(dim, TrsmBlockSize<T>());
    if (k == 0) {
        CublasTrsm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
        return;
    }
    const long long bStep = left ? k : static_cast<long long>(k) * ldb;
    const Half<T> one{A, B, k};
    const Half<T> two{A + k + static_cast<long long>(k) * lda, B + bStep, dim - k};
    const T* coupling = uplo == 'U' ? A + static_cast<long long>(k) * lda : A + k;
    const bool lowerOrTransposed = (uplo == 'L') == (transa == 'N');
    const bool firstIsOne = left == lowerOrTransposed;
    const Half<T>& first = firstIsOne ? one : two;
    const Half<T>& second = firstIsOne ? two : one;
    const char op = transa == 'N' ? 'N' : transa;

    const auto solve = [&](const Half<T>& h, T scale) {
        trsmRecursive(side, uplo, transa, diag, left ? h.order : m, left ? n : h.order, scale, h.a,
                      lda, h.b, ldb);
    };
    solve(first, alpha);
    if (left) {
        gemm<T>(op, 'N', second.order, n, first.order, MinusOne<T>(), coupling, lda, first.b, ldb,
                alpha, second.b, ldb);
    } else {
        gemm<T>('N', op, m, second.order, first.order, MinusOne<T>(), first.b, ldb, coupling, lda,
                alpha, second.b, ldb);
    }
    solve(second, One<T>());
}

#define ORVA_TRSM(T)                                                                    \
    template void trsm<T>(char, char, char, char, int, int, T, const T*, int, T*, int); \
    template void trsmRecursive<T>(char, char, char, char, int, int, T, const T*, int, T*, int);
ORVA_TRSM(float)
ORVA_TRSM(double)
ORVA_TRSM(Complex<float>)
ORVA_TRSM(Complex<double>)

}  // namespace orva
