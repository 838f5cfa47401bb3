// The host steps over the thin wrappers. A routine with a workspace query is called twice: once
// with lwork -1 to learn the size, then with a workspace of that size, never less than one
// element, so that work always has a first element to point at.
#include "drivers/HostLapack.h"

#include <algorithm>
#include <vector>

#include "blas/Cublas.h"
#include "core/Options.h"
#include "core/Status.h"
#include "drivers/HostRoutines.h"

namespace orva {
namespace {

// The wrappers of one element type under one name each.
template <class T>
struct Routines;

// For float the Q routines carry the orthogonal names. The primary template above is declared but
// never defined, so a step used with another element type fails to compile instead of picking a
// wrong routine.
template <>
struct Routines<float> {
    static constexpr auto getrf = host::sgetrf;
    static constexpr auto geqrf = host::sgeqrf;
    static constexpr auto gelqf = host::sgelqf;
    static constexpr auto gerqf = host::sgerqf;
    static constexpr auto orgqr = host::sorgqr;
    static constexpr auto orglq = host::sorglq;
    static constexpr auto ormqr = host::sormqr;
    static constexpr auto ormlq = host::sormlq;
    static constexpr auto ormrq = host::sormrq;
    static constexpr auto larft = host::slarft;
    static constexpr auto gebd2 = host::sgebd2;
    static constexpr auto gemv = host::sgemv;
    static constexpr auto axpy = host::saxpy;
    static constexpr auto copy = host::scopy;
    static constexpr auto scal = host::sscal;
    static constexpr auto larfg = host::slarfg;
};

// LAPACK names the complex Q routines after unitary matrices, so cungqr, cunmqr and their like
// stand under the orgqr and ormqr names here. One template body can then serve both element types.
template <>
struct Routines<Complex<float>> {
    static constexpr auto getrf = host::cgetrf;
    static constexpr auto geqrf = host::cgeqrf;
    static constexpr auto gelqf = host::cgelqf;
    static constexpr auto gerqf = host::cgerqf;
    static constexpr auto orgqr = host::cungqr;
    static constexpr auto orglq = host::cunglq;
    static constexpr auto ormqr = host::cunmqr;
    static constexpr auto ormlq = host::cunmlq;
    static constexpr auto ormrq = host::cunmrq;
    static constexpr auto larft = host::clarft;
    static constexpr auto gebd2 = host::cgebd2;
    static constexpr auto gemv = host::cgemv;
    static constexpr auto axpy = host::caxpy;
    static constexpr auto copy = host::ccopy;
    static constexpr auto scal = host::cscal;
    static constexpr auto larfg = host::clarfg;
};

// Runs call(work, lwork, info) as a query, then with a workspace of the queried size raised to
// minimum and to one element.
template <class T, class Call>
void WithQueriedWorkspace(Call call, int minimum = 1) {
    // The same info variable serves both calls, and the check between them makes a rejected
    // argument throw before any workspace is allocated.
    int info = 0;
    int lwork = -1;
    // LAPACK returns the wanted size in the first element of work, as a number of the element
    // type, so one element on the stack is all the query needs.
    T query{};
    // With lwork at -1 the routine only checks its arguments and reports a size; the matrices
    // behind the other pointers stay as they are, so the second call starts from the same input.
    call(ToCublasComplexPtr(&query), &lwork, &info);
    CheckInfo(info);
    // The largest of the three wins: a queried size of 5 with a minimum of 8 gives 8, and a
    // queried size of 0 with the default minimum gives 1.
    lwork = std::max({WorkspaceToInt(query), minimum, 1});
    // The vector frees the workspace also when the check after the second call throws.
    std::vector<T> work(static_cast<std::size_t>(lwork));
    // The callable must be repeatable, since this is its second run; only work and lwork differ
    // from the first, and this time the routine does its job.
    call(ToCublasComplexPtr(work.data()), &lwork, &info);
    CheckInfo(info);
}

// The routine's pointer type for an element pointer of the library.
template <class T>
auto Ptr(T* p) {
    // For float the pointer stays a float pointer, for the complex type it becomes the cuComplex
    // pointer that the wrappers take. No element is copied, so the routine writes straight into
    // the caller's array.
    return ToCublasComplexPtr(p);
}

}  // namespace

// A positive info i means that U(i, i) is exactly zero. The factorisation is complete by then, so
// A and ipiv are already overwritten when the exception leaves. The pivots count rows from 1.
template <class T>
void HostGetrf(int m, int n, T* A, int lda, int* ipiv) {
    int info = 0;
    Routines<T>::getrf(&m, &n, Ptr(A), &lda, ipiv, &info);
    CheckInfo(info);
}

template <class T>
void HostGeqrf(int m, int n, T* A, int lda, T* tau) {
    // For a wide block the workspace is raised to n: m = 4, n = 10 gets at least 10 elements,
    // while m = 10, n = 4 relies on the query alone.
    WithQueriedWorkspace<T>(
        [&](auto* work, int* lwork, int* info) {
            // The lambda refers to the parameters of this call, which is sound because both runs
            // end before HostGeqrf returns.
            Routines<T>::geqrf(&m, &n, Ptr(A), &lda, Ptr(tau), work, lwork, info);
        },
        m < n ? n : 1);
}

// L ends up on and below the diagonal and the reflectors to the right of it, stored by rows; tau
// needs min(m, n) elements.
template <class T>
void HostGelqf(int m, int n, T* A, int lda, T* tau) {
    WithQueriedWorkspace<T>([&](auto* work, int* lwork, int* info) {
        Routines<T>::gelqf(&m, &n, Ptr(A), &lda, Ptr(tau), work, lwork, info);
    });
}

// R is aligned to the last column, not the first: for m = 2, n = 5 its triangle lies in columns 4
// and 5, and the reflectors fill the rows to its left.
template <class T>
void HostGerqf(int m, int n, T* A, int lda, T* tau) {
    WithQueriedWorkspace<T>([&](auto* work, int* lwork, int* info) {
        Routines<T>::gerqf(&m, &n, Ptr(A), &lda, Ptr(tau), work, lwork, info);
    });
}

// Turns the reflectors of HostGeqrf into the first n columns of Q, with m >= n >= k. The result
// overwrites A, so a caller that still needs R must copy it out beforehand.
template <class T>
void HostOrgqr(int m, int n, int k, T* A, int lda, T* tau) {
    WithQueriedWorkspace<T>([&](auto* work, int* lwork, int* info) {
        Routines<T>::orgqr(&m, &n, &k, Ptr(A), &lda, Ptr(tau), work, lwork, info);
    });
}

// The row counterpart of HostOrgqr: the first m rows of Q from the reflectors of HostGelqf, with n
// >= m >= k. Here it is L that gets overwritten.
template <class T>
void HostOrglq(int m, int n, int k, T* A, int lda, T* tau) {
    WithQueriedWorkspace<T>([&](auto* work, int* lwork, int* info) {
        Routines<T>::orglq(&m, &n, &k, Ptr(A), &lda, Ptr(tau), work, lwork, info);
    });
}

// Multiplies C in place by Q without forming it. Q has order m for side 'L' and n for side 'R',
// and k may not exceed that order.
template <class T>
void HostOrmqr(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc) {
    // This must come before the calls: the real routine knows only 'N' and 'T', the complex one
    // only 'N' and 'C', and another letter comes back as a negative info.
    trans = NormalizeTrans<T>(trans);
    WithQueriedWorkspace<T>([&](auto* work, int* lwork, int* info) {
        Routines<T>::ormqr(&side, &trans, &m, &n, &k, Ptr(A), &lda, Ptr(tau), Ptr(C), &ldc, work,
                           lwork, info);
    });
}

// Expects the reflectors by rows, as HostGelqf leaves them, so A holds k rows whose length is the
// order of Q.
template <class T>
void HostOrmlq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc) {
    trans = NormalizeTrans<T>(trans);
    WithQueriedWorkspace<T>([&](auto* work, int* lwork, int* info) {
        Routines<T>::ormlq(&side, &trans, &m, &n, &k, Ptr(A), &lda, Ptr(tau), Ptr(C), &ldc, work,
                           lwork, info);
    });
}

