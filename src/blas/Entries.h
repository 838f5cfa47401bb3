// The entry implementations behind the exported BLAS functions: a host form checks its
// arguments, mirrors its operands and calls the device form as a nested entry; a device form
// runs the inner operation on the caller's device arrays.
#pragma once

#include "orva.h"
#include "orvadev/Complex.h"

namespace orva {

// C := alpha op(A) op(B) + beta C, with op(A) m by k, op(B) k by n and C m by n. The letters
// arrive by value, so upper-casing them in place changes only the entry's own copies.
template <class T>
orvaStatus gemmHostEntry(char transa, char transb, int m, int n, int k, T alpha, T* A, int lda,
                         T* B, int ldb, T beta, T* C, int ldc);
// T is deduced from the scalars and the pointers together, so they must all agree on it; the
// export stamps convert the interface's complex values and pointers before the call.
template <class T>
orvaStatus gemmDeviceEntry(char transa, char transb, int m, int n, int k, T alpha, T* A, int lda,
                           T* B, int ldb, T beta, T* C, int ldc);

// Solves op(A) X = alpha B for side 'L' or X op(A) = alpha B for side 'R', and X overwrites B. A
// is triangular, of order m or n by side.
template <class T>
orvaStatus trsmHostEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A,
                         int lda, T* B, int ldb);
template <class T>
orvaStatus trsmDeviceEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                           T* A, int lda, T* B, int ldb);

// y := alpha op(A) x + beta y. m and n describe A as stored, so x has n elements and y has m for
// 'N', and the reverse for 'T' and 'C'.
template <class T>
orvaStatus gemvHostEntry(char trans, int m, int n, T alpha, T* A, int lda, T* x, int incx, T beta,
                         T* y, int incy);
template <class T>
orvaStatus gemvDeviceEntry(char trans, int m, int n, T alpha, T* A, int lda, T* x, int incx, T beta,
                           T* y, int incy);

// symv for the real types, hemv for the complex ones.
template <class T>
orvaStatus symvHostEntry(char uplo, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y,
                         int incy);
template <class T>
orvaStatus symvDeviceEntry(char uplo, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y,
                           int incy);

// B := alpha op(A) B for side 'L' or alpha B op(A) for side 'R'; the product replaces B, so the
// caller's original is lost.
template <class T>
orvaStatus trmmHostEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A,
                         int lda, T* B, int ldb);
template <class T>
orvaStatus trmmDeviceEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                           T* A, int lda, T* B, int ldb);

// C := alpha A B + beta C for side 'L', with B A in place of A B for side 'R'. A is symmetric
// without conjugation for complex types too, which sets it apart from hemm.
template <class T>
orvaStatus symmHostEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B, int ldb,
                         T beta, T* C, int ldc);
template <class T>
orvaStatus symmDeviceEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B,
                           int ldb, T beta, T* C, int ldc);

template <class T>
orvaStatus hemmHostEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B, int ldb,
                         T beta, T* C, int ldc);
template <class T>
orvaStatus hemmDeviceEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B,
                           int ldb, T beta, T* C, int ldc);

// C := alpha A A^T + beta C for 'N', or A^T A for 'T'. C has order n, and only its uplo triangle
// is updated.
template <class T>
orvaStatus syrkHostEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T beta, T* C,
                         int ldc);
template <class T>
orvaStatus syrkDeviceEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T beta,
                           T* C, int ldc);

// Both scalars are real, since a complex one could leave C no longer Hermitian. ToReal<T>::type
// cannot be used to deduce T, so T comes from A and C.
template <class T>
orvaStatus herkHostEntry(char uplo, char trans, int n, int k, typename ToReal<T>::type alpha, T* A,
                         int lda, typename ToReal<T>::type beta, T* C, int ldc);
template <class T>
orvaStatus herkDeviceEntry(char uplo, char trans, int n, int k, typename ToReal<T>::type alpha,
                           T* A, int lda, typename ToReal<T>::type beta, T* C, int ldc);

// C := alpha A B^T + alpha B A^T + beta C for 'N'; the two products are each other's transposes,
// which keeps C symmetric.
template <class T>
orvaStatus syr2kHostEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                          int ldb, T beta, T* C, int ldc);
template <class T>
orvaStatus syr2kDeviceEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                            int ldb, T beta, T* C, int ldc);

// alpha may be complex, because the second product takes its conjugate and the sum stays
// Hermitian; beta scales C alone and so must be real.
template <class T>
orvaStatus her2kHostEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                          int ldb, typename ToReal<T>::type beta, T* C, int ldc);
template <class T>
orvaStatus her2kDeviceEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                            int ldb, typename ToReal<T>::type beta, T* C, int ldc);

}  // namespace orva
