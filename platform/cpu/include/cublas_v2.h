/* cuBLAS through handles. The short names stand for the _v2 calls. This header and the legacy
 * cublas.h exclude each other, so that code which builds here also builds on a real GPU. */
#ifndef ORVA_CPU_CUBLAS_V2_H
#define ORVA_CPU_CUBLAS_V2_H

#ifdef ORVA_CPU_CUBLAS_LEGACY_H
#error "cublas_v2.h and cublas.h cannot be included in the same source file"
#endif

#include "cublas_api.h"

/* Each short name is an object-like macro, so the preprocessor swaps the whole token wherever it
   appears, in a call or where a function's address is taken: cublasCreate(&h) compiles as
   cublasCreate_v2(&h). The _v2 names are separate tokens and stay callable directly. */
#define cublasCreate cublasCreate_v2
#define cublasDestroy cublasDestroy_v2
#define cublasSetPointerMode cublasSetPointerMode_v2
#define cublasGetPointerMode cublasGetPointerMode_v2
#define cublasGetVersion cublasGetVersion_v2

/* Every routine declared in cublas_api.h has its line here; one added there without a line would
   be reachable by its _v2 name alone. */
#define cublasSaxpy cublasSaxpy_v2
#define cublasCaxpy cublasCaxpy_v2
#define cublasScopy cublasScopy_v2
#define cublasCcopy cublasCcopy_v2
#define cublasSscal cublasSscal_v2
#define cublasCsscal cublasCsscal_v2
#define cublasSswap cublasSswap_v2
#define cublasCswap cublasCswap_v2
#define cublasSrot cublasSrot_v2
#define cublasCrot cublasCrot_v2
#define cublasSgemv cublasSgemv_v2
#define cublasDgemv cublasDgemv_v2
#define cublasCgemv cublasCgemv_v2
#define cublasZgemv cublasZgemv_v2
#define cublasStrmv cublasStrmv_v2
#define cublasCtrmv cublasCtrmv_v2
#define cublasSsymv cublasSsymv_v2
#define cublasDsymv cublasDsymv_v2
#define cublasChemv cublasChemv_v2
#define cublasZhemv cublasZhemv_v2
#define cublasSgemm cublasSgemm_v2
#define cublasDgemm cublasDgemm_v2
#define cublasCgemm cublasCgemm_v2
#define cublasZgemm cublasZgemm_v2
#define cublasSsymm cublasSsymm_v2
#define cublasDsymm cublasDsymm_v2
#define cublasCsymm cublasCsymm_v2
#define cublasZsymm cublasZsymm_v2
#define cublasChemm cublasChemm_v2
#define cublasZhemm cublasZhemm_v2
#define cublasSsyrk cublasSsyrk_v2
#define cublasDsyrk cublasDsyrk_v2
#define cublasCsyrk cublasCsyrk_v2
#define cublasZsyrk cublasZsyrk_v2
/* The scalar types differ within this family: herk takes real alpha and beta, while her2k below
   takes a complex alpha with a real beta. */
#define cublasCherk cublasCherk_v2
#define cublasZherk cublasZherk_v2
#define cublasSsyr2k cublasSsyr2k_v2
#define cublasDsyr2k cublasDsyr2k_v2
#define cublasCsyr2k cublasCsyr2k_v2
#define cublasZsyr2k cublasZsyr2k_v2
#define cublasCher2k cublasCher2k_v2
#define cublasZher2k cublasZher2k_v2
/* trmm takes a separate output C after B, so an in-place product passes B twice with equal leading
   dimensions; trsm has no such argument and overwrites B. */
#define cublasStrmm cublasStrmm_v2
#define cublasDtrmm cublasDtrmm_v2
#define cublasCtrmm cublasCtrmm_v2
#define cublasZtrmm cublasZtrmm_v2
#define cublasStrsm cublasStrsm_v2
#define cublasDtrsm cublasDtrsm_v2
#define cublasCtrsm cublasCtrsm_v2
#define cublasZtrsm cublasZtrsm_v2

#endif
