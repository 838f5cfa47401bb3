// Index arithmetic shared by the kernels. Every element offset is 64-bit and formed here, so a
// matrix whose offsets pass 2^31 is addressed right.
#pragma once

#include <cuda_runtime.h>

#include <cstdint>

namespace cu {

// The offset of element (i, j) of a column-major matrix with leading dimension ld.
__host__ __device__ __forceinline__ std::int64_t Offset(std::int64_t i, std::int64_t j,
                                                        std::int64_t ld) {
    return i + j * ld;
}

// The offset of element k of a vector with increment inc.
__host__ __device__ __forceinline__ std::int64_t Strided(std::int64_t k, std::int64_t inc) {
    return k * inc;
}

// A thread's position in a block of width columns: x runs fastest.
struct ThreadXY {
    int x;
    int y;
};

template <int Width>
__host__ __device__ __forceinline__ ThreadXY Split(int t) {
    return {t % Width, t / Width};
}

}  // namespace cu
