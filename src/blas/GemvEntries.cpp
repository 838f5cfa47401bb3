/*
 * Wraps gemv in one entry for host arrays and one for device arrays. The host entry checks,
 * mirrors A, x and y in the call's scope and passes the mirrors to the device entry, which runs
 * gemv inside its own RunEntry.
 */
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level2.h"

namespace orva {

template <class T>
orvaStatus gemvDeviceEntry(char trans, int m, int n, T alpha, T* A, int lda, T* x, int incx, T beta,
                           T* y, int incy) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { gemv<T>(trans, m, n, alpha, A, lda, x, incx, beta, y, incy); });
}

template <class T>
orvaStatus gemvHostEntry(char trans, int m, int n, T alpha, T* A, int lda, T* x, int incx, T beta,
                         T* y, int incy) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // This has to come before the mirrors, whose shapes rest on the letter and the sizes. gemv
        // repeats the check on the mirrors' pointers, leading dimension and increments.
        CheckArgsGemv(trans, m, n, A, lda, x, incx, y, incy);
        // y keeps its contents here whatever beta is, just as gemv does nothing for an empty A.
        if (m == 0 || n == 0) return orvaNoError;
        const bool plain = trans == 'N';
        const auto a = Input(scope, A, m, n, lda);
        // The lengths follow op(A), while A keeps its stored shape: with trans 'T', m 4 and n 3, A
        // is 4 x 3, x has 4 elements and y has 3.
        const auto vx = Vector(scope, x, plain ? n : m, incx, CopyIn);
        const auto vy = Vector(scope, y, plain ? m : n, incy, OutputMode(beta));
        return gemvDeviceEntry<T>(trans, m, n, alpha, a.data, a.ld, vx.data, vx.ld, beta, vy.data,
                                  vy.ld);
    });
}

#define ORVA_GEMV_ENTRIES(T)                                                               \
    template orvaStatus gemvHostEntry<T>(char, int, int, T, T*, int, T*, int, T, T*, int); \
    template orvaStatus gemvDeviceEntry<T>(char, int, int, T, T*, int, T*, int, T, T*, int);
ORVA_GEMV_ENTRIES(float)
ORVA_GEMV_ENTRIES(double)
ORVA_GEMV_ENTRIES(Complex<float>)
ORVA_GEMV_ENTRIES(Complex<double>)

}  // namespace orva

#define ORVA_GEMV(P, T)                                                                            \
    ORVA_FORMS(gemv, P,                                                                            \
               (char trans, int m, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y,    \
                int incy),                                                                         \
               (trans, m, n, Internal(alpha), Internal(A), lda, Internal(x), incx, Internal(beta), \
                Internal(y), incy))
ORVA_ALL_PRECISIONS(ORVA_GEMV)
