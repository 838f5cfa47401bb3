// Device lists, the properties that follow from a compute capability, the current device, the
// overrides and the versions.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTest.h"

namespace {

using Devices = PlatformTest;

// A compute capability as its two numbers, 3.5 being {3, 5}.
struct Cc {
    int major, minor;
};

// Reads the devices back through the runtime's own queries. It uses EXPECT because the fatal
// ASSERT macros need a function returning void. If the count cannot be read it stays -1, the loop
// does not run and the result is empty.
std::vector<Cc> Configured() {
    int count = -1;
    EXPECT_EQ(cudaGetDeviceCount(&count), cudaSuccess);
    std::vector<Cc> found;
    for (int i = 0; i < count; ++i) {
        cudaDeviceProp p{};
        EXPECT_EQ(cudaGetDeviceProperties(&p, i), cudaSuccess);
        found.push_back({p.major, p.minor});
    }
    return found;
}

// Lets whole vectors be compared with ==, so the number and the order of the devices count as well
// as their values.
bool operator==(const Cc& a, const Cc& b) { return a.major == b.major && a.minor == b.minor; }

TEST_F(Devices, ListsGiveTheirDevices) {
    const struct {
        const char* list;
        std::vector<Cc> devices;
    } cases[] = {
        {"8.0", {{8, 0}}},
        {"1.3,8.0", {{1, 3}, {8, 0}}},
        {" 2.1 , 3.5,1.0 ", {{2, 1}, {3, 5}, {1, 0}}},
        {"0.0", {{0, 0}}},
        {"9999.9999", {{9999, 9999}}},
        {"", {{8, 0}}},
    };
    // Spaces around an entry are allowed, and 9999 is the largest number accepted, since the
    // malformed lists below include 10000.0.
    for (const auto& c : cases) {
        ASSERT_EQ(orvaCpuConfigure(c.list), 0) << c.list;
        EXPECT_TRUE(Configured() == c.devices) << c.list;
    }
}

TEST_F(Devices, MalformedListsChangeNothing) {
    // Two devices that differ from the default 8.0, so that a refused list falling back to the
    // default would be noticed as well as one applied in part.
    ASSERT_EQ(orvaCpuConfigure("1.3,2.0"), 0);
    std::string many = "8.0";
    // One entry plus 32 more gives 33, a list that is well formed but too long.
    for (int i = 0; i < 32; ++i) many += ",8.0";
    // Unlike a space around an entry, a space inside a number, as in "8 .0", is refused.
    const char* lists[] = {"8",       "8.",   ".0",      "a.b",   "8.0,", ",8.0",      "8.0,,1.3",
                           "1.3;8.0", "-1.0", "10000.0", "8.0.1", "8 .0", many.c_str()};
    for (const char* list : lists) {
        EXPECT_NE(orvaCpuConfigure(list), 0) << list;
        EXPECT_TRUE(Configured() == std::vector<Cc>({{1, 3}, {2, 0}})) << list;
    }
}

// The expected properties of one compute capability. dims and grid are in x, y, z order.
struct Limits {
    Cc cc;
    int threads, dims[3], grid[3];
    std::size_t shared;
    int engines;
};

// Each row marks a step: 1.3 gains the copy engine that 1.0 lacks, 2.1 raises the thread and
// shared memory limits and allows a grid depth above 1, and 3.5 raises only the x size of the
// grid. 8.0 repeats 3.5.
TEST_F(Devices, PropertiesFollowTheComputeCapability) {
    const Limits cases[] = {
        {{1, 0}, 512, {512, 512, 64}, {65535, 65535, 1}, 16384, 0},
        {{1, 3}, 512, {512, 512, 64}, {65535, 65535, 1}, 16384, 1},
        {{2, 1}, 1024, {1024, 1024, 64}, {65535, 65535, 65535}, 49152, 1},
        {{3, 5}, 1024, {1024, 1024, 64}, {2147483647, 65535, 65535}, 49152, 1},
        {{8, 0}, 1024, {1024, 1024, 64}, {2147483647, 65535, 65535}, 49152, 1},
    };
    // The host's physical memory. Both factors are widened before the multiplication, so the
    // product is not computed in a signed long.
    const auto memory = std::size_t(sysconf(_SC_PHYS_PAGES)) * std::size_t(sysconf(_SC_PAGESIZE));
    for (const Limits& c : cases) {
        // The same text configures the device and ends its expected name, for example "3.5".
        const std::string list = std::to_string(c.cc.major) + "." + std::to_string(c.cc.minor);
        ASSERT_EQ(orvaCpuConfigure(list.c_str()), 0);
        cudaDeviceProp p{};
        ASSERT_EQ(cudaGetDeviceProperties(&p, 0), cudaSuccess);
        EXPECT_EQ(p.maxThreadsPerBlock, c.threads) << list;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.maxThreadsDim[i], c.dims[i]) << list << " " << i;
            EXPECT_EQ(p.maxGridSize[i], c.grid[i]) << list << " " << i;
        }
        EXPECT_EQ(p.sharedMemPerBlock, c.shared) << list;
        EXPECT_EQ(p.asyncEngineCount, c.engines) << list;
        EXPECT_EQ(p.warpSize, 32);
        EXPECT_EQ(p.memPitch, 2147483647u);
        EXPECT_EQ(p.totalGlobalMem, memory);
        EXPECT_EQ(p.multiProcessorCount, int(std::thread::hardware_concurrency()));
        EXPECT_EQ(std::string(p.name), "Host CPU emulating compute capability " + list);
    }
}

