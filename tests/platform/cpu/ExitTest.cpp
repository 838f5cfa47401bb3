// The platform keeps working while threads and the process exit, so a library may free memory,
// destroy handles and unregister its modules from its static and thread-local destructors.
#include <cublas_v2.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "TestKernels.h"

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

void* exitCounter = nullptr;

// (int* counter)
void CountOnce(const void* p) { ++*Parameter<int*>(p, 0); }

// Runs after the modules' destructors: they unregistered the last first, and the launch still
// queued at exit ran before its module went. The counter is read without a wait.
void CheckUnregistrations() {
    const std::size_t n = orvaCpuUnregisteredCount();
    const bool order = n >= 2 && std::strcmp(orvaCpuUnregisteredName(n - 2), "exit.second") == 0 &&
                       std::strcmp(orvaCpuUnregisteredName(n - 1), "exit.first") == 0;
    const bool ran = *static_cast<int*>(orvaCpuKernelPointer(exitCounter)) == 1;
    std::_Exit(order && ran ? 42 : 1);
}

TEST_F(ExitDeathTest, ModulesUnregisterAtExitTheLastFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(CheckUnregistrations);
            static TestModule first("exit.first", {{CountOnce, "CountOnce"}});
            static TestModule second("exit.second", {});
            cudaMalloc(&exitCounter, sizeof(int));
            cudaMemset(exitCounter, 0, sizeof(int));
            Launch(CountOnce, {1, 1}, static_cast<int*>(exitCounter));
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
