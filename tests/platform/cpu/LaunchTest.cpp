// Kernel launches: parameters, grids, limits and errors, queueing, checking mode, kernel pointers,
// injected faults and the record.
#include <omp.h>
#include <pthread.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TestKernels.h"

namespace {

using Launches = PlatformTest;
using LaunchesDeathTest = PlatformTest;

// ---- Block bodies ----------------------------------------------------------------------------

// What a block saw, in the slot of its linear index.
struct Seen {
    uint3 index;
    dim3 block, grid;
    int runs, order, reversed;
    unsigned long long thread;
};

// (Seen* seen, int* next): each block notes itself, and the how-many-th block it was.
void NoteBlock(const void* p) {
    Seen& s = Parameter<Seen*>(p, 0)[LinearBlock()];
    s.index = blockIdx;
    s.block = blockDim;
    s.grid = gridDim;
    ++s.runs;
    s.order = __atomic_fetch_add(Parameter<int*>(p, 8), 1, __ATOMIC_RELAXED);
    s.reversed = orvaCpuReverseThreads();
    s.thread = pthread_self();
}

// (int* counter): counts the blocks that run.
void CountBlocks(const void* p) { __atomic_fetch_add(Parameter<int*>(p, 0), 1, __ATOMIC_RELAXED); }

// (int* data): doubles data[i] for each thread i of the one-dimensional launch.
void Double(const void* p) {
    int* data = Parameter<int*>(p, 0);
    for (unsigned t = 0; t < blockDim.x; ++t) data[blockIdx.x * blockDim.x + t] *= 2;
}

// (int* target): writes 1 through the pointer.
void WriteOne(const void* p) { *Parameter<int*>(p, 0) = 1; }

// Parameters placed by hand.
struct Received {
    double d;
    int i;
    char c;
    int last;
    bool aligned;  // the buffer, to 16 bytes
};

// (0: Received* out, 8: double, 16: int, 20: char, 24: int offset, offset: int last)
void ReadParameters(const void* p) {
    *Parameter<Received*>(p, 0) = {Parameter<double>(p, 8), Parameter<int>(p, 16),
                                   Parameter<char>(p, 20),
                                   Parameter<int>(p, std::size_t(Parameter<int>(p, 24))),
                                   reinterpret_cast<std::uintptr_t>(p) % 16 == 0};
}

// A kernel in phases, as the library writes them: the sum of each column, by a tree over the
// block's 64 threads in shared memory.
constexpr int kThreads = 64;

template <class Body>
__forceinline__ void Phase(Body body) {
    if (orvaCpuReverseThreads()) {
        for (int t = kThreads - 1; t >= 0; --t) body(t);
    } else {
        for (int t = 0; t < kThreads; ++t) body(t);
    }
}

__global__ void __launch_bounds__(kThreads)
    ColumnSums(int m, const double* __restrict__ A, int lda, double* __restrict__ sums) {
    __shared__ double partial[kThreads];
    const int j = static_cast<int>(blockIdx.x);
    Phase([&](int t) {
        partial[t] = 0;
        for (int i = t; i < m; i += kThreads) partial[t] += A[i + j * lda];
    });
    for (int step = kThreads / 2; step > 0; step /= 2)
        Phase([&](int t) {
            if (t < step) partial[t] += partial[t + step];
        });
    Phase([&](int t) {
        if (t == 0) sums[j] = partial[0];
    });
}

void ColumnSumsBody(const void* p) {
    ColumnSums(Parameter<int>(p, 0), Parameter<const double*>(p, 8), Parameter<int>(p, 16),
               Parameter<double*>(p, 24));
}

// (int* counter, int missing): block number missing begins a step after a barrier-free one; the
// others end with a barrier-free step after a phase, as the rule allows, and the next block on
// the same thread begins afresh. Every block counts itself.
void OneBlockMissesABarrier(const void* p) {
    const bool missing = LinearBlock() == static_cast<unsigned long long>(Parameter<int>(p, 8));
    orvaCpuBeginStep(!missing);
    orvaCpuBeginStep(missing);
    __atomic_fetch_add(Parameter<int*>(p, 0), 1, __ATOMIC_RELAXED);
}

// Registered in no module.
void Unregistered(const void*) {}

const TestModule kernels("LaunchTest", {{NoteBlock, "NoteBlock"},
                                        {CountBlocks, "CountBlocks"},
                                        {Double, "Double"},
                                        {WriteOne, "WriteOne"},
                                        {ReadParameters, "ReadParameters"},
                                        {ColumnSumsBody, "ColumnSums"},
                                        {OneBlockMissesABarrier, "OneBlockMissesABarrier"}});

int* Ints(const DeviceBuffer& d) { return reinterpret_cast<int*>(d.get()); }

int ReadInt(const DeviceBuffer& d) {
    int value = -1;
    EXPECT_EQ(cudaMemcpy(&value, d.get(), sizeof value, cudaMemcpyDeviceToHost), cudaSuccess);
    return value;
}

// ---- Parameters and grids --------------------------------------------------------------------

// Two launches queued before either runs, one with its last parameter in the buffer's last
// bytes: each has its own copy of its parameters, taken when they were set up.
TEST_F(Launches, ParametersArriveAtTheirOffsets) {
    DeviceBuffer d(2 * sizeof(Received));
    const int offsets[2] = {4092, 28};
    for (int k = 0; k < 2; ++k) {
        Received* out = reinterpret_cast<Received*>(d.get()) + k;
        double x = 0.5 + k;
        int i = -7 - k, last = 1000 + k;
        char c = static_cast<char>('a' + k);
        ASSERT_EQ(cudaConfigureCall(1, 1), cudaSuccess);
        ASSERT_EQ(cudaSetupArgument(&last, sizeof last, std::size_t(offsets[k])), cudaSuccess);
        ASSERT_EQ(cudaSetupArgument(&out, sizeof out, 0), cudaSuccess);
        ASSERT_EQ(cudaSetupArgument(&x, sizeof x, 8), cudaSuccess);
        ASSERT_EQ(cudaSetupArgument(&i, sizeof i, 16), cudaSuccess);
        ASSERT_EQ(cudaSetupArgument(&c, sizeof c, 20), cudaSuccess);
        ASSERT_EQ(cudaSetupArgument(&offsets[k], sizeof(int), 24), cudaSuccess);
        x = i = last = c = 0;
        ASSERT_EQ(cudaLaunch(reinterpret_cast<const void*>(ReadParameters)), cudaSuccess);
    }
    Received host[2] = {};
    ASSERT_EQ(cudaMemcpy(host, d.get(), sizeof host, cudaMemcpyDeviceToHost), cudaSuccess);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(host[k].d, 0.5 + k);
        EXPECT_EQ(host[k].i, -7 - k);
        EXPECT_EQ(host[k].c, 'a' + k);
        EXPECT_EQ(host[k].last, 1000 + k);
        EXPECT_TRUE(host[k].aligned);
    }
}

