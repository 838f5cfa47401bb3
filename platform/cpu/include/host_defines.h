/* Where a function may run, and what a kernel source says about its memory. On this platform host
 * and device code are the same host code, so the qualifiers say nothing to the compiler; they let
 * one source carry them for a real GPU and still compile as plain C or C++ here. */
#ifndef ORVA_CPU_HOST_DEFINES_H
#define ORVA_CPU_HOST_DEFINES_H

#define __host__
#define __device__
/* A kernel is the body of one block, an ordinary function here. */
#define __global__
/* Memory shared by the threads of a block: the block runs whole in one call of its body, so an
 * automatic variable of that call is exactly the block's shared memory. */
#define __shared__
#define __forceinline__ inline __attribute__((always_inline))
/* Occupancy hints for the GPU's register allocator; nothing to allocate here. */
#define __launch_bounds__(...)
/* GCC and Clang know __restrict__ with the meaning it has on a GPU; other compilers drop it. */
#if !defined(__GNUC__)
#define __restrict__
#endif

#endif
