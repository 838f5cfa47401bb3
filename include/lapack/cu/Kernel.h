// How a kernel is written and launched, on a GPU and on the CPU platform. This is the one file
// that knows the difference.
//
// A kernel is the code of one block, as a sequence of steps:
//
//     Phase<256>([&](int t) { partial[t] = ...; });      every thread t, then a barrier
//     Chain<64>(count, [&](int r) {                      every thread t takes its steps
//         const T c = cs[r];                             r = 0 .. count - 1 alone, then a
//         return [&, c](int t) { run[t] *= c; };         barrier; step(r) is what step r does
//     });                                                alike in every thread, and returns
//                                                        the part of thread t
//     EachThread<256>([&](int t) { out[...] = ...; });   every thread t, no barrier
//
// On a GPU a phase is its body run by the calling thread followed by __syncthreads(); on the CPU
// it is a loop over the block's threads, and the blocks of a launch run in parallel. So a barrier
// cannot be forgotten, and the CPU runs the very code that the GPU gets. Code between steps is
// the same for every thread of the block and writes no memory. N is the block's thread count, a
// constant of the kernel, which declares it to the compiler as __launch_bounds__(N) so that ptxas
// holds its registers within what a block of N threads gets. Rounding is what the code says:
// fma() where a fused multiply-add is meant; kernels are compiled without contraction.
// AtomicAdd(address, value) adds into an element that threads of several blocks update at once.
//
// Four rules, which the CPU platform checks: it fails the launch of a block that breaks one of
// the first three, where a GPU's launch would fail or give another result (the failure shows at
// the next wait on the device), and it runs chains so that breaking the fourth gives a wrong
// result in checking mode.
//  - A block has the threads that its kernel is written for: N for Phase<N>, Chain<N>,
//    EachThread<N> and PerThread<T, N>, in any shape, and X x Y x 1 for Phase<X, Y>. On a GPU a
//    step runs the block's threads, here the kernel's, so that a block of another count gives
//    another result there; a block of the count of Phase<X, Y> in another shape is not the block
//    that its kernel is written for either, and fails alike.
//  - An EachThread is the block's last step. Nothing follows it that could read what its threads
//    wrote, since on a GPU no barrier stands between them; a kernel that goes on after a step
//    takes a Phase there.
//  - A value that a thread keeps from one step to the next is a PerThread<T, N>: a register on a
//    GPU, an array on the CPU. Thread t reads and writes only its own, as v[t], and only in its
//    own step: an index other than the running thread's, or any index in the code between steps,
//    fails the launch. Threads share values through __shared__ arrays and a Phase.
//  - In a Chain no thread reads what another thread writes in the same chain: the steps of
//    different threads have no barrier between them. The CPU takes a chain's steps in two orders
//    that a GPU may also take: step by step, every thread's step r before any thread's step
//    r + 1, so that the threads' work side by side runs as vector code; and in checking mode
//    thread by thread, each thread's whole chain before the next one's, the even threads upwards
//    and then the odd ones downwards. Between a thread and one at any offset short of N - 1 some
//    pairs then run each way round, so a read of another thread's value gives another result in
//    one order than in the other, whether it reads a later thread or an earlier one, unless the
//    value it reads is the same whichever of that thread's steps have run.
//
// Rules that nothing checks, which the writer of a kernel keeps. The CPU runs a block's threads
// one after another in one frame, so that it cannot tell what a thread reaches by its own name
// from what it reaches through another's, and these pass unseen here while a GPU gives another
// value:
//  - A variable that one thread writes in a step and others read is __shared__. A plain local of
//    the kernel is one per thread on a GPU, and one for the whole block here.
//  - A register is reached as v[t], in thread t's own step, and no other way: a pointer to one
//    left in shared memory, or a reference to one kept from one step to the next, reads here the
//    slot that a GPU's thread could not reach.
//
// A module, one file of kernels, ends with the list of its kernels (its registration):
//
//     static const cu::Module<ColumnSums_k<float>, ColumnSums_k<double>> module("Sums");
//
// and a launch function starts one with Launch<ColumnSums_k<T>>(map, arguments...), where map
// gives gridDim() and blockDim().
#pragma once

#include <cuda_runtime.h>

