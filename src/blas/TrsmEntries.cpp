/*
 * Entry points of the triangular solve, in a host and a device form for each of four element
 * types. Both run their work inside RunEntry, which turns exceptions into a status. The host form
 * checks the arguments, sets up both arrays through the call's scope, and hands the resulting
 * pointers and leading dimensions to the device form, so a second frame runs nested in the first
 * and its status becomes the host body's result.
 */
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level3.h"

namespace orva {

template <class T>
orvaStatus trsmDeviceEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                           T* A, int lda, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { trsm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb); });
}

template <class T>
orvaStatus trsmHostEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A,
                         int lda, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // Uses the caller's own lda and ldb; the nested call's check sees a.ld and b.ld instead.
        CheckArgsTrsm(side, uplo, transa, diag, m, n, A, lda, B, ldb);
        if (m == 0 || n == 0) return orvaNoError;
        // A is square, and its order follows the side: m = 1000 and n = 20 give 1000 for 'L' and
        // 20 otherwise.
        const int order = side == 'L' ? m : n;
        const auto a = Input(scope, A, order, order, lda);
        const auto b = InOut(scope, B, m, n, ldb);
        return trsmDeviceEntry<T>(side, uplo, transa, diag, m, n, alpha, a.data, a.ld, b.data,
                                  b.ld);
    });
}

#define ORVA_TRSM_ENTRIES(T)                                                                     \
    template orvaStatus trsmHostEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int); \
    template orvaStatus trsmDeviceEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int);
ORVA_TRSM_ENTRIES(float)
ORVA_TRSM_ENTRIES(double)
ORVA_TRSM_ENTRIES(Complex<float>)
ORVA_TRSM_ENTRIES(Complex<double>)

}  // namespace orva

#define ORVA_TRSM(P, T)                                                                            \
    ORVA_FORMS(                                                                                    \
        trsm, P,                                                                                   \
        (char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A, int lda, T* B, \
         int ldb),                                                                                 \
        (side, uplo, transa, diag, m, n, Internal(alpha), Internal(A), lda, Internal(B), ldb))
ORVA_ALL_PRECISIONS(ORVA_TRSM)
