// The GPU level-3 operations on device pointers and leading dimensions in elements, on which
// the rest of the library is built. Letters may come in either case. A zero alpha always takes
// the routine's one cuBLAS call, which then reads neither A nor B, as the reference BLAS defines.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// C := alpha op(A) op(B) + beta C, by one cuBLAS call; no check of its own. Returns the cuBLAS
// status (success: a refusal raises).
template <class T>
int gemm(char transa, char transb, int m, int n, int k, T alpha, const T* A, int lda, const T* B,
         int ldb, T beta, T* C, int ldc);

// B (m x n) := X with op(A) X = alpha B (side 'L') or X op(A) = alpha B (side 'R'), A triangular.
// From order 512 in both dimensions the solve is recursive, with its coupling blocks in gemm.
template <class T>
void trsm(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A, int lda,
          T* B, int ldb);

// The recursive solve; upper-case letters that the check accepted.
template <class T>
void trsmRecursive(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A,
                   int lda, T* B, int ldb);

// B := alpha op(A) B (side 'L') or alpha B op(A) (side 'R'), A triangular; from the routine's
// threshold recursive. Checks its arguments as trmm does.
template <class T>
void trmm(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A, int lda,
          T* B, int ldb);
template <class T>
void trmmRecursive(char side, char uplo, char transa, char diag, int m, int n, T alpha, const T* A,
                   int lda, T* B, int ldb);

// C := alpha A B + beta C (side 'L') or alpha B A + beta C (side 'R'), A symmetric (symm) or
// Hermitian (hemm) with only its uplo triangle read. C is not read when beta is zero.
template <class T>
void symm(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B, int ldb,
          T beta, T* C, int ldc);
template <class T>
void symmRecursive(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B,
                   int ldb, T beta, T* C, int ldc);
template <class T>
void hemm(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B, int ldb,
          T beta, T* C, int ldc);
template <class T>
void hemmRecursive(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B,
                   int ldb, T beta, T* C, int ldc);

// The uplo triangle of C := alpha A A^T + beta C (trans 'N') or alpha A^T A + beta C, without
// conjugation (syrk); alpha A A^H + beta C or alpha A^H A + beta C with real scalars (herk).
template <class T>
void syrk(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, T beta, T* C, int ldc);
template <class T>
void syrkRecursive(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, T beta, T* C,
                   int ldc);
template <class T>
void herk(char uplo, char trans, int n, int k, typename ToReal<T>::type alpha, const T* A, int lda,
          typename ToReal<T>::type beta, T* C, int ldc);
template <class T>
void herkRecursive(char uplo, char trans, int n, int k, typename ToReal<T>::type alpha, const T* A,
                   int lda, typename ToReal<T>::type beta, T* C, int ldc);

// The uplo triangle of C := alpha A B^T + alpha B A^T + beta C and its transposed form (syr2k);
// alpha A B^H + conj(alpha) B A^H + beta C with a real beta (her2k).
template <class T>
void syr2k(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B, int ldb,
           T beta, T* C, int ldc);
template <class T>
void syr2kRecursive(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B,
                    int ldb, T beta, T* C, int ldc);
template <class T>
void her2k(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B, int ldb,
           typename ToReal<T>::type beta, T* C, int ldc);
template <class T>
void her2kRecursive(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B,
                    int ldb, typename ToReal<T>::type beta, T* C, int ldc);

}  // namespace orva