TEST_F(Devices, OverridesLastUntilTheNextConfiguration) {
    ASSERT_EQ(orvaCpuConfigure("8.0,1.0"), 0);
    // Each override is the reverse of what the capability gives: 8.0 has one engine and is set to
    // none, 1.0 has none and is set to one. Neither check can pass on the default.
    orvaCpuSetOverlap(0, 0);
    orvaCpuSetOverlap(1, 1);
    orvaCpuSetMemoryLimit(1, 12345);
    cudaDeviceProp p0{}, p1{};
    ASSERT_EQ(cudaGetDeviceProperties(&p0, 0), cudaSuccess);
    ASSERT_EQ(cudaGetDeviceProperties(&p1, 1), cudaSuccess);
    EXPECT_EQ(p0.asyncEngineCount, 0);
    EXPECT_EQ(p1.asyncEngineCount, 1);
    EXPECT_EQ(p1.totalGlobalMem, 12345u);
    EXPECT_NE(p0.totalGlobalMem, 12345u);
    // The list is the same as before, so only the act of configuring can have dropped the
    // overrides.
    ASSERT_EQ(orvaCpuConfigure("8.0,1.0"), 0);
    ASSERT_EQ(cudaGetDeviceProperties(&p0, 0), cudaSuccess);
    ASSERT_EQ(cudaGetDeviceProperties(&p1, 1), cudaSuccess);
    EXPECT_EQ(p0.asyncEngineCount, 1);
    EXPECT_EQ(p1.asyncEngineCount, 0);
    EXPECT_NE(p1.totalGlobalMem, 12345u);
}

TEST_F(Devices, CurrentDeviceIsPerThreadAndChecked) {
    ASSERT_EQ(orvaCpuConfigure("1.3,8.0"), 0);
    int device = -1;
    // With two devices configured, 2 is the first index past the end.
    for (int bad : {2, -1}) {
        EXPECT_EQ(cudaSetDevice(bad), cudaErrorInvalidDevice);
        cudaDeviceProp p{};
        EXPECT_EQ(cudaGetDeviceProperties(&p, bad), cudaErrorInvalidDevice);
    }
    EXPECT_EQ(cudaGetDeviceProperties(nullptr, 0), cudaErrorInvalidValue);
    EXPECT_EQ(cudaGetDevice(nullptr), cudaErrorInvalidValue);
    ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
    ASSERT_EQ(cudaGetDevice(&device), cudaSuccess);
    EXPECT_EQ(device, 1);
    // A new thread starts on device 0 even though this one has chosen 1. The join makes it correct
    // to read device afterwards.
    std::thread([&] { cudaGetDevice(&device); }).join();
    EXPECT_EQ(device, 0);
    EXPECT_EQ(cudaGetDeviceCount(nullptr), cudaErrorInvalidValue);
    // The refused calls above left their error on this thread, so it is cleared before the test
    // ends.
    cudaGetLastError();
    // The choice of device belongs to the thread and would otherwise stay at 1.
    ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
}

// A null list returns to the environment's description.
TEST_F(Devices, NullListRereadsTheEnvironment) {
    ASSERT_EQ(setenv("ORVA_CPU_DEVICES", "1.3,8.0", 1), 0);
    EXPECT_EQ(orvaCpuConfigure(nullptr), 0);
    EXPECT_TRUE(Configured() == std::vector<Cc>({{1, 3}, {8, 0}}));
    // Must come before the second configuration, which reads the environment again and then finds
    // no variable, leaving a single 8.0.
    ASSERT_EQ(unsetenv("ORVA_CPU_DEVICES"), 0);
    EXPECT_EQ(orvaCpuConfigure(nullptr), 0);
    EXPECT_TRUE(Configured() == std::vector<Cc>({{8, 0}}));
}

TEST_F(Devices, VersionsAreAsSet) {
    int runtime = 0, driver = 0;
    ASSERT_EQ(cudaRuntimeGetVersion(&runtime), cudaSuccess);
    ASSERT_EQ(cudaDriverGetVersion(&driver), cudaSuccess);
    EXPECT_EQ(runtime, 13000);
    EXPECT_EQ(driver, 13000);
    // Runtime, driver and cuBLAS version, in that order. The values differ, so a swapped pair
    // would show.
    orvaCpuSetVersions(11020, 12000, 110200);
    cudaRuntimeGetVersion(&runtime);
    cudaDriverGetVersion(&driver);
    EXPECT_EQ(runtime, 11020);
    EXPECT_EQ(driver, 12000);
    // Back to the values checked at the start of the test.
    orvaCpuSetVersions(13000, 13000, 130100);
    EXPECT_EQ(cudaRuntimeGetVersion(nullptr), cudaErrorInvalidValue);
    EXPECT_EQ(cudaDriverGetVersion(nullptr), cudaErrorInvalidValue);
    cudaGetLastError();
}

}  // namespace
