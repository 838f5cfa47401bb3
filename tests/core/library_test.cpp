// Initialisation and shutdown as the runtime core sees them: versions, start-up failures, the
// pool and the hooks at the last shutdown.
#include <gtest/gtest.h>

#include <functional>

#include "LibraryTest.h"
#include "core/EntryFrame.h"
#include "core/LegacyCublas.h"
#include "cudalib/MemoryPool.h"

namespace {

bool Initialised() { return libraryInitialized.load(); }

class StartUp : public ::testing::Test {
  protected:
    void TearDown() override {
        orvaCpuSetVersions(13000, 13000, 130100);
        orvaCpuFailCall(orvaCpuCublas, 0, 0);
        orvaCpuFailCall(orvaCpuStream, 0, 0);
        while (Initialised()) orvaShutdown();
    }
};

TEST_F(StartUp, RefusesOldOrMismatchedVersions) {
    struct Case {
        int runtime, driver, cublas;
        orvaStatus status;
    };
    const Case cases[] = {
        {4000, 13000, 130100, orvaInsufficientRuntime},
        {13000, 4000, 130100, orvaInsufficientRuntime},
        {13000, 12000, 130100, orvaInsufficientRuntime},  // driver older than runtime
        {13000, 13000, 4000, orvaInsufficientRuntime},
        {4010, 4010, 4010, orvaNoError},
    };
    for (const Case& c : cases) {
        orvaCpuSetVersions(c.runtime, c.driver, c.cublas);
        EXPECT_EQ(orvaInitialize(), c.status) << c.runtime << " " << c.driver << " " << c.cublas;
        EXPECT_EQ(orvaGetErrorInfo(), 0);
        EXPECT_EQ(Initialised(), c.status == orvaNoError);
    }
}

// The cuBLAS calls of a start-up: the version (1), the legacy start (2), the legacy state (3).
TEST_F(StartUp, MapsALegacyStartFailure) {
    orvaCpuFailCall(orvaCpuCublas, 2, 3);
    EXPECT_EQ(orvaInitialize(), orvaInsufficientMemory);
    orvaCpuFailCall(orvaCpuCublas, 2, 13);
    EXPECT_EQ(orvaInitialize(), orvaBlasError);
    EXPECT_EQ(orvaGetErrorInfo(), 13);
    EXPECT_FALSE(Initialised());
    EXPECT_EQ(orvaInitialize(), orvaNoError);
}

TEST_F(StartUp, ReportsAnErrorLeftPending) {
    cudaSetDevice(99);
    EXPECT_EQ(orvaInitialize(), orvaRuntimeError);
    EXPECT_EQ(orvaGetErrorInfo(), cudaErrorInvalidDevice);
    EXPECT_FALSE(Initialised());
    EXPECT_EQ(orvaInitialize(), orvaNoError);
}

// A start that its end-of-call check fails (the device synchronise, here) is undone: the library
// is not initialised, the legacy cuBLAS interface is stopped again, and the next start succeeds.
TEST_F(StartUp, AFailedEndOfCallCheckUndoesTheStart) {
    constexpr int kCublasNotInitialized = 1;
    orvaCpuFailCall(orvaCpuStream, 1, 0);
    EXPECT_EQ(orvaInitialize(), orvaRuntimeError);
    EXPECT_EQ(orvaGetErrorInfo(), cudaErrorLaunchFailure);
    EXPECT_FALSE(Initialised());
    EXPECT_EQ(LegacyCublasGetError(), kCublasNotInitialized);
    EXPECT_EQ(RunEntry<float>(EntryForm::Device, [] {}), orvaNotInitialized);
    EXPECT_EQ(orvaInitialize(), orvaNoError);
    EXPECT_TRUE(Initialised());
    EXPECT_EQ(LegacyCublasGetError(), 0);
    // The thread was registered once: one shutdown ends the library.
    orvaShutdown();
    EXPECT_FALSE(Initialised());
}

// Running out of memory fails that call alone.
TEST_F(StartUp, AFailedAllocationDoesNotFailTheNextCall) {
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    const auto huge = [] {
        cudalib::MemoryPool<float>::request(std::int64_t{1} << 50, cudalib::StreamHandle(nullptr));
    };
    EXPECT_EQ(RunEntry<float>(EntryForm::Device, huge), orvaInsufficientMemory);
    EXPECT_EQ(RunEntry<float>(EntryForm::Device, [] {}), orvaNoError);
}

// Freeing buffers keeps the busy ones; the last shutdown frees the idle ones and empties the hooks.
TEST_F(StartUp, ShutdownFreesIdleBuffersAndHooks) {
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    const std::size_t before = orvaCpuDeviceBytesInUse(0);
    {
        auto busy = cudalib::MemoryPool<double>::request(10, cudalib::StreamHandle(nullptr));
        EXPECT_GT(orvaCpuDeviceBytesInUse(0), before);
        orvaFreeBuffers();
        EXPECT_EQ(orvaCpuDeviceBytesInUse(0), before + (std::size_t{1} << 20) * sizeof(double));
    }
    hostPreHook = [] {};
    orvaShutdown();
    EXPECT_EQ(orvaCpuDeviceBytesInUse(0), before);
    EXPECT_FALSE(hostPreHook);
}

}  // namespace