#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "orvadev/Complex.h"

#if !defined(__CUDACC__)
#include <cstdlib>
#include <string>

#include "orva_cpu_kernel.h"
#endif

namespace cu {

template <class F>
struct KernelSignature;
template <class... P>
struct KernelSignature<void (*)(P...)> {
    template <std::size_t I>
    using Parameter = std::tuple_element_t<I, std::tuple<P...>>;
    static constexpr std::size_t count = sizeof...(P);
};

#if defined(__CUDACC__)

// ---- On a GPU --------------------------------------------------------------------------------

__device__ __forceinline__ int ThreadRank() {
    return threadIdx.x + blockDim.x * (threadIdx.y + blockDim.y * threadIdx.z);
}

template <int N, class Body>
__device__ __forceinline__ void Phase(Body body) {
    body(ThreadRank());
    __syncthreads();
}

template <int X, int Y, class Body>
__device__ __forceinline__ void Phase(Body body) {
    body(ThreadRank());
    __syncthreads();
}

template <int N, class Step>
__device__ __forceinline__ void Chain(int count, Step step) {
    const int t = ThreadRank();
    for (int r = 0; r < count; ++r) step(r)(t);
    __syncthreads();
}

template <int N, class Body>
__device__ __forceinline__ void EachThread(Body body) {
    body(ThreadRank());
}

// A hint that p will be read soon. A GPU's warps hide the latency of their loads themselves.
template <class T>
__device__ __forceinline__ void Prefetch(const T*) {}

template <class T, int N>
class PerThread {
  public:
    __device__ T& operator[](int) { return value_; }

  private:
    T value_;
};

template <auto Kernel, class Map, class... A>
void LaunchOn(cudaStream_t stream, const Map& map, A... args) {
    Kernel<<<map.gridDim(), map.blockDim(), 0, stream>>>(args...);
}

// The toolchain registers every kernel of the file at load; naming the kernels here makes it
// compile those that nothing launches.
template <auto... Kernels>
class Module {
  public:
    explicit Module(const char*) {}
};

namespace detail {

// *address += value as one indivisible update: a float by the device's atomic add, a double by
// a 64-bit compare-and-swap loop that retries with the value it found.
__device__ __forceinline__ void AtomicAddReal(float* address, float value) {
    atomicAdd(address, value);
}
__device__ __forceinline__ void AtomicAddReal(double* address, double value) {
    auto* bits = reinterpret_cast<unsigned long long*>(address);
    unsigned long long found = *bits, expected;
    do {
        expected = found;
        found =
            atomicCAS(bits, expected, __double_as_longlong(__longlong_as_double(expected) + value));
    } while (found != expected);
}

}  // namespace detail

#else

// ---- On the CPU platform ---------------------------------------------------------------------

namespace detail {

// Runs body(t) as thread t: meanwhile the block's PerThread values answer to t alone.
template <class Body>
__forceinline__ void AsThread(int t, Body& body) {
    orvaCpuRunningThread = t;
    body(t);
}

template <int N, class Body>
inline void EveryThread(Body body) {
    if (orvaCpuReverseThreads()) {
        for (int t = N - 1; t >= 0; --t) AsThread(t, body);
    } else {
        for (int t = 0; t < N; ++t) AsThread(t, body);
    }
    orvaCpuRunningThread = -1;
}

// Begins a step of N threads, in a block X threads wide when X is not 0.
template <int N, int X = 0>
__forceinline__ void BeginStep(bool barrierAfter) {
    if constexpr (X == 0) {
        orvaCpuExpectThreads(N);
    } else {
        orvaCpuExpectShape(X, N / X);
    }
    orvaCpuBeginStep(barrierAfter);
}

// The thread that takes its whole chain i-th in checking mode: the even threads upwards, then the
// odd ones downwards, the order that the chain's rule at the head of this file asks for. One loop
// over i keeps the chain's body in one place in the code.
template <int N>
__forceinline__ int EvenThreadsUpOddDown(int i) {
    constexpr int evens = (N + 1) / 2;
    return i < evens ? 2 * i : N / 2 * 2 - 1 - 2 * (i - evens);
}

}  // namespace detail

template <int N, class Body>
inline void Phase(Body body) {
    detail::BeginStep<N>(true);
    detail::EveryThread<N>(body);
}

// A block of X x Y threads, thread t = x + X y: the loop over x is innermost, so that what the
// threads of a row do side by side can run as vector code.
template <int X, int Y, class Body>
inline void Phase(Body body) {
    detail::BeginStep<X * Y, X>(true);
    if (orvaCpuReverseThreads()) {
        for (int y = Y - 1; y >= 0; --y)
            for (int x = X - 1; x >= 0; --x) detail::AsThread(x + X * y, body);
    } else {
        for (int y = 0; y < Y; ++y)
            for (int x = 0; x < X; ++x) detail::AsThread(x + X * y, body);
    }
    orvaCpuRunningThread = -1;
}

// Step by step, or in checking mode thread by thread as EvenThreadsUpOddDown takes them: two
// orders of a GPU's. The part of a step that is alike in every thread runs where no thread does.
template <int N, class Step>
inline void Chain(int count, Step step) {
    detail::BeginStep<N>(true);
    const auto sharedPart = [&](int r) {
        orvaCpuRunningThread = -1;
        return step(r);
    };
    if (orvaCpuReverseThreads()) {
        for (int i = 0; i < N; ++i) {
            const int t = detail::EvenThreadsUpOddDown<N>(i);
            for (int r = 0; r < count; ++r) {
                auto threadPart = sharedPart(r);
                detail::AsThread(t, threadPart);
            }
        }
    } else {
        for (int r = 0; r < count; ++r) {
            auto threadPart = sharedPart(r);
            for (int t = 0; t < N; ++t) detail::AsThread(t, threadPart);
        }
    }
    orvaCpuRunningThread = -1;
}

// A step without a barrier ends the block: the platform fails a launch whose block begins
// another step after it.
template <int N, class Body>
inline void EachThread(Body body) {
    detail::BeginStep<N>(false);
    detail::EveryThread<N>(body);
}

// A hint that p will be read soon: the CPU's prefetchers lose track of the many columns that the
// threads of a block read side by side. p need not point into an allocation.
template <class T>
inline void Prefetch(const T* p) {
    __builtin_prefetch(p);
}

// Thread t's value, for thread t in its own step alone; any other index fails the launch, as
// does a block of other than N threads.
template <class T, int N>
class PerThread {
  public:
    PerThread() { orvaCpuExpectThreads(N); }
    T& operator[](int t) {
        if (__builtin_expect(t != orvaCpuRunningThread, 0)) t = orvaCpuForeignIndex(t, N);
        return values_[t];
    }

