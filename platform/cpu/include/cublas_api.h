/* The cuBLAS types and the handle-based (_v2) calls, shared by cublas_v2.h and the legacy
 * cublas.h. Include one of those two rather than this file. */
#ifndef ORVA_CPU_CUBLAS_API_H
#define ORVA_CPU_CUBLAS_API_H

#include "cuComplex.h"
#include "cuda_runtime_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* cuBLAS reports failures by this status alone; it never sets the runtime's last error. */
typedef enum {
    CUBLAS_STATUS_SUCCESS = 0,
    CUBLAS_STATUS_NOT_INITIALIZED = 1,
    CUBLAS_STATUS_ALLOC_FAILED = 3,
    CUBLAS_STATUS_INVALID_VALUE = 7,
    CUBLAS_STATUS_ARCH_MISMATCH = 8,
    CUBLAS_STATUS_MAPPING_ERROR = 11,
    CUBLAS_STATUS_EXECUTION_FAILED = 13,
    CUBLAS_STATUS_INTERNAL_ERROR = 14,
    CUBLAS_STATUS_NOT_SUPPORTED = 15
} cublasStatus_t;

/* A handle belongs to the device that was current when it was created. */
struct cublasContext;
typedef struct cublasContext* cublasHandle_t;

/* The options. In C++ they are based on int, so that any int a caller passes is a value of the
 * type, which a routine then refuses, rather than undefined behaviour; their size and values are
 * those of C. */
#ifdef __cplusplus
#define ORVA_CPU_INT_BASED : int
#else
#define ORVA_CPU_INT_BASED
#endif

typedef enum ORVA_CPU_INT_BASED {
    CUBLAS_OP_N = 0,
    CUBLAS_OP_T = 1,
    CUBLAS_OP_C = 2
} cublasOperation_t;
typedef enum ORVA_CPU_INT_BASED {
    CUBLAS_FILL_MODE_LOWER = 0,
    CUBLAS_FILL_MODE_UPPER = 1
} cublasFillMode_t;
typedef enum ORVA_CPU_INT_BASED { CUBLAS_SIDE_LEFT = 0, CUBLAS_SIDE_RIGHT = 1 } cublasSideMode_t;
typedef enum ORVA_CPU_INT_BASED { CUBLAS_DIAG_NON_UNIT = 0, CUBLAS_DIAG_UNIT = 1 } cublasDiagType_t;

/* Where scalar arguments such as alpha live: in host memory or in device memory. */
typedef enum ORVA_CPU_INT_BASED {
    CUBLAS_POINTER_MODE_HOST = 0,
    CUBLAS_POINTER_MODE_DEVICE = 1
} cublasPointerMode_t;

cublasStatus_t cublasCreate_v2(cublasHandle_t* handle);
cublasStatus_t cublasDestroy_v2(cublasHandle_t handle);
cublasStatus_t cublasSetPointerMode_v2(cublasHandle_t handle, cublasPointerMode_t mode);
cublasStatus_t cublasGetPointerMode_v2(cublasHandle_t handle, cublasPointerMode_t* mode);
/* The handle may be null: the version does not depend on one. */
cublasStatus_t cublasGetVersion_v2(cublasHandle_t handle, int* version);

/* The BLAS routines. Matrices are column-major; leading dimensions and increments count elements.
 * Scalars are read through their pointers as the handle's pointer mode says: host memory, read
 * when the call is made, or device memory, read when the work runs. The work is queued on the
 * default stream of the handle's device. A routine returns CUBLAS_STATUS_NOT_INITIALIZED for a
 * handle that is not live; CUBLAS_STATUS_INVALID_VALUE for a negative dimension, a leading
 * dimension below max(1, rows of its operand), a zero increment in level 2, an option value the
 * routine lacks, or a null scalar; CUBLAS_STATUS_EXECUTION_FAILED for an operand that does not lie
 * wholly inside one live allocation of the handle's device. A failing call computes nothing, and
 * a call whose sizes leave nothing to compute returns at once. */

