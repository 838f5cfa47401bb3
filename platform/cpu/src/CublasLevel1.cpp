// The level 1 routines: axpy, copy, scaling by a real, swap and the plane rotation. They refuse
// nothing but a null scalar: n <= 0 computes nothing, and every increment is taken as the BLAS
// takes it.
#include "CublasOperands.h"
#include "CublasRoutine.h"
#include "CublasScalars.h"
#include "Export.h"
#include "OpenBlas.h"

using namespace orvacpu;

namespace {

// Computes y = alpha x + y. Open runs before the arguments are looked at, so a refused call is
// still recorded and a fault due on it comes back first. The null test on alpha stands before the
// one on n, so a null alpha is refused even when n = 0.
template <class T>
cublasStatus_t Axpy(const char* name, cublasHandle_t handle, int n, const T* alpha, const T* x,
                    int incx, T* y, int incy) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (alpha == nullptr) return CUBLAS_STATUS_INVALID_VALUE;
    if (n <= 0) return CUBLAS_STATUS_SUCCESS;
    // Built only after the null test, because in host pointer mode the constructor reads *alpha at
    // once.
    const Scalar<T> a(alpha, h.pointerMode);
    // For float, n = 4 and incx = -2, the span of x is 4 rows of 4 bytes, 8 bytes apart, starting
    // at x itself. In host pointer mode a.span() is empty and passes.
    if (const cublasStatus_t s =
            CheckOperands(h.device, {VectorSpan(x, n, incx), VectorSpan(y, n, incy), a.span()}))
        return s;
    // The lambda captures by value, since the caller's arguments may be gone when the work runs.
    // a() is called inside it so that a device-mode alpha is read after the work queued earlier,
    // which may be what writes it.
    Queue(h, [=] { OpenBlas<T>::axpy(n, Pass(a()), Storage(x), incx, Storage(y), incy); });
    return CUBLAS_STATUS_SUCCESS;
}

// Takes no scalar, so it has no argument to refuse: with n <= 0 it succeeds before x and y are
// examined, and they may then be null.
template <class T>
cublasStatus_t Copy(const char* name, cublasHandle_t handle, int n, const T* x, int incx, T* y,
                    int incy) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (n <= 0) return CUBLAS_STATUS_SUCCESS;
    if (const cublasStatus_t s =
            CheckOperands(h.device, {VectorSpan(x, n, incx), VectorSpan(y, n, incy)}))
        return s;
    Queue(h, [=] { OpenBlas<T>::copy(n, Storage(x), incx, Storage(y), incy); });
    return CUBLAS_STATUS_SUCCESS;
}

// Scales x in place. T is the element type of x, while alpha is of the matching real type, also
// when x is complex.
template <class T>
cublasStatus_t Scal(const char* name, cublasHandle_t handle, int n, const Real<T>* alpha, T* x,
                    int incx) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (alpha == nullptr) return CUBLAS_STATUS_INVALID_VALUE;
    if (n <= 0) return CUBLAS_STATUS_SUCCESS;
    // Typed as the real, so that in device pointer mode the span checked for alpha has the size of
    // one real: 4 bytes for cuComplex, not 8.
    const Scalar<Real<T>> a(alpha, h.pointerMode);
    if (const cublasStatus_t s = CheckOperands(h.device, {VectorSpan(x, n, incx), a.span()}))
        return s;
    Queue(h, [=] { OpenBlas<T>::rscal(n, a(), Storage(x), incx); });
    return CUBLAS_STATUS_SUCCESS;
}

// Both vectors are written, so both are checked before the work is queued; if either fails,
// neither is changed.
template <class T>
cublasStatus_t Swap(const char* name, cublasHandle_t handle, int n, T* x, int incx, T* y,
                    int incy) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (n <= 0) return CUBLAS_STATUS_SUCCESS;
    if (const cublasStatus_t s =
            CheckOperands(h.device, {VectorSpan(x, n, incx), VectorSpan(y, n, incy)}))
        return s;
    Queue(h, [=] { OpenBlas<T>::swap(n, Storage(x), incx, Storage(y), incy); });
    return CUBLAS_STATUS_SUCCESS;
}