  private:
    T values_[N];
};

namespace detail {

// Kernel parameters lie one after another, each at the next multiple of its alignment.
template <class... P>
struct ParameterLayout {
    static constexpr std::size_t Offset(std::size_t i) {
        // Arguments travel by their sizes, pointers among them.
        constexpr std::size_t sizes[] = {sizeof(P)..., 0};  // NOLINT(bugprone-sizeof-expression)
        constexpr std::size_t aligns[] = {alignof(P)..., 1};
        std::size_t offset = 0;
        for (std::size_t k = 0; k <= i; ++k) {
            offset = (offset + aligns[k] - 1) / aligns[k] * aligns[k];
            if (k < i) offset += sizes[k];
        }
        return offset;
    }
};

template <class F>
struct LayoutOf;
template <class... P>
struct LayoutOf<void (*)(P...)> {
    using type = ParameterLayout<P...>;
};

// A device pointer parameter becomes the address the kernel may use; any other parameter is
// passed as it is.
template <class P>
P Received(const unsigned char* buffer) {
    P value;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): P may be a pointer.
    std::memcpy(static_cast<void*>(&value), buffer, sizeof(P));
    if constexpr (std::is_pointer_v<P>) {
        return static_cast<P>(orvaCpuKernelPointer(value));
    } else {
        return value;
    }
}

template <auto Kernel, std::size_t... I>
void CallWith(const unsigned char* buffer, std::index_sequence<I...>) {
    using Layout = typename LayoutOf<decltype(Kernel)>::type;
    using Signature = KernelSignature<decltype(Kernel)>;
    Kernel(Received<typename Signature::template Parameter<I>>(buffer + Layout::Offset(I))...);
}

// The block body that the platform runs once per block with the launch's parameter buffer.
template <auto Kernel>
void RunBlock(const void* parameters) {
    CallWith<Kernel>(static_cast<const unsigned char*>(parameters),
                     std::make_index_sequence<KernelSignature<decltype(Kernel)>::count>());
}

template <auto Kernel, std::size_t... I, class... A>
bool SetUpArguments(std::index_sequence<I...>, A... args) {
    using Layout = typename LayoutOf<decltype(Kernel)>::type;
    using Signature = KernelSignature<decltype(Kernel)>;
    const std::tuple<typename Signature::template Parameter<I>...> values(args...);
    // NOLINTNEXTLINE(bugprone-sizeof-expression): an argument may be a pointer.
    return ((cudaSetupArgument(&std::get<I>(values), sizeof(std::get<I>(values)),
                               Layout::Offset(I)) == cudaSuccess) &&
            ...);
}

// The kernel's name as its template instance reads in source.
template <auto Kernel>
const char* KernelName() {
    // Read here, not in the lambda, whose own name would be read instead.
    static const char* const name = [](const std::string& pretty) {
        const std::size_t start = pretty.find("Kernel = ") + 9;
        std::string text = pretty.substr(start, pretty.find_first_of(";]", start) - start);
        for (const std::string hidden : {"{anonymous}::", "<unnamed>::", "&"}) {
            for (std::size_t at; (at = text.find(hidden)) != std::string::npos;)
                text.erase(at, hidden.size());
        }
        return static_cast<const char*>(strdup(text.c_str()));
    }(__PRETTY_FUNCTION__);
    return name;
}

}  // namespace detail

