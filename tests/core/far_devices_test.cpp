// The devices are described before the library first looks at them, which it does once in a
// process: this suite has a binary of its own.
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <string>

#include "core/ThreadContext.h"
#include "orva.h"
#include "orva_cpu.h"

namespace {

// Devices numbered 16 and above are counted but have no place in the library's tables: the
// device functions refuse their numbers as a bad argument, and a computing call made while one
// is current (selected through the runtime) returns status 2 and leaves everything as it was.
TEST(DevicesBeyondTheTables, AreCountedButRefused) {
    std::string list = "8.0";
    for (int i = 1; i <= kMaxDevices; ++i) list += ",8.0";
    ASSERT_EQ(orvaCpuConfigure(list.c_str()), 0);
    ASSERT_EQ(orvaInitialize(), orvaNoError);
    int count = 0;
    EXPECT_EQ(orvaGetDeviceCount(&count), orvaNoError);
    EXPECT_EQ(count, kMaxDevices + 1);
    char text[16] = "unchanged";
    EXPECT_EQ(orvaGetDeviceInfo(kMaxDevices, text, sizeof text), orvaArgumentError);
    EXPECT_EQ(orvaGetErrorInfo(), -1);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(orvaSelectDevice(kMaxDevices), orvaArgumentError);

    float a = 2, b = 3, c = 0;
    ASSERT_EQ(cudaSetDevice(kMaxDevices), cudaSuccess);
    EXPECT_EQ(orvaSgemm('N', 'N', 1, 1, 1, 1, &a, 1, &b, 1, 0, &c, 1), orvaNoHardware);
    EXPECT_EQ(orvaDeviceSgemm('N', 'N', 1, 1, 1, 1, nullptr, 1, nullptr, 1, 0, nullptr, 1),
              orvaNoHardware);
    EXPECT_EQ(orvaGetErrorInfo(), -1);  // as with status 1 and 4, the error info stays
    EXPECT_EQ(c, 0);
    int executing = -1;
    EXPECT_EQ(orvaGetExecutingDevice(&executing), orvaNoError);
    EXPECT_EQ(executing, kMaxDevices);

    // The last device of the tables is served.
    ASSERT_EQ(orvaSelectDevice(kMaxDevices - 1), orvaNoError);
    EXPECT_EQ(orvaSgemm('N', 'N', 1, 1, 1, 1, &a, 1, &b, 1, 0, &c, 1), orvaNoError);
    EXPECT_EQ(c, 6);
    cudaSetDevice(0);
    orvaShutdown();
    orvaCpuConfigure(nullptr);
}

}  // namespace
