// The frame of every BLAS routine: the call's entry, its refusals and the queueing of its work.
// A routine opens, refuses bad arguments, returns at once when its sizes leave nothing to compute,
// checks its operands, and queues one call of OpenBLAS.
#pragma once

#include <cublas_api.h>

#include <initializer_list>

#include "CublasHandles.h"
#include "WorkQueue.h"

namespace orvacpu {

// Records the call under name with the handle's device and default stream, and counts it. Then the
// fault due on it, if there is one; CUBLAS_STATUS_NOT_INITIALIZED for a handle that is not live or
// whose device is gone; else success, with the handle's state in *state.
cublasStatus_t Open(const char* name, cublasHandle_t handle, HandleState* state);

// Whether any condition of a routine's table of refusals holds.
inline bool Refused(std::initializer_list<bool> conditions) {
    for (const bool condition : conditions)
        if (condition) return true;
    return false;
}

// Queues work on the default stream of the handle's device: a handle here never has a stream set.
void Queue(const HandleState& handle, WorkQueue::Work work);

}  // namespace orvacpu
