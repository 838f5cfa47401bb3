// The Fortran symbols of the LAPACK routines that the library offers, in single precision.
//
// The library takes no workspace, so a workspace argument is only checked: a workspace query
// (lwork -1), and a call whose lwork is below the least that the reference accepts, go to the
// host, which stores its size in work[0] or reports the argument as the reference does. With
// enough workspace the reference's checks and the library's agree, so the library reports the
// argument errors of every call that it takes. A trans letter that the reference refuses and the
// library accepts (real 'C', complex 'T') goes to the host, which refuses it.
#include <algorithm>
#include <cctype>
#include <type_traits>

#include "Adapter.h"

namespace {

template <class T>
bool ReferenceTrans(const char* trans) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*trans)));
    return letter == 'N' || letter == (adapter::kComplex<T> ? 'C' : 'T');
}

// The least workspaces that the reference accepts.
int GeqrfWorkspace(int m, int n) { return std::min(m, n) == 0 ? 1 : n; }

int GelsWorkspace(int m, int n, int nrhs) {
    const int k = std::min(m, n);
    return std::max(1, k + std::max(k, nrhs));
}

int GglseWorkspace(int m, int n, int p) { return n == 0 ? 1 : m + n + p; }

// The reference first factors a matrix whose longer side is at least 1.6 times the shorter, and
// with no vectors along the longer side then needs less.
template <class T>
int GesvdWorkspace(const char* jobu, const char* jobvt, int m, int n) {
    const int k = std::min(m, n);
    const int longer = std::max(m, n);
    if (k == 0) return 1;
    const char longerJob = m >= n ? *jobu : *jobvt;
    const bool factorFirst = longer >= static_cast<int>(static_cast<float>(k) * 1.6f);
    const bool fewer = factorFirst && (longerJob == 'N' || longerJob == 'n');
    if (adapter::kComplex<T>) return fewer ? 3 * k : 2 * k + longer;
    return fewer ? 5 * k : std::max(3 * k + longer, 5 * k);
}

// The host forms, by the element type T of the Fortran symbol. They are spelled out here, since
// the adapter also serves a library that does not offer them all.
template <class T>
using GetrfEntry = orvaStatus(int m, int n, T* A, int lda, int* ipiv);
template <class T>
using GesvEntry = orvaStatus(int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb);
template <class T>
using GeqrfEntry = orvaStatus(int m, int n, T* A, int lda, T* tau);
template <class T>
using GelsEntry = orvaStatus(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb);
template <class T>
using GglseEntry = orvaStatus(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x);
template <class T>
using GesvdEntry = orvaStatus(char jobu, char jobvt, int m, int n, T* A, int lda,
                              adapter::Real<T>* s, T* U, int ldu, T* VT, int ldvt);

static_assert(std::is_same_v<GetrfEntry<float>, decltype(orvaSgetrf)>);
static_assert(std::is_same_v<GesvEntry<orvaComplexFloat>, decltype(orvaCgesv)>);
static_assert(std::is_same_v<GeqrfEntry<float>, decltype(orvaSgeqrf)>);
static_assert(std::is_same_v<GelsEntry<orvaComplexFloat>, decltype(orvaCgels)>);
static_assert(std::is_same_v<GglseEntry<float>, decltype(orvaSgglse)>);

}  // namespace

#define ADAPTER_GETRF(P, p, T)                                                           \
    ADAPTER_LAPACK_ROUTINE(                                                              \
        P, p, getrf, GetrfEntry<T>,                                                      \
        (const int* m, const int* n, T* A, const int* lda, int* ipiv, int* info), false, \
        (*m, *n, A, *lda, ipiv), (m, n, A, lda, ipiv, info))
ADAPTER_SINGLE_PRECISIONS(ADAPTER_GETRF)

#define ADAPTER_GESV(P, p, T)                                                                     \
    ADAPTER_LAPACK_ROUTINE(P, p, gesv, GesvEntry<T>,                                              \
                           (const int* n, const int* nrhs, T* A, const int* lda, int* ipiv, T* B, \
                            const int* ldb, int* info),                                           \
                           false, (*n, *nrhs, A, *lda, ipiv, B, *ldb),                            \
                           (n, nrhs, A, lda, ipiv, B, ldb, info))
