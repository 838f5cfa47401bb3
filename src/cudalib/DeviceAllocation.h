// Every device allocation of the library goes through here, so that one rule meets a device that
// lacks the memory: the pool's idle blocks on the device, of every element type, give way, and
// the allocation is tried once more. Blocks that a call holds are never touched. The rule is the
// same for a call that allocates inside cuBLAS. A recovery clears only its own failure: an error
// that earlier work left pending still fails the call.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <functional>

namespace cudalib {

// Whether the caller holds the pool mutex: the pool makes its own blocks under it, every other
// allocation is made without it.
enum class PoolMutex { NotHeld, Held };

// Runs attempt, a call that allocates on the current device and tells whether it failed for
// want of memory. When it did, the idle pool blocks of the device are freed under the pool mutex
// and attempt runs once more under the same lock, so that no pool block made meanwhile takes the
// room; it runs even when none was idle, since another thread may have freed them between the
// failure and the lock. The failure leaves the runtime's last error before the second attempt;
// the outcome of that attempt is the caller's to raise. A failing call overwrites the last error
// and nothing sets it back, so an error pending before the first attempt is read first, and is
// raised in place of the second: the call fails with it either way.
void TryTwiceForMemory(const std::function<bool()>& attempt, PoolMutex mutex = PoolMutex::NotHeld);

// Runs allocate, a runtime call that allocates on the current device and returns its code, by
// TryTwiceForMemory. A failure that stands is raised as CheckCudaError raises it.
void AllocateOnDevice(const std::function<cudaError_t()>& allocate,
                      PoolMutex mutex = PoolMutex::NotHeld);

// bytes of dense storage on the current device, by AllocateOnDevice.
void* DeviceMalloc(std::size_t bytes, PoolMutex mutex = PoolMutex::NotHeld);

// bytes of dense storage on the current device if they fit beside what it holds, else null:
// nothing is freed to make room. The failure is cleared as the allocation's own; with an earlier
// failure pending nothing is tried, so that the earlier one stays the one reported.
void* DeviceMallocIfRoom(std::size_t bytes);

}  // namespace cudalib
