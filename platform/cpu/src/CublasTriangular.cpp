// The triangular routines of level 3: the product, out of place, and the solve, in place. A is
// square, of order m on the left and n on the right. With alpha 0 the result is zero.
#include "CopyEngine.h"
#include "CublasOperands.h"
#include "CublasOptions.h"
#include "CublasRoutine.h"
#include "CublasScalars.h"
#include "Export.h"
#include "OpenBlas.h"

using namespace orvacpu;

namespace {

struct Triangle {
    cublasSideMode_t side;
    cublasFillMode_t uplo;
    cublasOperation_t trans;
    cublasDiagType_t diag;
    int m;
    int n;

    int order() const { return side == CUBLAS_SIDE_LEFT ? m : n; }
};

// The refusals that the two routines share.
bool TriangleRefused(const Triangle& t, int lda, int ldb, const void* alpha) {
    return Refused({!IsSide(t.side), !IsFill(t.uplo), !IsOperation(t.trans), !IsDiag(t.diag),
                    t.m < 0, t.n < 0, lda < Lead(t.order()), ldb < Lead(t.m), alpha == nullptr});
}

// OpenBLAS's triangular product or solve, in place on B.
template <class T, auto kBlas>
void InPlace(const Triangle& t, const T& alpha, const T* A, int lda, T* B, int ldb) {
    kBlas(CblasColMajor, Side(t.side), Fill(t.uplo), Transpose<T>(t.trans), Diag(t.diag), t.m, t.n,
          Pass(alpha), A, lda, B, ldb);
}

// C = alpha op(A) B or alpha B op(A): B is copied into C, unless C is B, and multiplied there.
template <class T>
cublasStatus_t Trmm(const char* name, cublasHandle_t handle, const Triangle& t, const T* alpha,
                    const T* A, int lda, const T* B, int ldb, T* C, int ldc) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (TriangleRefused(t, lda, ldb, alpha) || ldc < Lead(t.m) || (C == B && ldc != ldb))
        return CUBLAS_STATUS_INVALID_VALUE;
    if (t.m == 0 || t.n == 0) return CUBLAS_STATUS_SUCCESS;
    const Scalar<T> a(alpha, h.pointerMode);
    if (const cublasStatus_t s = CheckOperands(
            h.device, {MatrixSpan(A, t.order(), t.order(), lda), MatrixSpan(B, t.m, t.n, ldb),
                       MatrixSpan(C, t.m, t.n, ldc), a.span()}))
        return s;
    Queue(h, [=] {
        constexpr std::size_t kSize = sizeof(T);
        if (C != B)
            CopyRows(reinterpret_cast<char*>(Storage(C)), kSize * ldc,
                     reinterpret_cast<const char*>(Storage(B)), kSize * ldb, kSize * t.m, t.n);
        InPlace<T, OpenBlas<T>::trmm>(t, a(), Storage(A), lda, Storage(C), ldc);
    });
    return CUBLAS_STATUS_SUCCESS;
}

// B = alpha op(A)^-1 B or alpha B op(A)^-1.
template <class T>
cublasStatus_t Trsm(const char* name, cublasHandle_t handle, const Triangle& t, const T* alpha,
                    const T* A, int lda, T* B, int ldb) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    if (TriangleRefused(t, lda, ldb, alpha)) return CUBLAS_STATUS_INVALID_VALUE;
    if (t.m == 0 || t.n == 0) return CUBLAS_STATUS_SUCCESS;
    const Scalar<T> a(alpha, h.pointerMode);
    if (const cublasStatus_t s = CheckOperands(h.device, {MatrixSpan(A, t.order(), t.order(), lda),
                                                          MatrixSpan(B, t.m, t.n, ldb), a.span()}))
        return s;
    Queue(h, [=] { InPlace<T, OpenBlas<T>::trsm>(t, a(), Storage(A), lda, Storage(B), ldb); });
    return CUBLAS_STATUS_SUCCESS;
}

}  // namespace

// Each routine's exports, stamped from one definition.
#define ORVA_CPU_TRMM(name, T)                                                                     \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, cublasSideMode_t side,              \
                                        cublasFillMode_t uplo, cublasOperation_t trans,            \
                                        cublasDiagType_t diag, int m, int n, const T* alpha,       \
                                        const T* A, int lda, const T* B, int ldb, T* C, int ldc) { \
        return Trmm(#name, handle, {side, uplo, trans, diag, m, n}, alpha, A, lda, B, ldb, C,      \
                    ldc);                                                                          \
    }

#define ORVA_CPU_TRSM(name, T)                                                               \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, cublasSideMode_t side,        \
                                        cublasFillMode_t uplo, cublasOperation_t trans,      \
                                        cublasDiagType_t diag, int m, int n, const T* alpha, \
                                        const T* A, int lda, T* B, int ldb) {                \
        return Trsm(#name, handle, {side, uplo, trans, diag, m, n}, alpha, A, lda, B, ldb);  \
    }

extern "C" {

ORVA_CPU_TRMM(cublasStrmm_v2, float)
ORVA_CPU_TRMM(cublasDtrmm_v2, double)
ORVA_CPU_TRMM(cublasCtrmm_v2, cuComplex)
ORVA_CPU_TRMM(cublasZtrmm_v2, cuDoubleComplex)
ORVA_CPU_TRSM(cublasStrsm_v2, float)
ORVA_CPU_TRSM(cublasDtrsm_v2, double)
ORVA_CPU_TRSM(cublasCtrsm_v2, cuComplex)
ORVA_CPU_TRSM(cublasZtrsm_v2, cuDoubleComplex)

}  // extern "C"
