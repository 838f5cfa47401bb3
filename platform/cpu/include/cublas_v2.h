/* cuBLAS through handles. The short names stand for the _v2 calls. This header and the legacy
 * cublas.h exclude each other, so that code which builds here also builds on a real GPU. */
#ifndef ORVA_CPU_CUBLAS_V2_H
#define ORVA_CPU_CUBLAS_V2_H

#ifdef ORVA_CPU_CUBLAS_LEGACY_H
#error "cublas_v2.h and cublas.h cannot be included in the same source file"
#endif

#include "cublas_api.h"

#define cublasCreate cublasCreate_v2
#define cublasDestroy cublasDestroy_v2
#define cublasSetPointerMode cublasSetPointerMode_v2
#define cublasGetPointerMode cublasGetPointerMode_v2
#define cublasGetVersion cublasGetVersion_v2

#endif
