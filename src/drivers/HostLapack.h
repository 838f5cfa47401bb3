// The steps of the hybrid drivers that run on the host: each calls one host LAPACK or BLAS
// routine for T = float or orva::Complex<float>, passes the address of its own by-value
// parameters (the routine cannot change the caller's variables), owns the routine's workspace
// and turns the routine's info into an exception: a positive info is a data error (status 8)
// with the routine's own info, a negative one a runtime error (status 10). The steps hold no
// state; what they allocate is freed before they return.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "orvadev/Complex.h"

namespace orva {

// The host array of a block of cols columns with leading dimension ld that a driver hands to the
// host LAPACK, one column larger than the block: a row of a block goes to the host BLAS as a
// vector with stride ld, and the complex matrix-vector kernel of some builds (the OpenMP build of
// OpenBLAS among them) reads up to one stride past such a vector's last element. Every host
// buffer of a driver is made so, page-locked panels and strips included, whatever its routines.
template <class T>
std::vector<T> HostBlock(int ld, int cols) {
    return std::vector<T>(static_cast<std::size_t>(std::max(ld, 1)) *
                          static_cast<std::size_t>(std::max(cols, 0) + 1));
}

template <class T>
void HostGetrf(int m, int n, T* A, int lda, int* ipiv);
// The workspace is at least n elements when m < n.
template <class T>
void HostGeqrf(int m, int n, T* A, int lda, T* tau);
template <class T>
void HostGelqf(int m, int n, T* A, int lda, T* tau);
template <class T>
void HostGerqf(int m, int n, T* A, int lda, T* tau);
template <class T>
void HostOrgqr(int m, int n, int k, T* A, int lda, T* tau);
template <class T>
void HostOrglq(int m, int n, int k, T* A, int lda, T* tau);
// trans is fitted to the element type first: 'C' is 'T' for float, 'T' is 'C' for the complex
// type.
template <class T>
void HostOrmqr(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc);
template <class T>
void HostOrmlq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc);
template <class T>
void HostOrmrq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc);
template <class T>
void HostLarft(char direct, char storev, int n, int k, T* V, int ldv, T* tau, T* t, int ldt);
template <class T>
void HostGebd2(int m, int n, T* A, int lda, float* d, float* e, T* tauq, T* taup);
template <class T>
void HostGemv(char trans, int m, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y,
              int incy);
template <class T>
void HostAxpy(int n, T alpha, T* x, int incx, T* y, int incy);
template <class T>
void HostCopy(int n, T* x, int incx, T* y, int incy);
template <class T>
void HostScal(int n, T alpha, T* x, int incx);
template <class T>
void HostLarfg(int n, T* alpha, T* x, int incx, T* tau);
// The complex type only; for float the drivers call lacgv, which does nothing.
template <class T>
void HostLacgv(int n, T* x, int incx);

void HostLasq1(int n, float* d, float* e);
void HostLartg(float f, float g, float* cs, float* sn, float* r);
void HostLas2(float f, float g, float h, float* ssmin, float* ssmax);
void HostLasv2(float f, float g, float h, float* ssmin, float* ssmax, float* snr, float* csr,
               float* snl, float* csl);

}  // namespace orva
