// The live cuBLAS handles, as the routines see them.
#pragma once

#include <cublas_api.h>

#include "Entry.h"

namespace orvacpu {

struct HandleState {
    int device;
    cublasPointerMode_t pointerMode;
};

// The state of a live handle, copied out, or false.
bool LookUpHandle(cublasHandle_t handle, HandleState* state);

// The record names a handle's device and default stream, or device -1 for a handle that is not
// live.
Where HandleWhere(cublasHandle_t handle);

}  // namespace orvacpu
