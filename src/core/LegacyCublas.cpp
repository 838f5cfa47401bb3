/*
 * Hands each legacy cuBLAS status on as a plain int, 0 meaning success.
 */
#include "core/LegacyCublas.h"

#include <cublas.h>

int LegacyCublasInit() { return static_cast<int>(cublasInit()); }
int LegacyCublasShutdown() { return static_cast<int>(cublasShutdown()); }
int LegacyCublasGetError() { return static_cast<int>(cublasGetError()); }