// A must point at the first of the k reflector rows. After an RQ factorisation of a tall matrix
// these are the last ones: for 5 x 3 the three reflectors begin in row 3, which is why ggrqf
// passes row max(1, m - n + 1).
template <class T>
void HostOrmrq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc) {
    trans = NormalizeTrans<T>(trans);
    WithQueriedWorkspace<T>([&](auto* work, int* lwork, int* info) {
        Routines<T>::ormrq(&side, &trans, &m, &n, &k, Ptr(A), &lda, Ptr(tau), Ptr(C), &ldc, work,
                           lwork, info);
    });
}

// Builds the k x k triangular factor of a block reflector, upper for direct 'F' and lower for 'B'.
// The routine has no info, so a bad argument raises no exception here.
template <class T>
void HostLarft(char direct, char storev, int n, int k, T* V, int ldv, T* tau, T* t, int ldt) {
    Routines<T>::larft(&direct, &storev, &n, &k, Ptr(V), &ldv, Ptr(tau), Ptr(t), &ldt);
}

template <class T>
void HostGebd2(int m, int n, T* A, int lda, float* d, float* e, T* tauq, T* taup) {
    // The unblocked routine has no size query; it needs max(m, n) elements, so a 6 x 4 block gets
    // 6 and an empty one still gets 1.
    std::vector<T> work(static_cast<std::size_t>(std::max({m, n, 1})));
    int info = 0;
    // The result is upper bidiagonal for m >= n and lower bidiagonal otherwise. Its entries d and
    // e are real for both element types, so they need no pointer conversion.
    Routines<T>::gebd2(&m, &n, Ptr(A), &lda, d, e, Ptr(tauq), Ptr(taup), Ptr(work.data()), &info);
    CheckInfo(info);
}

