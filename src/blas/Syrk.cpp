/*
 * Updates one triangle of C with alpha op(A) op(A)' + beta C, in a symmetric and a Hermitian form.
 * The public functions select a policy struct, and RankK uses it to check the arguments and to
 * decide between one cuBLAS call and the recursion. The recursion works on two diagonal blocks and
 * one off-diagonal block of C, with cuBLAS at the leaves and gemm in between.
 */
#include "blas/BlockSizes.h"
#include "blas/Checks.h"
#include "blas/Cublas.h"
#include "blas/Level3.h"
#include "blas/RankSplit.h"
#include "blas/Scalars.h"
#include "core/Devices.h"

namespace orva {

namespace {

// The bound applies to n and k together, so a large C with a thin A is left to cuBLAS.
constexpr int kRecursiveFrom = 1024;

template <class T>
using Real = typename ToReal<T>::type;

// What tells syrk from herk: the check, the scalars (T, or real for herk), the letter of the
// transposed factor, when the recursion pays, the block size and the whole update in cuBLAS.
template <class T>
struct SymmetricUpdate {
    using Scalar = T;
    // Without conjugation even for complex T, which is what makes the result symmetric.
    static constexpr char op = 'T';
    static void Check(char& uplo, char& trans, int n, int k, const T* A, int lda, const T* C,
                      int ldc) {
        CheckArgsSyrk(uplo, trans, n, k, A, lda, C, ldc);
    }
    // Devices from compute capability 2.0 on leave the whole update to cuBLAS.
    static bool Recursive(int n, int k) {
        // The answer belongs to the current device: n = k = 2048 recurses on a device of major
        // version 1 and goes to cuBLAS whole on one of major version 2.
        const bool firstGeneration = GetDeviceVersion(CurrentDevice()).major < 2;
        return firstGeneration && n >= kRecursiveFrom && k >= kRecursiveFrom;
    }
    static int BlockSize() { return SyrkBlockSize<T>(); }
    static void Whole(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, T beta,
                      T* C, int ldc) {
        CublasSyrk<T>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }
};

template <class T>
struct HermitianUpdate {
    using Scalar = Real<T>;
    // The conjugate transpose makes the product of A with itself Hermitian, with a real diagonal.
    static constexpr char op = 'C';
    static void Check(char& uplo, char& trans, int n, int k, const T* A, int lda, const T* C,
                      int ldc) {
        CheckArgsHerk(uplo, trans, n, k, A, lda, C, ldc);
    }
    // Unlike the symmetric case, the device version plays no part here; size alone decides.
    static bool Recursive(int n, int k) { return n >= kRecursiveFrom && k >= kRecursiveFrom; }
    static int BlockSize() { return HerkBlockSize<T>(); }
    // Both scalars are real, since a complex factor on either term would leave C no longer
    // Hermitian.
    static void Whole(char uplo, char trans, int n, int k, Real<T> alpha, const T* A, int lda,
                      Real<T> beta, T* C, int ldc) {
        CublasHerk<T>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }
};

// Each diagonal block is updated like the whole and the off-diagonal block by one gemm, every
// block of the triangle written once with the caller's beta. For herk the real scalars enter
// the gemm as complex values with imaginary part zero.
template <template <class> class Update, class T>
void RankKRecursive(char uplo, char trans, int n, int k, typename Update<T>::Scalar alpha,
                    const T* A, int lda, typename Update<T>::Scalar beta, T* C, int ldc) {
    // A split of zero ends the recursion. Otherwise s and n - s are the orders of the two diagonal
    // blocks.
    const int s = SplitPoint(n, Update<T>::BlockSize());
    if (s == 0) {
        Update<T>::Whole(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
        return;
    }
    // A is cut along its dimension of length n only, so k is the same at all depths.
    const Parts<T> a = SplitOperand(A, lda, trans, s);
    const OffDiagonal<T> off = OffDiagonalBlock(uplo, trans, Update<T>::op, n, s, C, ldc);
    // Take n = 2, k = 1, s = 1, a lower triangle, A = (3, 5), alpha = 1 and beta = 0: this call
    // writes 9, the gemm 15 and the last call 25, and the upper entry is left alone. The three
    // blocks are disjoint and A is only read, so no step needs the result of another.
    RankKRecursive<Update>(uplo, trans, s, k, alpha, a.leading, lda, beta, C, ldc);
    // Both factors come from A: the part that matches the block's rows, then the part that matches
    // its columns.
    gemm<T>(off.transa, off.transb, off.rows, off.cols, k, T(alpha), off.Rows(a), lda, off.Cols(a),
            lda, T(beta), off.block, ldc);
    RankKRecursive<Update>(uplo, trans, n - s, k, alpha, a.trailing, lda, beta,
                           TrailingDiagonal(C, ldc, s), ldc);
}

template <template <class> class Update, class T>
void RankK(char uplo, char trans, int n, int k, typename Update<T>::Scalar alpha, const T* A,
           int lda, typename Update<T>::Scalar beta, T* C, int ldc) {
    // The check precedes the choice of path, so both paths get the letters as it leaves them.
    Update<T>::Check(uplo, trans, n, k, A, lda, C, ldc);
    // alpha is tested first, so the symmetric case does not ask for the device version when alpha
    // already rules the recursion out.
    if (OwnRoadServes(alpha) && Update<T>::Recursive(n, k)) {
        RankKRecursive<Update>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    } else {
        Update<T>::Whole(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }
}

}  // namespace

template <class T>
void syrk(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, T beta, T* C,
          int ldc) {
    RankK<SymmetricUpdate>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}

// Takes the recursion on any device and at any size, without the argument check, so the caller
// must pass arguments that would pass it.
template <class T>
void syrkRecursive(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, T beta, T* C,
                   int ldc) {
    RankKRecursive<SymmetricUpdate>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}

template <class T>
void herk(char uplo, char trans, int n, int k, Real<T> alpha, const T* A, int lda, Real<T> beta,
          T* C, int ldc) {
    RankK<HermitianUpdate>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}

// Skips the check and the size test in the same way; the real scalars are widened to T only inside
// the gemm calls.
template <class T>
void herkRecursive(char uplo, char trans, int n, int k, Real<T> alpha, const T* A, int lda,
                   Real<T> beta, T* C, int ldc) {
    RankKRecursive<HermitianUpdate>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}

// Other source files see no bodies for these templates, so the precisions they link against are
// instantiated here, herk for the complex types alone.
#define ORVA_SYRK(T)                                                           \
    template void syrk<T>(char, char, int, int, T, const T*, int, T, T*, int); \
    template void syrkRecursive<T>(char, char, int, int, T, const T*, int, T, T*, int);
ORVA_SYRK(float)
ORVA_SYRK(double)
ORVA_SYRK(Complex<float>)
ORVA_SYRK(Complex<double>)

#define ORVA_HERK(T, R)                                                        \
    template void herk<T>(char, char, int, int, R, const T*, int, R, T*, int); \
    template void herkRecursive<T>(char, char, int, int, R, const T*, int, R, T*, int);
ORVA_HERK(Complex<float>, float)
ORVA_HERK(Complex<double>, double)

}  // namespace orva
