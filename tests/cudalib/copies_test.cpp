#include "cudalib/Copies.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "LibraryTest.h"
#include "core/Devices.h"

namespace {

using cudalib::Copy2D;

TEST(IndexHelpers, RoundUpAndPitchedIndex) {
    EXPECT_EQ(cudalib::RoundUp(0, 96), 0u);
    EXPECT_EQ(cudalib::RoundUp(97, 96), 192u);
    EXPECT_EQ(cudalib::RoundUp(192, 96), 192u);
    EXPECT_EQ(cudalib::PitchedIndex(5, 3, 4), 6u);
}

TEST(Extents, SizesAre64BitAndOverflowIsAnAllocationFailure) {
    const cudalib::Extents big(70000, 70000, 1);
    EXPECT_EQ(big.size(), std::size_t{70000} * 70000);
    EXPECT_TRUE(cudalib::Extents(0, std::size_t{1} << 63, 4).isEmpty());
    EXPECT_THROW(cudalib::Extents(std::size_t{1} << 40, std::size_t{1} << 40, 1).size(),
                 cudalib::CudaMemoryException);
    EXPECT_THROW(cudalib::BytesOf<double>(std::size_t{1} << 62), cudalib::CudaMemoryException);
    EXPECT_EQ(cudalib::Extents::Linear(-3).size(), 0u);
}

// Device memory of n floats, freed at the end of the test.
struct DeviceFloats {
    explicit DeviceFloats(std::size_t n) { EXPECT_EQ(cudaMalloc(&p, n * sizeof(float)), 0); }
    ~DeviceFloats() { cudaFree(p); }
    float* p = nullptr;
};

using CopiesTest = LibraryTest;

TEST_F(CopiesTest, Copy2DTakesOneLinearCopyOneTwoDCopyOrACopyPerRow) {
    DeviceFloats d(64);
    std::vector<float> h(64);
    EXPECT_EQ(CallsOf([&] {
                  Copy2D(d.p, 32, h.data(), 32, 32, 4, cudaMemcpyHostToDevice, false, nullptr);
              }),
              std::vector<std::string>{"cudaMemcpy"});
    EXPECT_EQ(CallsOf([&] {
                  Copy2D(d.p, 64, h.data(), 32, 32, 4, cudaMemcpyHostToDevice, false, nullptr);
              }),
              std::vector<std::string>{"cudaMemcpy2D"});
    EXPECT_EQ(CallsOf([&] {
                  Copy2D(d.p, 16, h.data(), 16, 16, 0, cudaMemcpyHostToDevice, false, nullptr);
              }),
              std::vector<std::string>{"cudaMemcpy"});
}

// Pitches at or above the largest that the runtime takes go row by row. A device array with a
// pitch of 2 GiB touches two rows of memory.
TEST_F(CopiesTest, HugePitchesCopyRowByRow) {
    const std::size_t pitch = MaxPitch() + 1;
    char* d = nullptr;
    ASSERT_EQ(cudaMalloc(&d, 2 * pitch + 16), cudaSuccess);
    std::vector<char> h(48, 7), back(48, 0);
    const auto calls = CallsOf([&] {
        EXPECT_EQ(Copy2D(d, pitch, h.data(), 16, 16, 3, cudaMemcpyHostToDevice, false, nullptr),
                  cudaSuccess);
    });
    EXPECT_EQ(calls, std::vector<std::string>(3, "cudaMemcpy"));
    EXPECT_EQ(Copy2D(back.data(), 16, d, pitch, 16, 3, cudaMemcpyDeviceToHost, false, nullptr),
              cudaSuccess);
    EXPECT_EQ(back, h);
    cudaFree(d);
}

TEST_F(CopiesTest, Copy3DStopsAtTheFirstFailingSlice) {
    DeviceFloats d(3 * 64);
    std::vector<float> h(3 * 16);
    orvaCpuFailCall(orvaCpuCopy, 2, 0);
    long copies = CallCountOf(orvaCpuCopy, [&] {
        EXPECT_EQ(cudalib::Copy3D(d.p, 64, 256, h.data(), 16, 64, 16, 4, 3, cudaMemcpyHostToDevice),
                  cudaErrorLaunchFailure);
    });
    EXPECT_EQ(copies, 2);
    cudaGetLastError();
}

// A range of logical elements between pitched storage (ld 6, 4 rows a column) and dense memory.
TEST_F(CopiesTest, RangeCopiesSplitIntoHeadWholeColumnsAndTail) {
    struct Case {
        std::size_t offset, n;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {2, 9, {"cudaMemcpy2D", "cudaMemcpy", "cudaMemcpy"}},  // head 2, one column, tail 3
        {0, 8, {"cudaMemcpy2D"}},                              // two whole columns
        {1, 2, {"cudaMemcpy"}},                                // within one column
    };
    for (const Case& c : cases) {
        DeviceFloats d(6 * 4);
        std::vector<float> dense(c.n), back(c.n);
        std::iota(dense.begin(), dense.end(), 1.0f);
        cudalib::LinearCopy in{cudaMemcpyHostToDevice}, out{cudaMemcpyDeviceToHost};
        cudalib::PitchedCopy pin{cudaMemcpyHostToDevice}, pout{cudaMemcpyDeviceToHost};
        EXPECT_EQ(CallsOf([&] {
                      cudalib::CopyRange(d.p, 6, c.offset, dense.data(), 4, 0, 4, c.n, in, pin);
                  }),
                  c.calls);
        ASSERT_EQ(cudalib::CopyRange(back.data(), 4, 0, d.p, 6, c.offset, 4, c.n, out, pout),
                  cudaSuccess);
        EXPECT_EQ(back, dense) << c.offset;
        // Logical element offset lies at storage index PitchedIndex(offset, 4, 6).
        float first = 0;
        cudaMemcpy(&first, d.p + cudalib::PitchedIndex(c.offset, 4, 6), sizeof first,
                   cudaMemcpyDeviceToHost);
        EXPECT_EQ(first, 1.0f);
    }
}

TEST_F(CopiesTest, TypedCopiesOfNothingCallNothing) {
    float h = 0;
    EXPECT_TRUE(CallsOf([&] {
                    cudalib::CopyToDevice<float>(0, nullptr, &h);
                    cudalib::CopyMatrixToDevice<float>(0, 5, nullptr, 1, &h, 1);
                    cudalib::CopyMatrixToHostAsync<float>(5, 0, &h, 5, nullptr, 5, nullptr);
                }).empty());
}

// With stream 0 an asynchronous copy is the synchronous one.
TEST_F(CopiesTest, AsynchronousCopiesOnTheDefaultStreamAreSynchronous) {
    DeviceFloats d(16);
    std::vector<float> h(16, 2.0f), back(16);
    cudalib::CopyMatrixToDeviceAsync<float>(4, 4, d.p, 4, h.data(), 4, nullptr);
    EXPECT_EQ(CallsOf([&] { cudalib::CopyToHostAsync<float>(16, back.data(), d.p, nullptr); }),
              std::vector<std::string>{"cudaMemcpy"});
    EXPECT_EQ(back, h);
}

TEST_F(CopiesTest, TypedCopiesRaiseWhatTheRuntimeRefuses) {
    std::vector<float> h(4);
    EXPECT_THROW(cudalib::CopyToDevice<float>(4, h.data(), h.data()),
                 cudalib::CudaRuntimeException);
    EXPECT_EQ(cudaGetLastError(), cudaSuccess) << "a raised failure is not left pending";
}

}  // namespace