/* Level 1: n <= 0 computes nothing, and no increment is refused. */
cublasStatus_t cublasSaxpy_v2(cublasHandle_t handle, int n, const float* alpha, const float* x,
                              int incx, float* y, int incy);
cublasStatus_t cublasCaxpy_v2(cublasHandle_t handle, int n, const cuComplex* alpha,
                              const cuComplex* x, int incx, cuComplex* y, int incy);
cublasStatus_t cublasScopy_v2(cublasHandle_t handle, int n, const float* x, int incx, float* y,
                              int incy);
cublasStatus_t cublasCcopy_v2(cublasHandle_t handle, int n, const cuComplex* x, int incx,
                              cuComplex* y, int incy);
cublasStatus_t cublasSscal_v2(cublasHandle_t handle, int n, const float* alpha, float* x, int incx);
cublasStatus_t cublasCsscal_v2(cublasHandle_t handle, int n, const float* alpha, cuComplex* x,
                               int incx);
cublasStatus_t cublasSswap_v2(cublasHandle_t handle, int n, float* x, int incx, float* y, int incy);
cublasStatus_t cublasCswap_v2(cublasHandle_t handle, int n, cuComplex* x, int incx, cuComplex* y,
                              int incy);
/* x = c x + s y and y = c y - conj(s) x, at once. */
cublasStatus_t cublasSrot_v2(cublasHandle_t handle, int n, float* x, int incx, float* y, int incy,
                             const float* c, const float* s);
cublasStatus_t cublasCrot_v2(cublasHandle_t handle, int n, cuComplex* x, int incx, cuComplex* y,
                             int incy, const float* c, const cuComplex* s);

/* Level 2 */
cublasStatus_t cublasSgemv_v2(cublasHandle_t handle, cublasOperation_t trans, int m, int n,
                              const float* alpha, const float* A, int lda, const float* x, int incx,
                              const float* beta, float* y, int incy);
cublasStatus_t cublasDgemv_v2(cublasHandle_t handle, cublasOperation_t trans, int m, int n,
                              const double* alpha, const double* A, int lda, const double* x,
                              int incx, const double* beta, double* y, int incy);
cublasStatus_t cublasCgemv_v2(cublasHandle_t handle, cublasOperation_t trans, int m, int n,
                              const cuComplex* alpha, const cuComplex* A, int lda,
                              const cuComplex* x, int incx, const cuComplex* beta, cuComplex* y,
                              int incy);
cublasStatus_t cublasZgemv_v2(cublasHandle_t handle, cublasOperation_t trans, int m, int n,
                              const cuDoubleComplex* alpha, const cuDoubleComplex* A, int lda,
                              const cuDoubleComplex* x, int incx, const cuDoubleComplex* beta,
                              cuDoubleComplex* y, int incy);
cublasStatus_t cublasStrmv_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              cublasDiagType_t diag, int n, const float* A, int lda, float* x,
                              int incx);
cublasStatus_t cublasCtrmv_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              cublasDiagType_t diag, int n, const cuComplex* A, int lda,
                              cuComplex* x, int incx);
cublasStatus_t cublasSsymv_v2(cublasHandle_t handle, cublasFillMode_t uplo, int n,
                              const float* alpha, const float* A, int lda, const float* x, int incx,
                              const float* beta, float* y, int incy);
cublasStatus_t cublasDsymv_v2(cublasHandle_t handle, cublasFillMode_t uplo, int n,
                              const double* alpha, const double* A, int lda, const double* x,
                              int incx, const double* beta, double* y, int incy);
cublasStatus_t cublasChemv_v2(cublasHandle_t handle, cublasFillMode_t uplo, int n,
                              const cuComplex* alpha, const cuComplex* A, int lda,
                              const cuComplex* x, int incx, const cuComplex* beta, cuComplex* y,
                              int incy);
