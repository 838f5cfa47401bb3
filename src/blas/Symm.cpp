#include <utility>

#include "blas/BlockSizes.h"
#include "blas/Checks.h"
#include "blas/Cublas.h"
#include "blas/Level3.h"
#include "blas/Scalars.h"
#include "core/Options.h"

namespace orva {

namespace {

// From this order the product is recursive: in either dimension for symm, in both for hemm.
constexpr int kRecursiveFrom = 1024;

// What tells the symmetric product from the Hermitian one: the block size, the leaf, and how the
// stored off-diagonal block stands for the other one, transposed or conjugate transposed.
template <class T>
struct Symmetric {
    static int BlockSize() { return SymmBlockSize<T>(); }
    static char Transpose() { return 'T'; }
    static void Leaf(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B,
                     int ldb, T beta, T* C, int ldc) {
        CublasSymm<T>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }
};

template <class T>
struct Hermitian {
    static int BlockSize() { return HemmBlockSize<T>(); }
    static char Transpose() { return NormalizeTrans<T>('C'); }
    static void Leaf(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B,
                     int ldb, T beta, T* C, int ldc) {
        CublasHemm<T>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }
};

// One of the two diagonal blocks of A with its parts of B and C.
template <class T>
struct Half {
    const T* a;
    const T* b;
    T* c;
    int order;
};

// A product with the stored off-diagonal block S, plain or standing for the other block:
// out.c := alpha S' in.b + scale out.c (side 'L') or alpha in.b S' + scale out.c (side 'R').
template <class T>
struct Coupling {
    Half<T> in, out;
    char trans;
    T scale;
};

// The halves of one split and its two coupling products, the plain one first. C1 has had beta
// from its diagonal block already, so the product onto C1 adds with one; the product onto C2
// applies beta, and C2's diagonal block, which comes last, adds with one.
template <class T>
struct Plan {
    Half<T> one, two;
    const T* coupling;  // the stored off-diagonal block
    Coupling<T> plain, transposed;
};

template <class T>
Plan<T> PlanSplit(char side, char uplo, int k, int dim, const T* A, int lda, const T* B, int ldb,
                  T beta, T* C, int ldc, char transpose) {
    const bool left = side == 'L';
    const long long bStep = left ? k : static_cast<long long>(k) * ldb;
    const long long cStep = left ? k : static_cast<long long>(k) * ldc;
    const Half<T> one{A, B, C, k};
    const Half<T> two{A + k + static_cast<long long>(k) * lda, B + bStep, C + cStep, dim - k};
    const T* coupling = uplo == 'U' ? A + static_cast<long long>(k) * lda : A + k;
    // The stored block, plain, carries the second half onto the first when it lies above the
    // diagonal for side 'L' (A12 B2 onto C1) or below it for side 'R' (B2 A21 onto C1).
    const Coupling<T> intoOne{two, one, 'N', One<T>()};
    const Coupling<T> intoTwo{one, two, 'N', beta};
    Plan<T> plan{one, two, coupling, intoOne, intoTwo};
    if (left != (uplo == 'U')) std::swap(plan.plain, plan.transposed);
    plan.transposed.trans = transpose;
    return plan;
}

template <class T, class Kind>
void Recursive(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B,
               int ldb, T beta, T* C, int ldc) {
    const bool left = side == 'L';
    const int dim = left ? m : n;
    const int k = SplitPoint(dim, Kind::BlockSize());
    if (k == 0) {
        Kind::Leaf(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
        return;
    }
    const Plan<T> plan =
        PlanSplit(side, uplo, k, dim, A, lda, B, ldb, beta, C, ldc, Kind::Transpose());

    const auto diagonal = [&](const Half<T>& h, T scale) {
        Recursive<T, Kind>(side, uplo, left ? h.order : m, left ? n : h.order, alpha, h.a, lda, h.b,
                           ldb, scale, h.c, ldc);
    };
    const auto couple = [&](const Coupling<T>& p) {
        if (left) {
            gemm<T>(p.trans, 'N', p.out.order, n, p.in.order, alpha, plan.coupling, lda, p.in.b,
                    ldb, p.scale, p.out.c, ldc);
        } else {
            gemm<T>('N', p.trans, m, p.out.order, p.in.order, alpha, p.in.b, ldb, plan.coupling,
                    lda, p.scale, p.out.c, ldc);
        }
    };
    diagonal(plan.one, beta);
    couple(plan.plain);
    couple(plan.transposed);
    diagonal(plan.two, One<T>());
}

}  // namespace

template <class T>
void symm(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B, int ldb,
          T beta, T* C, int ldc) {
    CheckArgsSymm(&side, &uplo, m, n, A, lda, B, ldb, C, ldc);
    if (!OwnRoadServes(alpha) || (m < kRecursiveFrom && n < kRecursiveFrom)) {
        CublasSymm<T>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    } else {
        symmRecursive(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }
}

// Each half of C receives beta exactly once, in the first call that writes it; every later call
// on it adds with one. The unstored off-diagonal block is never formed.
template <class T>
void symmRecursive(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B,
                   int ldb, T beta, T* C, int ldc) {
    Recursive<T, Symmetric<T>>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
}

// A problem with one small dimension goes to cuBLAS whole.
template <class T>
void hemm(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B, int ldb,
          T beta, T* C, int ldc) {
    CheckArgsHemm(&side, &uplo, m, n, A, lda, B, ldb, C, ldc);
    if (OwnRoadServes(alpha) && m >= kRecursiveFrom && n >= kRecursiveFrom) {
        hemmRecursive(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    } else {
        CublasHemm<T>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }
}

// As symmRecursive, with conjugate transposes; the diagonal blocks, whose imaginary parts are
// taken as zero, reach only cuBLAS.
template <class T>
void hemmRecursive(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B,
                   int ldb, T beta, T* C, int ldc) {
    Recursive<T, Hermitian<T>>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
}

#define ORVA_SYMM(routine, T)                                                                     \
    template void routine<T>(char, char, int, int, T, const T*, int, const T*, int, T, T*, int);  \
    template void routine##Recursive<T>(char, char, int, int, T, const T*, int, const T*, int, T, \
                                        T*, int);
ORVA_SYMM(symm, float)
ORVA_SYMM(symm, double)
ORVA_SYMM(symm, Complex<float>)
ORVA_SYMM(symm, Complex<double>)
ORVA_SYMM(hemm, Complex<float>)
ORVA_SYMM(hemm, Complex<double>)

}  // namespace orva
