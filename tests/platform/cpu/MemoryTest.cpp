// Device and page-locked allocations: tags, sizes, limits, alignment, fresh content, frees.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "PlatformTest.h"

namespace {

using Memory = PlatformTest;
using MemoryDeathTest = PlatformTest;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The threadsafe style runs the test binary again for each death check, so the child makes its own
// buffer before it reaches the faulting access.
TEST_F(MemoryDeathTest, HostAccessToDeviceMemoryFaults) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DeviceBuffer d(64);
    // Without volatile the compiler could drop the access, and nothing would fault.
    EXPECT_DEATH(*reinterpret_cast<volatile char*>(d.get()) = 1, "");
    // Reads must fault as writes do, and inside the block as well as at its start.
    EXPECT_DEATH(
        {
            volatile int v = *reinterpret_cast<volatile int*>(d.get() + 16);
            (void)v;
        },
        "");
}

TEST_F(Memory, ZeroBytesGiveNullAndSuccess) {
    // Starts as a non-null address, so the null seen below must have been written by cudaMalloc.
    void* p = &p;
    EXPECT_EQ(cudaMalloc(&p, 0), cudaSuccess);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(cudaFree(nullptr), cudaSuccess);
    // A missing output pointer is an error, unlike a size of zero. The cast settles the pointer
    // type, which a bare nullptr leaves open.
    EXPECT_EQ(cudaMalloc(static_cast<void**>(nullptr), 16), cudaErrorInvalidValue);
}

TEST_F(Memory, PitchIsWidthRoundedUpTo512) {
    // An exact multiple stays as it is, while one byte more takes another 512: 513 gives 1024, and
    // 5000 gives 10 * 512 = 5120.
    const struct {
        std::size_t width, pitch;
    } cases[] = {{1, 512}, {512, 512}, {513, 1024}, {5000, 5120}};
    for (const auto& c : cases) {
        void* p = nullptr;
        std::size_t pitch = 0;
        ASSERT_EQ(cudaMallocPitch(&p, &pitch, c.width, 3), cudaSuccess) << c.width;
        EXPECT_EQ(pitch, c.pitch) << c.width;
        // Usage counts whole pitches, not widths: three rows of width 513 count as 3072 bytes, not
        // 1539. The equality holds in each round because the previous block was freed.
        EXPECT_EQ(orvaCpuDeviceBytesInUse(0), 3 * c.pitch);
        // The whole pitched block is usable: the last byte of the last row's pitch.
        EXPECT_EQ(cudaMemset(static_cast<char*>(p) + 3 * pitch - 1, 0, 1), cudaSuccess);
        EXPECT_EQ(cudaFree(p), cudaSuccess);
    }
}

TEST_F(Memory, LimitIsReportedAndEnforced) {
    orvaCpuSetMemoryLimit(0, 3 * kMiB);
    cudaDeviceProp prop{};
    ASSERT_EQ(cudaGetDeviceProperties(&prop, 0), cudaSuccess);
    EXPECT_EQ(prop.totalGlobalMem, 3 * kMiB);

    DeviceBuffer first(2 * kMiB);
    EXPECT_EQ(orvaCpuDeviceBytesInUse(0), 2 * kMiB);
    void* p = nullptr;
    // With 2 of 3 MiB taken, one byte more than the remaining MiB is refused. Exactly 1 MiB then
    // fits, so the limit is inclusive and the refused request used up nothing.
    EXPECT_EQ(cudaMalloc(&p, kMiB + 1), cudaErrorMemoryAllocation);
    EXPECT_EQ(cudaGetLastError(), cudaErrorMemoryAllocation);
    EXPECT_EQ(cudaMalloc(&p, kMiB), cudaSuccess);
    EXPECT_EQ(cudaFree(p), cudaSuccess);
    EXPECT_EQ(orvaCpuDeviceBytesInUse(0), 2 * kMiB);
}

