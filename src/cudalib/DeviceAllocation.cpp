#include "cudalib/DeviceAllocation.h"

#include "core/CudaErrors.h"
#include "core/Devices.h"
#include "cudalib/MemoryPool.h"

namespace cudalib {

void TryTwiceForMemory(const std::function<bool()>& attempt, PoolMutex mutex) {
    const cudaError_t pending = cudaPeekAtLastError();
    if (!attempt()) return;
    CheckCudaError(pending);
    cudaGetLastError();  // the attempt's own failure, which the second attempt replaces
    boost::mutex::scoped_lock lock(poolMutex, boost::defer_lock);
    if (mutex == PoolMutex::NotHeld) lock.lock();
    ReleaseIdleBlocks(CurrentDevice());
    attempt();
}

void AllocateOnDevice(const std::function<cudaError_t()>& allocate, PoolMutex mutex) {
    cudaError_t code = cudaSuccess;
    TryTwiceForMemory(
        [&] {
            code = allocate();
            return code == cudaErrorMemoryAllocation;
        },
        mutex);
    CheckCudaError(code);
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
