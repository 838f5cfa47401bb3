// The entries of trsm and trmm, which differ only in their check and their inner operation.
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level3.h"

namespace orva {

namespace {

// B travels both ways whatever alpha is; an empty B needs no mirror, and A is then not read.
template <class T, class Check, class DeviceForm>
orvaStatus TriangularHostForm(Check check, DeviceForm device, char side, char uplo, char transa,
                              char diag, int m, int n, T alpha, T* A, int lda, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // The caller's dimensions decide how much is copied below, so they are checked before the
        // first mirror is made.
        check(side, uplo, transa, diag, m, n, A, lda, B, ldb);
        // This comes after the check, so an empty B does not hide a wrong argument.
        if (m == 0 || n == 0) return orvaNoError;
        // A multiplies or divides B from the left or from the right, so its order is the dimension
        // of B on that side: with m = 300 and n = 40 it is 300 for 'L' and 40 otherwise.
        const int order = side == 'L' ? m : n;
        // The full square travels, although the operation uses only the triangle named by uplo.
        const auto a = Input(scope, A, order, order, lda);
        // B is both operand and result, since the two operations overwrite it in place.
        const auto b = InOut(scope, B, m, n, ldb);
        // From here on only mirrors are used, with their own leading dimensions; the status of the
        // device form is returned as the host call's.
        return device(side, uplo, transa, diag, m, n, alpha, a.data, a.ld, b.data, b.ld);
    });
}

}  // namespace

template <class T>
orvaStatus trsmDeviceEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                           T* A, int lda, T* B, int ldb) {
    // RunEntry receives the operation as a callable and turns the call into a status, as trsm
    // itself is used for its effect on B alone.
    return RunEntry<T>(EntryForm::Device,
                       [&] { trsm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb); });
}

template <class T>
orvaStatus trmmDeviceEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha,
                           T* A, int lda, T* B, int ldb) {
    // trmm makes its own argument check, so none is repeated here.
    return RunEntry<T>(EntryForm::Device,
                       [&] { trmm<T>(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb); });
}

template <class T>
orvaStatus trsmHostEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A,
                         int lda, T* B, int ldb) {
    // The check and the device entry must both be those of trsm. The two device entries have the
    // same signature, so a mix-up with trmm would still compile.
    return TriangularHostForm(CheckArgsTrsm, trsmDeviceEntry<T>, side, uplo, transa, diag, m, n,
                              alpha, A, lda, B, ldb);
}

// Differs from the trsm form only in the two functions it passes; copies, early return and leading
// dimensions are handled in the shared template.
template <class T>
orvaStatus trmmHostEntry(char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A,
                         int lda, T* B, int ldb) {
    return TriangularHostForm(CheckArgsTrmm, trmmDeviceEntry<T>, side, uplo, transa, diag, m, n,
                              alpha, A, lda, B, ldb);
}

// One use instantiates four entries for a type, host and device for both operations, so a new
// precision needs a single added line below.
#define ORVA_TRIANGULAR_ENTRIES(T)                                                                 \
    template orvaStatus trsmHostEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int);   \
    template orvaStatus trsmDeviceEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int); \
    template orvaStatus trmmHostEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int);   \
    template orvaStatus trmmDeviceEntry<T>(char, char, char, char, int, int, T, T*, int, T*, int);
ORVA_TRIANGULAR_ENTRIES(float)
ORVA_TRIANGULAR_ENTRIES(double)
ORVA_TRIANGULAR_ENTRIES(Complex<float>)
ORVA_TRIANGULAR_ENTRIES(Complex<double>)

}  // namespace orva

// The routine name is a parameter because trsm and trmm have identical argument lists. alpha and
// the pointers are converted by Internal; letters and sizes are not.
#define ORVA_TRIANGULAR(routine, P, T)                                                             \
    ORVA_FORMS(                                                                                    \
        routine, P,                                                                                \
        (char side, char uplo, char transa, char diag, int m, int n, T alpha, T* A, int lda, T* B, \
         int ldb),                                                                                 \
        (side, uplo, transa, diag, m, n, Internal(alpha), Internal(A), lda, Internal(B), ldb))
// Fixes the routine name, which leaves a macro of the two parameters P and T that the precision
// list can expand.
#define ORVA_TRSM(P, T) ORVA_TRIANGULAR(trsm, P, T)
#define ORVA_TRMM(P, T) ORVA_TRIANGULAR(trmm, P, T)
ORVA_ALL_PRECISIONS(ORVA_TRSM)
ORVA_ALL_PRECISIONS(ORVA_TRMM)
