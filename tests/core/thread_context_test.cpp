#include "core/ThreadContext.h"

#include <gtest/gtest.h>

#include <thread>

#include "LibraryTest.h"
#include "core/EntryFrame.h"

namespace {

using ThreadContextTest = LibraryTest;

cublasHandle_t HandleInAnEntry() {
    cublasHandle_t handle = nullptr;
    EXPECT_EQ(
        RunEntry<float>(EntryForm::Device,
                        [&] { EXPECT_EQ(ThreadCublasHandle(&handle), CUBLAS_STATUS_SUCCESS); }),
        orvaNoError);
    return handle;
}

// One handle per thread and device, kept across calls, destroyed by the thread's shutdown.
TEST_F(ThreadContextTest, HandlesArePerThreadAndDevice) {
    const int live = orvaCpuLiveHandles();
    const cublasHandle_t mine = HandleInAnEntry();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(HandleInAnEntry(), mine);
    std::thread([&] {
        ASSERT_EQ(orvaInitialize(), orvaNoError);
        EXPECT_NE(HandleInAnEntry(), mine);
        EXPECT_EQ(orvaCpuLiveHandles(), live + 2);
        orvaShutdown();
        EXPECT_EQ(orvaCpuLiveHandles(), live + 1) << "only the leaving thread's handles go";
    }).join();
    int count = 0;
    ASSERT_EQ(orvaGetDeviceCount(&count), orvaNoError);
    if (count > 1) {
        ASSERT_EQ(orvaSelectDevice(1), orvaNoError);
        EXPECT_NE(HandleInAnEntry(), mine);
        ASSERT_EQ(orvaSelectDevice(0), orvaNoError);
    }
    orvaShutdown();
    EXPECT_EQ(orvaCpuLiveHandles(), live);
    ASSERT_EQ(orvaInitialize(), orvaNoError);
}

// A handle whose pointer mode cannot be set is destroyed; the next call makes a new one.
TEST_F(ThreadContextTest, AFailedHandleLeavesNothingBehind) {
    const int live = orvaCpuLiveHandles();
    orvaCpuFailCall(orvaCpuCublas, 2, 0);  // cublasCreate_v2, then cublasSetPointerMode_v2
    cublasHandle_t handle = nullptr;
    EXPECT_EQ(
        RunEntry<float>(EntryForm::Device, [&] { EXPECT_EQ(ThreadCublasHandle(&handle), 13); }),
        orvaNoError);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(orvaCpuLiveHandles(), live);
    EXPECT_NE(HandleInAnEntry(), nullptr);
}

TEST_F(ThreadContextTest, ErrorFlagCoversOneOutermostCall) {
    MarkThreadError();
    EXPECT_FALSE(ThreadErrorFlag()) << "no context outside an entry";
    RunEntry<float>(EntryForm::Device, [] {
        EXPECT_FALSE(ThreadErrorFlag());
        MarkThreadError();
        EXPECT_TRUE(ThreadErrorFlag());
    });
    RunEntry<float>(EntryForm::Device, [] { EXPECT_FALSE(ThreadErrorFlag()); });
}

}  // namespace
