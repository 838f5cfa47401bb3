/*
 * Wraps getrf and gesv as entry points that return a status, each in a host and a device form. The
 * device form runs the driver directly on the caller's pointers. The host form checks the
 * arguments, mirrors the operands and passes the mirrors to the device form, whose status becomes
 * its own result. The macros at the end instantiate both forms and define the exported functions
 * for the single precisions.
 */
#include <algorithm>

#include "blas/Export.h"
#include "drivers/Entries.h"
#include "drivers/HostOperands.h"
#include "drivers/Lu.h"

namespace orva {

template <class T>
orvaStatus getrfDeviceEntry(int m, int n, T* A, int lda, int* ipiv) {
    return RunEntry<T>(EntryForm::Device, [&] { getrf<T>(m, n, A, lda, ipiv); });
}

template <class T>
orvaStatus getrfHostEntry(int m, int n, T* A, int lda, int* ipiv) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        // The check comes before the mirrors because they are sized from m, n and lda.
        CheckArgsGetrf(m, n, A, lda, ipiv);
        const int k = std::min(m, n);
        const auto a = Mirror(scope, A, m, n, lda, CopyIn | CopyOut);
        // The pivots are pure output, so nothing is copied in; a 5 x 3 matrix has 3 of them.
        const auto p = MirrorVector(scope, ipiv, k, CopyOut);
        // The mirror has its own leading dimension, so a.ld must go with a.data in place of the
        // caller's lda.
        return getrfDeviceEntry<T>(m, n, a.data, a.ld, p.data);
    });
}

template <class T>
orvaStatus gesvDeviceEntry(int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Device, [&] { gesv<T>(n, nrhs, A, lda, ipiv, B, ldb); });
}

template <class T>
orvaStatus gesvHostEntry(int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        CheckArgsGesv(n, nrhs, A, lda, ipiv, B, ldb);
        const auto a = Mirror(scope, A, n, n, lda, CopyIn | CopyOut);
        // B goes both ways: it brings the right-hand sides and returns the solutions.
        const auto b = Mirror(scope, B, n, nrhs, ldb, CopyIn | CopyOut);
        const auto p = MirrorVector(scope, ipiv, n, CopyOut);
        return gesvDeviceEntry<T>(n, nrhs, a.data, a.ld, p.data, b.data, b.ld);
    });
}

// The template bodies are in this source file, so code elsewhere can link only to the element
// types instantiated here.
#define ORVA_LU_ENTRIES(T)                                                  \
    template orvaStatus getrfHostEntry<T>(int, int, T*, int, int*);         \
    template orvaStatus getrfDeviceEntry<T>(int, int, T*, int, int*);       \
    template orvaStatus gesvHostEntry<T>(int, int, T*, int, int*, T*, int); \
    template orvaStatus gesvDeviceEntry<T>(int, int, T*, int, int*, T*, int);
ORVA_LU_ENTRIES(float)
ORVA_LU_ENTRIES(Complex<float>)

}  // namespace orva

// Only the matrix pointers go through Internal; ipiv is int for either element type and passes as
// it is.
#define ORVA_GETRF(P, T) \
    ORVA_FORMS(getrf, P, (int m, int n, T* A, int lda, int* ipiv), (m, n, Internal(A), lda, ipiv))
#define ORVA_GESV(P, T)                                                             \
    ORVA_FORMS(gesv, P, (int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb), \
               (n, nrhs, Internal(A), lda, ipiv, Internal(B), ldb))
ORVA_SINGLE_PRECISIONS(ORVA_GETRF)
ORVA_SINGLE_PRECISIONS(ORVA_GESV)