struct GridCase {
    dim3 grid, block;
    bool parallel;  // as the platform decides: from 8192 threads in all
};

std::vector<Seen> RunNoteBlock(const GridCase& c) {
    const std::size_t blocks = std::size_t{c.grid.x} * c.grid.y * c.grid.z;
    DeviceBuffer seen(blocks * sizeof(Seen)), next(sizeof(int));
    EXPECT_EQ(cudaMemset(seen.get(), 0, blocks * sizeof(Seen)), cudaSuccess);
    EXPECT_EQ(cudaMemset(next.get(), 0, sizeof(int)), cudaSuccess);
    EXPECT_EQ(Launch(NoteBlock, {c.grid, c.block}, reinterpret_cast<Seen*>(seen.get()), Ints(next)),
              cudaSuccess);
    std::vector<Seen> host(blocks);
    EXPECT_EQ(cudaMemcpy(host.data(), seen.get(), blocks * sizeof(Seen), cudaMemcpyDeviceToHost),
              cudaSuccess);
    return host;
}

// Small grids run on the calling thread in linear order, reversed in checking mode; large ones
// spread over the OpenMP threads. Every block runs once, with its own indices, either way.
TEST_F(Launches, EveryBlockRunsOnceWithItsIndices) {
    const GridCase cases[] = {
        {{3, 4, 5}, {2, 3, 4}, false},
        {{7}, {1024}, false},
        {{37, 5, 3}, {64}, true},
    };
    const unsigned long long caller = pthread_self();
    for (int checking : {0, 1}) {
        CheckingMode mode(checking);
        for (const GridCase& c : cases) {
            const std::vector<Seen> seen = RunNoteBlock(c);
            std::set<unsigned long long> threads;
            for (std::size_t b = 0; b < seen.size(); ++b) {
                const Seen& s = seen[b];
                SCOPED_TRACE("checking " + std::to_string(checking) + ", block " +
                             std::to_string(b) + " of " + std::to_string(seen.size()));
                ASSERT_EQ(s.runs, 1);
                EXPECT_EQ(s.index.x, b % c.grid.x);
                EXPECT_EQ(s.index.y, b / c.grid.x % c.grid.y);
                EXPECT_EQ(s.index.z, b / (c.grid.x * c.grid.y));
                EXPECT_TRUE(s.block.x == c.block.x && s.block.y == c.block.y &&
                            s.block.z == c.block.z);
                EXPECT_TRUE(s.grid.x == c.grid.x && s.grid.y == c.grid.y && s.grid.z == c.grid.z);
                EXPECT_EQ(s.reversed, checking);
                if (!c.parallel) {
                    EXPECT_EQ(s.order, checking ? int(seen.size() - 1 - b) : int(b));
                    EXPECT_EQ(s.thread, caller);
                }
                threads.insert(s.thread);
            }
            if (c.parallel && omp_get_max_threads() > 1) {
                EXPECT_GT(threads.size(), 1u);
            }
        }
    }
}

