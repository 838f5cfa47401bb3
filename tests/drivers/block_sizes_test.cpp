// The panel widths of the drivers, written out for each kind of device: the first generation
// (1.3), later ones (2.0 and 8.0), and a device whose compute capability was never read (code 0),
// which takes the later devices' widths. The devices are described before the library first
// reads them, which is why this suite has a binary of its own.
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include "core/Devices.h"
#include "drivers/BlockSizes.h"
#include "orva_cpu.h"
#include "orvadev/Complex.h"

namespace {

using C = orva::Complex<float>;

struct Row {
    const char* routine;
    int (*ofFloat)();
    int (*ofComplex)();
    int firstFloat, laterFloat, firstComplex, laterComplex;
};

const Row kRows[] = {
    {"getrf", orva::GetrfBlockSize<float>, orva::GetrfBlockSize<C>, 64, 192, 64, 128},
    {"geqrf", orva::GeqrfBlockSize<float>, orva::GeqrfBlockSize<C>, 32, 96, 32, 64},
    {"gelqf", orva::GelqfBlockSize<float>, orva::GelqfBlockSize<C>, 32, 96, 32, 64},
    {"gerqf", orva::GerqfBlockSize<float>, orva::GerqfBlockSize<C>, 32, 96, 32, 64},
    {"orgqr", orva::OrgqrBlockSize<float>, orva::OrgqrBlockSize<C>, 32, 96, 32, 64},
    {"orglq", orva::OrglqBlockSize<float>, orva::OrglqBlockSize<C>, 32, 96, 32, 64},
    {"ormqr", orva::OrmqrBlockSize<float>, orva::OrmqrBlockSize<C>, 32, 96, 32, 64},
    {"ormlq", orva::OrmlqBlockSize<float>, orva::OrmlqBlockSize<C>, 32, 96, 32, 64},
    {"ormrq", orva::OrmrqBlockSize<float>, orva::OrmrqBlockSize<C>, 32, 96, 32, 64},
    {"gebrd", orva::GebrdBlockSize<float>, orva::GebrdBlockSize<C>, 32, 32, 32, 32},
};

struct Device {
    int number;
    bool described;  // whether its cache entry is filled, as the first call on it does
    int arch;
};

// The last device is never described.
constexpr const char* kDevices = "8.0,1.3,2.0,8.0";
const Device kDeviceRows[] = {{0, true, 80}, {1, true, 13}, {2, true, 20}, {3, false, 0}};

TEST(DriverBlockSizes, FollowTheTableOnEveryKindOfDevice) {
    ASSERT_EQ(orvaCpuConfigure(kDevices), 0);
    for (const Device& d : kDeviceRows) {
        ASSERT_EQ(cudaSetDevice(d.number), cudaSuccess);
        if (d.described) InitCurrentDevice();
        ASSERT_EQ(CurrentArch(), d.arch) << "device " << d.number;
        const bool first = d.arch >= 10 && d.arch <= 13;
        for (const Row& r : kRows) {
            EXPECT_EQ(r.ofFloat(), first ? r.firstFloat : r.laterFloat)
                << r.routine << " in float, code " << d.arch;
            EXPECT_EQ(r.ofComplex(), first ? r.firstComplex : r.laterComplex)
                << r.routine << " in complex, code " << d.arch;
        }
    }
    ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
}

}  // namespace
