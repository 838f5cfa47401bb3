/*
 * Brackets a test with a reset of the platform and a before-and-after comparison of the resources
 * in use, so a leak fails the test that caused it; the helpers report failed calls as non-fatal
 * failures and carry on.
 */
#include "PlatformTest.h"

void PlatformTest::SetUp() {
    ASSERT_EQ(orvaCpuConfigure("8.0"), 0);
    ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
    for (int k = 0; k < orvaCpuCallKinds; ++k) orvaCpuFailCall(orvaCpuCallKind(k), 0, 0);
    orvaCpuLogStart();  // clears the record
    orvaCpuLogStop();
    cudaGetLastError();
    before_ = Snapshot();
}

void PlatformTest::TearDown() {
    // A test may have configured two devices, as "8.0,8.0" does, so the single one is restored
    // before comparing with the snapshot, which SetUp took in that state.
    orvaCpuConfigure("8.0");
    EXPECT_TRUE(Snapshot() == before_) << "the test left allocations, streams or handles behind";
}

PlatformTest::Held PlatformTest::Snapshot() {
    return {{orvaCpuDeviceBytesInUse(0), orvaCpuDeviceBytesInUse(1)},
            orvaCpuHostBytesInUse(),
            orvaCpuLiveStreams(),
            orvaCpuLiveHandles()};
}

bool PlatformTest::Held::operator==(const Held& o) const {
    return device[0] == o.device[0] && device[1] == o.device[1] && host == o.host &&
           streams == o.streams && handles == o.handles;
}

DeviceBuffer::DeviceBuffer(std::size_t bytes) {
    EXPECT_EQ(cudaMalloc(&address_, bytes), cudaSuccess);
}

Bytes Download(const void* device, std::size_t bytes) {
    Bytes host(bytes);
    EXPECT_EQ(cudaMemcpy(host.data(), device, bytes, cudaMemcpyDeviceToHost), cudaSuccess);
    return host;
}

void Upload(void* device, const Bytes& host) {
    EXPECT_EQ(cudaMemcpy(device, host.data(), host.size(), cudaMemcpyHostToDevice), cudaSuccess);
}