template <class T>
void HostGemv(char trans, int m, int n, T alpha, T* A, int lda, T* x, int incx, T beta, T* y,
              int incy) {
    // For the complex type a 'T' becomes 'C' here, so the product uses conjugated elements; a
    // caller that passes 'T' does not get the plain transpose.
    trans = NormalizeTrans<T>(trans);
    Routines<T>::gemv(&trans, &m, &n, Ptr(&alpha), Ptr(A), &lda, Ptr(x), &incx, Ptr(&beta), Ptr(y),
                      &incy);
}

template <class T>
void HostAxpy(int n, T alpha, T* x, int incx, T* y, int incy) {
    Routines<T>::axpy(&n, Ptr(&alpha), Ptr(x), &incx, Ptr(y), &incy);
}

// The strides may differ, so a matrix row (stride lda) can be packed into a contiguous vector
// (stride 1) and back.
template <class T>
void HostCopy(int n, T* x, int incx, T* y, int incy) {
    Routines<T>::copy(&n, Ptr(x), &incx, Ptr(y), &incy);
}

template <class T>
void HostScal(int n, T alpha, T* x, int incx) {
    Routines<T>::scal(&n, Ptr(&alpha), Ptr(x), &incx);
}

// The order n counts alpha as well, so x holds n - 1 elements: for n = 4, alpha and three more. On
// return alpha is the value left after the reflection, x the rest of the reflector, and tau = 0
// means the identity.
template <class T>
void HostLarfg(int n, T* alpha, T* x, int incx, T* tau) {
    Routines<T>::larfg(&n, Ptr(alpha), Ptr(x), &incx, Ptr(tau));
}

// Conjugates x in place. As a full specialisation this is a definition by itself, so it has no
// entry in the instantiation list below.
template <>
void HostLacgv<Complex<float>>(int n, Complex<float>* x, int incx) {
    host::clacgv(&n, Ptr(x), &incx);
}

void HostLasq1(int n, float* d, float* e) {
    // The routine takes four work elements per value, a fixed amount without a query; n = 0 still
    // yields one element. On success d returns the singular values in descending order, and e is
    // overwritten.
    std::vector<float> work(static_cast<std::size_t>(std::max(4 * n, 1)));
    int info = 0;
    host::slasq1(&n, d, e, work.data(), &info);
    CheckInfo(info);
}

// Finds the rotation that takes (f, g) to (r, 0): f = 3, g = 4 gives r = 5, cs = 0.6, sn = 0.8, up
// to rounding.
void HostLartg(float f, float g, float* cs, float* sn, float* r) {
    host::slartg(&f, &g, cs, sn, r);
}

// Gives only the singular values of the triangle (f g; 0 h), neither of them negative: f = 3, g =
// 0, h = 4 gives ssmin = 3 and ssmax = 4.
void HostLas2(float f, float g, float h, float* ssmin, float* ssmax) {
    host::slas2(&f, &g, &h, ssmin, ssmax);
}

// Unlike HostLas2 it also returns the singular vectors, and the values may carry a sign: ssmax is
// the larger in magnitude. Sines come before cosines in the list, and swapping them would still
// compile.
void HostLasv2(float f, float g, float h, float* ssmin, float* ssmax, float* snr, float* csr,
               float* snl, float* csl) {
    host::slasv2(&f, &g, &h, ssmin, ssmax, snr, csr, snl, csl);
}

// The template bodies live in this source file, so other files can link only to what is
// instantiated here. A new host step template needs its own line in this list.
#define ORVA_HOST_STEPS(T)                                                       \
    template void HostGetrf<T>(int, int, T*, int, int*);                         \
    template void HostGeqrf<T>(int, int, T*, int, T*);                           \
    template void HostGelqf<T>(int, int, T*, int, T*);                           \
    template void HostGerqf<T>(int, int, T*, int, T*);                           \
    template void HostOrgqr<T>(int, int, int, T*, int, T*);                      \
    template void HostOrglq<T>(int, int, int, T*, int, T*);                      \
    template void HostOrmqr<T>(char, char, int, int, int, T*, int, T*, T*, int); \
    template void HostOrmlq<T>(char, char, int, int, int, T*, int, T*, T*, int); \
    template void HostOrmrq<T>(char, char, int, int, int, T*, int, T*, T*, int); \
    template void HostLarft<T>(char, char, int, int, T*, int, T*, T*, int);      \
    template void HostGebd2<T>(int, int, T*, int, float*, float*, T*, T*);       \
    template void HostGemv<T>(char, int, int, T, T*, int, T*, int, T, T*, int);  \
    template void HostAxpy<T>(int, T, T*, int, T*, int);                         \
    template void HostCopy<T>(int, T*, int, T*, int);                            \
    template void HostScal<T>(int, T, T*, int);                                  \
    template void HostLarfg<T>(int, T*, T*, int, T*);
// The complex type contains no comma, so the preprocessor takes it as a single macro argument.
ORVA_HOST_STEPS(float)
ORVA_HOST_STEPS(Complex<float>)

}  // namespace orva
