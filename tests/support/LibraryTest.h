// Fixtures and helpers for the tests of the inside, on the CPU platform.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <cublas_v2.h>
#include <cuda_runtime.h>

#include "orva.h"
#include "orva_cpu.h"

// A test that runs with the library initialised on the test's thread.
class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(orvaInitialize(), orvaNoError); }
    void TearDown() override {
        for (int kind = 0; kind < orvaCpuCallKinds; ++kind)
            orvaCpuFailCall(static_cast<orvaCpuCallKind>(kind), 0, 0);
        orvaShutdown();
    }
};

// The same with the platform's checking mode: fresh device and page-locked memory holds NaN, so
// that nothing unwritten may be read unseen.
class CheckingLibraryTest : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        orvaCpuSetChecking(1);
    }
    void TearDown() override {
        orvaCpuSetChecking(0);
        LibraryTest::TearDown();
    }
};

// Device 0 with room for `bytes` in all for the scope, and its own size again when it ends.
class DeviceMemoryLimit {
  public:
    explicit DeviceMemoryLimit(std::size_t bytes) {
        cudaDeviceProp properties{};
        EXPECT_EQ(cudaGetDeviceProperties(&properties, 0), cudaSuccess);
        total_ = properties.totalGlobalMem;
        orvaCpuSetMemoryLimit(0, bytes);
    }
    DeviceMemoryLimit(const DeviceMemoryLimit&) = delete;
    DeviceMemoryLimit& operator=(const DeviceMemoryLimit&) = delete;
    ~DeviceMemoryLimit() { orvaCpuSetMemoryLimit(0, total_); }

  private:
    std::size_t total_ = 0;
};

// The k-th call of the kind fails with code (0: the kind's usual failure). A failure for want of
// memory fails the attempt made once more after idle buffers were freed too, so that it stands.
inline void FailCallThatStands(orvaCpuCallKind kind, long k, int code) {
    const bool forMemory = kind == orvaCpuAllocation
                               ? code == 0 || code == cudaErrorMemoryAllocation
                               : kind == orvaCpuCublas && code == CUBLAS_STATUS_ALLOC_FAILED;
    orvaCpuFailCalls(kind, k, forMemory ? 2 : 1, code);
}

// The platform calls that body makes, in order.
template <class Body>
std::vector<orvaCpuCall> RecordOf(Body body) {
    orvaCpuLogStart();
    body();
    orvaCpuLogStop();
    std::vector<orvaCpuCall> calls;
    for (std::size_t i = 0; i < orvaCpuLogSize(); ++i) calls.push_back(orvaCpuLogEntry(i));
    return calls;
}

// The names of the platform calls that body makes.
template <class Body>
std::vector<std::string> CallsOf(Body body) {
    std::vector<std::string> names;
    for (const orvaCpuCall& call : RecordOf(body)) names.push_back(call.name);
    return names;
}

// How many gemm calls body makes: a recursive level-3 form shows itself by its coupling blocks.
template <class Body>
long GemmCallsOf(Body body) {
    const std::vector<std::string> calls = CallsOf(body);
    return std::count_if(calls.begin(), calls.end(), [](const std::string& name) {
        return name.find("gemm_v2") != std::string::npos;
    });
}

// How many calls of a kind body makes.
template <class Body>
long CallCountOf(orvaCpuCallKind kind, Body body) {
    const long before = orvaCpuCallCount(kind);
    body();
    return orvaCpuCallCount(kind) - before;
}
