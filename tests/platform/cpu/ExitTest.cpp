// The platform keeps working while threads and the process exit, so a library may free memory
// and destroy handles from its static and thread-local destructors.
#include <cublas_v2.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "PlatformTest.h"

namespace {

using Exit = PlatformTest;
using ExitDeathTest = PlatformTest;

// Holds device memory with a queued download and a handle until destroyed; then checks that
// both are given back and that the download ran.
struct Holder {
    Bytes host = Bytes(64, 0);
    void* device = nullptr;
    cublasHandle_t handle = nullptr;
    cudaStream_t stream = nullptr;

    Holder() {
        cudaMalloc(&device, 64);
        cudaMemset(device, 5, 64);
        cudaStreamCreate(&stream);
        cudaMemcpyAsync(host.data(), device, 64, cudaMemcpyDeviceToHost, stream);
        cublasCreate(&handle);
    }
    bool Release() {
        const bool freed = cudaFree(device) == cudaSuccess && host == Bytes(64, 5);
        return freed && cudaStreamDestroy(stream) == cudaSuccess &&
               cublasDestroy(handle) == CUBLAS_STATUS_SUCCESS && orvaCpuLiveHandles() == 0 &&
               cudaGetLastError() == cudaSuccess;
    }
};

struct StaticHolder : Holder {
    ~StaticHolder() { std::_Exit(Release() ? 42 : 1); }
};

TEST_F(ExitDeathTest, StaticDestructorsMayStillCallThePlatform) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static StaticHolder holder;
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

struct ThreadHolder : Holder {
    std::atomic<int>* result;
    explicit ThreadHolder(std::atomic<int>* r) : result(r) {}
    ~ThreadHolder() { *result = Release() ? 1 : 2; }
};

TEST_F(Exit, ThreadLocalDestructorsMayStillCallThePlatform) {
    std::atomic<int> result{0};
    std::thread([&result] {
        thread_local ThreadHolder holder(&result);
        (void)holder;
    }).join();
    EXPECT_EQ(result, 1);
}

}  // namespace
