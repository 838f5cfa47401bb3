/*
 * Keeps the reported version numbers in three process-wide atomics: orvaCpuSetVersions replaces
 * them, and the queries read them afresh each time, so a change shows from the next query on.
 */
#include "Versions.h"

#include <atomic>

#include <cuda_runtime_api.h>

#include "Devices.h"
#include "Export.h"
#include "LastError.h"

namespace orvacpu {
namespace {

std::atomic<int> runtimeVersion{13000};
std::atomic<int> driverVersion{13000};
std::atomic<int> cublasVersion{130100};

}  // namespace

int CublasVersion() { return cublasVersion; }

}  // namespace orvacpu

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT cudaError_t cudaRuntimeGetVersion(int* version) {
    Enter("cudaRuntimeGetVersion", orvaCpuCallKinds, Here());
    if (version == nullptr) return Report(cudaErrorInvalidValue);
    *version = runtimeVersion;
    return cudaSuccess;
}

ORVA_CPU_EXPORT cudaError_t cudaDriverGetVersion(int* version) {
    Enter("cudaDriverGetVersion", orvaCpuCallKinds, Here());
    if (version == nullptr) return Report(cudaErrorInvalidValue);
    *version = driverVersion;
    return cudaSuccess;
}

ORVA_CPU_EXPORT void orvaCpuSetVersions(int runtime, int driver, int cublas) {
    // Each store is atomic by itself but the three are not one step, so a concurrent reader can
    // see the new runtime version beside the old driver version.
    runtimeVersion = runtime;
    driverVersion = driver;
    cublasVersion = cublas;
}

}  // extern "C"
