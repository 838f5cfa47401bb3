// The entries of gesvd. The host form mirrors A in and out, s out, and U and VT only when the
// options put vectors there; 'O' brings them back through A. An empty problem returns after the
// check, with no mirror: there is nothing to compute, and the outputs, which then hold no
// singular value but may still have extents, must not be written.
#include <algorithm>

#include "blas/Export.h"
#include "core/Options.h"
#include "drivers/Entries.h"
#include "drivers/HostOperands.h"
#include "drivers/Svd.h"

namespace orva {

template <class T>
orvaStatus gesvdDeviceEntry(char jobu, char jobvt, int m, int n, T* A, int lda, float* S, T* U,
                            int ldu, T* VT, int ldvt) {
    return RunEntry<T>(EntryForm::Device,
                       [&] { gesvd<T>(jobu, jobvt, m, n, A, lda, S, U, ldu, VT, ldvt); });
}

// U and VT are uploaded too: after a data error of the iteration the host form still copies
// them back, and the steps that would have written them may not have run.
template <class T>
orvaStatus gesvdHostEntry(char jobu, char jobvt, int m, int n, T* A, int lda, float* S, T* U,
                          int ldu, T* VT, int ldvt) {
    return RunEntry<T>(EntryForm::Host, [&](CallScope& scope) {
        CheckArgsGesvd(&jobu, &jobvt, m, n, A, lda, S, U, ldu, VT, ldvt);
        if (m == 0 || n == 0) return orvaNoError;
        const int k = std::min(m, n);
        const unsigned uMode = IsOneOf(jobu, "AS") ? CopyIn | CopyOut : 0u;
        const unsigned vtMode = IsOneOf(jobvt, "AS") ? CopyIn | CopyOut : 0u;
        const auto a = Mirror(scope, A, m, n, lda, CopyIn | CopyOut);
        const auto s = MirrorVector(scope, S, k, CopyOut);
        const auto u = Mirror(scope, U, m, jobu == 'A' ? m : jobu == 'S' ? k : 1, ldu, uMode);
        const auto vt = Mirror(scope, VT, jobvt == 'S' ? k : n, n, ldvt, vtMode);
        return gesvdDeviceEntry<T>(jobu, jobvt, m, n, a.data, a.ld, s.data, u.data, u.ld, vt.data,
                                   vt.ld);
    });
}

#define ORVA_SVD_ENTRIES(T)                                                                     \
    template orvaStatus gesvdHostEntry<T>(char, char, int, int, T*, int, float*, T*, int, T*,   \
                                          int);                                                 \
    template orvaStatus gesvdDeviceEntry<T>(char, char, int, int, T*, int, float*, T*, int, T*, \
                                            int);
ORVA_SVD_ENTRIES(float)
ORVA_SVD_ENTRIES(Complex<float>)

}  // namespace orva

#define ORVA_GESVD(P, T)                                                                     \
    ORVA_FORMS(gesvd, P,                                                                     \
               (char jobu, char jobvt, int m, int n, T* A, int lda, float* S, T* U, int ldu, \
                T* VT, int ldvt),                                                            \
               (jobu, jobvt, m, n, Internal(A), lda, S, Internal(U), ldu, Internal(VT), ldvt))
ORVA_SINGLE_PRECISIONS(ORVA_GESVD)
