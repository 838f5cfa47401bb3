#include "blas/BlockSizes.h"
#include "blas/Checks.h"
#include "blas/Cublas.h"
#include "blas/Level3.h"
#include "blas/Scalars.h"

namespace orva {

namespace {

// From this order in either dimension the product is recursive.
constexpr int kRecursiveFrom = 1024;

// One of the two diagonal blocks of A with its part of B.
template <class T>
struct Half {
    const T* a;
    T* b;
    int order;
};

// The order of one split: the gemm reads the half of B that is still untransformed and adds onto
// the half that its own diagonal block has just transformed in place, so that half goes first.
template <class T>
struct Plan {
    Half<T> first, second;
    const T* coupling;  // the stored off-diagonal block
};

template <class T>
Plan<T> PlanSplit(char side, char uplo, char transa, int k, int dim, const T* A, int lda, T* B,
                  int ldb) {
    const bool left = side == 'L';
    const long long bStep = left ? k : static_cast<long long>(k) * ldb;
    const Half<T> one{A, B, k};
    const Half<T> two{A + k + static_cast<long long>(k) * lda, B + bStep, dim - k};
    const T* coupling = uplo == 'U' ? A + static_cast<long long>(k) * lda : A + k;
    const bool upperProduct = (uplo == 'U') == (transa == 'N');  // op(A) is upper triangular
    if (left == upperProduct) return {one, two, coupling};
    return {two, one, coupling};
}

}  // namespace

template <class T>
void trmm(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A, int lda,
          T* B, int ldb) {
    CheckArgsTrmm(side, uplo, transa, diag, m, n, A, lda, B, ldb);
    if (!OwnRoadServes(alpha) || (m < kRecursiveFrom && n < kRecursiveFrom)) {
        CublasTrmm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    } else {
        trmmRecursive(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }
}

// The first half is multiplied by its diagonal block, one gemm adds alpha times the coupling block
// applied to the second half onto it, and the second half is multiplied last. The diagonal, and
// with it diag, reaches only the cuBLAS calls at the leaves.
template <class T>
void trmmRecursive(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A,
                   int lda, T* B, int ldb) {
    const bool left = side == 'L';
    const int dim = left ? m : n;
    const int k = SplitPoint(dim, TrmmBlockSize<T>());
    if (k == 0) {
        CublasTrmm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
        return;
    }
    const Plan<T> plan = PlanSplit(side, uplo, transa, k, dim, A, lda, B, ldb);
    const Half<T>& first = plan.first;
    const Half<T>& second = plan.second;

    const auto multiply = [&](const Half<T>& h) {
        trmmRecursive(side, uplo, transa, diag, left ? h.order : m, left ? n : h.order, alpha, h.a,
                      lda, h.b, ldb);
    };
    multiply(first);
    if (left) {
        gemm<T>(transa, 'N', first.order, n, second.order, alpha, plan.coupling, lda, second.b, ldb,
                One<T>(), first.b, ldb);
    } else {
        gemm<T>('N', transa, m, first.order, second.order, alpha, second.b, ldb, plan.coupling, lda,
                One<T>(), first.b, ldb);
    }
    multiply(second);
}

#define ORVA_TRMM(T)                                                                    \
    template void trmm<T>(char, char, char, char, int, int, T, const T*, int, T*, int); \
    template void trmmRecursive<T>(char, char, char, char, int, int, T, const T*, int, T*, int);
ORVA_TRMM(float)
ORVA_TRMM(double)
ORVA_TRMM(Complex<float>)
ORVA_TRMM(Complex<double>)

}  // namespace orva
