// The argument checks of the BLAS routines, in the reference order and numbering (alpha and beta
// count). Each upper-cases its option letters in place, so that its caller goes on with capitals,
// and raises the first failure: an argument error -k, or for symv's increments status 6. One
// check serves every element type; the arrays are only compared with null.
#pragma once

void CheckArgsGemm(char& transa, char& transb, int m, int n, int k, const void* A, int lda,
                   const void* B, int ldb, const void* C, int ldc);
void CheckArgsGemv(char& trans, int m, int n, const void* A, int lda, const void* x, int incx,
                   const void* y, int incy);
void CheckArgsSymv(char* uplo, int n, const void* A, int lda, const void* x, int incx,
                   const void* y, int incy);
void CheckArgsTrsm(char& side, char& uplo, char& transa, char& diag, int m, int n, const void* A,
                   int lda, const void* B, int ldb);
void CheckArgsTrmm(char& side, char& uplo, char& transa, char& diag, int m, int n, const void* A,
                   int lda, const void* B, int ldb);
void CheckArgsSymm(char* side, char* uplo, int m, int n, const void* A, int lda, const void* B,
                   int ldb, const void* C, int ldc);
void CheckArgsHemm(char* side, char* uplo, int m, int n, const void* A, int lda, const void* B,
                   int ldb, const void* C, int ldc);
void CheckArgsSyrk(char& uplo, char& trans, int n, int k, const void* A, int lda, const void* C,
                   int ldc);
void CheckArgsHerk(char& uplo, char& trans, int n, int k, const void* A, int lda, const void* C,
                   int ldc);
void CheckArgsSyr2k(char* uplo, char* trans, int n, int k, const void* A, int lda, const void* B,
                    int ldb, const void* C, int ldc);
void CheckArgsHer2k(char* uplo, char* trans, int n, int k, const void* A, int lda, const void* B,
                    int ldb, const void* C, int ldc);

// The upper case of an option letter; any other value is kept.
char UpperCase(char c);