cublasStatus_t cublasZhemv_v2(cublasHandle_t handle, cublasFillMode_t uplo, int n,
                              const cuDoubleComplex* alpha, const cuDoubleComplex* A, int lda,
                              const cuDoubleComplex* x, int incx, const cuDoubleComplex* beta,
                              cuDoubleComplex* y, int incy);

/* Level 3. With k = 0 a product or rank update still scales C by beta. */
cublasStatus_t cublasSgemm_v2(cublasHandle_t handle, cublasOperation_t transa,
                              cublasOperation_t transb, int m, int n, int k, const float* alpha,
                              const float* A, int lda, const float* B, int ldb, const float* beta,
                              float* C, int ldc);
cublasStatus_t cublasDgemm_v2(cublasHandle_t handle, cublasOperation_t transa,
                              cublasOperation_t transb, int m, int n, int k, const double* alpha,
                              const double* A, int lda, const double* B, int ldb,
                              const double* beta, double* C, int ldc);
cublasStatus_t cublasCgemm_v2(cublasHandle_t handle, cublasOperation_t transa,
                              cublasOperation_t transb, int m, int n, int k, const cuComplex* alpha,
                              const cuComplex* A, int lda, const cuComplex* B, int ldb,
                              const cuComplex* beta, cuComplex* C, int ldc);
cublasStatus_t cublasZgemm_v2(cublasHandle_t handle, cublasOperation_t transa,
                              cublasOperation_t transb, int m, int n, int k,
                              const cuDoubleComplex* alpha, const cuDoubleComplex* A, int lda,
                              const cuDoubleComplex* B, int ldb, const cuDoubleComplex* beta,
                              cuDoubleComplex* C, int ldc);
cublasStatus_t cublasSsymm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              int m, int n, const float* alpha, const float* A, int lda,
                              const float* B, int ldb, const float* beta, float* C, int ldc);
cublasStatus_t cublasDsymm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              int m, int n, const double* alpha, const double* A, int lda,
                              const double* B, int ldb, const double* beta, double* C, int ldc);
cublasStatus_t cublasCsymm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              int m, int n, const cuComplex* alpha, const cuComplex* A, int lda,
                              const cuComplex* B, int ldb, const cuComplex* beta, cuComplex* C,
                              int ldc);
cublasStatus_t cublasZsymm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              int m, int n, const cuDoubleComplex* alpha, const cuDoubleComplex* A,
                              int lda, const cuDoubleComplex* B, int ldb,
                              const cuDoubleComplex* beta, cuDoubleComplex* C, int ldc);
cublasStatus_t cublasChemm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              int m, int n, const cuComplex* alpha, const cuComplex* A, int lda,
                              const cuComplex* B, int ldb, const cuComplex* beta, cuComplex* C,
                              int ldc);
cublasStatus_t cublasZhemm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              int m, int n, const cuDoubleComplex* alpha, const cuDoubleComplex* A,
                              int lda, const cuDoubleComplex* B, int ldb,
                              const cuDoubleComplex* beta, cuDoubleComplex* C, int ldc);
/* Real syrk and syr2k take CUBLAS_OP_C as CUBLAS_OP_T; complex ones refuse it. herk and her2k
 * take CUBLAS_OP_N and CUBLAS_OP_C alone. */
cublasStatus_t cublasSsyrk_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              int n, int k, const float* alpha, const float* A, int lda,
                              const float* beta, float* C, int ldc);
cublasStatus_t cublasDsyrk_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              int n, int k, const double* alpha, const double* A, int lda,
                              const double* beta, double* C, int ldc);
cublasStatus_t cublasCsyrk_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              int n, int k, const cuComplex* alpha, const cuComplex* A, int lda,
                              const cuComplex* beta, cuComplex* C, int ldc);
cublasStatus_t cublasZsyrk_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              int n, int k, const cuDoubleComplex* alpha, const cuDoubleComplex* A,
                              int lda, const cuDoubleComplex* beta, cuDoubleComplex* C, int ldc);
cublasStatus_t cublasCherk_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              int n, int k, const float* alpha, const cuComplex* A, int lda,
                              const float* beta, cuComplex* C, int ldc);
