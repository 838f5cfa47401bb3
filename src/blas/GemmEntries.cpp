/*
 * Wraps gemm in one entry for host arrays and one for device arrays. The device entry runs gemm
 * inside RunEntry on the pointers as given. The host entry checks the arguments, mirrors A, B and
 * C in the call's scope and calls the device entry on the mirrors, so both routes end in the same
 * gemm.
 */
#include "blas/Checks.h"
#include "blas/Entries.h"
#include "blas/Export.h"
#include "blas/HostForm.h"
#include "blas/Level3.h"

namespace orva {

template <class T>
orvaStatus gemmDeviceEntry(char transa, char transb, int m, int n, int k, T alpha, T* A, int lda,
                           T* B, int ldb, T beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Device, [&] {
        // The status that gemm returns is not passed on, since a refusal raises instead.
        gemm<T>(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    });
}

template <class T>
orvaStatus gemmHostEntry(char transa, char transb, int m, int n, int k, T alpha, T* A, int lda,
                         T* B, int ldb, T beta, T* C, int ldc) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        CheckArgsGemm(transa, transb, m, n, k, A, lda, B, ldb, C, ldc);
        // Only an empty C ends the call here. With k 0 the call goes on, because C must still
        // become beta C; A and B then have no elements.
        if (m == 0 || n == 0) return orvaNoError;
        const bool aPlain = transa == 'N', bPlain = transb == 'N';
        // The mirrors take the stored shape, not that of op(A): with transa 'T', m 3 and k 5, A is
        // mirrored as 5 x 3.
        const auto a = Input(scope, A, aPlain ? m : k, aPlain ? k : m, lda);
        const auto b = Input(scope, B, bPlain ? k : n, bPlain ? n : k, ldb);
        const auto c = Output(scope, C, m, n, ldc, beta);
        return gemmDeviceEntry<T>(transa, transb, m, n, k, alpha, a.data, a.ld, b.data, b.ld, beta,
                                  c.data, c.ld);
    });
}

#define ORVA_GEMM_ENTRIES(T)                                                                      \
    template orvaStatus gemmHostEntry<T>(char, char, int, int, int, T, T*, int, T*, int, T, T*,   \
                                         int);                                                    \
    template orvaStatus gemmDeviceEntry<T>(char, char, int, int, int, T, T*, int, T*, int, T, T*, \
                                           int);
ORVA_GEMM_ENTRIES(float)
ORVA_GEMM_ENTRIES(double)
ORVA_GEMM_ENTRIES(Complex<float>)
ORVA_GEMM_ENTRIES(Complex<double>)

}  // namespace orva

#define ORVA_GEMM(P, T)                                                                       \
    ORVA_FORMS(gemm, P,                                                                       \
               (char transa, char transb, int m, int n, int k, T alpha, T* A, int lda, T* B,  \
                int ldb, T beta, T* C, int ldc),                                              \
               (transa, transb, m, n, k, Internal(alpha), Internal(A), lda, Internal(B), ldb, \
                Internal(beta), Internal(C), ldc))
ORVA_ALL_PRECISIONS(ORVA_GEMM)
