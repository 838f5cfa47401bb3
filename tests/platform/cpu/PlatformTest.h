// The fixture and helpers shared by the platform's tests.
#pragma once

#include <cuda_runtime.h>
#include <gtest/gtest.h>
#include <orva_cpu.h>

#include <cstddef>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Each test starts on one device of 8.0, current on this thread, with no pending fault, no record
// and no last error, and must give back every allocation, stream and handle it made.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    struct Held {
        std::size_t device[2];
        std::size_t host;
        int streams;
        int handles;
        bool operator==(const Held& o) const;
    };
    static Held Snapshot();
    Held before_{};
};

// Device memory freed at the end of the scope.
class DeviceBuffer {
  public:
    explicit DeviceBuffer(std::size_t bytes);
    ~DeviceBuffer() { cudaFree(address_); }
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    char* get() const { return static_cast<char*>(address_); }

  private:
    void* address_ = nullptr;
};

// A created stream, destroyed at the end of the scope.
class Stream {
  public:
    Stream() { EXPECT_EQ(cudaStreamCreate(&stream_), cudaSuccess); }
    ~Stream() { cudaStreamDestroy(stream_); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    operator cudaStream_t() const { return stream_; }

  private:
    cudaStream_t stream_ = nullptr;
};

// Synchronous transfers of whole byte vectors.
Bytes Download(const void* device, std::size_t bytes);
void Upload(void* device, const Bytes& host);

// Sets checking mode for the scope, then restores it.
class CheckingMode {
  public:
    explicit CheckingMode(int on) : saved_(orvaCpuChecking()) { orvaCpuSetChecking(on); }
    ~CheckingMode() { orvaCpuSetChecking(saved_); }

  private:
    int saved_;
};
