// Triangular solves, least squares and equality-constrained least squares on matrices in GPU
// memory, for T = float and orva::Complex<float>, as LAPACK defines them; failures are
// exceptions. gels does not scale its input.
#pragma once

namespace orva {

// Solves op(A) X = B; an exactly zero diagonal element i of a non-unit A is data error i.
template <class T>
void trtrs(char uplo, char trans, char diag, int n, int nrhs, T* A, int lda, T* B, int ldb);
void CheckArgsTrtrs(char* uplo, char* trans, char* diag, int n, int nrhs, const void* A, int lda,
                    const void* B, int ldb);

template <class T>
void gels(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb);
void CheckArgsGels(char* trans, int m, int n, int nrhs, const void* A, int lda, const void* B,
                   int ldb);

template <class T>
void ggrqf(int m, int p, int n, T* A, int lda, T* taua, T* B, int ldb, T* taub);
void CheckArgsGgrqf(int m, int p, int n, const void* A, int lda, const void* taua, const void* B,
                    int ldb, const void* taub);

template <class T>
void gglse(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x);
void CheckArgsGglse(int m, int n, int p, const void* A, int lda, const void* B, int ldb,
                    const void* c, const void* d, const void* x);

}  // namespace orva
