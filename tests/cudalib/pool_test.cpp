#include "cudalib/MemoryPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "LibraryTest.h"
#include "blas/Cublas.h"
#include "core/Devices.h"
#include "core/EntryFrame.h"
#include "core/ThreadContext.h"

namespace {

using cudalib::Extents;
using cudalib::ManagedMemory;
using cudalib::MemoryPool;
using cudalib::PoolBuffer;
using C = orva::Complex<float>;

constexpr std::int64_t kLarge = 1 << 21, kBlock = 1 << 20;

PoolBuffer<float> Request(std::int64_t count) {
    return MemoryPool<float>::request(count, cudalib::StreamHandle(nullptr));
}

PoolBuffer<C> RequestComplex(std::int64_t count) {
    return MemoryPool<C>::request(count, cudalib::StreamHandle(nullptr));
}

std::size_t Size(const PoolBuffer<float>& b) { return b.memory.size(); }

using PoolTest = LibraryTest;

// The first request warms the device's list up with 2^21 and four 2^20 elements. A request of
// up to 2^20 elements gets an idle block of 2^20, one of up to 2^21 one of 2^21, a larger one the
// smallest idle block that holds it; the first added among equals, or a new block of that size.
TEST_F(PoolTest, WarmUpThenBestFit) {
    const long allocations = CallCountOf(orvaCpuAllocation, [] { Request(100); });
    EXPECT_EQ(allocations, 5);
    const PoolBuffer<float> first = Request(100);
    EXPECT_EQ(Size(first), std::size_t(kBlock));
    EXPECT_EQ(first.data(), cudalib::floatPool[0][1].data()) << "the second block added";
    const PoolBuffer<float> second = Request(100);
    EXPECT_EQ(second.data(), cudalib::floatPool[0][2].data());
    const PoolBuffer<float> third = Request(100), fourth = Request(kBlock);
    EXPECT_EQ(Size(Request(1)), std::size_t(kBlock)) << "not the idle block of 2^21";
    EXPECT_EQ(Size(Request(kBlock + 1)), std::size_t(kLarge));
    EXPECT_EQ(Size(Request(3000000)), 3000000u);
    EXPECT_EQ(Size(Request(kLarge + 1)), 3000000u);
    EXPECT_EQ(cudalib::floatPool[0].size(), 7u) << "a new block stays in the list";
    const float* again = Request(100).data();
    EXPECT_EQ(Request(100).data(), again) << "a released block is handed out again";
}

TEST_F(PoolTest, EmptyAndBadRequests) {
    EXPECT_EQ(Request(0).data(), nullptr);
    EXPECT_THROW(Request(-1), std::runtime_error);
    EXPECT_EQ(RunEntry<float>(EntryForm::Device, [] { Request(-1); }), orvaRuntimeError);
    EXPECT_EQ(orvaGetErrorInfo(), -1);
}

// A failed allocation frees the idle blocks of its list and tries again, and once it succeeds
// the call succeeds: the failure is not left pending.
TEST_F(PoolTest, RecoversFromAFailedAllocationByPurgingIdleBlocks) {
    Request(1);  // warm up
    orvaCpuFailCall(orvaCpuAllocation, 1, 0);
    EXPECT_EQ(
        RunEntry<float>(EntryForm::Device, [] { EXPECT_EQ(Size(Request(5000000)), 5000000u); }),
        orvaNoError);
    EXPECT_EQ(cudalib::floatPool[0].size(), 1u) << "the idle blocks went";
    // With every block busy nothing goes, and the allocation is tried once more all the same: a
    // failure of the second attempt too stands.
    const PoolBuffer<float> held = Request(5000000);
    orvaCpuFailCalls(orvaCpuAllocation, 1, 2, 0);
    EXPECT_EQ(RunEntry<float>(EntryForm::Device, [] { Request(6000000); }), orvaInsufficientMemory);
    orvaCpuFailCall(orvaCpuAllocation, 1, 0);
    EXPECT_EQ(RunEntry<float>(EntryForm::Device, [] { Request(6000000); }), orvaNoError);
}

// A product of order 1 through the cuBLAS wrapper. On a thread without a handle its cuBLAS calls
// are the handle's creation (1 and 2), then the product (3).
void OneProduct() {
    ManagedMemory<float, cudalib::CudaAllocator> m(Extents(3, 1, 1), nullptr, false);
    CublasGemm<float>('N', 'N', 1, 1, 1, 1, m.data(), 1, m.data() + 1, 1, 0, m.data() + 2, 1);
}

// An allocation that fails for want of memory, by any of the library's roads to device memory,
// cuBLAS's own among them, frees the idle blocks of every element type on its device and is
// tried once more. A block in use stays, and so do the blocks of another device.
TEST_F(PoolTest, AFailedAllocationFreesIdleBlocksOfEveryTypeOnItsDevice) {
    struct Road {
        const char* name;
        orvaCpuCallKind kind;  // the k-th call of the kind fails for want of memory
        long k;
        int code;
        std::function<void()> allocate;
    };
    const int allocFailed = CUBLAS_STATUS_ALLOC_FAILED;
    const Road roads[] = {
        {"a pool block that a request needs, made under the pool mutex", orvaCpuAllocation, 1, 0,
         [] { Request(3 * kLarge); }},
        {"dense storage", orvaCpuAllocation, 1, 0,
         [] {
             ManagedMemory<float, cudalib::CudaAllocator> m(Extents(100, 1, 1), nullptr, false);
         }},
        {"padded storage", orvaCpuAllocation, 1, 0,
         [] { ManagedMemory<float, orva::BlasAllocator> m(Extents(100, 3, 1), nullptr, false); }},
        {"a cuBLAS handle's creation", orvaCpuCublas, 1, allocFailed, OneProduct},
        {"a cuBLAS call", orvaCpuCublas, 3, allocFailed, OneProduct},
    };
    const bool twoDevices = DeviceCount() > 1;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        orvaFreeBuffers();
        Request(1);  // the warm-up, whose blocks free nothing
        if (twoDevices) {
            ASSERT_EQ(orvaSelectDevice(1), orvaNoError);
            RequestComplex(1);
            ASSERT_EQ(orvaSelectDevice(0), orvaNoError);
        }
        const PoolBuffer<C> held = RequestComplex(1);
        ResetCublasContext();
        orvaCpuFailCall(road.kind, road.k, road.code);
        EXPECT_EQ(RunEntry<float>(EntryForm::Device, road.allocate), orvaNoError);
        const cudalib::BlockList<C>& list = cudalib::complexFloatPool[0];
        EXPECT_EQ(list.size(), 1u) << "the idle blocks went";
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const PoolBuffer<C>& b) {
            return b.data() == held.data();
        })) << "the block in use stays";
        if (twoDevices) {
            EXPECT_EQ(cudalib::complexFloatPool[1].size(), 5u) << "another device's blocks stay";
        }
    }
}

