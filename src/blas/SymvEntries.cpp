/*
 * Puts the symv operation behind two status-returning entries, one for device pointers and one for
 * host pointers, and exports them for the four precisions. A host call checks its arguments,
 * mirrors A, x and y through its call scope and then goes through the device entry with the
 * mirrors' pointers and strides.
 */
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level2.h"

namespace orva {

template <class T>
orvaStatus symvDeviceEntry(char uplo, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y,
                           int incy) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { symv<T>(uplo, n, alpha, A, lda, x, incx, beta, y, incy); });
}

template <class T>
orvaStatus symvHostEntry(char uplo, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y,
                         int incy) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // The check stands ahead of the empty case, so a bad argument is still examined when n is
        // 0.
        CheckArgsSymv(&uplo, n, A, lda, x, incx, y, incy);
        if (n == 0) return orvaNoError;
        const auto a = Input(scope, A, n, n, lda);  // both triangles: one strided copy
        const auto vx = Vector(scope, x, n, incx, CopyIn);
        // The transfer mode of y follows beta because BLAS does not read y when beta is zero.
        const auto vy = Vector(scope, y, n, incy, OutputMode(beta));
        // The mirrors' own strides replace lda, incx and incy, since a mirror need not be laid out
        // like the caller's array.
        return symvDeviceEntry<T>(uplo, n, alpha, a.data, a.ld, vx.data, vx.ld, beta, vy.data,
                                  vy.ld);
    });
}

// The entries are templates defined in this source file, so the precisions that others link
// against are instantiated here.
#define ORVA_SYMV_ENTRIES(T)                                                          \
    template orvaStatus symvHostEntry<T>(char, int, T, T*, int, T*, int, T, T*, int); \
    template orvaStatus symvDeviceEntry<T>(char, int, T, T*, int, T*, int, T, T*, int);
ORVA_SYMV_ENTRIES(float)
ORVA_SYMV_ENTRIES(double)
ORVA_SYMV_ENTRIES(Complex<float>)
ORVA_SYMV_ENTRIES(Complex<double>)

}  // namespace orva

// symv in the real precisions and hemv in the complex ones, over the same entries.
#define ORVA_SYMV(routine, P, T)                                                            \
    ORVA_FORMS_OF(                                                                          \
        routine, symv, P,                                                                   \
        (char uplo, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y, int incy), \
        (uplo, n, Internal(alpha), Internal(A), lda, Internal(x), incx, Internal(beta),     \
         Internal(y), incy))
#define ORVA_REAL_SYMV(P, T) ORVA_SYMV(symv, P, T)
#define ORVA_COMPLEX_HEMV(P, T) ORVA_SYMV(hemv, P, T)
ORVA_REAL_PRECISIONS(ORVA_REAL_SYMV)
ORVA_COMPLEX_PRECISIONS(ORVA_COMPLEX_HEMV)
