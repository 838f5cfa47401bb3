/*
 * Wraps symm and hemm in entries for host and for device arrays. Both host entries share one
 * template, which receives the routine's check and its device entry as function pointers. It
 * checks, mirrors the operands in the call's scope and calls that device entry, which runs the
 * routine inside a RunEntry of its own.
 */
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level3.h"

namespace orva {

namespace {

using ProductCheck = void (*)(char*, char*, int, int, const void*, int, const void*, int,
                              const void*, int);
template <class T>
using DeviceForm = orvaStatus (*)(char, char, int, int, T, T*, int, T*, int, T, T*, int);

// The host form of symm and hemm, which differ in their check and their device form. An empty
// C needs no mirror, and A is then not read.
template <class T>
orvaStatus ProductHostForm(ProductCheck check, DeviceForm<T> device, char side, char uplo, int m,
                           int n, T alpha, T* A, int lda, T* B, int ldb, T beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // The letters go in by address, so the comparison with 'L' below and the nested call see
        // them as the check leaves them. The mirrors' shapes also rest on its having accepted the
        // sizes.
        check(&side, &uplo, m, n, A, lda, B, ldb, C, ldc);
        if (m == 0 || n == 0) return orvaNoError;
        // A stands on the side that gives its order: with side 'R', m 3 and n 5, B and C are 3 x 5
        // and A is 5 x 5.
        const int order = side == 'L' ? m : n;
        // The mirror spans the full square, although the product reads only the uplo triangle.
        const auto a = Input(scope, A, order, order, lda);
        const auto b = Input(scope, B, m, n, ldb);
        // With beta 0 the old C is not uploaded, only the result copied back; any other beta, a
        // NaN included, needs both copies.
        const auto c = Output(scope, C, m, n, ldc, beta);
        // The nested call takes the mirrors' leading dimensions, since lda, ldb and ldc describe
        // only the caller's arrays.
        return device(side, uplo, m, n, alpha, a.data, a.ld, b.data, b.ld, beta, c.data, c.ld);
    });
}

}  // namespace

template <class T>
orvaStatus symmDeviceEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B,
                           int ldb, T beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { symm<T>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc); });
}

template <class T>
orvaStatus symmHostEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B, int ldb,
                         T beta, T* C, int ldc) {
    // The check and the device entry must belong to the same routine: the shared form cannot tell
    // symm from hemm, and a mixed pair with matching signatures would still compile.
    return ProductHostForm<T>(CheckArgsSymm, symmDeviceEntry<T>, side, uplo, m, n, alpha, A, lda, B,
                              ldb, beta, C, ldc);
}

template <class T>
orvaStatus hemmDeviceEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B,
                           int ldb, T beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { hemm<T>(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc); });
}

template <class T>
orvaStatus hemmHostEntry(char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B, int ldb,
                         T beta, T* C, int ldc) {
    return ProductHostForm<T>(CheckArgsHemm, hemmDeviceEntry<T>, side, uplo, m, n, alpha, A, lda, B,
                              ldb, beta, C, ldc);
}

// The routine's name is pasted into the entry names, so one macro instantiates the host and device
// entries of either routine.
#define ORVA_SYMM_ENTRIES(routine, T)                                                             \
    template orvaStatus routine##HostEntry<T>(char, char, int, int, T, T*, int, T*, int, T, T*,   \
                                              int);                                               \
    template orvaStatus routine##DeviceEntry<T>(char, char, int, int, T, T*, int, T*, int, T, T*, \
                                                int);
ORVA_SYMM_ENTRIES(symm, float)
ORVA_SYMM_ENTRIES(symm, double)
ORVA_SYMM_ENTRIES(symm, Complex<float>)
ORVA_SYMM_ENTRIES(symm, Complex<double>)
ORVA_SYMM_ENTRIES(hemm, Complex<float>)
ORVA_SYMM_ENTRIES(hemm, Complex<double>)

}  // namespace orva

#define ORVA_SYMM_FORMS(routine, P, T)                                                             \
    ORVA_FORMS(routine, P,                                                                         \
               (char side, char uplo, int m, int n, T alpha, T* A, int lda, T* B, int ldb, T beta, \
                T* C, int ldc),                                                                    \
               (side, uplo, m, n, Internal(alpha), Internal(A), lda, Internal(B), ldb,             \
                Internal(beta), Internal(C), ldc))
#define ORVA_SYMM(P, T) ORVA_SYMM_FORMS(symm, P, T)
#define ORVA_HEMM(P, T) ORVA_SYMM_FORMS(hemm, P, T)
// hemm is instantiated for the complex types alone, so its forms are generated over the complex
// precisions, while symm covers them all.
ORVA_ALL_PRECISIONS(ORVA_SYMM)
ORVA_COMPLEX_PRECISIONS(ORVA_HEMM)