// The same sums, exactly, whether blocks run serially or in parallel and threads in either order.
TEST_F(Launches, APhasedKernelComputesTheSameEverywhere) {
    const int m = 300, lda = 301;
    for (int n : {5, 200}) {
        std::vector<double> a(std::size_t(lda) * n);
        for (std::size_t k = 0; k < a.size(); ++k) a[k] = double(k % 17) - 8;
        DeviceBuffer dA(a.size() * sizeof(double)), dSums(n * sizeof(double));
        Upload(dA.get(), Bytes(reinterpret_cast<unsigned char*>(a.data()),
                               reinterpret_cast<unsigned char*>(a.data() + a.size())));
        for (int checking : {0, 1}) {
            CheckingMode mode(checking);
            ASSERT_EQ(Launch(ColumnSumsBody, {dim3(n), dim3(kThreads)}, m,
                             reinterpret_cast<const double*>(dA.get()), lda,
                             reinterpret_cast<double*>(dSums.get())),
                      cudaSuccess);
            std::vector<double> sums(n);
            ASSERT_EQ(
                cudaMemcpy(sums.data(), dSums.get(), n * sizeof(double), cudaMemcpyDeviceToHost),
                cudaSuccess);
            for (int j = 0; j < n; ++j) {
                double expected = 0;
                for (int i = 0; i < m; ++i) expected += a[std::size_t(i) + std::size_t(j) * lda];
                EXPECT_EQ(sums[j], expected)
                    << "n " << n << ", checking " << checking << ", j " << j;
            }
        }
    }
}

// ---- Limits and errors -----------------------------------------------------------------------

struct ShapeCase {
    dim3 grid, block;
    std::size_t shared;
    bool fits[3];  // on compute capability 1.3, 2.0 and 8.0
};

