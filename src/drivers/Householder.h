// The Householder family on matrices in GPU memory, for T = float and orva::Complex<float>:
// the block reflector, the QR, LQ and RQ factorisations, the generation of Q and the products
// with Q. Layouts, results and argument numbering are LAPACK's; failures are exceptions.
#pragma once

namespace orva {

// C := H C, H^H C, C H or C H^H for the block reflector H = I - V T V^H of k reflectors.
template <class T>
void larfb(char side, char trans, char direct, char storev, int m, int n, int k, const T* V,
           int ldv, const T* T_, int ldt, T* C, int ldc);
void CheckArgsLarfb(char* side, char* trans, char* direct, char* storev, int m, int n, int k,
                    const void* V, int ldv, const void* T, int ldt, const void* C, int ldc);
void LarfbVDims(int* rows, int* cols, char side, char storev, int m, int n, int k);

template <class T>
void geqrf(int m, int n, T* A, int lda, T* tau);
void CheckArgsGeqrf(int m, int n, const void* A, int lda, const void* tau);

template <class T>
void gelqf(int m, int n, T* A, int lda, T* tau);
void CheckArgsGelqf(int m, int n, const void* A, int lda, const void* tau);
template <class T>
void gerqf(int m, int n, T* A, int lda, T* tau);
void CheckArgsGerqf(int m, int n, const void* A, int lda, const void* tau);

template <class T>
void orgqr(int m, int n, int k, T* A, int lda, T* tau);
void CheckArgsOrgqr(int m, int n, int k, const void* A, int lda, const void* tau);
template <class T>
void orglq(int m, int n, int k, T* A, int lda, T* tau);
void CheckArgsOrglq(int m, int n, int k, const void* A, int lda, const void* tau);

template <class T>
void ormqr(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc);
template <class T>
void ormlq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc);
template <class T>
void ormrq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc);
void CheckArgsOrmqr(char* side, char* trans, int m, int n, int k, const void* A, int lda,
                    const void* tau, const void* C, int ldc);
void CheckArgsOrmlq(char* side, char* trans, int m, int n, int k, const void* A, int lda,
                    const void* tau, const void* C, int ldc);
void CheckArgsOrmrq(char* side, char* trans, int m, int n, int k, const void* A, int lda,
                    const void* tau, const void* C, int ldc);

}  // namespace orva
