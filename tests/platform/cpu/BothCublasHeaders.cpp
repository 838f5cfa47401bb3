// Must not compile: the legacy and the handle-based cuBLAS headers exclude each other, in either
// order, as they do on a real GPU.
#ifdef ORVA_CPU_LEGACY_FIRST
#include <cublas.h>
#include <cublas_v2.h>
#else
#include <cublas.h>
#include <cublas_v2.h>
#endif
