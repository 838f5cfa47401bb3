// Queued work runs only when a wait forces it, and a wait runs only what it depends on under the
// legacy default stream.
#include "PlatformTest.h"

namespace {

using Async = PlatformTest;

// Uses host buffers as probes for when queued device work really runs. The tests queue fills and
// copies, check that the host bytes are still the old ones, force a wait and check them again.
// Each fill has its own value, so the bytes show which item ran. FillAndDownload queues the usual
// pair on one stream, and the tests interleave such pairs with default-stream work, other streams
// and other devices to pin down which items a wait pulls in.
constexpr std::size_t kSize = 1000;

// Queues a fill of d with value and a download of d into host, both on stream.
void FillAndDownload(DeviceBuffer& d, int value, Bytes& host, cudaStream_t stream) {
    // A failed assertion here returns from this helper only; the calling test records the failure
    // and goes on.
    ASSERT_EQ(cudaMemsetAsync(d.get(), value, kSize, stream), cudaSuccess);
    ASSERT_EQ(cudaMemcpyAsync(host.data(), d.get(), kSize, cudaMemcpyDeviceToHost, stream),
              cudaSuccess);
}

TEST_F(Async, QueuedCopiesReadTheirSourceWhenTheyRun) {
    Stream s;
    DeviceBuffer d(kSize);
    Bytes source(kSize, 1), result(kSize, 0);
    ASSERT_EQ(cudaMemcpyAsync(d.get(), source.data(), kSize, cudaMemcpyHostToDevice, s),
              cudaSuccess);
    ASSERT_EQ(cudaMemcpyAsync(result.data(), d.get(), kSize, cudaMemcpyDeviceToHost, s),
              cudaSuccess);
    EXPECT_EQ(result, Bytes(kSize, 0)) << "a host read before the wait must see the old data";
    // Overwritten between queueing and waiting. A result of 2 instead of 1 shows that the upload
    // read host memory during the wait, so a source must stay alive until then.
    source.assign(kSize, 2);
    ASSERT_EQ(cudaStreamSynchronize(s), cudaSuccess);
    EXPECT_EQ(result, Bytes(kSize, 2));
}

TEST_F(Async, MemsetIsQueuedOnTheDefaultStream) {
    DeviceBuffer d(kSize);
    Bytes host(kSize, 0);
    ASSERT_EQ(cudaMemset(d.get(), 7, kSize), cudaSuccess);
    ASSERT_EQ(cudaMemcpyAsync(host.data(), d.get(), kSize, cudaMemcpyDeviceToHost), cudaSuccess);
    EXPECT_EQ(host, Bytes(kSize, 0));
    // The null handle names the default stream, so this one wait runs both the fill and the
    // download.
    ASSERT_EQ(cudaStreamSynchronize(nullptr), cudaSuccess);
    EXPECT_EQ(host, Bytes(kSize, 7));
}

TEST_F(Async, WaitingForOneStreamLeavesAnotherStreamsWork) {
    Stream s1, s2;
    DeviceBuffer d1(kSize), d2(kSize);
    Bytes h1(kSize, 0), h2(kSize, 0);
    // The pair on s2 is queued first, so running items simply in order of submission would change
    // h2 during the wait for s1.
    FillAndDownload(d2, 5, h2, s2);
    FillAndDownload(d1, 3, h1, s1);
    ASSERT_EQ(cudaStreamSynchronize(s1), cudaSuccess);
    EXPECT_EQ(h1, Bytes(kSize, 3));
    EXPECT_EQ(h2, Bytes(kSize, 0));
    ASSERT_EQ(cudaStreamSynchronize(s2), cudaSuccess);
    EXPECT_EQ(h2, Bytes(kSize, 5));
}

// s1: A; default: D; s2: B; s1: C. B waits for D, D for A; C waits for nothing that B needs.
TEST_F(Async, DefaultStreamWorkOrdersCreatedStreams) {
    Stream s1, s2;
    DeviceBuffer d1(kSize), d2(kSize), d3(kSize);
    Bytes a(kSize, 0), b(kSize, 0), c(kSize, 0);
    FillAndDownload(d1, 3, a, s1);
    ASSERT_EQ(cudaMemset(d2.get(), 4, kSize), cudaSuccess);
    ASSERT_EQ(cudaMemcpyAsync(b.data(), d2.get(), kSize, cudaMemcpyDeviceToHost, s2), cudaSuccess);
    // C is behind D on s1 but nothing on s2 needs it. Draining all of s1 to satisfy B would set c
    // to 9 too early.
    FillAndDownload(d3, 9, c, s1);

    ASSERT_EQ(cudaStreamSynchronize(s2), cudaSuccess);
    EXPECT_EQ(b, Bytes(kSize, 4));
    // Nobody waited for s1; a is 3 because the default-stream fill links B back to A.
    EXPECT_EQ(a, Bytes(kSize, 3));
    EXPECT_EQ(c, Bytes(kSize, 0));
    ASSERT_EQ(cudaStreamSynchronize(s1), cudaSuccess);
    EXPECT_EQ(c, Bytes(kSize, 9));
}

// s: A; default: B; s: C; default: D. Waiting for s runs A, B and C; D comes after all of s.
TEST_F(Async, WaitingForAStreamLeavesLaterDefaultStreamWork) {
    Stream s;
    DeviceBuffer d1(kSize), d2(kSize), d3(kSize);
    Bytes a(kSize, 0), c(kSize, 0), d(kSize, 0);
    FillAndDownload(d1, 3, a, s);
    ASSERT_EQ(cudaMemset(d2.get(), 4, kSize), cudaSuccess);
    FillAndDownload(d3, 9, c, s);
    ASSERT_EQ(cudaMemcpyAsync(d.data(), d2.get(), kSize, cudaMemcpyDeviceToHost), cudaSuccess);
    ASSERT_EQ(cudaStreamSynchronize(s), cudaSuccess);
    EXPECT_EQ(a, Bytes(kSize, 3));
    EXPECT_EQ(c, Bytes(kSize, 9));
    EXPECT_EQ(d, Bytes(kSize, 0)) << "default-stream work after the stream's last item waits";
    ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess);
    EXPECT_EQ(d, Bytes(kSize, 4));
}

