// The level 2 routines: the general and the symmetric or hermitian matrix-vector products, and
// the triangular one. They refuse a zero increment, as the BLAS does.
#include "CublasOperands.h"
#include "CublasOptions.h"
#include "CublasRoutine.h"
#include "CublasScalars.h"
#include "Export.h"
#include "OpenBlas.h"

using namespace orvacpu;

namespace {

// Computes y = alpha op(A) x + beta y. m and n are the sizes of A as stored, whatever trans is,
// which is why lda is held against m alone.
template <class T>
cublasStatus_t Gemv(const char* name, cublasHandle_t handle, cublasOperation_t trans, int m, int n,
                    const T* alpha, const T* A, int lda, const T* x, int incx, const T* beta, T* y,
                    int incy) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    // The whole list is evaluated before Refused looks at it, so a condition may compare pointers
    // with null but must not read through them. Lead makes the least lda 1, so lda = 0 is refused
    // even when m = 0.
    if (Refused({!IsOperation(trans), m < 0, n < 0, lda < Lead(m), incx == 0, incy == 0,
                 alpha == nullptr, beta == nullptr}))
        return CUBLAS_STATUS_INVALID_VALUE;
    // Comes after the refusals, so bad arguments fail even when there is nothing to compute. y is
    // then left as it is and not scaled by beta, even where only the length of x is zero.
    if (m == 0 || n == 0) return CUBLAS_STATUS_SUCCESS;
    const Scalar<T> a(alpha, h.pointerMode), b(beta, h.pointerMode);
    // With m = 3 and n = 5, op N takes 5 elements of x and gives 3 of y; the other two operations
    // take 3 and give 5.
    const int lengthX = trans == CUBLAS_OP_N ? n : m, lengthY = trans == CUBLAS_OP_N ? m : n;
    // The matrix counts as n columns of m elements, lda apart: for float, m = 3, n = 5 and lda =
    // 4, that is 5 rows of 12 bytes, 16 bytes apart.
    if (const cublasStatus_t s =
            CheckOperands(h.device, {MatrixSpan(A, m, n, lda), VectorSpan(x, lengthX, incx),
                                     VectorSpan(y, lengthY, incy), a.span(), b.span()}))
        return s;
    // Everything is captured by value, and the scalars are read through a() and b() only here, so
    // device-mode values are those left by the work queued before.
    Queue(h, [=] {
        OpenBlas<T>::gemv(CblasColMajor, Transpose<T>(trans), m, n, Pass(a()), Storage(A), lda,
                          Storage(x), incx, Pass(b()), Storage(y), incy);
    });
    return CUBLAS_STATUS_SUCCESS;
}

// Computes x = op(A) x in place, with A triangular of order n. There is no scalar, so the handle's
// pointer mode plays no part.
template <class T>
cublasStatus_t Trmv(const char* name, cublasHandle_t handle, cublasFillMode_t uplo,
                    cublasOperation_t trans, cublasDiagType_t diag, int n, const T* A, int lda,
                    T* x, int incx) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (Refused(
            {!IsFill(uplo), !IsOperation(trans), !IsDiag(diag), n < 0, lda < Lead(n), incx == 0}))
        return CUBLAS_STATUS_INVALID_VALUE;
    if (n == 0) return CUBLAS_STATUS_SUCCESS;
    // The span covers the full n x n square, though only the triangle named by uplo takes part, so
    // the whole square must lie in one allocation.
    if (const cublasStatus_t s =
            CheckOperands(h.device, {MatrixSpan(A, n, n, lda), VectorSpan(x, n, incx)}))
        return s;
    Queue(h, [=] {
        OpenBlas<T>::trmv(CblasColMajor, Fill(uplo), Transpose<T>(trans), Diag(diag), n, Storage(A),
                          lda, Storage(x), incx);
    });
    return CUBLAS_STATUS_SUCCESS;
}

