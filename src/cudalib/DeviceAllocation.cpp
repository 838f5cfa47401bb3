#include "cudalib/DeviceAllocation.h"

#include "core/CudaErrors.h"
#include "core/Devices.h"
#include "cudalib/MemoryPool.h"

namespace cudalib {

void AllocateOnDevice(const std::function<cudaError_t()>& allocate, PoolMutex mutex) {
    const cudaError_t code = allocate();
    if (code != cudaErrorMemoryAllocation) return CheckCudaError(code);
    boost::mutex::scoped_lock lock(poolMutex, boost::defer_lock);
    if (mutex == PoolMutex::NotHeld) lock.lock();
    if (ReleaseIdleBlocks(CurrentDevice()) == 0) return CheckCudaError(code);
    // The failure is recovered from: its last error goes, as CheckCudaError clears a raised one.
    cudaGetLastError();
    CheckCudaError(allocate());
}

void* DeviceMalloc(std::size_t bytes, PoolMutex mutex) {
    void* p = nullptr;
    AllocateOnDevice([&] { return cudaMalloc(&p, bytes); }, mutex);
    return p;
}

void* DeviceMallocIfRoom(std::size_t bytes) {
    if (cudaPeekAtLastError() != cudaSuccess) return nullptr;
    void* p = nullptr;
    const cudaError_t code = cudaMalloc(&p, bytes);
    if (code != cudaErrorMemoryAllocation) {
        CheckCudaError(code);
        return p;
    }
    cudaGetLastError();
    return nullptr;
}

}  // namespace cudalib