TEST_F(Memory, SizesThatCannotBeRepresentedFail) {
    void* p = nullptr;
    std::size_t pitch = 0;
    EXPECT_EQ(cudaMalloc(&p, SIZE_MAX), cudaErrorMemoryAllocation);
    // With a 64-bit size_t this is 2^64 - 4096, already a multiple of 4096: rounding up to that
    // leaves it unchanged, but adding another 4096 wraps to 0.
    EXPECT_EQ(cudaMalloc(&p, SIZE_MAX - 4095), cudaErrorMemoryAllocation);
    // The width alone is acceptable; the product is what overflows, as 2^20 bytes times 2^54 - 1
    // rows is close to 2^74.
    EXPECT_EQ(cudaMallocPitch(&p, &pitch, 1 << 20, SIZE_MAX / 1024), cudaErrorMemoryAllocation);
    EXPECT_EQ(cudaMallocHost(&p, SIZE_MAX), cudaErrorMemoryAllocation);
    EXPECT_EQ(orvaCpuDeviceBytesInUse(0), 0u);
}

TEST_F(Memory, LargeBlocksAreHugePageAligned) {
    // The odd 5 bytes show that alignment concerns the address and does not need a size in whole 2
    // MiB pages. The small block below is only held to 256 bytes.
    DeviceBuffer d(3 * kMiB + 5);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d.get()) % (2 * kMiB), 0u);
    DeviceBuffer small(100);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small.get()) % 256, 0u);
}

TEST_F(Memory, CheckingModeFillsFreshMemoryWithNaN) {
    CheckingMode on(1);
    // One small block and one above 2 MiB, since large blocks are aligned differently.
    for (std::size_t bytes : {std::size_t{64}, 3 * kMiB}) {
        DeviceBuffer d(bytes);
        const Bytes content = Download(d.get(), bytes);
        // Bytes of 0xFF set every exponent bit and a nonzero fraction, which is a NaN as float and
        // as double alike, so a kernel's use of unset memory shows up in its results.
        EXPECT_EQ(content, Bytes(bytes, 0xFF)) << bytes;
        float f = 0;
        double g = 0;
        std::memcpy(&f, content.data(), sizeof f);
        std::memcpy(&g, content.data(), sizeof g);
        EXPECT_TRUE(std::isnan(f) && std::isnan(g));
    }
    void* host = nullptr;
    ASSERT_EQ(cudaMallocHost(&host, 32), cudaSuccess);
    EXPECT_EQ(Bytes(static_cast<unsigned char*>(host), static_cast<unsigned char*>(host) + 32),
              Bytes(32, 0xFF));
    EXPECT_EQ(cudaFreeHost(host), cudaSuccess);
}

TEST_F(Memory, FreeRefusesWhatIsNotALiveAllocation) {
    void* p = nullptr;
    ASSERT_EQ(cudaMalloc(&p, 64), cudaSuccess);
    int onStack = 0;
    EXPECT_EQ(cudaFree(&onStack), cudaErrorInvalidDevicePointer);
    // An address inside a live block is refused too, and the block stays allocated: freeing its
    // start below still succeeds, but only once.
    EXPECT_EQ(cudaFree(static_cast<char*>(p) + 8), cudaErrorInvalidDevicePointer);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidDevicePointer);
    EXPECT_EQ(cudaFree(p), cudaSuccess);
    EXPECT_EQ(cudaFree(p), cudaErrorInvalidDevicePointer);
}

TEST_F(Memory, PageLockedMemoryIsTrackedHostMemory) {
    void* host = nullptr;
    ASSERT_EQ(cudaMallocHost(&host, 100), cudaSuccess);
    // Counted as the 100 bytes asked for, without rounding.
    EXPECT_EQ(orvaCpuHostBytesInUse(), 100u);
    std::memset(host, 7, 100);  // ordinary host memory
    DeviceBuffer d(100);
    void* heap = std::malloc(16);
    // The refusals differ by call: cudaFreeHost reports an invalid value, cudaFree an invalid
    // device pointer. None of them releases anything, so heap still goes to std::free and host is
    // still live for its own free.
    EXPECT_EQ(cudaFreeHost(heap), cudaErrorInvalidValue);
    EXPECT_EQ(cudaFreeHost(d.get()), cudaErrorInvalidValue);
    EXPECT_EQ(cudaFreeHost(static_cast<char*>(host) + 1), cudaErrorInvalidValue);
    EXPECT_EQ(cudaFree(host), cudaErrorInvalidDevicePointer);
    std::free(heap);
    EXPECT_EQ(cudaFreeHost(host), cudaSuccess);
    EXPECT_EQ(cudaFreeHost(host), cudaErrorInvalidValue);
    EXPECT_EQ(cudaFreeHost(nullptr), cudaSuccess);
}

}  // namespace
