// Running the grid of a queued launch.
#pragma once

#include <orva_cpu_kernel.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace orvacpu {

// A launch's own copy of its parameter buffer, 16-byte aligned. Up to kInline bytes, which covers
// the parameters of linear algebra kernels, it lives inline, so that queueing a small launch
// allocates only its queue entry.
class ParameterCopy {
  public:
    ParameterCopy(const unsigned char* bytes, std::size_t size)
        : spill_(size > kInline ? (size + kSlot - 1) / kSlot : 0) {
        std::memcpy(spill_.empty() ? static_cast<void*>(inline_) : spill_.data(), bytes, size);
    }
    const void* data() const {
        return spill_.empty() ? static_cast<const void*>(inline_) : spill_.data();
    }

  private:
    static constexpr std::size_t kInline = 256;
    static constexpr std::size_t kSlot = sizeof(std::max_align_t);
    alignas(16) unsigned char inline_[kInline];
    std::vector<std::max_align_t> spill_;
};

struct Launch {
    orvaCpuBlockBody body;
    dim3 grid;
    dim3 block;
    bool reverse;  // checking mode: blocks and threads in reverse
    ParameterCopy parameters;
};

// Runs every block of the grid once: sets blockIdx, blockDim, gridDim and the reverse flag of the
// running thread and calls the body with the parameters. Large grids spread over the OpenMP
// threads, each block whole on one thread; small ones run on the calling thread, in linear order
// (x fastest), or from the highest linear index down when reversed. False if a block broke a rule
// of the GPU (a step after a barrier-free one, another thread's register read): on a GPU the
// launch would have failed.
bool RunGrid(const Launch& launch);

}  // namespace orvacpu
