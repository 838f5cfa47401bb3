// The wrappers of the host routines over their Fortran symbols. Only this file knows the
// binding: lower-case names with a trailing underscore, and after the listed arguments one
// hidden length per character argument.
#include "drivers/HostRoutines.h"

#include <cstddef>

namespace {
// The length goes by value, unlike the listed arguments, which are all pointers. Its type must
// match the trailing parameters of the declarations below.
constexpr std::size_t kLetter = 1;  // every character argument is one letter
}

// clang-format off
extern "C" {
// Fortran takes its arguments by reference, hence pointers even for the dimensions, and int has to
// match the library's default INTEGER. C linkage puts no types into the symbol, so a wrong
// parameter list here would still link and fail only at run time.
void sgetrf_(const int*, const int*, float*, const int*, int*, int*);
void cgetrf_(const int*, const int*, cuComplex*, const int*, int*, int*);
// The factorisations with a workspace share one tail: tau, work, lwork, info. lwork is input only;
// a size query answers through the first element of work, never through lwork.
void sgeqrf_(const int*, const int*, float*, const int*, float*, float*, const int*, int*);
void cgeqrf_(const int*, const int*, cuComplex*, const int*, cuComplex*, cuComplex*, const int*, int*);
void sgelqf_(const int*, const int*, float*, const int*, float*, float*, const int*, int*);
void cgelqf_(const int*, const int*, cuComplex*, const int*, cuComplex*, cuComplex*, const int*, int*);
// Same parameter list as the QR and LQ forms, so the compiler would not notice if one of these
// symbols were called in place of another.
void sgerqf_(const int*, const int*, float*, const int*, float*, float*, const int*, int*);
void cgerqf_(const int*, const int*, cuComplex*, const int*, cuComplex*, cuComplex*, const int*, int*);
// tau is const from here on: the factorisation wrote it, and the routines that build or apply Q
// only read it.
void sorgqr_(const int*, const int*, const int*, float*, const int*, const float*, float*, const int*, int*);
void cungqr_(const int*, const int*, const int*, cuComplex*, const int*, const cuComplex*, cuComplex*, const int*, int*);
void sorglq_(const int*, const int*, const int*, float*, const int*, const float*, float*, const int*, int*);
void cunglq_(const int*, const int*, const int*, cuComplex*, const int*, const cuComplex*, cuComplex*, const int*, int*);
// Two letters, side and trans, mean two hidden lengths. They stand after info, at the very end and
// in the order of the letters, not next to them.
void sormqr_(const char*, const char*, const int*, const int*, const int*, const float*, const int*, const float*, float*, const int*, float*, const int*, int*, std::size_t, std::size_t);
void cunmqr_(const char*, const char*, const int*, const int*, const int*, const cuComplex*, const int*, const cuComplex*, cuComplex*, const int*, cuComplex*, const int*, int*, std::size_t, std::size_t);
void sormlq_(const char*, const char*, const int*, const int*, const int*, const float*, const int*, const float*, float*, const int*, float*, const int*, int*, std::size_t, std::size_t);
void cunmlq_(const char*, const char*, const int*, const int*, const int*, const cuComplex*, const int*, const cuComplex*, cuComplex*, const int*, cuComplex*, const int*, int*, std::size_t, std::size_t);
void sormrq_(const char*, const char*, const int*, const int*, const int*, const float*, const int*, const float*, float*, const int*, float*, const int*, int*, std::size_t, std::size_t);
void cunmrq_(const char*, const char*, const int*, const int*, const int*, const cuComplex*, const int*, const cuComplex*, cuComplex*, const int*, cuComplex*, const int*, int*, std::size_t, std::size_t);
// This one has neither workspace nor info, so the lengths of direct and storev follow directly
// after ldt.
void slarft_(const char*, const char*, const int*, const int*, const float*, const int*, const float*, float*, const int*, std::size_t, std::size_t);
void clarft_(const char*, const char*, const int*, const int*, const cuComplex*, const int*, const cuComplex*, cuComplex*, const int*, std::size_t, std::size_t);
// There is a work array but no lwork, so the routine cannot tell whether the array is too short;
// the caller must supply max(m, n) elements.
void sgebd2_(const int*, const int*, float*, const int*, float*, float*, float*, float*, float*, int*);
// Even for a complex matrix the diagonals d and e are float, because the reduction makes the
// bidiagonal matrix real; only the matrix, the two tau arrays and the workspace are complex.
void cgebd2_(const int*, const int*, cuComplex*, const int*, float*, float*, cuComplex*, cuComplex*, cuComplex*, int*);
// One letter, so one hidden length, placed after incy. The BLAS routines return no info, and the
// caller has no error code to test.
void sgemv_(const char*, const int*, const int*, const float*, const float*, const int*, const float*, const int*, const float*, float*, const int*, std::size_t);
void cgemv_(const char*, const int*, const int*, const cuComplex*, const cuComplex*, const int*, const cuComplex*, const int*, const cuComplex*, cuComplex*, const int*, std::size_t);
// The vector routines from here on take no letters and therefore no hidden lengths.
void saxpy_(const int*, const float*, const float*, const int*, float*, const int*);
void caxpy_(const int*, const cuComplex*, const cuComplex*, const int*, cuComplex*, const int*);
void scopy_(const int*, const float*, const int*, float*, const int*);
void ccopy_(const int*, const cuComplex*, const int*, cuComplex*, const int*);
void sscal_(const int*, const float*, float*, const int*);
// The scale factor is complex here; BLAS keeps scaling by a real factor under another name, with
// another parameter type.
void cscal_(const int*, const cuComplex*, cuComplex*, const int*);
// alpha is not const: it goes in as the first element of the vector and comes back as the value
// that the reflection leaves there.
void slarfg_(const int*, float*, float*, const int*, float*);
void clarfg_(const int*, cuComplex*, cuComplex*, const int*, cuComplex*);
// There is no real counterpart, since conjugation changes nothing in a real vector.
void clacgv_(const int*, cuComplex*, const int*);
// From here on the routines exist for float alone: the complex drivers can use them too, because a
// bidiagonal matrix from gebd2 has real entries.
void slasq1_(const int*, float*, float*, float*, int*);
void slartg_(const float*, const float*, float*, float*, float*);
void slas2_(const float*, const float*, const float*, float*, float*);
// The three inputs are const and the six results are not, but within the results all types agree,
// so their order is guarded by nothing but care.
void slasv2_(const float*, const float*, const float*, float*, float*, float*, float*, float*, float*);
}

