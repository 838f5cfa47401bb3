/*
 * Checks the arithmetic helpers on fixed inputs first, then the device queries against the
 * properties the runtime reports, and last the counting rule on device lists it configures itself.
 * That list is shared by the process, so the last test ends by configuring with null to drop its
 * own.
 */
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
        // arch is ten times the major version plus the minor. Double has a multiple even at 10,
        // where HasDouble is false: the two questions are independent.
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
    // The value is divided by 1024 while steps remain: 512 times 1024 squared takes two steps to
    // M. After seven steps 1e30 is still about 847 million, so the last prefix can carry a value
    // far above the base.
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
        // This is a lower bound, not a match on one generation: capability 8.0 gives arch 80 and
        // also answers true.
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
    // The same 9999.9999 entry counts once another device stands beside it.
    ASSERT_EQ(orvaCpuConfigure("9999.9999,8.0"), 0);
    EXPECT_EQ(DeviceCount(), 2);
    orvaCpuConfigure(nullptr);
}

}  // namespace
