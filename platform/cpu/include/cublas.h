/* The legacy cuBLAS interface: one implicit context started by cublasInit, whose error state
 * cublasGetError reads. This header and cublas_v2.h exclude each other, so that code which builds
 * here also builds on a real GPU. */
#ifndef ORVA_CPU_CUBLAS_LEGACY_H
#define ORVA_CPU_CUBLAS_LEGACY_H

#ifdef ORVA_CPU_CUBLAS_V2_H
#error "cublas.h and cublas_v2.h cannot be included in the same source file"
#endif

#include "cublas_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the legacy context; fails with CUBLAS_STATUS_NOT_INITIALIZED when there is no device. */
cublasStatus_t cublasInit(void);
/* Ends it; CUBLAS_STATUS_NOT_INITIALIZED if it was not started. */
cublasStatus_t cublasShutdown(void);
/* Returns the legacy error state and resets it to success. Reads CUBLAS_STATUS_NOT_INITIALIZED
 * while the context is not started. */
cublasStatus_t cublasGetError(void);

#ifdef __cplusplus
}
#endif

#endif
