/*
 * Creates, waits for and destroys CUDA streams, with a null stream_ standing for the default
 * stream throughout.
 */
#include "cudalib/Stream.h"

#include "core/CudaErrors.h"
#include "core/Devices.h"

namespace cudalib {

Stream::Stream() {
    if (!CanOverlap(CurrentDevice())) return;
    CudaErrorCheck{};
    device_ = CurrentDevice();
    CheckCudaError(cudaStreamCreate(&stream_));
}

Stream::~Stream() {
    if (stream_) cudaStreamDestroy(stream_);
    stream_ = nullptr;
}

void Stream::synchronize() const {
    if (!stream_) return;
    CudaErrorCheck{};
    CheckCudaError(cudaStreamSynchronize(stream_));
}

StreamHandle::StreamHandle() : stream_(new Stream) {}

// Allocates no Stream, so handles built this way compare equal.
StreamHandle::StreamHandle(cudaStream_t) {}

void StreamHandle::synchronize() const {
    // A handle whose Stream created nothing also counts as default and waits below, not in
    // Stream::synchronize, which would return at once.
    if (!isDefault()) return stream_->synchronize();
    CudaErrorCheck{};
    CheckCudaError(cudaStreamSynchronize(nullptr));
}

}  // namespace cudalib