// On a device short of room the warm-up makes what fits in free room and frees nothing: the idle
// complex blocks stay. A block that a request needs frees them, and has the size of the warm-up
// block that did not fit.
TEST_F(PoolTest, AWarmUpMakesWhatFitsAndFreesNothing) {
    RequestComplex(1);
    const DeviceMemoryLimit room(orvaCpuDeviceBytesInUse(0) + 6 * kBlock);
    const PoolBuffer<float> first = Request(100);
    EXPECT_EQ(Size(first), std::size_t(kBlock));
    EXPECT_EQ(cudalib::floatPool[0].size(), 1u) << "one block of 2^20 fits, of 2^21 none";
    EXPECT_EQ(cudalib::complexFloatPool[0].size(), 5u);
    EXPECT_EQ(Size(Request(100)), std::size_t(kBlock));
    EXPECT_EQ(cudalib::complexFloatPool[0].size(), 0u);
}

// A warm-up beside an earlier failure that is pending, on a device with room for one block:
// the earlier failure stays the one the call reports, and the request gets its block.
TEST_F(PoolTest, AWarmUpLeavesAnEarlierFailurePending) {
    const DeviceMemoryLimit room(orvaCpuDeviceBytesInUse(0) + 5 * kBlock);
    orvaCpuFailCall(orvaCpuStream, 1, 0);
    ASSERT_EQ(cudaDeviceSynchronize(), cudaErrorLaunchFailure);
    EXPECT_EQ(Size(Request(100)), std::size_t(kBlock));
    EXPECT_EQ(cudaGetLastError(), cudaErrorLaunchFailure);
}

// An allocation fails, and another thread frees the idle blocks before the first takes the pool
// mutex: the first finds nothing to free, and tries once more all the same, into the room that
// the other made. The test's thread holds the mutex while the other's allocation fails, then
// frees the blocks; the first attempt fails by injection, so that it fails before they go.
TEST_F(PoolTest, AFailedAllocationIsTriedAgainWhenAnotherThreadFreedTheBlocks) {
    RequestComplex(1);  // its warm-up blocks stay idle
    const DeviceMemoryLimit limit(orvaCpuDeviceBytesInUse(0) + kBlock);
    boost::mutex::scoped_lock lock(cudalib::poolMutex);
    const long before = orvaCpuCallCount(orvaCpuAllocation);
    orvaCpuFailCall(orvaCpuAllocation, 1, 0);
    orvaStatus status = orvaNotInitialized;
    std::thread other([&] {
        status = RunEntry<float>(EntryForm::Device, [] {
            ManagedMemory<float, cudalib::CudaAllocator> m(Extents(8 * kBlock, 1, 1), nullptr,
                                                           false);
        });
    });
    while (orvaCpuCallCount(orvaCpuAllocation) == before) std::this_thread::yield();
    EXPECT_GT(cudalib::ReleaseIdleBlocks(0), 0);
    lock.unlock();
    other.join();
    EXPECT_EQ(status, orvaNoError);
}

TEST_F(PoolTest, PurgeFreesIdleBlocksOfEveryDevice) {
    const std::size_t before = orvaCpuDeviceBytesInUse(0);
    const PoolBuffer<float> held = Request(100);
    MemoryPool<float>::purge();
    EXPECT_EQ(orvaCpuDeviceBytesInUse(0), before + kBlock * sizeof(float));
    EXPECT_EQ(cudalib::floatPool[0].size(), 1u);
    EXPECT_EQ(CallCountOf(orvaCpuAllocation, [] { Request(100); }), 1)
        << "a list that still holds a block gets one new block, no warm-up";
}

TEST_F(PoolTest, EachDeviceHasItsOwnList) {
    if (DeviceCount() < 2) GTEST_SKIP() << "needs two devices";
    const PoolBuffer<float> zero = Request(100);
    ASSERT_EQ(orvaSelectDevice(1), orvaNoError);
    EXPECT_EQ(CallCountOf(orvaCpuAllocation, [] { Request(100); }), 5);
    ASSERT_EQ(orvaSelectDevice(0), orvaNoError);
    MemoryPool<float>::purge();
    EXPECT_EQ(cudalib::floatPool[1].size(), 0u);
}

}  // namespace
