// The host LAPACK and BLAS routines that the drivers call, one thin wrapper per routine and
// precision. A wrapper takes the routine's reference argument list, every argument by address,
// and hands it on unchanged; the hidden length of each character argument, which the Fortran
// binding appends, is 1. Complex arrays are cuComplex, which has the layout of orva::Complex.
#pragma once

#include <cuComplex.h>

namespace orva::host {

// clang-format off
void sgetrf(const int* m, const int* n, float* A, const int* lda, int* ipiv, int* info);
// ipiv holds 1-based row numbers, the swaps to be applied in order. A positive info is no argument
// error: the factors are complete, but U has an exact zero at that diagonal position.
void cgetrf(const int* m, const int* n, cuComplex* A, const int* lda, int* ipiv, int* info);

// With lwork = -1, here and below, the call only stores the best size in work[0]. The unit
// elements of the reflectors are not stored, since R takes the diagonal.
void sgeqrf(const int* m, const int* n, float* A, const int* lda, float* tau, float* work, const int* lwork, int* info);
void cgeqrf(const int* m, const int* n, cuComplex* A, const int* lda, cuComplex* tau, cuComplex* work, const int* lwork, int* info);
void sgelqf(const int* m, const int* n, float* A, const int* lda, float* tau, float* work, const int* lwork, int* info);
// Row i holds the conjugate of its reflector, which is why larfb takes Y as V^H when storev is
// 'R'.
void cgelqf(const int* m, const int* n, cuComplex* A, const int* lda, cuComplex* tau, cuComplex* work, const int* lwork, int* info);
// For m <= n the triangle ends in the last m columns: a 3 x 5 matrix has R in columns 3 to 5 and
// the reflectors to its left.
void sgerqf(const int* m, const int* n, float* A, const int* lda, float* tau, float* work, const int* lwork, int* info);
void cgerqf(const int* m, const int* n, cuComplex* A, const int* lda, cuComplex* tau, cuComplex* work, const int* lwork, int* info);

// Q overwrites A, so R must be copied out first. Needs k <= n <= m.
void sorgqr(const int* m, const int* n, const int* k, float* A, const int* lda, const float* tau, float* work, const int* lwork, int* info);
void cungqr(const int* m, const int* n, const int* k, cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* work, const int* lwork, int* info);
void sorglq(const int* m, const int* n, const int* k, float* A, const int* lda, const float* tau, float* work, const int* lwork, int* info);
void cunglq(const int* m, const int* n, const int* k, cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* work, const int* lwork, int* info);

void sormqr(const char* side, const char* trans, const int* m, const int* n, const int* k, const float* A, const int* lda, const float* tau, float* C, const int* ldc, float* work, const int* lwork, int* info);
// Takes 'N' or 'C' where the real routine takes 'N' or 'T', so the letter must suit the precision.
void cunmqr(const char* side, const char* trans, const int* m, const int* n, const int* k, const cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* C, const int* ldc, cuComplex* work, const int* lwork, int* info);
void sormlq(const char* side, const char* trans, const int* m, const int* n, const int* k, const float* A, const int* lda, const float* tau, float* C, const int* ldc, float* work, const int* lwork, int* info);
void cunmlq(const char* side, const char* trans, const int* m, const int* n, const int* k, const cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* C, const int* ldc, cuComplex* work, const int* lwork, int* info);
void sormrq(const char* side, const char* trans, const int* m, const int* n, const int* k, const float* A, const int* lda, const float* tau, float* C, const int* ldc, float* work, const int* lwork, int* info);
void cunmrq(const char* side, const char* trans, const int* m, const int* n, const int* k, const cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* C, const int* ldc, cuComplex* work, const int* lwork, int* info);

// Writes one triangle of T, upper for direct 'F', lower for 'B'. UploadFactor sends the other
// along as it was, and larfb's trmm does not read it.
void slarft(const char* direct, const char* storev, const int* n, const int* k, const float* V, const int* ldv, const float* tau, float* T, const int* ldt);
void clarft(const char* direct, const char* storev, const int* n, const int* k, const cuComplex* V, const int* ldv, const cuComplex* tau, cuComplex* T, const int* ldt);

void sgebd2(const int* m, const int* n, float* A, const int* lda, float* d, float* e, float* tauq, float* taup, float* work, int* info);
// d and e are real even here, because each reflector leaves a real beta.
void cgebd2(const int* m, const int* n, cuComplex* A, const int* lda, float* d, float* e, cuComplex* tauq, cuComplex* taup, cuComplex* work, int* info);

// With beta = 0, y is set without being read; but if m or n is 0, y stays untouched. The tests i >
// 1 and c0 > 1 in labrd keep such an unwritten W out of the sum.
void sgemv(const char* trans, const int* m, const int* n, const float* alpha, const float* A, const int* lda, const float* x, const int* incx, const float* beta, float* y, const int* incy);
// 'C' conjugates A but not x, so labrd conjugates a row itself around the call.
void cgemv(const char* trans, const int* m, const int* n, const cuComplex* alpha, const cuComplex* A, const int* lda, const cuComplex* x, const int* incx, const cuComplex* beta, cuComplex* y, const int* incy);
void saxpy(const int* n, const float* alpha, const float* x, const int* incx, float* y, const int* incy);
void caxpy(const int* n, const cuComplex* alpha, const cuComplex* x, const int* incx, cuComplex* y, const int* incy);
void scopy(const int* n, const float* x, const int* incx, float* y, const int* incy);
void ccopy(const int* n, const cuComplex* x, const int* incx, cuComplex* y, const int* incy);
void sscal(const int* n, const float* alpha, float* x, const int* incx);
void cscal(const int* n, const cuComplex* alpha, cuComplex* x, const int* incx);
// n counts alpha, so x has n - 1 elements and is not read for n = 1. Beta replaces alpha: alpha =
// 3, x = (4) give beta = -5, tau = 1.6, x = (0.5).
void slarfg(const int* n, float* alpha, float* x, const int* incx, float* tau);
void clarfg(const int* n, cuComplex* alpha, cuComplex* x, const int* incx, cuComplex* tau);
// A second call over the same elements restores them.
void clacgv(const int* n, cuComplex* x, const int* incx);

// e is destroyed; d returns the singular values in descending order.
void slasq1(const int* n, float* d, float* e, float* work, int* info);
// f = 3, g = 4 give r = 5, cs = 0.6, sn = 0.8.
void slartg(const float* f, const float* g, float* cs, float* sn, float* r);
void slas2(const float* f, const float* g, const float* h, float* ssmin, float* ssmax);
// Unlike slas2's, these values can be negative. Each sine precedes its cosine, the reverse of
// slartg.
void slasv2(const float* f, const float* g, const float* h, float* ssmin, float* ssmax, float* snr, float* csr, float* snl, float* csl);
// clang-format on

}  // namespace orva::host