TEST_F(Async, SynchronousCallsRunEverythingQueuedFirst) {
    Stream s;
    DeviceBuffer d(kSize), other(kSize);
    Bytes h(kSize, 0), scratch(kSize, 0);
    FillAndDownload(d, 3, h, s);
    // This copy shares no buffer with the queued pair, so h changing to 3 shows that the whole
    // queue ran, not just work on the same memory.
    ASSERT_EQ(cudaMemcpy(other.get(), scratch.data(), kSize, cudaMemcpyHostToDevice), cudaSuccess);
    EXPECT_EQ(h, Bytes(kSize, 3)) << "cudaMemcpy";

    FillAndDownload(d, 4, h, s);
    ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess);
    EXPECT_EQ(h, Bytes(kSize, 4)) << "cudaDeviceSynchronize";

    // Allocated with new so that delete decides the moment of the free, while work on the buffer
    // is still queued.
    DeviceBuffer* doomed = new DeviceBuffer(kSize);
    FillAndDownload(*doomed, 6, h, s);
    delete doomed;
    EXPECT_EQ(h, Bytes(kSize, 6)) << "cudaFree";
}

TEST_F(Async, DestroyingAStreamDoesNotWait) {
    DeviceBuffer d(kSize);
    Bytes h(kSize, 0);
    // A raw handle, because the test destroys it itself and then uses the stale value.
    cudaStream_t s = nullptr;
    ASSERT_EQ(cudaStreamCreate(&s), cudaSuccess);
    FillAndDownload(d, 8, h, s);
    ASSERT_EQ(cudaStreamDestroy(s), cudaSuccess);
    EXPECT_EQ(h, Bytes(kSize, 0));
    EXPECT_EQ(cudaStreamSynchronize(s), cudaErrorInvalidResourceHandle);
    EXPECT_EQ(cudaStreamDestroy(s), cudaErrorInvalidResourceHandle);
    EXPECT_EQ(cudaMemcpyAsync(h.data(), d.get(), kSize, cudaMemcpyDeviceToHost, s),
              cudaErrorInvalidResourceHandle);
    EXPECT_EQ(h, Bytes(kSize, 0));
    // The handle is gone, so the orphaned items are reached through a wait for the whole device.
    ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess);
    EXPECT_EQ(h, Bytes(kSize, 8));
}

TEST_F(Async, EachDeviceHasItsOwnQueue) {
    ASSERT_EQ(orvaCpuConfigure("8.0,8.0"), 0);
    ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
    Bytes h(kSize, 0);
    {
        DeviceBuffer d(kSize);
        Stream s;
        FillAndDownload(d, 2, h, s);
        ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
        ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess);
        EXPECT_EQ(h, Bytes(kSize, 0));
        ASSERT_EQ(cudaStreamSynchronize(s), cudaSuccess);  // a stream of device 1, from device 0
        EXPECT_EQ(h, Bytes(kSize, 2));
        // Device 1 is current again when d and s are released, as it was when they were made.
        ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
    }
    ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
}

TEST_F(Async, UnknownStreamsAreRefused) {
    const auto bogus = reinterpret_cast<cudaStream_t>(std::uintptr_t{0x1000});
    EXPECT_EQ(cudaStreamSynchronize(bogus), cudaErrorInvalidResourceHandle);
    EXPECT_EQ(cudaStreamDestroy(bogus), cudaErrorInvalidResourceHandle);
    // Null is accepted as the default stream in a wait, but it cannot be destroyed.
    EXPECT_EQ(cudaStreamDestroy(nullptr), cudaErrorInvalidResourceHandle);
    // There are no bytes to fill, yet the stream handle is still checked.
    EXPECT_EQ(cudaMemsetAsync(nullptr, 0, 0, bogus), cudaErrorInvalidResourceHandle);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidResourceHandle);
    EXPECT_EQ(cudaStreamCreate(nullptr), cudaErrorInvalidValue);
}

}  // namespace
