// Kernels written by hand for the platform's tests: block bodies, their modules, and launches with
// the parameters laid out as the library lays them.
#pragma once

#include <orva_cpu_kernel.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "PlatformTest.h"

struct TestKernel {
    orvaCpuBlockBody body;
    const char* name;
};

// A module of kernels, registered for the lifetime of the object.
class TestModule {
  public:
    TestModule(const char* name, std::initializer_list<TestKernel> kernels);
    ~TestModule() { __cudaUnregisterFatBinary(handle_); }
    TestModule(const TestModule&) = delete;
    TestModule& operator=(const TestModule&) = delete;

  private:
    orvaCpuFatBinary binary_;
    void** handle_;
};

// The parameter of type T at offset in a block body's buffer; a pointer as a kernel receives it.
template <class T>
T Parameter(const void* parameters, std::size_t offset) {
    T value;
    std::memcpy(static_cast<void*>(&value), static_cast<const char*>(parameters) + offset,
                sizeof value);
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(orvaCpuKernelPointer(value));
    } else {
        return value;
    }
}

// The index of the running block, x varying fastest.
inline unsigned long long LinearBlock() {
    return blockIdx.x + 1ULL * gridDim.x * (blockIdx.y + 1ULL * gridDim.y * blockIdx.z);
}

struct Config {
    dim3 grid;
    dim3 block;
    std::size_t shared = 0;
    cudaStream_t stream = nullptr;
};

// Configures a launch of body, sets up args one after another, each at the next multiple of its
// alignment, and launches. The first failure.
template <class... A>
cudaError_t Launch(orvaCpuBlockBody body, const Config& c, const A&... args) {
    if (const cudaError_t e = cudaConfigureCall(c.grid, c.block, c.shared, c.stream)) return e;
    std::size_t offset = 0;
    cudaError_t status = cudaSuccess;
    const auto place = [&](const void* arg, std::size_t size, std::size_t alignment) {
        offset = (offset + alignment - 1) / alignment * alignment;
        if (status == cudaSuccess) status = cudaSetupArgument(arg, size, offset);
        offset += size;
    };
    (place(&args, sizeof args, alignof(A)), ...);
    return status != cudaSuccess ? status : cudaLaunch(reinterpret_cast<const void*>(body));
}
