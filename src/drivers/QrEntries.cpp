// The entries of the QR-based routines: geqrf, gels and gglse. A host form mirrors only what
// the call reads or writes: an array that the call leaves alone gets no mirror and is handed on
// as a null pointer, so a caller may pass null for it; every other array is uploaded, even an
// output whose unsolved part must keep the caller's values.
#include <algorithm>

#include "blas/Export.h"
#include "drivers/Entries.h"
#include "drivers/HostOperands.h"
#include "drivers/Householder.h"
#include "drivers/LeastSquares.h"

namespace orva {

template <class T>
orvaStatus geqrfDeviceEntry(int m, int n, T* A, int lda, T* tau) {
    return RunEntry<T>(EntryForm::Device, [&] { geqrf<T>(m, n, A, lda, tau); });
}

template <class T>
orvaStatus geqrfHostEntry(int m, int n, T* A, int lda, T* tau) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        CheckArgsGeqrf(m, n, A, lda, tau);
        const auto a = Mirror(scope, A, m, n, lda, CopyIn | CopyOut);
        const auto t = MirrorVector(scope, tau, std::min(m, n), CopyOut);
        return geqrfDeviceEntry<T>(m, n, a.data, a.ld, t.data);
    });
}

template <class T>
orvaStatus gelsDeviceEntry(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Device, [&] { gels<T>(trans, m, n, nrhs, A, lda, B, ldb); });
}

// With nothing to solve, A is not read and B is only zeroed.
template <class T>
orvaStatus gelsHostEntry(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        CheckArgsGels(&trans, m, n, nrhs, A, lda, B, ldb);
        const bool solves = std::min({m, n, nrhs}) > 0;
        const auto a = Mirror(scope, A, m, n, lda, solves ? CopyIn | CopyOut : 0u);
        const auto b = Mirror(scope, B, std::max(m, n), nrhs, ldb,
                              solves ? CopyIn | CopyOut : unsigned{CopyOut});
        return gelsDeviceEntry<T>(trans, m, n, nrhs, a.data, a.ld, b.data, b.ld);
    });
}

template <class T>
orvaStatus gglseDeviceEntry(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x) {
    return RunEntry<T>(EntryForm::Device, [&] { gglse<T>(m, n, p, A, lda, B, ldb, c, d, x); });
}

// With n = 0 nothing is read or written; with p = 0 B and d are not. x is uploaded too: after
// a singular factor the part of x not yet solved keeps the caller's values.
template <class T>
orvaStatus gglseHostEntry(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        CheckArgsGglse(m, n, p, A, lda, B, ldb, c, d, x);
        const unsigned used = n > 0 ? CopyIn | CopyOut : 0u;
        const unsigned constrained = p > 0 ? used : 0u;
        const auto a = Mirror(scope, A, m, n, lda, used);
        const auto b = Mirror(scope, B, p, n, ldb, constrained);
        const auto cm = MirrorVector(scope, c, m, used);
        const auto dm = MirrorVector(scope, d, p, constrained);
        const auto xm = MirrorVector(scope, x, n, used);
        return gglseDeviceEntry<T>(m, n, p, a.data, a.ld, b.data, b.ld, cm.data, dm.data, xm.data);
    });
}

#define ORVA_QR_ENTRIES(T)                                                              \
    template orvaStatus geqrfHostEntry<T>(int, int, T*, int, T*);                       \
    template orvaStatus geqrfDeviceEntry<T>(int, int, T*, int, T*);                     \
    template orvaStatus gelsHostEntry<T>(char, int, int, int, T*, int, T*, int);        \
    template orvaStatus gelsDeviceEntry<T>(char, int, int, int, T*, int, T*, int);      \
    template orvaStatus gglseHostEntry<T>(int, int, int, T*, int, T*, int, T*, T*, T*); \
    template orvaStatus gglseDeviceEntry<T>(int, int, int, T*, int, T*, int, T*, T*, T*);
ORVA_QR_ENTRIES(float)
ORVA_QR_ENTRIES(Complex<float>)

}  // namespace orva

#define ORVA_GEQRF(P, T)                                        \
    ORVA_FORMS(geqrf, P, (int m, int n, T* A, int lda, T* tau), \
               (m, n, Internal(A), lda, Internal(tau)))
#define ORVA_GELS(P, T)                                                                     \
    ORVA_FORMS(gels, P, (char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb), \
               (trans, m, n, nrhs, Internal(A), lda, Internal(B), ldb))
#define ORVA_GGLSE(P, T)                                                                 \
    ORVA_FORMS(                                                                          \
        gglse, P, (int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x), \
        (m, n, p, Internal(A), lda, Internal(B), ldb, Internal(c), Internal(d), Internal(x)))
ORVA_SINGLE_PRECISIONS(ORVA_GEQRF)
ORVA_SINGLE_PRECISIONS(ORVA_GELS)
ORVA_SINGLE_PRECISIONS(ORVA_GGLSE)