// Rotates the pairs of x and y in place: x becomes c x + s y, and y becomes c y - conj(s) x. The
// statuses are called e here because s is the sine.
template <class T>
cublasStatus_t Rot(const char* name, cublasHandle_t handle, int n, T* x, int incx, T* y, int incy,
                   const Real<T>* c, const T* s) {
    HandleState h{};
    if (const cublasStatus_t e = Open(name, handle, &h)) return e;
    if (c == nullptr || s == nullptr) return CUBLAS_STATUS_INVALID_VALUE;
    if (n <= 0) return CUBLAS_STATUS_SUCCESS;
    // The handle has one pointer mode for both scalars, so c and s must both be host addresses or
    // both device addresses. The cosine is real and the sine has the element type.
    const Scalar<Real<T>> cosine(c, h.pointerMode);
    const Scalar<T> sine(s, h.pointerMode);
    if (const cublasStatus_t e = CheckOperands(
            h.device, {VectorSpan(x, n, incx), VectorSpan(y, n, incy), cosine.span(), sine.span()}))
        return e;
    Queue(h,
          [=] { OpenBlas<T>::rot(n, Storage(x), incx, Storage(y), incy, cosine(), Pass(sine())); });
    return CUBLAS_STATUS_SUCCESS;
}

}  // namespace

// Each routine's exports, stamped from one definition.
#define ORVA_CPU_AXPY(name, T)                                                                    \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, int n, const T* alpha, const T* x, \
                                        int incx, T* y, int incy) {                               \
        return Axpy(#name, handle, n, alpha, x, incx, y, incy);                                   \
    }

// #name turns the exported name into the string that Open records, so the record shows the routine
// called and not the template behind it.
#define ORVA_CPU_COPY(name, T)                                                                    \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, int n, const T* x, int incx, T* y, \
                                        int incy) {                                               \
        return Copy(#name, handle, n, x, incx, y, incy);                                          \
    }

// T is the type of x, from which that of alpha follows: the export for a complex vector and a real
// factor is stamped with cuComplex.
#define ORVA_CPU_SCAL(name, T)                                                                    \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, int n, const Real<T>* alpha, T* x, \
                                        int incx) {                                               \
        return Scal(#name, handle, n, alpha, x, incx);                                            \
    }

#define ORVA_CPU_SWAP(name, T)                                                              \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, int n, T* x, int incx, T* y, \
                                        int incy) {                                         \
        return Swap(#name, handle, n, x, incx, y, incy);                                    \
    }

// T is the type of x, y and s; c takes the matching real type.
#define ORVA_CPU_ROT(name, T)                                                               \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, int n, T* x, int incx, T* y, \
                                        int incy, const Real<T>* c, const T* s) {           \
        return Rot(#name, handle, n, x, incx, y, incy, c, s);                               \
    }

extern "C" {

// Only the stamped functions stand inside extern "C": a template cannot have C linkage, so the
// templates stay above.
ORVA_CPU_AXPY(cublasSaxpy_v2, float)
ORVA_CPU_AXPY(cublasCaxpy_v2, cuComplex)
ORVA_CPU_COPY(cublasScopy_v2, float)
ORVA_CPU_COPY(cublasCcopy_v2, cuComplex)
ORVA_CPU_SCAL(cublasSscal_v2, float)
ORVA_CPU_SCAL(cublasCsscal_v2, cuComplex)
ORVA_CPU_SWAP(cublasSswap_v2, float)
ORVA_CPU_SWAP(cublasCswap_v2, cuComplex)
ORVA_CPU_ROT(cublasSrot_v2, float)
ORVA_CPU_ROT(cublasCrot_v2, cuComplex)

}  // extern "C"