namespace orva::host {

// This wrapper, like the ones after it, hands its pointers on unchanged and checks nothing.
// Reading info is left to the caller, as HostGetrf does with CheckInfo.
void sgetrf(const int* m, const int* n, float* A, const int* lda, int* ipiv, int* info) { sgetrf_(m, n, A, lda, ipiv, info); }
void cgetrf(const int* m, const int* n, cuComplex* A, const int* lda, int* ipiv, int* info) { cgetrf_(m, n, A, lda, ipiv, info); }

// lwork goes through as given, so the value -1 reaches the routine and the size query of
// WithQueriedWorkspace works through the same wrapper as the real run.
void sgeqrf(const int* m, const int* n, float* A, const int* lda, float* tau, float* work, const int* lwork, int* info) { sgeqrf_(m, n, A, lda, tau, work, lwork, info); }
void cgeqrf(const int* m, const int* n, cuComplex* A, const int* lda, cuComplex* tau, cuComplex* work, const int* lwork, int* info) { cgeqrf_(m, n, A, lda, tau, work, lwork, info); }
void sgelqf(const int* m, const int* n, float* A, const int* lda, float* tau, float* work, const int* lwork, int* info) { sgelqf_(m, n, A, lda, tau, work, lwork, info); }
void cgelqf(const int* m, const int* n, cuComplex* A, const int* lda, cuComplex* tau, cuComplex* work, const int* lwork, int* info) { cgelqf_(m, n, A, lda, tau, work, lwork, info); }
void sgerqf(const int* m, const int* n, float* A, const int* lda, float* tau, float* work, const int* lwork, int* info) { sgerqf_(m, n, A, lda, tau, work, lwork, info); }
void cgerqf(const int* m, const int* n, cuComplex* A, const int* lda, cuComplex* tau, cuComplex* work, const int* lwork, int* info) { cgerqf_(m, n, A, lda, tau, work, lwork, info); }

// The order m, n, k must stay: all three are pointers to int, and an exchange would compile. A is
// read as reflectors and written as Q.
void sorgqr(const int* m, const int* n, const int* k, float* A, const int* lda, const float* tau, float* work, const int* lwork, int* info) { sorgqr_(m, n, k, A, lda, tau, work, lwork, info); }
void cungqr(const int* m, const int* n, const int* k, cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* work, const int* lwork, int* info) { cungqr_(m, n, k, A, lda, tau, work, lwork, info); }
void sorglq(const int* m, const int* n, const int* k, float* A, const int* lda, const float* tau, float* work, const int* lwork, int* info) { sorglq_(m, n, k, A, lda, tau, work, lwork, info); }
void cunglq(const int* m, const int* n, const int* k, cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* work, const int* lwork, int* info) { cunglq_(m, n, k, A, lda, tau, work, lwork, info); }

// The caller passes only the address of each letter, with no terminating zero needed, because the
// two lengths added here tell Fortran to read one character from each.
void sormqr(const char* side, const char* trans, const int* m, const int* n, const int* k, const float* A, const int* lda, const float* tau, float* C, const int* ldc, float* work, const int* lwork, int* info) { sormqr_(side, trans, m, n, k, A, lda, tau, C, ldc, work, lwork, info, kLetter, kLetter); }
void cunmqr(const char* side, const char* trans, const int* m, const int* n, const int* k, const cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* C, const int* ldc, cuComplex* work, const int* lwork, int* info) { cunmqr_(side, trans, m, n, k, A, lda, tau, C, ldc, work, lwork, info, kLetter, kLetter); }
void sormlq(const char* side, const char* trans, const int* m, const int* n, const int* k, const float* A, const int* lda, const float* tau, float* C, const int* ldc, float* work, const int* lwork, int* info) { sormlq_(side, trans, m, n, k, A, lda, tau, C, ldc, work, lwork, info, kLetter, kLetter); }
void cunmlq(const char* side, const char* trans, const int* m, const int* n, const int* k, const cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* C, const int* ldc, cuComplex* work, const int* lwork, int* info) { cunmlq_(side, trans, m, n, k, A, lda, tau, C, ldc, work, lwork, info, kLetter, kLetter); }
// For the RQ form A is the address of the first reflector row, which need not be the first row of
// the factored matrix; the wrapper does no offset arithmetic of its own.
void sormrq(const char* side, const char* trans, const int* m, const int* n, const int* k, const float* A, const int* lda, const float* tau, float* C, const int* ldc, float* work, const int* lwork, int* info) { sormrq_(side, trans, m, n, k, A, lda, tau, C, ldc, work, lwork, info, kLetter, kLetter); }
void cunmrq(const char* side, const char* trans, const int* m, const int* n, const int* k, const cuComplex* A, const int* lda, const cuComplex* tau, cuComplex* C, const int* ldc, cuComplex* work, const int* lwork, int* info) { cunmrq_(side, trans, m, n, k, A, lda, tau, C, ldc, work, lwork, info, kLetter, kLetter); }

// T is an ordinary parameter here, the output array of the triangular factor, and not a template
// type; ldt must be at least k.
void slarft(const char* direct, const char* storev, const int* n, const int* k, const float* V, const int* ldv, const float* tau, float* T, const int* ldt) { slarft_(direct, storev, n, k, V, ldv, tau, T, ldt, kLetter, kLetter); }
void clarft(const char* direct, const char* storev, const int* n, const int* k, const cuComplex* V, const int* ldv, const cuComplex* tau, cuComplex* T, const int* ldt) { clarft_(direct, storev, n, k, V, ldv, tau, T, ldt, kLetter, kLetter); }

// work is passed on without a size, so its length rests wholly on the caller; HostGebd2 allocates
// it.
void sgebd2(const int* m, const int* n, float* A, const int* lda, float* d, float* e, float* tauq, float* taup, float* work, int* info) { sgebd2_(m, n, A, lda, d, e, tauq, taup, work, info); }
void cgebd2(const int* m, const int* n, cuComplex* A, const int* lda, float* d, float* e, cuComplex* tauq, cuComplex* taup, cuComplex* work, int* info) { cgebd2_(m, n, A, lda, d, e, tauq, taup, work, info); }

// trans decides the vector lengths: with 'N' x has n elements and y has m, otherwise the other way
// round. Both are reached through their strides, so a stride equal to the leading dimension walks
// along a row.
void sgemv(const char* trans, const int* m, const int* n, const float* alpha, const float* A, const int* lda, const float* x, const int* incx, const float* beta, float* y, const int* incy) { sgemv_(trans, m, n, alpha, A, lda, x, incx, beta, y, incy, kLetter); }
void cgemv(const char* trans, const int* m, const int* n, const cuComplex* alpha, const cuComplex* A, const int* lda, const cuComplex* x, const int* incx, const cuComplex* beta, cuComplex* y, const int* incy) { cgemv_(trans, m, n, alpha, A, lda, x, incx, beta, y, incy, kLetter); }
// alpha is passed by address like the rest, so a caller with a constant needs a variable to point
// at; HostAxpy uses its own parameter for that.
void saxpy(const int* n, const float* alpha, const float* x, const int* incx, float* y, const int* incy) { saxpy_(n, alpha, x, incx, y, incy); }
void caxpy(const int* n, const cuComplex* alpha, const cuComplex* x, const int* incx, cuComplex* y, const int* incy) { caxpy_(n, alpha, x, incx, y, incy); }
void scopy(const int* n, const float* x, const int* incx, float* y, const int* incy) { scopy_(n, x, incx, y, incy); }
void ccopy(const int* n, const cuComplex* x, const int* incx, cuComplex* y, const int* incy) { ccopy_(n, x, incx, y, incy); }
void sscal(const int* n, const float* alpha, float* x, const int* incx) { sscal_(n, alpha, x, incx); }
void cscal(const int* n, const cuComplex* alpha, cuComplex* x, const int* incx) { cscal_(n, alpha, x, incx); }
// Both alpha and x are overwritten, so a caller that needs the original vector must keep a copy.
void slarfg(const int* n, float* alpha, float* x, const int* incx, float* tau) { slarfg_(n, alpha, x, incx, tau); }
void clarfg(const int* n, cuComplex* alpha, cuComplex* x, const int* incx, cuComplex* tau) { clarfg_(n, alpha, x, incx, tau); }
void clacgv(const int* n, cuComplex* x, const int* incx) { clacgv_(n, x, incx); }

// e needs room for n elements although only the first n - 1 are input, and work needs 4 n: for n =
// 5 that is 5 and 20.
void slasq1(const int* n, float* d, float* e, float* work, int* info) { slasq1_(n, d, e, work, info); }
// f and g are only read; the rotated value comes back in r, and a caller that wants it in place of
// f has to store it there.
void slartg(const float* f, const float* g, float* cs, float* sn, float* r) { slartg_(f, g, cs, sn, r); }
void slas2(const float* f, const float* g, const float* h, float* ssmin, float* ssmax) { slas2_(f, g, h, ssmin, ssmax); }
// The results come in pairs: the two values, then sine and cosine of the right rotation, then
// those of the left one. HostLasv2 repeats this order, so a change to one list must be made in the
// other.
void slasv2(const float* f, const float* g, const float* h, float* ssmin, float* ssmax, float* snr, float* csr, float* snl, float* csl) { slasv2_(f, g, h, ssmin, ssmax, snr, csr, snl, csl); }

}  // namespace orva::host
// clang-format on
