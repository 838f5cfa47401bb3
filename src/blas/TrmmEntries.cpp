/*
 * Gives trmm its device and host entries and exports them for all precisions. The host entry
 * checks the arguments, mirrors A and B and passes the mirrors to the device entry, which runs the
 * product inside RunEntry.
 */
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level3.h"

namespace orva {

template <class T>
orvaStatus trmmDeviceEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                           T* A, int lda, T* B, int ldb) {
    // The product checks its arguments itself, so a direct device call needs no check at this
    // level.
    return RunEntry<T>(EntryForm::Device,
                       [&] { trmm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb); });
}

// B travels both ways whatever alpha is; an empty B needs no mirror, and A is then not read.
template <class T>
orvaStatus trmmHostEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A,
                         int lda, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // Has to precede the copies, whose sizes come from these same arguments.
        CheckArgsTrmm(side, uplo, transa, diag, m, n, A, lda, B, ldb);
        if (m == 0 || n == 0) return orvaNoError;
        // The triangular factor is square and matches B on the side it stands: m = 6 and n = 2
        // give order 6 for 'L' and 2 otherwise.
        const int order = side == 'L' ? m : n;
        const auto a = Input(scope, A, order, order, lda);
        // The product replaces B in place, so B is copied in as an operand and comes back as the
        // result.
        const auto b = InOut(scope, B, m, n, ldb);
        return trmmDeviceEntry<T>(side, uplo, transa, diag, m, n, alpha, a.data, a.ld, b.data,
                                  b.ld);
    });
}

// Both entries are instantiated together, so no precision ends up with a host form but no device
// form.
#define ORVA_TRMM_ENTRIES(T)                                                                     \
    template orvaStatus trmmHostEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int); \
    template orvaStatus trmmDeviceEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int);
ORVA_TRMM_ENTRIES(float)
ORVA_TRMM_ENTRIES(double)
ORVA_TRMM_ENTRIES(Complex<float>)
ORVA_TRMM_ENTRIES(Complex<double>)

}  // namespace orva

#define ORVA_TRMM(P, T)                                                                            \
    ORVA_FORMS(                                                                                    \
        trmm, P,                                                                                   \
        (char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A, int lda, T* B, \
         int ldb),                                                                                 \
        (side, uplo, transa, diag, m, n, Internal(alpha), Internal(A), lda, Internal(B), ldb))
ORVA_ALL_PRECISIONS(ORVA_TRMM)