// Each refused launch returns cudaErrorInvalidConfiguration, leaves it pending and runs nothing.
TEST_F(Launches, ShapesAreCheckedAgainstTheComputeCapability) {
    const char* generations[] = {"1.3", "2.0", "8.0"};
    const ShapeCase cases[] = {
        {{65535}, {512}, 16384, {true, true, true}},
        {{1, 65535}, {1, 1, 64}, 0, {true, true, true}},
        {{1}, {513}, 0, {false, true, true}},
        {{1}, {1, 513}, 0, {false, true, true}},
        {{1}, {32, 32}, 0, {false, true, true}},
        {{1}, {1025}, 0, {false, false, false}},
        {{1}, {16, 2, 33}, 0, {false, false, false}},
        {{1}, {1, 1, 65}, 0, {false, false, false}},
        {{65536}, {1}, 0, {false, false, true}},
        {{2147483648u}, {1}, 0, {false, false, false}},
        {{1, 65536}, {1}, 0, {false, false, false}},
        {{1, 1, 2}, {1}, 0, {false, true, true}},
        {{1, 1, 65536}, {1}, 0, {false, false, false}},
        {{1}, {1}, 16385, {false, true, true}},
        {{1}, {1}, 49152, {false, true, true}},
        {{1}, {1}, 49153, {false, false, false}},
        {{0}, {1}, 0, {false, false, false}},
        {{1, 0}, {1}, 0, {false, false, false}},
        {{1, 1, 0}, {1}, 0, {false, false, false}},
        {{1}, {0}, 0, {false, false, false}},
        {{1}, {1, 0}, 0, {false, false, false}},
        {{1}, {1, 1, 0}, 0, {false, false, false}},
    };
    for (int g = 0; g < 3; ++g) {
        ASSERT_EQ(orvaCpuConfigure(generations[g]), 0);
        DeviceBuffer counter(sizeof(int));
        for (const ShapeCase& c : cases) {
            SCOPED_TRACE(std::string(generations[g]) + ": grid " + std::to_string(c.grid.x) + "," +
                         std::to_string(c.grid.y) + "," + std::to_string(c.grid.z) + " block " +
                         std::to_string(c.block.x) + "," + std::to_string(c.block.y) + "," +
                         std::to_string(c.block.z) + " shared " + std::to_string(c.shared));
            ASSERT_EQ(cudaMemset(counter.get(), 0, sizeof(int)), cudaSuccess);
            const cudaError_t expected = c.fits[g] ? cudaSuccess : cudaErrorInvalidConfiguration;
            EXPECT_EQ(Launch(CountBlocks, {c.grid, c.block, c.shared}, Ints(counter)), expected);
            EXPECT_EQ(cudaGetLastError(), expected);
            const long long blocks = 1LL * c.grid.x * c.grid.y * c.grid.z;
            EXPECT_EQ(ReadInt(counter), c.fits[g] ? blocks : 0);
        }
    }
}

struct ErrorCase {
    const char* what;
    cudaError_t code;
    std::function<cudaError_t()> attempt;
};

// Each failure is returned, stays pending as the last error, runs nothing and leaves no
// configuration behind.
TEST_F(Launches, FailuresLaunchNothing) {
    DeviceBuffer counter(sizeof(int));
    ASSERT_EQ(cudaMemset(counter.get(), 0, sizeof(int)), cudaSuccess);
    int* count = Ints(counter);
    const void* countBlocks = reinterpret_cast<const void*>(CountBlocks);
    const ErrorCase cases[] = {
        {"launch without a configuration", cudaErrorMissingConfiguration,
         [&] { return cudaLaunch(countBlocks); }},
        {"argument without a configuration", cudaErrorMissingConfiguration,
         [&] { return cudaSetupArgument(&count, sizeof count, 0); }},
        {"unregistered function", cudaErrorInvalidDeviceFunction,
         [&] {
             return Launch(Unregistered, {1, 1}, count);
         }},
        {"null function", cudaErrorInvalidDeviceFunction,
         [&] {
             cudaConfigureCall(1, 1);
             return cudaLaunch(nullptr);
         }},
        {"argument past 4 KiB", cudaErrorInvalidValue,
         [&] {
             cudaConfigureCall(1, 1);
             cudaSetupArgument(&count, sizeof count, 0);
             return cudaSetupArgument(&count, sizeof count, 4089);
         }},
        {"null argument", cudaErrorInvalidValue,
         [&] {
             cudaConfigureCall(1, 1);
             return cudaSetupArgument(nullptr, 8, 0);
         }},
        {"destroyed stream", cudaErrorInvalidResourceHandle,
         [&] {
             cudaStream_t s = nullptr;
             cudaStreamCreate(&s);
             cudaStreamDestroy(s);
             return Launch(CountBlocks, {1, 1, 0, s}, count);
         }},
        {"stream of another device", cudaErrorInvalidResourceHandle,
         [&] {
             orvaCpuConfigure("8.0,8.0");
             cudaSetDevice(1);
             Stream s;
             cudaSetDevice(0);
             return Launch(CountBlocks, {1, 1, 0, s}, count);
         }},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(c.attempt(), c.code) << c.what;
        EXPECT_EQ(cudaGetLastError(), c.code) << c.what;
        EXPECT_EQ(cudaLaunch(countBlocks), cudaErrorMissingConfiguration) << c.what;
        cudaGetLastError();
        EXPECT_EQ(ReadInt(counter), 0) << c.what;
    }
}

