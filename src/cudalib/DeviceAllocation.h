// Every device allocation of the library goes through here, so that one rule meets a device that
// lacks the memory: the pool's idle blocks on the device, of every element type, give way, and
// the allocation is tried once more. Blocks that a call holds are never touched.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <functional>

namespace cudalib {

// Whether the caller holds the pool mutex: the pool makes its own blocks under it, every other
// allocation is made without it.
enum class PoolMutex { NotHeld, Held };

// Runs allocate, a runtime call that allocates on the current device and returns its code. When
// it fails for want of memory (cudaErrorMemoryAllocation), the idle pool blocks of the device
// are freed under the pool mutex and, if any went, allocate runs once more under the same lock,
// so that no pool block made meanwhile takes the room. A failure that stands is raised as
// CheckCudaError raises it; one recovered from is cleared like one raised, so that the end of
// the call does not report it.
void AllocateOnDevice(const std::function<cudaError_t()>& allocate,
                      PoolMutex mutex = PoolMutex::NotHeld);

// bytes of dense storage on the current device, by AllocateOnDevice.
void* DeviceMalloc(std::size_t bytes, PoolMutex mutex = PoolMutex::NotHeld);

// bytes of dense storage on the current device if they fit beside what it holds, else null:
// nothing is freed to make room. The failure is cleared as the allocation's own; with an earlier
// failure pending nothing is tried, so that the earlier one stays the one reported.
void* DeviceMallocIfRoom(std::size_t bytes);

}  // namespace cudalib
