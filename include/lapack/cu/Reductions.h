// What the norm kernels of the LANGE and LANHE modules share: the absolute values they reduce,
// the tree over one block's 256 shared entries, and the two kernels that reduce partial results.
//
// The reduction kernels are one set of template instances for both modules, so they live outside
// any unnamed namespace: each instance has one host function, which both modules register under
// the same name.
#pragma once

#include <math.h>

#include <cstdint>

#include "lapack/cu/Index.h"
#include "lapack/cu/Kernel.h"
#include "orvadev/Complex.h"

namespace cudalib {

// The geometries that the norm kernels name as template arguments. They are names only: no
// launch function builds them, so they have no host-side class.
template <unsigned X, unsigned Y>
class StaticMap2D;
// Block (c, g) covers elements 256g .. 256g + 255 of line c of the matrix: a column of it for
// LANGE, a row of it for LANHE.
template <unsigned N>
class StaticColumnWiseMap;
// Block (r, g) covers elements 256g .. 256g + 255 of line r the other way.
template <unsigned N>
class StaticRowWiseMap;
// One block per reduction.
template <unsigned N>
class StaticOneBlockMap1D;

}  // namespace cudalib

namespace cu {

// Threads per block of every norm kernel, and entries of its shared array.
constexpr int kNormThreads = 256;

// |x|; for a complex x sqrt(re^2 + im^2) as it stands, without scaling, so that a part beyond the
// square root of the largest value overflows.
template <class T>
__device__ __forceinline__ T Magnitude(T x) {
    return fabs(x);
}
template <class R>
__device__ __forceinline__ R Magnitude(orva::Complex<R> z) {
    return sqrt(z.re * z.re + z.im * z.im);
}

// |x|^2; for a complex x re^2 + im^2, each square rounded before the sum.
template <class T>
__device__ __forceinline__ T SquaredMagnitude(T x) {
    return x * x;
}
template <class R>
__device__ __forceinline__ R SquaredMagnitude(orva::Complex<R> z) {
    return z.re * z.re + z.im * z.im;
}

// The two ways in which the norm kernels combine values. The larger of two values stays; a NaN
// on either side wins, so that a norm over a NaN is NaN whatever the order in which the tree
// meets it.
struct Larger {
    template <class R>
    __device__ __forceinline__ R operator()(R a, R b) const {
        return b > a || isnan(b) ? b : a;
    }
};

struct Sum {
    template <class R>
    __device__ __forceinline__ R operator()(R a, R b) const {
        return a + b;
    }
};

// Combines the 256 entries of work into work[0]: at steps 128, 64, .., 1 thread t < step combines
// its entry with entry t + step, then all threads meet at a barrier.
template <class R, class Combine>
__device__ __forceinline__ void ReduceTree(R (&work)[kNormThreads], Combine combine) {
    for (int step = kNormThreads / 2; step > 0; step /= 2) {
        Phase<kNormThreads>([&](int t) {
            if (t < step) work[t] = combine(work[t], work[t + step]);
        });
    }
}

// The tree over work, then thread 0 writes the block's result to *result.
template <class Combine, class R>
__device__ __forceinline__ void FinishBlock(R (&work)[kNormThreads], R* result) {
    ReduceTree(work, Combine{});
    EachThread<kNormThreads>([&](int t) {
        if (t == 0) *result = work[0];
    });
}

// Block b reduces in[b n] .. in[b n + n - 1] into out[b], from the value 0: thread t first
// combines the elements t, t + 256, .. in that order, then the tree combines the threads.
template <class Combine, class R>
__device__ __forceinline__ void ReduceSegment(R (&work)[kNormThreads], const R* in, R* out, int n) {
    const Combine combine{};
    const int b = static_cast<int>(blockIdx.x);
    Phase<kNormThreads>([&](int t) {
        R value = 0;
        for (std::int64_t k = t; k < n; k += kNormThreads)
            value = combine(value, in[Offset(k, b, n)]);
        work[t] = value;
    });
    FinishBlock<Combine>(work, out + b);
}

}  // namespace cu

// out[b] := the sum of in[b n] .. in[b n + n - 1]; every map lays its blocks out alike.
template <class Map, class R>
__global__ void __launch_bounds__(cu::kNormThreads) findSum_k(R* in, R* out, int n) {
    __shared__ R work[cu::kNormThreads];
    cu::ReduceSegment<cu::Sum>(work, in, out, n);
}

// out[b] := the largest of 0 and in[b n] .. in[b n + n - 1].
template <class Map, class R>
__global__ void __launch_bounds__(cu::kNormThreads) findMaxValue_k(R* in, R* out, int n) {
    __shared__ R work[cu::kNormThreads];
    cu::ReduceSegment<cu::Larger>(work, in, out, n);
}
