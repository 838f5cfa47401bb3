// The entry implementations behind the exported LAPACK functions, for T = float and
// orva::Complex<float>. A host form checks the caller's arguments, mirrors every array on the
// GPU and calls the device form as a nested entry; the mirrors copy the outputs back unless the
// nested call failed in a way that forbids it. A device form runs the driver on the caller's
// device arrays.
#pragma once

#include "orva.h"
#include "orvadev/Complex.h"

namespace orva {

template <class T>
orvaStatus getrfHostEntry(int m, int n, T* A, int lda, int* ipiv);
template <class T>
orvaStatus getrfDeviceEntry(int m, int n, T* A, int lda, int* ipiv);

template <class T>
orvaStatus gesvHostEntry(int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb);
template <class T>
orvaStatus gesvDeviceEntry(int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb);

template <class T>
orvaStatus geqrfHostEntry(int m, int n, T* A, int lda, T* tau);
template <class T>
orvaStatus geqrfDeviceEntry(int m, int n, T* A, int lda, T* tau);

template <class T>
orvaStatus gelsHostEntry(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb);
template <class T>
orvaStatus gelsDeviceEntry(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb);

template <class T>
orvaStatus gglseHostEntry(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x);
template <class T>
orvaStatus gglseDeviceEntry(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x);

template <class T>
orvaStatus gesvdHostEntry(char jobu, char jobvt, int m, int n, T* A, int lda, float* S, T* U,
                          int ldu, T* VT, int ldvt);
template <class T>
orvaStatus gesvdDeviceEntry(char jobu, char jobvt, int m, int n, T* A, int lda, float* S, T* U,
                            int ldu, T* VT, int ldvt);

}  // namespace orva