ADAPTER_SINGLE_PRECISIONS(ADAPTER_GESV)

#define ADAPTER_GEQRF(P, p, T)                                                                 \
    ADAPTER_LAPACK_ROUTINE(P, p, geqrf, GeqrfEntry<T>,                                         \
                           (const int* m, const int* n, T* A, const int* lda, T* tau, T* work, \
                            const int* lwork, int* info),                                      \
                           *lwork < GeqrfWorkspace(*m, *n), (*m, *n, A, *lda, tau),            \
                           (m, n, A, lda, tau, work, lwork, info))
ADAPTER_SINGLE_PRECISIONS(ADAPTER_GEQRF)

#define ADAPTER_GELS(P, p, T)                                                                  \
    ADAPTER_LAPACK_ROUTINE(                                                                    \
        P, p, gels, GelsEntry<T>,                                                              \
        (const char* trans, const int* m, const int* n, const int* nrhs, T* A, const int* lda, \
         T* B, const int* ldb, T* work, const int* lwork, int* info, std::size_t transLength), \
        !ReferenceTrans<T>(trans) || *lwork < GelsWorkspace(*m, *n, *nrhs),                    \
        (*trans, *m, *n, *nrhs, A, *lda, B, *ldb),                                             \
        (trans, m, n, nrhs, A, lda, B, ldb, work, lwork, info, transLength))
ADAPTER_SINGLE_PRECISIONS(ADAPTER_GELS)

// The argument p, the rows of B, would clash with the usual name of the lower-case letter.
#define ADAPTER_GGLSE(P, letter, T)                                                            \
    ADAPTER_LAPACK_ROUTINE(                                                                    \
        P, letter, gglse, GglseEntry<T>,                                                       \
        (const int* m, const int* n, const int* p, T* A, const int* lda, T* B, const int* ldb, \
         T* c, T* d, T* x, T* work, const int* lwork, int* info),                              \
        *lwork < GglseWorkspace(*m, *n, *p), (*m, *n, *p, A, *lda, B, *ldb, c, d, x),          \
        (m, n, p, A, lda, B, ldb, c, d, x, work, lwork, info))
ADAPTER_SINGLE_PRECISIONS(ADAPTER_GGLSE)

// The complex form has a real workspace rwork as well, of a size fixed by m and n.
// clang-format off
#define ADAPTER_NO_REAL_WORKSPACE
#define ADAPTER_REAL_WORKSPACE_PARAMETER float* rwork,
#define ADAPTER_REAL_WORKSPACE_ARGUMENT rwork,
// clang-format on
#define ADAPTER_GESVD(P, p, T, realWorkspace, realWorkspaceArgument)                               \
    ADAPTER_LAPACK_ROUTINE(P, p, gesvd, GesvdEntry<T>,                                             \
                           (const char* jobu, const char* jobvt, const int* m, const int* n, T* A, \
                            const int* lda, adapter::Real<T>* s, T* U, const int* ldu, T* VT,      \
                            const int* ldvt, T* work, const int* lwork, realWorkspace int* info,   \
                            std::size_t jobuLength, std::size_t jobvtLength),                      \
                           *lwork < GesvdWorkspace<T>(jobu, jobvt, *m, *n),                        \
                           (*jobu, *jobvt, *m, *n, A, *lda, s, U, *ldu, VT, *ldvt),                \
                           (jobu, jobvt, m, n, A, lda, s, U, ldu, VT, ldvt, work, lwork,           \
                            realWorkspaceArgument info, jobuLength, jobvtLength))
ADAPTER_GESVD(S, s, float, ADAPTER_NO_REAL_WORKSPACE, ADAPTER_NO_REAL_WORKSPACE)
ADAPTER_GESVD(C, c, orvaComplexFloat, ADAPTER_REAL_WORKSPACE_PARAMETER,
              ADAPTER_REAL_WORKSPACE_ARGUMENT)
