// A device that joins the process after the library first looked at the devices has no record in
// the library and is refused as a device numbered 16 or above is: the device functions take its
// number for a bad argument, and a computing call made while it is current returns status 2 and
// leaves the caller's arrays and the error info as they were; its grid limits read 0. Each test
// starts the library on one device, whatever the environment describes, and then adds a second. The
// library looks once in a process, which is why this suite has a binary of its own.
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "DeviceArrays.h"
#include "core/Devices.h"
#include "lapack/Geometry.h"
#include "orva.h"
#include "orva_cpu.h"

namespace {

using namespace testing_support;

constexpr int kLate = 1;
constexpr int kOrder = 200;  // past one panel of geqrf on every device: the blocked road

class LateDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(orvaCpuConfigure("8.0"), 0);
        ASSERT_EQ(orvaInitialize(), orvaNoError);
        ASSERT_EQ(orvaCpuConfigure("8.0,8.0"), 0);
    }
    void TearDown() override {
        cudaSetDevice(0);
        orvaShutdown();
        orvaCpuConfigure(nullptr);
    }
};

TEST_F(LateDevice, IsCountedButTheDeviceFunctionsRefuseItsNumber) {
    int count = 0;
    EXPECT_EQ(orvaGetDeviceCount(&count), orvaNoError);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(orvaSelectDevice(kLate), orvaArgumentError);
    EXPECT_EQ(orvaGetErrorInfo(), -1);
    int executing = -1;
    EXPECT_EQ(orvaGetExecutingDevice(&executing), orvaNoError);
    EXPECT_EQ(executing, 0);
    char text[16] = "unchanged";
    EXPECT_EQ(orvaGetDeviceInfo(kLate, text, sizeof text), orvaArgumentError);
    EXPECT_EQ(orvaGetErrorInfo(), -1);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(orvaGetDeviceInfo(0, text, sizeof text), orvaNoError);
}

// The largest element of R^T R - A^T A over the square of A's largest column norm: R is the upper
// triangle of a factorisation of A, found without Q.
double GramResidual(const std::vector<float>& a, const std::vector<float>& factored, int n) {
    double worst = 0, scale = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            double exact = 0, fromR = 0;
            for (int k = 0; k < n; ++k) exact += double{At(a, k, i, n)} * At(a, k, j, n);
            for (int k = 0; k <= i; ++k)
                fromR += double{At(factored, k, i, n)} * At(factored, k, j, n);
            worst = std::max(worst, std::fabs(fromR - exact));
            if (i == j) scale = std::max(scale, exact);
        }
    }
    return worst / scale;
}

// A blocked factorisation on the late device, in both forms, is refused before it touches
// anything; device 0 still factorises afterwards.
TEST_F(LateDevice, ComputingCallsOnItReturnStatus2AndChangeNothing) {
    const std::vector<float> a = Random<float>(std::size_t{kOrder} * kOrder);
    const std::vector<float> tau(kOrder, 7.f);
    ASSERT_EQ(cudaSetDevice(kLate), cudaSuccess);
    orvaSetErrorInfo(5);

    std::vector<float> hostA = a, hostTau = tau;
    EXPECT_EQ(orvaSgeqrf(kOrder, kOrder, hostA.data(), kOrder, hostTau.data()), orvaNoHardware);
    EXPECT_TRUE(SameElements(hostA, a));
    EXPECT_TRUE(SameElements(hostTau, tau));

    const DeviceArray<float> deviceA(a), deviceTau(tau);
    EXPECT_EQ(orvaDeviceSgeqrf(kOrder, kOrder, deviceA.get(), kOrder, deviceTau.get()),
              orvaNoHardware);
    EXPECT_TRUE(SameElements(deviceA.ToHost(), a));
    EXPECT_TRUE(SameElements(deviceTau.ToHost(), tau));
    EXPECT_EQ(orvaGetErrorInfo(), 5);

    ASSERT_EQ(orvaSelectDevice(0), orvaNoError);
    ASSERT_EQ(orvaSgeqrf(kOrder, kOrder, hostA.data(), kOrder, hostTau.data()), orvaNoError);
    EXPECT_LT(GramResidual(a, hostA, kOrder), 1e-5);
}

// The late device's grid limits read 0, and a limit of 0 bounds nothing: the work is one slice
// and a one-dimensional grid lies along x, and the runtime judges that launch. A split that did
// not advance would give empty slices; the first of them stops it.
TEST_F(LateDevice, ItsGridLimitsOfZeroBoundNothing) {
    using cudalib::Slice;
    ASSERT_EQ(cudaSetDevice(kLate), cudaSuccess);
    int limits[3];
    CurrentMaxGridSize(limits);
    ASSERT_EQ(limits[0], 0);
    ASSERT_EQ(limits[1], 0);
    struct Case {
        int m, n;
        dim3 block;
    };
    for (const Case& c : {Case{1100000, 1100000, dim3(16, 16)}, Case{1, 1100000, dim3(16, 16)},
                          Case{65535 * 128 + 1, 1, dim3(128)}}) {
        SCOPED_TRACE(testing::Message() << c.m << " x " << c.n << " over " << c.block.x);
        std::vector<Slice> slices;
        ASSERT_NO_THROW(cudalib::ForEachSlice(c.m, c.n, c.block, [&](const Slice& s) {
            if (s.rows < 1 || s.cols < 1) throw std::logic_error("an empty slice");
            slices.push_back(s);
        }));
        ASSERT_EQ(slices.size(), 1u);
        const Slice& s = slices[0];
        EXPECT_TRUE(s.row == 0 && s.col == 0 && s.rows == c.m && s.cols == c.n);
    }
    for (int n : {1, 1000, 2147483647}) {
        const dim3 grid = cudalib::GridFor1D(n, dim3(256));
        EXPECT_TRUE(grid.x == static_cast<unsigned>(cudalib::CeilDiv(n, 256)) && grid.y == 1 &&
                    grid.z == 1)
            << n;
    }
}

}  // namespace