template <auto Kernel, class Map, class... A>
void LaunchOn(cudaStream_t stream, const Map& map, A... args) {
    if (cudaConfigureCall(map.gridDim(), map.blockDim(), 0, stream) != cudaSuccess) return;
    using Signature = KernelSignature<decltype(Kernel)>;
    if (!detail::SetUpArguments<Kernel>(std::make_index_sequence<Signature::count>(), args...))
        return;
    cudaLaunch(reinterpret_cast<const void*>(&detail::RunBlock<Kernel>));
}

// Registers the module and its kernels with the platform at load; at unload, after the
// library's globals are gone, the module is unregistered.
template <auto... Kernels>
class Module {
  public:
    explicit Module(const char* name) {
        binary_ = {kOrvaCpuFatBinaryMagic, name};
        handle_ = __cudaRegisterFatBinary(&binary_);
        std::atexit(&Unregister);
        (Register<Kernels>(), ...);
    }

  private:
    template <auto Kernel>
    static void Register() {
        char* name = const_cast<char*>(detail::KernelName<Kernel>());
        __cudaRegisterFunction(handle_, reinterpret_cast<const char*>(&detail::RunBlock<Kernel>),
                               name, name, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    static void Unregister() { __cudaUnregisterFatBinary(handle_); }

    static inline orvaCpuFatBinary binary_;
    static inline void** handle_ = nullptr;
};

namespace detail {

// *address += value as one indivisible update, for any thread of any block: a compare-and-swap
// loop on the value's bit pattern, which retries with the value it found.
template <class R>
inline void AtomicAddReal(R* address, R value) {
    R expected;
    __atomic_load(address, &expected, __ATOMIC_RELAXED);
    R sum = expected + value;
    while (!__atomic_compare_exchange(address, &expected, &sum, true, __ATOMIC_RELAXED,
                                      __ATOMIC_RELAXED))
        sum = expected + value;
}

}  // namespace detail

#endif

// *address += value for an element type, as one indivisible update of each real part: concurrent
// additions to one element all count, in an order that may differ from run to run.
template <class T>
__device__ __forceinline__ void AtomicAdd(T* address, T value) {
    if constexpr (orva::IsComplex<T>::value) {
        detail::AtomicAddReal(&address->re, value.re);
        detail::AtomicAddReal(&address->im, value.im);
    } else {
        detail::AtomicAddReal(address, value);
    }
}

template <auto Kernel, class Map, class... A>
void Launch(const Map& map, A... args) {
    LaunchOn<Kernel>(nullptr, map, args...);
}

}  // namespace cu
