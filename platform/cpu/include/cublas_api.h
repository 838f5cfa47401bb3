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

typedef enum { CUBLAS_OP_N = 0, CUBLAS_OP_T = 1, CUBLAS_OP_C = 2 } cublasOperation_t;
typedef enum { CUBLAS_FILL_MODE_LOWER = 0, CUBLAS_FILL_MODE_UPPER = 1 } cublasFillMode_t;
typedef enum { CUBLAS_SIDE_LEFT = 0, CUBLAS_SIDE_RIGHT = 1 } cublasSideMode_t;
typedef enum { CUBLAS_DIAG_NON_UNIT = 0, CUBLAS_DIAG_UNIT = 1 } cublasDiagType_t;

/* Where scalar arguments such as alpha live: in host memory or in device memory. */
typedef enum { CUBLAS_POINTER_MODE_HOST = 0, CUBLAS_POINTER_MODE_DEVICE = 1 } cublasPointerMode_t;

cublasStatus_t cublasCreate_v2(cublasHandle_t* handle);
cublasStatus_t cublasDestroy_v2(cublasHandle_t handle);
cublasStatus_t cublasSetPointerMode_v2(cublasHandle_t handle, cublasPointerMode_t mode);
cublasStatus_t cublasGetPointerMode_v2(cublasHandle_t handle, cublasPointerMode_t* mode);
/* The handle may be null: the version does not depend on one. */
cublasStatus_t cublasGetVersion_v2(cublasHandle_t handle, int* version);

#ifdef __cplusplus
}
#endif

#endif
