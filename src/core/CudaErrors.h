// CUDA runtime and cuBLAS failures as exceptions, and the end-of-call check of every entry.
#pragma once

#include <cuda_runtime.h>

#include <new>
#include <stdexcept>
#include <string>

namespace cudalib {

class CudaRuntimeException : public std::runtime_error {
  public:
    explicit CudaRuntimeException(cudaError_t error);
    cudaError_t error() const { return error_; }

  private:
    cudaError_t error_;
};

class CublasException : public std::runtime_error {
  public:
    explicit CublasException(int status) : std::runtime_error(""), status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

// Mapped by every entry; raised by nothing in this library.
class CusparseException : public std::runtime_error {
  public:
    CusparseException(int status, const std::string& what)
        : std::runtime_error(what), status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

// Device or host memory ran out, or a size cannot be represented (status 5).
class CudaMemoryException : public std::bad_alloc {
  public:
    explicit CudaMemoryException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// Raises a failed CUDA code: 2 and 32 as CudaMemoryException, any other as
// CudaRuntimeException. The failing call left the same code as the runtime's last error; it is
// cleared here, so a failure that the library raises is not reported twice.
void CheckCudaError(cudaError_t code);

// The guard placed around every checked runtime call. Default construction raises, and clears,
// an error that an earlier call or launch left pending.
class CudaErrorCheck {
  public:
    CudaErrorCheck();
    explicit CudaErrorCheck(cudaError_t code) { CheckCudaError(code); }
    cudaError_t operator()(cudaError_t code) const {
        CheckCudaError(code);
        return code;
    }
};

// cuBLAS status 3 (allocation failed) as CudaMemoryException, any other failure as
// CublasException.
void CheckCublasStatus(int status);

// The legacy cuBLAS error state, read and reset.
int CublasGetError();

// Raises the legacy cuBLAS error state. "Not initialised" is what the state reads before the
// legacy interface has started (before a successful orvaInitialize); it is no failure of a call.
class CublasErrorCheck {
  public:
    CublasErrorCheck();
};

// Waits for the current device; the result is left to the checks that follow.
cudaError_t DeviceSynchronize();

}  // namespace cudalib

// The end-of-call check: waits for the device, then raises the legacy cuBLAS state and, if that
// is clear, the CUDA runtime's last error.
void SyncAndCheckErrors();