// A block that begins a step after a barrier-free one fails its launch, as the missing barrier
// would on a GPU: the launch itself succeeds, its blocks run, and the next wait on the device
// reports the failure once, whether the grid ran on the calling thread or in parallel. A
// synchronous copy is such a wait, and then copies nothing.
TEST_F(Launches, AStepAfterABarrierFreeStepFailsTheLaunch) {
    DeviceBuffer counter(sizeof(int));
    const std::function<cudaError_t()> waits[] = {
        [] { return cudaDeviceSynchronize(); },
        [] { return cudaStreamSynchronize(nullptr); },
        [&] {
            int value = -1;
            const cudaError_t e =
                cudaMemcpy(&value, counter.get(), sizeof value, cudaMemcpyDeviceToHost);
            EXPECT_EQ(value, -1);
            return e;
        },
    };
    for (const int blocks : {3, 64}) {  // 64 blocks of 256 threads run in parallel
        for (const auto& wait : waits) {
            ASSERT_EQ(cudaMemset(counter.get(), 0, sizeof(int)), cudaSuccess);
            ASSERT_EQ(
                Launch(OneBlockMissesABarrier, {dim3(blocks), 256}, Ints(counter), blocks - 1),
                cudaSuccess);
            EXPECT_EQ(wait(), cudaErrorLaunchFailure) << blocks;
            EXPECT_EQ(cudaGetLastError(), cudaErrorLaunchFailure);
            EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess);
            EXPECT_EQ(ReadInt(counter), blocks);
        }
        ASSERT_EQ(Launch(OneBlockMissesABarrier, {dim3(blocks), 256}, Ints(counter), -1),
                  cudaSuccess);
        EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess) << blocks;
        EXPECT_EQ(cudaGetLastError(), cudaSuccess);
    }
}

TEST_F(Launches, AtMostFourConfigurationsArePending) {
    for (int k = 0; k < 4; ++k) ASSERT_EQ(cudaConfigureCall(1, 1), cudaSuccess);
    EXPECT_EQ(cudaConfigureCall(1, 1), cudaErrorInvalidConfiguration);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidConfiguration);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(cudaLaunch(reinterpret_cast<const void*>(Unregistered)),
                  cudaErrorInvalidDeviceFunction);
    EXPECT_EQ(cudaLaunch(reinterpret_cast<const void*>(Unregistered)),
              cudaErrorMissingConfiguration);
    cudaGetLastError();
}

// ---- Queueing --------------------------------------------------------------------------------

TEST_F(Launches, AreQueuedInOrderWithCopiesOnTheirStream) {
    constexpr int n = 256;
    Stream s;
    DeviceBuffer d(n * sizeof(int));
    std::vector<int> source(n), result(n, 0), expected(n);
    for (int i = 0; i < n; ++i) source[i] = i - 100;
    ASSERT_EQ(cudaMemcpyAsync(d.get(), source.data(), n * sizeof(int), cudaMemcpyHostToDevice, s),
              cudaSuccess);
    ASSERT_EQ(Launch(Double, {n / 64, 64, 0, s}, Ints(d)), cudaSuccess);
    ASSERT_EQ(cudaMemcpyAsync(result.data(), d.get(), n * sizeof(int), cudaMemcpyDeviceToHost, s),
              cudaSuccess);
    EXPECT_EQ(result, std::vector<int>(n, 0)) << "a host read before the wait must see old data";
    source[0] = 1000;  // the upload has not run: it reads this
    for (int i = 0; i < n; ++i) expected[i] = 2 * source[i];
    ASSERT_EQ(cudaStreamSynchronize(s), cudaSuccess);
    EXPECT_EQ(result, expected);
}

