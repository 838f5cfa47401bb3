// The launch configurations that the calling thread has pushed and not yet launched, each with
// its parameter buffer.
#pragma once

#include <cuda_runtime_api.h>

#include <cstddef>

namespace orvacpu {

// A GPU takes at most this many bytes of kernel parameters.
constexpr std::size_t kParameterBytes = 4096;
// Configurations nest when a launch's arguments launch kernels themselves; more is a fault.
constexpr int kMaxPending = 4;

struct Configuration {
    dim3 grid;
    dim3 block;
    std::size_t sharedMem = 0;
    cudaStream_t stream = nullptr;
    std::size_t used = 0;  // one past the last parameter byte written
    alignas(16) unsigned char parameters[kParameterBytes] = {};
};

// Pushes a configuration with an empty parameter buffer; false if kMaxPending are pending.
bool PushConfiguration(dim3 grid, dim3 block, std::size_t sharedMem, cudaStream_t stream);

// The last configuration pushed, or null if none is pending.
Configuration* PendingConfiguration();

// Discards the last configuration pushed, if any.
void PopConfiguration();

// Copies size bytes from arg to offset in the pending configuration's parameters. Without one,
// cudaErrorMissingConfiguration; for a null arg (with size > 0) or bytes past kParameterBytes,
// cudaErrorInvalidValue, and the configuration is discarded, since it can no longer launch what
// its caller meant.
cudaError_t SetUpArgument(const void* arg, std::size_t size, std::size_t offset);

}  // namespace orvacpu
