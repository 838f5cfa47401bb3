// Checks of the memory operands of copies and fills, made before anything is queued, so that a
// bad operand fails the call at once and nothing is touched.
#pragma once

#include <cstddef>

#include <cuda_runtime_api.h>

namespace orvacpu {

// A device operand of bytes (> 0): the span must lie wholly inside one live device allocation,
// else cudaErrorInvalidDevicePointer (a host pointer, a freed allocation, a span that runs past
// its allocation).
cudaError_t CheckDeviceSpan(const void* address, std::size_t bytes);

// A host operand: cudaErrorInvalidValue for a null pointer or a device address.
cudaError_t CheckHostPointer(const void* address);

// The bytes that height (> 0) rows of width bytes, pitch apart, span: from the first byte of the
// first row to the last byte of the last. False if that is not representable.
bool Footprint(std::size_t pitch, std::size_t width, std::size_t height, std::size_t* bytes);

}  // namespace orvacpu
