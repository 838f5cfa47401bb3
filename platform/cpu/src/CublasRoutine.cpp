/*
 * Opens a BLAS call against its handle and queues its work.
 */
#include "CublasRoutine.h"

#include <utility>

#include "Devices.h"
#include "Streams.h"

namespace orvacpu {

cublasStatus_t Open(const char* name, cublasHandle_t handle, HandleState* state) {
    // Looked up before Enter, which records the device; a dead handle is reported only after any
    // due fault.
    const bool live = LookUpHandle(handle, state);
    if (const int fault = Enter(name, orvaCpuCublas, {live ? state->device : -1, 0}))
        return static_cast<cublasStatus_t>(fault);
    if (!live || CheckDevice(state->device) != cudaSuccess) return CUBLAS_STATUS_NOT_INITIALIZED;
    return CUBLAS_STATUS_SUCCESS;
}

void Queue(const HandleState& handle, WorkQueue::Work work) {
    Enqueue({handle.device, 0}, std::move(work));
}

}  // namespace orvacpu
