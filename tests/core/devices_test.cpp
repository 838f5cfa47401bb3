#include "core/Devices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LibraryTest.h"
#include "orvadev/Complex.h"

namespace {

TEST(BlockMultiple, DependsOnTypeAndGeneration) {
    using C = orva::Complex<float>;
    using Z = orva::Complex<double>;
    // Compute capability 1.x, then any other code, 0 (unknown) included.
    for (int arch : {10, 13}) {
        EXPECT_EQ(BlockMultiple<float>(arch), 32);
        EXPECT_EQ(BlockMultiple<double>(arch), 48);
        EXPECT_EQ(BlockMultiple<C>(arch), 32);
        EXPECT_EQ(BlockMultiple<Z>(arch), 48);
        EXPECT_EQ(BlockMultiple<int>(arch), 32);
    }
    for (int arch : {0, 20, 80}) {
        EXPECT_EQ(BlockMultiple<float>(arch), 96);
        EXPECT_EQ(BlockMultiple<double>(arch), 64);
        EXPECT_EQ(BlockMultiple<C>(arch), 64);
        EXPECT_EQ(BlockMultiple<Z>(arch), 32);
        EXPECT_EQ(BlockMultiple<int>(arch), 32);
    }
}

TEST(ScaleToPrefix, ScalesByPowersOfTheBase) {
    struct Case {
        double bytes;
        double value;
        char prefix;
    };
    const Case cases[] = {
        {0, 0, ' '},
        {1023, 1023, ' '},
        {512.0 * 1024 * 1024, 512, 'M'},
        {3.0 * 1024 * 1024 * 1024, 3, 'G'},
        {1e30, 1e30 / 1180591620717411303424.0, 'H'},  // stops at the seventh step
    };
    for (const Case& c : cases) {
        const PrefixedValue scaled = ScaleToPrefix(c.bytes, 1024);
        EXPECT_DOUBLE_EQ(scaled.value, c.value) << c.bytes;
        EXPECT_EQ(scaled.prefix, c.prefix) << c.bytes;
    }
}

using DevicesTest = LibraryTest;

// What the queries say of each device follows from the compute capability it reports.
TEST_F(DevicesTest, QueriesFollowTheComputeCapability) {
    for (int device = 0; device < DeviceCount(); ++device) {
        const cudaDeviceProp props = GetDeviceProperties(device);
        const DeviceVersion v = GetDeviceVersion(device);
        EXPECT_EQ(v.arch, props.major * 10 + props.minor);
        EXPECT_EQ(HasDouble(device), v.arch >= 13);
        EXPECT_EQ(IsFermi(device), v.arch >= 20);
        EXPECT_EQ(DeviceName(device), props.name);
        EXPECT_NE(DeviceMemoryString(device).find("B"), std::string::npos);
    }
    EXPECT_EQ(CurrentArch(), GetDeviceVersion(0).arch);
    EXPECT_FALSE(IsValidDevice(-1));
    EXPECT_FALSE(IsValidDevice(DeviceCount()));
}

TEST(DeviceCount, IgnoresALoneEmulationOrPreReleaseDevice) {
    for (const char* devices : {"9999.9999", "0.5"}) {
        ASSERT_EQ(orvaCpuConfigure(devices), 0);
        EXPECT_EQ(DeviceCount(), 0) << devices;
    }
    ASSERT_EQ(orvaCpuConfigure("9999.9999,8.0"), 0);
    EXPECT_EQ(DeviceCount(), 2);
    orvaCpuConfigure(nullptr);
}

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