// ---- Kernel pointers -------------------------------------------------------------------------

TEST_F(Launches, KernelPointersOfDeviceAddressesAreUsable) {
    EXPECT_EQ(orvaCpuKernelPointer(nullptr), nullptr);
    DeviceBuffer d(sizeof(int));
    void* storage = orvaCpuKernelPointer(d.get());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(storage),
              reinterpret_cast<std::uintptr_t>(d.get()) & ~(std::uintptr_t{1} << 62));
    *static_cast<int*>(storage) = 41;
    EXPECT_EQ(ReadInt(d), 41);
}

TEST_F(LaunchesDeathTest, AHostPointerFaultsAtItsFirstUseInAKernel) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int onHost = 0;
    EXPECT_DEATH(
        {
            Launch(WriteOne, {1, 1}, &onHost);
            cudaDeviceSynchronize();
        },
        "");
    EXPECT_EQ(onHost, 0);
}

// ---- Faults and the record -------------------------------------------------------------------

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < orvaCpuLogSize(); ++i) names.push_back(orvaCpuLogEntry(i).name);
    return names;
}

// An injected fault is returned and left pending, runs nothing and uses up its configuration. The
// record tells launches apart by their kernel's name.
TEST_F(Launches, FaultsAreInjectedAndLaunchesRecorded) {
    Stream s;
    DeviceBuffer counter(sizeof(int));
    ASSERT_EQ(cudaMemset(counter.get(), 0, sizeof(int)), cudaSuccess);
    const long before = orvaCpuCallCount(orvaCpuLaunch);
    orvaCpuLogStart();
    orvaCpuFailCall(orvaCpuLaunch, 1, cudaErrorInvalidValue);
    EXPECT_EQ(Launch(CountBlocks, {1, 1, 0, s}, Ints(counter)), cudaErrorInvalidValue);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidValue);
    EXPECT_EQ(Launch(CountBlocks, {2, 1, 0, s}, Ints(counter)), cudaSuccess);
    EXPECT_EQ(Launch(Unregistered, {1, 1}, Ints(counter)), cudaErrorInvalidDeviceFunction);
    orvaCpuLogStop();
    cudaGetLastError();
    EXPECT_EQ(orvaCpuCallCount(orvaCpuLaunch), before + 3);
    EXPECT_EQ(ReadInt(counter), 2) << "only the second launch ran";

    const std::vector<std::string> launch = {"cudaConfigureCall", "cudaSetupArgument",
                                             "cudaLaunch"};
    std::vector<std::string> expected = launch;
    expected.push_back("cudaGetLastError");
    for (int k = 0; k < 2; ++k) expected.insert(expected.end(), launch.begin(), launch.end());
    ASSERT_EQ(Names(), expected);
    const unsigned long long stream = orvaCpuLogEntry(0).stream;
    EXPECT_NE(stream, 0u);
    for (std::size_t i : {2, 6}) {
        EXPECT_STREQ(orvaCpuLogEntry(i).kernel, "CountBlocks") << i;
        EXPECT_EQ(orvaCpuLogEntry(i).stream, stream) << i;
        EXPECT_EQ(orvaCpuLogEntry(i).device, 0) << i;
    }
    for (std::size_t i : {0, 1, 3, 9}) EXPECT_EQ(orvaCpuLogEntry(i).kernel, nullptr) << i;
    EXPECT_EQ(orvaCpuLogEntry(9).stream, 0u);
    EXPECT_EQ(cudaLaunch(reinterpret_cast<const void*>(CountBlocks)), cudaErrorMissingConfiguration)
        << "no launch, failed or not, leaves its configuration pending";
    cudaGetLastError();
}

}  // namespace
