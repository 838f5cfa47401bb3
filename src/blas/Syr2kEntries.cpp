/*
 * Gives syr2k and her2k a device entry, which runs the operation inside RunEntry, and a host entry
 * built on the shared Rank2KHostForm. That template receives the matching check and device entry
 * as arguments, mirrors the three matrices and calls the device entry on the mirrors. A host call
 * is therefore checked twice, first with the caller's pointers before any copy and again at the
 * start of the operation with those of the mirrors.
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

// The host form of both rank-2k updates, Beta their type of beta. C travels both ways whole,
// whatever beta is, so that the triangle the update leaves alone comes back as it went.
template <class T, class Beta, class Check, class DeviceForm>
orvaStatus Rank2KHostForm(Check check, DeviceForm device, char uplo, char trans, int n, int k,
                          T alpha, T* A, int lda, T* B, int ldb, Beta beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // This has to come first, because the sizes of the copies are worked out from n, k and the
        // leading dimensions. The letters go by address, so the test of trans below sees them as
        // the check leaves them.
        check(&uplo, &trans, n, k, A, lda, B, ldb, C, ldc);
        // Only an empty C ends the call. With k = 0 the update still has to scale C by beta, so
        // that case goes on to the device form.
        if (n == 0) return orvaNoError;
        // The comparison is with the capital letter, and any other value selects the transposed
        // shape.
        const bool plain = trans == 'N';
        // A and B share one shape: n = 100 and k = 20 give 100 by 20 for 'N' and 20 by 100 for a
        // transposed call.
        const int rows = plain ? n : k, cols = plain ? k : n;
        const auto a = Input(scope, A, rows, cols, lda);
        const auto b = Input(scope, B, rows, cols, ldb);
        const auto c = InOut(scope, C, n, n, ldc);
        // The leading dimensions passed on are those of the mirrors, which may differ from lda,
        // ldb and ldc.
        return device(uplo, trans, n, k, alpha, a.data, a.ld, b.data, b.ld, beta, c.data, c.ld);
    });
}

}  // namespace

// No check is made here, since syr2k begins with its own.
template <class T>
orvaStatus syr2kDeviceEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                            int ldb, T beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { syr2k<T>(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc); });
}

template <class T>
orvaStatus syr2kHostEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                          int ldb, T beta, T* C, int ldc) {
    // Beta is deduced as T. The check and the device entry must belong to the same routine; they
    // are separate arguments that nothing ties together.
    return Rank2KHostForm(CheckArgsSyr2k, syr2kDeviceEntry<T>, uplo, trans, n, k, alpha, A, lda, B,
                          ldb, beta, C, ldc);
}

template <class T>
orvaStatus her2kDeviceEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                            int ldb, Real<T> beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { her2k<T>(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc); });
}

// Beta is deduced as the real type here, so the shared host form passes beta on without widening
// it to complex.
template <class T>
orvaStatus her2kHostEntry(char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B,
                          int ldb, Real<T> beta, T* C, int ldc) {
    return Rank2KHostForm(CheckArgsHer2k, her2kDeviceEntry<T>, uplo, trans, n, k, alpha, A, lda, B,
                          ldb, beta, C, ldc);
}

// The entries take A and B through non-const pointers although the operation itself takes them as
// const, so these signatures differ from those of syr2k.
#define ORVA_SYR2K_ENTRIES(T)                                                                     \
    template orvaStatus syr2kHostEntry<T>(char, char, int, int, T, T*, int, T*, int, T, T*, int); \
    template orvaStatus syr2kDeviceEntry<T>(char, char, int, int, T, T*, int, T*, int, T, T*, int);
ORVA_SYR2K_ENTRIES(float)
ORVA_SYR2K_ENTRIES(double)
ORVA_SYR2K_ENTRIES(Complex<float>)
ORVA_SYR2K_ENTRIES(Complex<double>)

#define ORVA_HER2K_ENTRIES(T, R)                                                                  \
    template orvaStatus her2kHostEntry<T>(char, char, int, int, T, T*, int, T*, int, R, T*, int); \
    template orvaStatus her2kDeviceEntry<T>(char, char, int, int, T, T*, int, T*, int, R, T*, int);
ORVA_HER2K_ENTRIES(Complex<float>, float)
ORVA_HER2K_ENTRIES(Complex<double>, double)

}  // namespace orva

// Scalars and matrix pointers of the public types pass through Internal, while sizes and letters
// go on unchanged.
#define ORVA_SYR2K(P, T)                                                                    \
    ORVA_FORMS(syr2k, P,                                                                    \
               (char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B, int ldb, \
                T beta, T* C, int ldc),                                                     \
               (uplo, trans, n, k, Internal(alpha), Internal(A), lda, Internal(B), ldb,     \
                Internal(beta), Internal(C), ldc))
ORVA_ALL_PRECISIONS(ORVA_SYR2K)

// beta is real: R is the real type of the precision.
#define ORVA_HER2K(P, T, R)                                                                   \
    ORVA_FORMS(her2k, P,                                                                      \
               (char uplo, char trans, int n, int k, T alpha, T* A, int lda, T* B, int ldb,   \
                R beta, T* C, int ldc),                                                       \
               (uplo, trans, n, k, Internal(alpha), Internal(A), lda, Internal(B), ldb, beta, \
                Internal(C), ldc))
ORVA_HER2K(C, orvaComplexFloat, float)
ORVA_HER2K(Z, orvaComplexDouble, double)
