#include "LastError.h"

#include "Devices.h"
#include "Entry.h"
#include "Export.h"

namespace orvacpu {
namespace {

// Trivially destructible, so it is safe to read and write during thread and process exit.
thread_local cudaError_t lastError = cudaSuccess;

}  // namespace

cudaError_t Report(cudaError_t code) {
    if (code != cudaSuccess) lastError = code;
    return code;
}

}  // namespace orvacpu

using namespace orvacpu;

extern "C" ORVA_CPU_EXPORT cudaError_t cudaGetLastError(void) {
    Enter("cudaGetLastError", orvaCpuCallKinds, Here());
    const cudaError_t code = lastError;
    lastError = cudaSuccess;
    return code;
}

extern "C" ORVA_CPU_EXPORT cudaError_t cudaPeekAtLastError(void) {
    Enter("cudaPeekAtLastError", orvaCpuCallKinds, Here());
    return lastError;
}
