/*
 * Turns CUDA runtime and cuBLAS status codes into exceptions, with memory shortage kept apart from
 * other failures. The default-constructed checks read the pending error state first and then pass
 * it through the same two code checks that explicit codes take.
 */
#include "core/CudaErrors.h"

#include "core/LegacyCublas.h"

namespace cudalib {
namespace {

// Code 32 is retired from the current runtime's headers; it still means "value too large".
constexpr int kMemoryValueTooLarge = 32;
constexpr int kCublasAllocFailed = 3;
constexpr int kCublasNotInitialized = 1;

}  // namespace

CudaRuntimeException::CudaRuntimeException(cudaError_t error)
    : std::runtime_error(cudaGetErrorString(error)), error_(error) {}

void CheckCudaError(cudaError_t code) {
    if (code == cudaSuccess) return;
    cudaGetLastError();
    if (code == cudaErrorMemoryAllocation || static_cast<int>(code) == kMemoryValueTooLarge)
        throw CudaMemoryException(cudaGetErrorString(code));
    throw CudaRuntimeException(code);
}

CudaErrorCheck::CudaErrorCheck() { CheckCudaError(cudaGetLastError()); }

void CheckCublasStatus(int status) {
    if (status == 0) return;
    if (status == kCublasAllocFailed) throw CudaMemoryException("CUBLAS Allocation Failure");
    throw CublasException(status);
}

int CublasGetError() { return LegacyCublasGetError(); }

CublasErrorCheck::CublasErrorCheck() {
    const int status = CublasGetError();
    if (status != kCublasNotInitialized) CheckCublasStatus(status);
}

cudaError_t DeviceSynchronize() { return cudaDeviceSynchronize(); }

}  // namespace cudalib

void SyncAndCheckErrors() {
    cudalib::DeviceSynchronize();
    // The cuBLAS state goes first: if it raises, the runtime's last error is not read here and
    // stays pending.
    cudalib::CublasErrorCheck{};
    cudalib::CudaErrorCheck{};
}
