// The legacy cuBLAS context and its error state. The state reads "not initialised" until
// cublasInit succeeds and again after cublasShutdown; in between it holds the last failure of a
// legacy routine, reset when read. Handle-based calls never touch it.
#include <cublas.h>

#include <atomic>

#include "Devices.h"
#include "Export.h"

using namespace orvacpu;

namespace {

std::atomic<bool> started{false};
std::atomic<int> legacyError{CUBLAS_STATUS_SUCCESS};

cublasStatus_t Fault(int code) { return static_cast<cublasStatus_t>(code); }

}  // namespace

extern "C" {

ORVA_CPU_EXPORT cublasStatus_t cublasInit(void) {
    if (const int fault = Enter("cublasInit", orvaCpuCublas, Here())) return Fault(fault);
    int device = 0;
    if (CurrentDevice(&device) != cudaSuccess) return CUBLAS_STATUS_NOT_INITIALIZED;
    legacyError = CUBLAS_STATUS_SUCCESS;
    started = true;
    return CUBLAS_STATUS_SUCCESS;
}

ORVA_CPU_EXPORT cublasStatus_t cublasShutdown(void) {
    if (const int fault = Enter("cublasShutdown", orvaCpuCublas, Here())) return Fault(fault);
    return started.exchange(false) ? CUBLAS_STATUS_SUCCESS : CUBLAS_STATUS_NOT_INITIALIZED;
}

ORVA_CPU_EXPORT cublasStatus_t cublasGetError(void) {
    if (const int fault = Enter("cublasGetError", orvaCpuCublas, Here())) return Fault(fault);
    if (!started) return CUBLAS_STATUS_NOT_INITIALIZED;
    return static_cast<cublasStatus_t>(legacyError.exchange(CUBLAS_STATUS_SUCCESS));
}

}  // extern "C"
