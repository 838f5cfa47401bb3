// The calling thread's last runtime error.
#pragma once

#include <cuda_runtime_api.h>

namespace orvacpu {

// What every runtime entry point returns through: a failing code also becomes the thread's last
// error; success leaves the last error as it was.
cudaError_t Report(cudaError_t code);

// An injected fault's code as the runtime's result, reported like any failure.
inline cudaError_t ReportFault(int code) { return Report(static_cast<cudaError_t>(code)); }

}  // namespace orvacpu
