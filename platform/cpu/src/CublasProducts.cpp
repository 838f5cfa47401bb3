// The matrix products of level 3: the general one, and the symmetric or hermitian one.
#include "CublasOperands.h"
#include "CublasOptions.h"
#include "CublasRoutine.h"
#include "CublasScalars.h"
#include "Export.h"
#include "OpenBlas.h"

using namespace orvacpu;

namespace {

// With k = 0, A and B address nothing and C is still scaled by beta.
template <class T>
cublasStatus_t Gemm(const char* name, cublasHandle_t handle, cublasOperation_t transa,
                    cublasOperation_t transb, int m, int n, int k, const T* alpha, const T* A,
                    int lda, const T* B, int ldb, const T* beta, T* C, int ldc) {
    // Computes C = alpha op(A) op(B) + beta C, where op(A) is m x k, op(B) is k x n and C is m x
    // n.
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    // The leading dimensions are held against the rows as stored, before op. With m = 2, n = 3 and
    // k = 4, lda must be at least 2 for op N and 4 otherwise, ldb at least 4 for op N and 3
    // otherwise, and ldc at least 2.
    if (Refused({!IsOperation(transa), !IsOperation(transb), m < 0, n < 0, k < 0,
                 lda < Lead(Stored(transa, m, k)), ldb < Lead(Stored(transb, k, n)), ldc < Lead(m),
                 alpha == nullptr, beta == nullptr}))
        return CUBLAS_STATUS_INVALID_VALUE;
    // k is left out of this test, because k = 0 still leaves C to be scaled. With m or n zero, C
    // has no elements.
    if (m == 0 || n == 0) return CUBLAS_STATUS_SUCCESS;
    const Scalar<T> a(alpha, h.pointerMode), b(beta, h.pointerMode);
    // With k = 0 the spans of A and B have zero width or zero height, depending on the operation,
    // and pass whatever their addresses are.
    if (const cublasStatus_t s = CheckOperands(
            h.device, {OperandSpan(A, transa, m, k, lda), OperandSpan(B, transb, k, n, ldb),
                       MatrixSpan(C, m, n, ldc), a.span(), b.span()}))
        return s;
    // Captured by value, as the work may outlive the call's arguments; device-mode scalars are
    // read when it runs.
    Queue(h, [=] {
        OpenBlas<T>::gemm(CblasColMajor, Transpose<T>(transa), Transpose<T>(transb), m, n, k,
                          Pass(a()), Storage(A), lda, Storage(B), ldb, Pass(b()), Storage(C), ldc);
    });
    return CUBLAS_STATUS_SUCCESS;
}

// symm and hemm: A is square, of order m on the left and n on the right, stored in the triangle
// that uplo names.
template <class T, auto kBlas>
cublasStatus_t SelfAdjointMm(const char* name, cublasHandle_t handle, cublasSideMode_t side,
                             cublasFillMode_t uplo, int m, int n, const T* alpha, const T* A,
                             int lda, const T* B, int ldb, const T* beta, T* C, int ldc) {
    HandleState h{};
    if (const cublasStatus_t s = Open(name, handle, &h)) return s;
    // Worked out before side is checked: a value that is neither side gives n here, but the call
    // is then refused by IsSide whatever the order. With m = 2 and n = 5, A is 2 x 2 on the left
    // and 5 x 5 on the right.
    const int order = side == CUBLAS_SIDE_LEFT ? m : n;
    // B and C are m x n on either side, so ldb and ldc are held against m; only lda depends on
    // side.
    if (Refused({!IsSide(side), !IsFill(uplo), m < 0, n < 0, lda < Lead(order), ldb < Lead(m),
                 ldc < Lead(m), alpha == nullptr, beta == nullptr}))
        return CUBLAS_STATUS_INVALID_VALUE;
    if (m == 0 || n == 0) return CUBLAS_STATUS_SUCCESS;
    const Scalar<T> a(alpha, h.pointerMode), b(beta, h.pointerMode);
    // A is checked as a full square of that order, although only one triangle is read.
    if (const cublasStatus_t s =
            CheckOperands(h.device, {MatrixSpan(A, order, order, lda), MatrixSpan(B, m, n, ldb),
                                     MatrixSpan(C, m, n, ldc), a.span(), b.span()}))
        return s;
    Queue(h, [=] {
        // On the left this computes C = alpha A B + beta C, on the right C = alpha B A + beta C.
        kBlas(CblasColMajor, Side(side), Fill(uplo), m, n, Pass(a()), Storage(A), lda, Storage(B),
              ldb, Pass(b()), Storage(C), ldc);
    });
    return CUBLAS_STATUS_SUCCESS;
}

}  // namespace

// Each routine's exports, stamped from one definition.
#define ORVA_CPU_GEMM(name, T)                                                                    \
    ORVA_CPU_EXPORT cublasStatus_t name(cublasHandle_t handle, cublasOperation_t transa,          \
                                        cublasOperation_t transb, int m, int n, int k,            \
                                        const T* alpha, const T* A, int lda, const T* B, int ldb, \
                                        const T* beta, T* C, int ldc) {                           \
        return Gemm(#name, handle, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc); \
    }

// routine: the entry of the OpenBLAS table, symm or hemm.
#define ORVA_CPU_SELF_ADJOINT_MM(name, T, routine)                                                \
    ORVA_CPU_EXPORT cublasStatus_t name(                                                          \
        cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo, int m, int n,        \
        const T* alpha, const T* A, int lda, const T* B, int ldb, const T* beta, T* C, int ldc) { \
        return SelfAdjointMm<T, OpenBlas<T>::routine>(#name, handle, side, uplo, m, n, alpha, A,  \
                                                      lda, B, ldb, beta, C, ldc);                 \
    }

extern "C" {

// The complex types have both symm and hemm, since a complex symmetric matrix is not hermitian in
// general; for real types the two coincide and symm serves alone.
ORVA_CPU_GEMM(cublasSgemm_v2, float)
ORVA_CPU_GEMM(cublasDgemm_v2, double)
ORVA_CPU_GEMM(cublasCgemm_v2, cuComplex)
ORVA_CPU_GEMM(cublasZgemm_v2, cuDoubleComplex)
ORVA_CPU_SELF_ADJOINT_MM(cublasSsymm_v2, float, symm)
ORVA_CPU_SELF_ADJOINT_MM(cublasDsymm_v2, double, symm)
ORVA_CPU_SELF_ADJOINT_MM(cublasCsymm_v2, cuComplex, symm)
ORVA_CPU_SELF_ADJOINT_MM(cublasZsymm_v2, cuDoubleComplex, symm)
ORVA_CPU_SELF_ADJOINT_MM(cublasChemm_v2, cuComplex, hemm)
ORVA_CPU_SELF_ADJOINT_MM(cublasZhemm_v2, cuDoubleComplex, hemm)

}  // extern "C"
