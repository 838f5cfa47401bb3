// LU factorisation with partial pivoting and the solve with it, on matrices in GPU memory, for
// T = float and orva::Complex<float>. Results and argument numbering are LAPACK's; failures are
// exceptions (argument errors status 7, a zero pivot status 8 with its column).
#pragma once

namespace orva {

// A = P L U in place; ipiv (device, min(m, n) ints) receives the 1-based pivot rows. Panels are
// factored on the host while the GPU updates the trailing matrix; square matrices from order 513
// are factored in the transposed layout, where every interchange is a column exchange. After a
// zero pivot the factorisation still runs to its end, then raises its column.
template <class T>
void getrf(int m, int n, T* A, int lda, int* ipiv);

template <class T, bool Transposed>
void getrfHybrid(int m, int n, T* A, int lda, int* ipiv);

// Solves A X = B with the factors of getrf; only trans 'N' is implemented (status 6 otherwise).
template <class T>
void getrs(char trans, int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb);

// Factors the square A and solves A X = B; after a zero pivot B is unchanged.
template <class T>
void gesv(int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb);

void CheckArgsGetrf(int m, int n, const void* A, int lda, const int* ipiv);
void CheckArgsGetrs(char& trans, int n, int nrhs, const void* A, int lda, const int* ipiv,
                    const void* B, int ldb);
void CheckArgsGesv(int n, int nrhs, const void* A, int lda, const int* ipiv, const void* B,
                   int ldb);

}  // namespace orva
