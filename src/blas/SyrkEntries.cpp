/*
 * Gives syrk and herk their device and host entries and exports them. The device entries run the
 * operation inside RunEntry, and the host entries share RankKHostForm, which mirrors A and C and
 * then calls the device entry it was given. Control thus passes through RunEntry twice in a host
 * call, once in the host form and once in the device form.
 */
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level3.h"

namespace orva {

namespace {

template <class T>
using Real = typename ToReal<T>::type;

// The host form of both rank-k updates, S their scalar type. C travels both ways whole, whatever
// beta is, so that the triangle the update leaves alone comes back as it went.
template <class T, class S, class Check, class DeviceForm>
orvaStatus RankKHostForm(Check check, DeviceForm device, char uplo, char trans, int n, int k,
                         S alpha, T* A, int lda, S beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // The sizes of the mirrors below depend on n, k and trans, so nothing may be copied before
        // this check.
        check(uplo, trans, n, k, A, lda, C, ldc);
        // An empty C leaves nothing to update. k = 0 is not a reason to stop, because beta still
        // applies to C.
        if (n == 0) return orvaNoError;
        const bool plain = trans == 'N';
        // op(A) has n rows and k columns, so the stored A is n by k for 'N' and k by n otherwise:
        // n = 50, k = 8 and trans 'T' give a mirror of 8 by 50.
        const auto a = Input(scope, A, plain ? n : k, plain ? k : n, lda);
        const auto c = InOut(scope, C, n, n, ldc);
        // The device form's status becomes the result of the host call. It is given the mirrors'
        // leading dimensions in place of the caller's.
        return device(uplo, trans, n, k, alpha, a.data, a.ld, beta, c.data, c.ld);
    });
}

}  // namespace

// Arguments are checked inside syrk, so a direct device call is covered without a check here.
template <class T>
orvaStatus syrkDeviceEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T beta,
                           T* C, int ldc) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { syrk<T>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc); });
}

template <class T>
orvaStatus syrkHostEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T beta, T* C,
                         int ldc) {
    // S is deduced as T from alpha and beta, which must therefore have the same type.
    return RankKHostForm(CheckArgsSyrk, syrkDeviceEntry<T>, uplo, trans, n, k, alpha, A, lda, beta,
                         C, ldc);
}

template <class T>
orvaStatus herkDeviceEntry(char uplo, char trans, int n, int k, Real<T> alpha, T* A, int lda,
                           Real<T> beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { herk<T>(uplo, trans, n, k, alpha, A, lda, beta, C, ldc); });
}

// S becomes the real type here, so alpha and beta reach herk as real numbers. The check passed
// along has to be the one for herk, as the shared form cannot tell the two routines apart.
template <class T>
orvaStatus herkHostEntry(char uplo, char trans, int n, int k, Real<T> alpha, T* A, int lda,
                         Real<T> beta, T* C, int ldc) {
    return RankKHostForm(CheckArgsHerk, herkDeviceEntry<T>, uplo, trans, n, k, alpha, A, lda, beta,
                         C, ldc);
}

// Lists the precisions that the exported functions can link against; a herk instantiation names
// its real scalar type as a second argument.
#define ORVA_SYRK_ENTRIES(T)                                                            \
    template orvaStatus syrkHostEntry<T>(char, char, int, int, T, T*, int, T, T*, int); \
    template orvaStatus syrkDeviceEntry<T>(char, char, int, int, T, T*, int, T, T*, int);
ORVA_SYRK_ENTRIES(float)
ORVA_SYRK_ENTRIES(double)
ORVA_SYRK_ENTRIES(Complex<float>)
ORVA_SYRK_ENTRIES(Complex<double>)

#define ORVA_HERK_ENTRIES(T, R)                                                         \
    template orvaStatus herkHostEntry<T>(char, char, int, int, R, T*, int, R, T*, int); \
    template orvaStatus herkDeviceEntry<T>(char, char, int, int, R, T*, int, R, T*, int);
ORVA_HERK_ENTRIES(Complex<float>, float)
ORVA_HERK_ENTRIES(Complex<double>, double)

}  // namespace orva

// alpha and beta have the matrix's element type here, so they pass through Internal like the
// pointers; the real scalars of herk need no such conversion.
#define ORVA_SYRK(P, T)                                                                       \
    ORVA_FORMS(                                                                               \
        syrk, P,                                                                              \
        (char uplo, char trans, int n, int k, T alpha, T* A, int lda, T beta, T* C, int ldc), \
        (uplo, trans, n, k, Internal(alpha), Internal(A), lda, Internal(beta), Internal(C), ldc))
ORVA_ALL_PRECISIONS(ORVA_SYRK)

// alpha and beta are real: R is the real type of the precision.
#define ORVA_HERK(P, T, R)                                                                    \
    ORVA_FORMS(                                                                               \
        herk, P,                                                                              \
        (char uplo, char trans, int n, int k, R alpha, T* A, int lda, R beta, T* C, int ldc), \
        (uplo, trans, n, k, alpha, Internal(A), lda, beta, Internal(C), ldc))
ORVA_HERK(C, orvaComplexFloat, float)
ORVA_HERK(Z, orvaComplexDouble, double)
