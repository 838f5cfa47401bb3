// Several host threads on one or two devices at once.
#include <atomic>
#include <thread>
#include <vector>

#include "PlatformTest.h"

namespace {

using Threads = PlatformTest;

// One thread's work: round trips through its own stream, checked, with a wait for the whole
// device now and then that runs other threads' work as well.
int RoundTrips(int device, int seed) {
    if (cudaSetDevice(device) != cudaSuccess) return 1;
    int failures = 0;
    Stream s;
    for (int i = 0; i < 60; ++i) {
        const std::size_t bytes = 1 + std::size_t((seed * 131 + i * 977) % 5000);
        const auto value = static_cast<unsigned char>(seed + i);
        Bytes source(bytes, value), result(bytes, 0);
        DeviceBuffer d(bytes);
        cudaMemcpyAsync(d.get(), source.data(), bytes, cudaMemcpyHostToDevice, s);
        cudaMemsetAsync(d.get(), value + 1, bytes / 2, s);
        cudaMemcpyAsync(result.data(), d.get(), bytes, cudaMemcpyDeviceToHost, s);
        if (i % 7 == 0) cudaDeviceSynchronize();
        if (cudaStreamSynchronize(s) != cudaSuccess) ++failures;
        for (std::size_t k = 0; k < bytes; ++k)
            failures += result[k] != (k < bytes / 2 ? value + 1 : value);
    }
    return failures + (cudaGetLastError() != cudaSuccess);
}

TEST_F(Threads, RoundTripsOnTwoDevicesAtOnce) {
    ASSERT_EQ(orvaCpuConfigure("8.0,8.0"), 0);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&failures, t] { failures += RoundTrips(t % 2, t); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, 0);
}

}  // namespace
