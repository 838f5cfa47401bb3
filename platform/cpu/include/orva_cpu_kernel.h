// How a block runs on this platform, for the code that writes kernels for it.
//
// A kernel's block body is a function void(const void* parameters), registered as the kernel's
// host function. For each block of a launch the platform sets blockIdx, blockDim and gridDim of
// the thread that runs the block and calls the body once with the launch's parameter buffer,
// which is 16-byte aligned. A block runs whole on one thread; blocks may run on several threads at
// once, in any order. A body must not throw nor call the platform.
#ifndef ORVA_CPU_KERNEL_H
#define ORVA_CPU_KERNEL_H

#ifndef __cplusplus
#error "orva_cpu_kernel.h is C++"
#endif

#include <cstdint>

#include "cuda_runtime.h"
#include "orva_cpu_modules.h"

using orvaCpuBlockBody = void (*)(const void* parameters);

// The state of the running block, below, is per thread and read by every step of every kernel, also
// from a shared library of kernels, so that reading it must cost about a load. Each variable of it
// is declared here as `extern ORVA_CPU_BLOCK_STATE type name;`, and the platform defines it with
// the same words; never as thread_local, whose extern variables of a class type such as dim3 are
// reached through a call of an initialisation wrapper, while __thread has no dynamic
// initialisation. The code that includes this header also reaches them by TLS descriptors (the
// platform's target sets that dialect for it): with the platform loaded at start-up, as a program
// links it, that is a call of two instructions that keeps every register, where the default model
// calls __tls_get_addr, which clobbers the caller's registers at every step. The initial-exec model
// would save that call but needs the platform's whole thread-local block to be static, and that
// block holds the pending launch configurations with their parameter buffers: a program could no
// longer open the library with dlopen.
#define ORVA_CPU_BLOCK_STATE __thread

// The block that the calling thread is running.
extern ORVA_CPU_BLOCK_STATE uint3 blockIdx;
extern ORVA_CPU_BLOCK_STATE dim3 blockDim;
extern ORVA_CPU_BLOCK_STATE dim3 gridDim;

// Whether the running block is to run its threads in reverse order. It is in checking mode, where
// blocks run from the highest linear index down as well, so that code relying on an order of
// either shows.
extern ORVA_CPU_BLOCK_STATE bool orvaCpuThreadsReversed;

inline bool orvaCpuReverseThreads() { return orvaCpuThreadsReversed; }

// The steps of the running block. A step with a barrier after it is a phase; one without is the
// block's last step, since on a GPU what its threads wrote is not yet seen by the others. A step
// that a block begins after a barrier-free one would read without the barrier: the platform
// then fails the launch, as a GPU's launch fails, and reports it at the next wait on the device.
// The platform clears these before each block and reads orvaCpuBlockFailed after it.
extern ORVA_CPU_BLOCK_STATE bool orvaCpuStepWithoutBarrier;  // the block's last step had no barrier
extern ORVA_CPU_BLOCK_STATE bool orvaCpuBlockFailed;         // the block broke a rule of the GPU

inline void orvaCpuBeginStep(bool barrierAfter) {
    if (orvaCpuStepWithoutBarrier) orvaCpuBlockFailed = true;
    orvaCpuStepWithoutBarrier = !barrierAfter;
}

// The shape of the running block: its thread count, and its threads along x where it is one
// layer deep (blockDim.z = 1), or 0 where it is not. A step here runs the threads that its kernel
// names, where a GPU runs the block's, so a block of another count would give another result
// there: the code that runs a step names the shape it is written for first, and a block of any
// other fails. The platform sets these with blockDim.
extern ORVA_CPU_BLOCK_STATE int orvaCpuBlockThreads;
extern ORVA_CPU_BLOCK_STATE int orvaCpuBlockWidth;

// A block of n threads, of any shape.
inline void orvaCpuExpectThreads(int n) {
    if (n != orvaCpuBlockThreads) orvaCpuBlockFailed = true;
}

// A block of x by y threads, one layer deep: a step written for that shape names it whole.
inline void orvaCpuExpectShape(int x, int y) {
    if (x != orvaCpuBlockWidth || x * y != orvaCpuBlockThreads) orvaCpuBlockFailed = true;
}

// The thread of the running block whose step runs now, or -1 between steps, where none does. A
// value that a thread keeps across steps is a register on a GPU, which only its own thread can
// read: the code that keeps such values asks this before it hands one out.
extern ORVA_CPU_BLOCK_STATE int orvaCpuRunningThread;

// A value of thread index asked for while thread orvaCpuRunningThread, or none, runs: on a GPU
// that read gives another value than here, so the block fails. Returns an index below n to read
// instead, so that the failing block stays within its own memory.
[[gnu::cold, gnu::noinline]] inline int orvaCpuForeignIndex(int index, int n) {
    orvaCpuBlockFailed = true;
    return index >= 0 && index < n ? index : 0;
}

// The bit that marks a device address; the platform removes it before touching memory.
constexpr std::uintptr_t kOrvaCpuDeviceTag = std::uintptr_t{1} << 62;

// What a kernel parameter of pointer type becomes: null stays null; a device address loses its
// tag, so the kernel can use it; any other pointer, a host address passed by mistake, gains the
// tag, so that its first use faults at once, as it would on a GPU.
inline void* orvaCpuKernelPointer(const void* p) {
    const auto bits = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t flip = bits != 0 ? kOrvaCpuDeviceTag : 0;
    return reinterpret_cast<void*>(bits ^ flip);
}

// The fat binary of a module on this platform, given to __cudaRegisterFatBinary.
constexpr unsigned kOrvaCpuFatBinaryMagic = 0x4f525641u;

struct orvaCpuFatBinary {
    unsigned magic;    // kOrvaCpuFatBinaryMagic
    const char* name;  // the module's name, copied at registration
};

#endif
