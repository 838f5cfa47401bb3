// A CUDA stream, shared through handles. A stream is created only on a device that copies while
// it computes; elsewhere the handle stands for the default stream, on which the asynchronous
// copies run synchronously. An empty handle is the default stream.
#pragma once

#include <cuda_runtime.h>

#include <boost/shared_ptr.hpp>

namespace cudalib {

class Stream {
  public:
    Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // Does not wait for the stream's work.
    ~Stream();

    cudaStream_t get() const { return stream_; }
    void synchronize() const;

  private:
    cudaStream_t stream_ = nullptr;
    int device_ = -1;
};

class StreamHandle {
  public:
    // A new stream on the current device.
    StreamHandle();
    // The default stream; the argument, always 0, is not kept.
    explicit StreamHandle(cudaStream_t);

    cudaStream_t get() const { return stream_ ? stream_->get() : nullptr; }
    bool isDefault() const { return get() == nullptr; }
    // Waits for the stream; for the default stream after raising an error left pending.
    void synchronize() const;
    long useCount() const { return stream_.use_count(); }

    friend bool operator==(const StreamHandle& a, const StreamHandle& b) {
        return a.stream_ == b.stream_;
    }
    friend bool operator!=(const StreamHandle& a, const StreamHandle& b) { return !(a == b); }

  private:
    boost::shared_ptr<Stream> stream_;
};

}  // namespace cudalib
