// ORVA_CPU_DEVICES is read at the platform's first use. Each case runs in a fresh process, where
// nothing has used the platform yet.
#include <cublas.h>
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs body in a new process started with ORVA_CPU_DEVICES=list; passes if body returns true.
template <class Body>
void InFreshProcess(const char* list, Body body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(setenv("ORVA_CPU_DEVICES", list, 1), 0);
    EXPECT_EXIT(std::_Exit(body() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    unsetenv("ORVA_CPU_DEVICES");
}

TEST(EnvironmentDeathTest, DescribesTheDevices) {
    InFreshProcess("1.3,8.0", [] {
        int count = 0;
        cudaDeviceProp p{};
        return cudaGetDeviceCount(&count) == cudaSuccess && count == 2 &&
               cudaGetDeviceProperties(&p, 0) == cudaSuccess && p.major == 1 && p.minor == 3;
    });
}

// A malformed list leaves no device rather than running on devices other than those asked for.
TEST(EnvironmentDeathTest, MalformedListLeavesNoDevice) {
    InFreshProcess("8.0;1.3", [] {
        int count = -1;
        void* p = nullptr;
        cublasHandle_t handle = nullptr;
        return cudaGetDeviceCount(&count) == cudaErrorInitializationError && count == 0 &&
               cudaMalloc(&p, 16) == cudaErrorInitializationError &&
               cudaGetLastError() == cudaErrorInitializationError &&
               cublasCreate_v2(&handle) == CUBLAS_STATUS_NOT_INITIALIZED &&
               cublasInit() == CUBLAS_STATUS_NOT_INITIALIZED &&
               cublasGetError() == CUBLAS_STATUS_NOT_INITIALIZED;
    });
}

}  // namespace
