/*
 * Updates one triangle of C with alpha op(A) op(B)' plus the mirrored product op(B) op(A)', in a
 * symmetric and a Hermitian form. The public functions pick SymmetricUpdate or HermitianUpdate as
 * a policy, and Rank2K checks the arguments with it and chooses between one cuBLAS call and the
 * recursion. The recursion cuts C into two diagonal blocks and one off-diagonal block, calls
 * itself on the diagonal ones until no split is left, and gives the other to gemm.
 */
#include "blas/BlockSizes.h"
#include "blas/Checks.h"
#include "blas/Cublas.h"
#include "blas/Level3.h"
#include "blas/RankSplit.h"
#include "blas/Scalars.h"

namespace orva {

namespace {

// Both n and k must reach this value: n = 4096 with k = 512 still goes to cuBLAS whole.
constexpr int kRecursiveFrom = 1024;

template <class T>
using Real = typename ToReal<T>::type;

// What tells syr2k from her2k: the check, the type of beta (T, or real for her2k), the letter of
// the transposed factors, the scalar of the product B op(A) (alpha, or its conjugate for her2k),
// the block size and the whole update in cuBLAS.
template <class T>
struct SymmetricUpdate {
    using Beta = T;
    // The transpose is plain for complex T too; conjugating here would turn the result from
    // symmetric into Hermitian.
    static constexpr char op = 'T';
    // uplo and trans come by reference, so a letter changed by the check is the one Rank2K goes on
    // with.
    static void Check(char& uplo, char& trans, int n, int k, const T* A, int lda, const T* B,
                      int ldb, const T* C, int ldc) {
        CheckArgsSyr2k(&uplo, &trans, n, k, A, lda, B, ldb, C, ldc);
    }
    // The second product is the plain transpose of the first, so it has the same scalar.
    static T SecondAlpha(T alpha) { return alpha; }
    static int BlockSize() { return Syr2kBlockSize<T>(); }
    static void Whole(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B,
                      int ldb, T beta, T* C, int ldc) {
        CublasSyr2k<T>(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }
};

template <class T>
struct HermitianUpdate {
    using Beta = Real<T>;
    static constexpr char op = 'C';
    static void Check(char& uplo, char& trans, int n, int k, const T* A, int lda, const T* B,
                      int ldb, const T* C, int ldc) {
        CheckArgsHer2k(&uplo, &trans, n, k, A, lda, B, ldb, C, ldc);
    }
    // The second product is the conjugate transpose of the first, so its scalar is conjugated:
    // alpha = 2 + 3i gives 2 - 3i. The parameter is a copy, and the caller's alpha stays as it was
    // for the first product.
    static T SecondAlpha(T alpha) {
        ConjugateInPlace(alpha);
        return alpha;
    }
    static int BlockSize() { return Her2kBlockSize<T>(); }
    // beta is real because a complex factor would spoil the real diagonal of a Hermitian C.
    static void Whole(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B,
                      int ldb, Real<T> beta, T* C, int ldc) {
        CublasHer2k<T>(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }
};

// Each diagonal block is updated like the whole. The off-diagonal block takes its two products
// in order: A's part times B's part applies the caller's beta, then B's part times A's part adds
// onto it with beta one. alpha2 is the scalar of the second product, worked out once per call.
template <template <class> class Update, class T>
void Rank2KRecursive(char uplo, char trans, int n, int k, T alpha, T alpha2, const T* A, int lda,
                     const T* B, int ldb, typename Update<T>::Beta beta, T* C, int ldc) {
    // Zero marks a leaf, which cuBLAS updates whole. Otherwise the diagonal blocks have orders s
    // and n - s: a split of n = 3000 at s = 2048 would leave 2048 and 952.
    const int s = SplitPoint(n, Update<T>::BlockSize());
    if (s == 0) {
        Update<T>::Whole(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
        return;
    }
    // A and B are cut along their dimension of length n; k is not cut, so the products below all
    // run over the full k.
    const Parts<T> a = SplitOperand(A, lda, trans, s), b = SplitOperand(B, ldb, trans, s);
    const OffDiagonal<T> off = OffDiagonalBlock(uplo, trans, Update<T>::op, n, s, C, ldc);
    // Only the order and the three pointers change from block to block. The parts are views into
    // the same arrays, so the leading dimensions stay those of the whole.
    const auto part = [&](int order, const T* pa, const T* pb, T* pc) {
        Rank2KRecursive<Update>(uplo, trans, order, k, alpha, alpha2, pa, lda, pb, ldb, beta, pc,
                                ldc);
    };
    // The diagonal blocks overlap neither each other nor the off-diagonal block, so only the two
    // gemms between them depend on their order.
    part(s, a.leading, b.leading, C);
    gemm<T>(off.transa, off.transb, off.rows, off.cols, k, alpha, off.Rows(a), lda, off.Cols(b),
            ldb, T(beta), off.block, ldc);
    // With beta = 3 here as well, the old block would be scaled by 9 and the first product by 3;
    // with beta = 0 the first product would be lost.
    gemm<T>(off.transa, off.transb, off.rows, off.cols, k, alpha2, off.Rows(b), ldb, off.Cols(a),
            lda, One<T>(), off.block, ldc);
    part(n - s, a.trailing, b.trailing, TrailingDiagonal(C, ldc, s));
}

template <template <class> class Update, class T>
void Rank2K(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B, int ldb,
            typename Update<T>::Beta beta, T* C, int ldc) {
    Update<T>::Check(uplo, trans, n, k, A, lda, B, ldb, C, ldc);
    // alpha has a say besides the size: when OwnRoadServes turns it down, even a large update goes
    // to cuBLAS whole.
    if (OwnRoadServes(alpha) && n >= kRecursiveFrom && k >= kRecursiveFrom) {
        Rank2KRecursive<Update>(uplo, trans, n, k, alpha, Update<T>::SecondAlpha(alpha), A, lda, B,
                                ldb, beta, C, ldc);
    } else {
        Update<T>::Whole(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }
}

}  // namespace

template <class T>
void syr2k(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B, int ldb,
           T beta, T* C, int ldc) {
    Rank2K<SymmetricUpdate>(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

// Enters the recursion without the argument check and without the tests of alpha and size, so the
// arguments must already be valid. A small n can still end in a single cuBLAS call, when the first
// split is zero.
template <class T>
void syr2kRecursive(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B,
                    int ldb, T beta, T* C, int ldc) {
    Rank2KRecursive<SymmetricUpdate>(uplo, trans, n, k, alpha,
                                     SymmetricUpdate<T>::SecondAlpha(alpha), A, lda, B, ldb, beta,
                                     C, ldc);
}

template <class T>
void her2k(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B, int ldb,
           Real<T> beta, T* C, int ldc) {
    Rank2K<HermitianUpdate>(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

// The recursion expects its second scalar ready made, so the conjugate is formed here as it is in
// Rank2K; passing alpha twice would give a block that is not Hermitian.
template <class T>
void her2kRecursive(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B,
                    int ldb, Real<T> beta, T* C, int ldc) {
    Rank2KRecursive<HermitianUpdate>(uplo, trans, n, k, alpha,
                                     HermitianUpdate<T>::SecondAlpha(alpha), A, lda, B, ldb, beta,
                                     C, ldc);
}

// The template bodies are visible only in this source file, so a precision missing from these
// lists would fail at link time. her2k is listed for the complex types alone.
#define ORVA_SYR2K(T)                                                                             \
    template void syr2k<T>(char, char, int, int, T, const T*, int, const T*, int, T, T*, int);    \
    template void syr2kRecursive<T>(char, char, int, int, T, const T*, int, const T*, int, T, T*, \
                                    int);
ORVA_SYR2K(float)
ORVA_SYR2K(double)
ORVA_SYR2K(Complex<float>)
ORVA_SYR2K(Complex<double>)

#define ORVA_HER2K(T, R)                                                                          \
    template void her2k<T>(char, char, int, int, T, const T*, int, const T*, int, R, T*, int);    \
    template void her2kRecursive<T>(char, char, int, int, T, const T*, int, const T*, int, R, T*, \
                                    int);
ORVA_HER2K(Complex<float>, float)
ORVA_HER2K(Complex<double>, double)

}  // namespace orva
