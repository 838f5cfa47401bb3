// Device and page-locked allocations: storage, accounting and the tables of live blocks.
#pragma once

#include <cstddef>

#include <cuda_runtime_api.h>

namespace orvacpu {

// Device memory of bytes (> 0) on the device, within its limit (else cudaErrorMemoryAllocation);
// *address is tagged. In checking mode the memory holds all-ones bytes.
cudaError_t AllocateDevice(int device, std::size_t bytes, void** address);

// Frees a live device allocation by the address AllocateDevice gave, after all queued work of
// every device has run (a queued copy may use it); cudaErrorInvalidDevicePointer, waiting for
// nothing, for any other address.
cudaError_t FreeDevice(void* address);

// Page-locked host memory: ordinary host memory, tracked.
cudaError_t AllocateHost(std::size_t bytes, void** address);

// As FreeDevice, for page-locked memory; cudaErrorInvalidValue for any other address.
cudaError_t FreeHost(void* address);

}  // namespace orvacpu