cublasStatus_t cublasZherk_v2(cublasHandle_t handle, cublasFillMode_t uplo, cublasOperation_t trans,
                              int n, int k, const double* alpha, const cuDoubleComplex* A, int lda,
                              const double* beta, cuDoubleComplex* C, int ldc);
cublasStatus_t cublasSsyr2k_v2(cublasHandle_t handle, cublasFillMode_t uplo,
                               cublasOperation_t trans, int n, int k, const float* alpha,
                               const float* A, int lda, const float* B, int ldb, const float* beta,
                               float* C, int ldc);
cublasStatus_t cublasDsyr2k_v2(cublasHandle_t handle, cublasFillMode_t uplo,
                               cublasOperation_t trans, int n, int k, const double* alpha,
                               const double* A, int lda, const double* B, int ldb,
                               const double* beta, double* C, int ldc);
cublasStatus_t cublasCsyr2k_v2(cublasHandle_t handle, cublasFillMode_t uplo,
                               cublasOperation_t trans, int n, int k, const cuComplex* alpha,
                               const cuComplex* A, int lda, const cuComplex* B, int ldb,
                               const cuComplex* beta, cuComplex* C, int ldc);
cublasStatus_t cublasZsyr2k_v2(cublasHandle_t handle, cublasFillMode_t uplo,
                               cublasOperation_t trans, int n, int k, const cuDoubleComplex* alpha,
                               const cuDoubleComplex* A, int lda, const cuDoubleComplex* B, int ldb,
                               const cuDoubleComplex* beta, cuDoubleComplex* C, int ldc);
cublasStatus_t cublasCher2k_v2(cublasHandle_t handle, cublasFillMode_t uplo,
                               cublasOperation_t trans, int n, int k, const cuComplex* alpha,
                               const cuComplex* A, int lda, const cuComplex* B, int ldb,
                               const float* beta, cuComplex* C, int ldc);
cublasStatus_t cublasZher2k_v2(cublasHandle_t handle, cublasFillMode_t uplo,
                               cublasOperation_t trans, int n, int k, const cuDoubleComplex* alpha,
                               const cuDoubleComplex* A, int lda, const cuDoubleComplex* B, int ldb,
                               const double* beta, cuDoubleComplex* C, int ldc);
/* Out of place: C = alpha op(A) B or alpha B op(A). C may be B itself (then ldc must equal ldb);
 * no other overlap is allowed. */
cublasStatus_t cublasStrmm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const float* alpha, const float* A, int lda, const float* B, int ldb,
                              float* C, int ldc);
cublasStatus_t cublasDtrmm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const double* alpha, const double* A, int lda, const double* B,
                              int ldb, double* C, int ldc);
cublasStatus_t cublasCtrmm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const cuComplex* alpha, const cuComplex* A, int lda,
                              const cuComplex* B, int ldb, cuComplex* C, int ldc);
cublasStatus_t cublasZtrmm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const cuDoubleComplex* alpha, const cuDoubleComplex* A, int lda,
                              const cuDoubleComplex* B, int ldb, cuDoubleComplex* C, int ldc);
/* In place: B is overwritten by the solution X of op(A) X = alpha B or X op(A) = alpha B. */
cublasStatus_t cublasStrsm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const float* alpha, const float* A, int lda, float* B, int ldb);
cublasStatus_t cublasDtrsm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const double* alpha, const double* A, int lda, double* B, int ldb);
cublasStatus_t cublasCtrsm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const cuComplex* alpha, const cuComplex* A, int lda, cuComplex* B,
                              int ldb);
cublasStatus_t cublasZtrsm_v2(cublasHandle_t handle, cublasSideMode_t side, cublasFillMode_t uplo,
                              cublasOperation_t trans, cublasDiagType_t diag, int m, int n,
                              const cuDoubleComplex* alpha, const cuDoubleComplex* A, int lda,
                              cuDoubleComplex* B, int ldb);

#ifdef __cplusplus
}
#endif

#endif