// symv and hemv, whose matrix is stored in the triangle that uplo names.
template <class T, auto kBlas>
cublasStatus_t SelfAdjointMv(const char* name, cublasHandle_t handle, cublasFillMode_t uplo, int n,
                             const T* alpha, const T* A, int lda, const T* x, int incx,
                             const T* beta, T* y, int incy) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    // There is no operation to check: A is square and equal to its transpose or conjugate
    // transpose, so x and y both have n elements.
    if (Refused({!IsFill(uplo), n < 0, lda < Lead(n), incx == 0, incy == 0, alpha == nullptr,
                 beta == nullptr}))
        return CUBLAS_STATUS_INVALID_VALUE;
    if (n == 0) return CUBLAS_STATUS_SUCCESS;
    // Both are built after the null tests, since in host pointer mode each constructor reads its
    // value at once.
    const Scalar<T> a(alpha, h.pointerMode), b(beta, h.pointerMode);
    if (const cublasStatus_t s =
            CheckOperands(h.device, {MatrixSpan(A, n, n, lda), VectorSpan(x, n, incx),
                                     VectorSpan(y, n, incy), a.span(), b.span()}))
        return s;
    // kBlas is a template argument, fixed at compile time, so the queued work has no function
    // pointer to capture.
    Queue(h, [=] {
        kBlas(CblasColMajor, Fill(uplo), n, Pass(a()), Storage(A), lda, Storage(x), incx, Pass(b()),
              Storage(y), incy);
    });
    return CUBLAS_STATUS_SUCCESS;
}

}  // namespace

// Each routine's exports, stamped from one definition.
#define ORVA_CPU_GEMV(name, T)                                                                  \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, cublasOperation_t trans, int m,  \
                                        int n, const T* alpha, const T* A, int lda, const T* x, \
                                        int incx, const T* beta, T* y, int incy) {              \
        return Gemv(#name, handle, trans, m, n, alpha, A, lda, x, incx, beta, y, incy);         \
    }

// #name passes the exported name on as the string that Open records.
#define ORVA_CPU_TRMV(name, T)                                                                 \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, cublasFillMode_t uplo,          \
                                        cublasOperation_t trans, cublasDiagType_t diag, int n, \
                                        const T* A, int lda, T* x, int incx) {                 \
        return Trmv(#name, handle, uplo, trans, diag, n, A, lda, x, incx);                     \
    }

// routine: the entry of the OpenBLAS table, symv or hemv.
#define ORVA_CPU_SELF_ADJOINT_MV(name, T, routine)                                                 \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, cublasFillMode_t uplo, int n,       \
                                        const T* alpha, const T* A, int lda, const T* x, int incx, \
                                        const T* beta, T* y, int incy) {                           \
        return SelfAdjointMv<T, OpenBlas<T>::routine>(#name, handle, uplo, n, alpha, A, lda, x,    \
                                                      incx, beta, y, incy);                        \
    }

extern "C" {

// Real matrices take symv and complex ones hemv; the third argument selects that entry of the
// table for the type.
ORVA_CPU_GEMV(cublasSgemv_v2, float)
ORVA_CPU_GEMV(cublasDgemv_v2, double)
ORVA_CPU_GEMV(cublasCgemv_v2, cuComplex)
ORVA_CPU_GEMV(cublasZgemv_v2, cuDoubleComplex)
ORVA_CPU_TRMV(cublasStrmv_v2, float)
ORVA_CPU_TRMV(cublasCtrmv_v2, cuComplex)
ORVA_CPU_SELF_ADJOINT_MV(cublasSsymv_v2, float, symv)
ORVA_CPU_SELF_ADJOINT_MV(cublasDsymv_v2, double, symv)
ORVA_CPU_SELF_ADJOINT_MV(cublasChemv_v2, cuComplex, hemv)
ORVA_CPU_SELF_ADJOINT_MV(cublasZhemv_v2, cuDoubleComplex, hemv)

}  // extern "C"
