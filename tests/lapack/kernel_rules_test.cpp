// The rules that a kernel keeps so that the CPU platform's run of it is a GPU's run: the
// platform fails the launch of a block that breaks one, at the next wait on the device, in every
// build; a chain's steps run in two of a GPU's orders, which tell a read across threads apart.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DeviceArrays.h"
#include "LibraryTest.h"
#include "lapack/Geometry.h"
#include "lapack/cu/Kernel.h"

namespace {

using namespace testing_support;

constexpr int kThreads = 64;

int First() { return kThreads * static_cast<int>(blockIdx.x); }

// Each thread keeps its number in a register and hands it to its neighbour through shared
// memory: out[i] = i + (the neighbour's number).
__global__ void SharesThroughMemory_k(int* out) {
    __shared__ int shared[kThreads];
    cu::PerThread<int, kThreads> own;
    cu::Phase<kThreads>([&](int t) {
        own[t] = First() + t;
        shared[t] = own[t];
    });
    cu::EachThread<kThreads>(
        [&](int t) { out[First() + t] = own[t] + shared[(t + 1) % kThreads]; });
}

// The same neighbour's number read from its register: on a GPU each thread reads its own.
__global__ void ReadsANeighboursRegister_k(int* out) {
    cu::PerThread<int, kThreads> own;
    cu::Phase<kThreads>([&](int t) { own[t] = First() + t; });
    cu::EachThread<kThreads>([&](int t) { out[First() + t] = own[t] + own[(t + 1) % kThreads]; });
}

// A register read between steps, where no thread runs.
__global__ void ReadsARegisterBetweenSteps_k(int* out) {
    cu::PerThread<int, kThreads> own;
    cu::Phase<kThreads>([&](int t) { own[t] = First() + t; });
    const int first = own[0];
    cu::EachThread<kThreads>([&](int t) { out[First() + t] = first; });
}

// A register read in the part of a chain's step that is the same for every thread.
__global__ void ReadsARegisterInAChainsSharedPart_k(int* out) {
    cu::PerThread<int, kThreads> own;
    cu::Phase<kThreads>([&](int t) { own[t] = First() + t; });
    cu::Chain<kThreads>(2, [&](int) {
        const int first = own[0];
        return [&, first](int t) { own[t] += first; };
    });
    cu::EachThread<kThreads>([&](int t) { out[First() + t] = own[t]; });
}

// A step after the barrier-free one.
__global__ void GoesOnAfterABarrierFreeStep_k(int* out) {
    cu::EachThread<kThreads>([&](int t) { out[First() + t] = 1; });
    cu::Phase<kThreads>([&](int t) { out[First() + t] += 1; });
}

// Thread t adds the step numbers 0 .. count - 1 to its own register in a chain: out[i] = i +
// count (count - 1) / 2 in any order of the steps.
__global__ void ChainsItsOwnValue_k(int count, int* out) {
    cu::PerThread<int, kThreads> own;
    cu::Phase<kThreads>([&](int t) { own[t] = First() + t; });
    cu::Chain<kThreads>(count, [&](int r) { return [&, r](int t) { own[t] += r; }; });
    cu::EachThread<kThreads>([&](int t) { out[First() + t] = own[t]; });
}

// Thread t adds, at each step of a chain, what thread t - 1 holds then: a read across threads,
// whose result depends on the order in which the threads take their steps.
__global__ void ChainsAcrossThreads_k(int count, int* data) {
    cu::Chain<kThreads>(count, [&](int) {
        return [&](int t) {
            if (t > 0) data[First() + t] += data[First() + t - 1];
        };
    });
}

// Thread t writes its number to memory once, in the chain's first step, and in each later step
// adds what thread t + d holds there: step by step it sees that one write from either side, and
// the thread's own sum lands in its element at the end.
template <int d>
__global__ void ChainsANeighboursOneWrite_k(int count, int* data) {
    cu::PerThread<int, kThreads> sum;
    cu::Chain<kThreads>(count, [&](int r) {
        return [&, r](int t) {
            const int neighbour = t + d;
            if (r == 0) {
                sum[t] = 0;
                data[First() + t] = First() + t;
            } else if (neighbour >= 0 && neighbour < kThreads) {
                sum[t] += data[First() + neighbour];
            }
        };
    });
    cu::EachThread<kThreads>([&](int t) { data[First() + t] = sum[t]; });
}

// Kernels of one kind of step each, or of registers alone, written for kThreads threads, and
// one of a two-dimensional step written for a block of kWidth x kThreads / kWidth.
constexpr int kWidth = 8;

__global__ void OnePhase_k(int* out) {
    cu::Phase<kThreads>([&](int t) { out[First() + t] = t; });
}

__global__ void OneChain_k(int* out) {
    cu::Chain<kThreads>(1, [&](int) { return [&](int t) { out[First() + t] = t; }; });
}

__global__ void OneBarrierFreeStep_k(int* out) {
    cu::EachThread<kThreads>([&](int t) { out[First() + t] = t; });
}

__global__ void RegistersAlone_k(int*) { [[maybe_unused]] cu::PerThread<int, kThreads> own; }

__global__ void OneTwoDimensionalPhase_k(int* out) {
    cu::Phase<kWidth, kThreads / kWidth>([&](int t) { out[First() + t] = t; });
}

const cu::Module<SharesThroughMemory_k, ReadsANeighboursRegister_k, ReadsARegisterBetweenSteps_k,
                 ReadsARegisterInAChainsSharedPart_k, GoesOnAfterABarrierFreeStep_k,
                 ChainsItsOwnValue_k, ChainsAcrossThreads_k, ChainsANeighboursOneWrite_k<1>,
                 ChainsANeighboursOneWrite_k<-1>, OnePhase_k, OneChain_k, OneBarrierFreeStep_k,
                 RegistersAlone_k, OneTwoDimensionalPhase_k>
    module("KernelRulesTest");

cudalib::FixedMap Blocks(int blocks) { return {dim3(blocks, 1, 1), dim3(kThreads, 1, 1)}; }

// One block runs on the calling thread; 128 blocks of 64 threads are spread over the OpenMP
// threads.
constexpr int kGrids[] = {1, 128};

class KernelRules : public LibraryTest {};

TEST_F(KernelRules, ABlockThatBreaksARuleFailsItsLaunchOnce) {
    struct Case {
        const char* what;
        std::function<void(const cudalib::FixedMap&, int*)> launch;
    };
    const Case broken[] = {
        {"a neighbour's register",
         [](const auto& map, int* out) { cu::Launch<ReadsANeighboursRegister_k>(map, out); }},
        {"a register between steps",
         [](const auto& map, int* out) { cu::Launch<ReadsARegisterBetweenSteps_k>(map, out); }},
        {"a register in a chain's shared part",
         [](const auto& map, int* out) {
             cu::Launch<ReadsARegisterInAChainsSharedPart_k>(map, out);
         }},
        {"a step after a barrier-free one",
         [](const auto& map, int* out) { cu::Launch<GoesOnAfterABarrierFreeStep_k>(map, out); }},
    };
    for (const int blocks : kGrids) {
        for (const Case& c : broken) {
            DeviceArray<int> out(static_cast<std::size_t>(blocks) * kThreads);
            c.launch(Blocks(blocks), out.get());
            EXPECT_EQ(cudaGetLastError(), cudaSuccess) << c.what;
            EXPECT_EQ(cudaDeviceSynchronize(), cudaErrorLaunchFailure) << c.what << ", " << blocks;
            EXPECT_EQ(cudaGetLastError(), cudaErrorLaunchFailure) << c.what;
            EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess) << c.what;
        }
        // A clean kernel beside them runs, and gives what a GPU gives.
        DeviceArray<int> out(static_cast<std::size_t>(blocks) * kThreads);
        cu::Launch<SharesThroughMemory_k>(Blocks(blocks), out.get());
        ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess) << blocks;
        const std::vector<int> got = out.ToHost();
        for (int i = 0; i < blocks * kThreads; ++i) {
            const int neighbour = i - i % kThreads + (i + 1) % kThreads;
            ASSERT_EQ(got[i], i + neighbour) << i;
        }
    }
}

// Each step runs the threads that its kernel names, where a GPU runs the block's: a block of
// fewer or more threads, or for a two-dimensional step one of its count in another shape, fails
// the launch once; the block that the kernel is written for runs.
TEST_F(KernelRules, ABlockOfOtherThreadsThanItsKernelsFailsItsLaunchOnce) {
    using Kernel = void (*)(const cudalib::FixedMap&, int*);
    struct Case {
        const char* what;
        Kernel launch;
        dim3 written;
        std::vector<dim3> others;
    };
    const std::vector<dim3> counts = {dim3(kThreads / 2), dim3(2 * kThreads)};
    const Case cases[] = {
        {"a phase", [](const auto& map, int* out) { cu::Launch<OnePhase_k>(map, out); },
         dim3(kThreads), counts},
        {"a chain", [](const auto& map, int* out) { cu::Launch<OneChain_k>(map, out); },
         dim3(kThreads), counts},
        {"a barrier-free step",
         [](const auto& map, int* out) { cu::Launch<OneBarrierFreeStep_k>(map, out); },
         dim3(kThreads), counts},
        {"registers", [](const auto& map, int* out) { cu::Launch<RegistersAlone_k>(map, out); },
         dim3(kThreads), counts},
        {"a two-dimensional phase",
         [](const auto& map, int* out) { cu::Launch<OneTwoDimensionalPhase_k>(map, out); },
         dim3(kWidth, kThreads / kWidth),
         {dim3(kWidth, kThreads / kWidth / 2), dim3(kWidth, 2 * kThreads / kWidth),
          dim3(2 * kWidth, kThreads / kWidth / 2), dim3(kWidth / 2, 2 * kThreads / kWidth),
          dim3(kWidth, kThreads / kWidth / 2, 2), dim3(kThreads)}},
    };
    for (const int blocks : kGrids) {
        DeviceArray<int> out(static_cast<std::size_t>(blocks) * 2 * kThreads);
        for (const Case& c : cases) {
            c.launch({dim3(blocks), c.written}, out.get());
            EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess) << c.what << ", " << blocks;
            for (const dim3 other : c.others) {
                c.launch({dim3(blocks), other}, out.get());
                EXPECT_EQ(cudaGetLastError(), cudaSuccess) << c.what;
                EXPECT_EQ(cudaDeviceSynchronize(), cudaErrorLaunchFailure)
                    << c.what << ", " << other.x << " x " << other.y << " x " << other.z << ", "
                    << blocks;
                EXPECT_EQ(cudaGetLastError(), cudaErrorLaunchFailure) << c.what;
                EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess) << c.what;
            }
        }
    }
}

// A chain whose threads keep to their own values gives one result in both orders; one that
// reads across threads gives two, whichever way it reads, so that checking mode shows it as a
// wrong result.
TEST_F(KernelRules, AChainRunsInTwoOrdersOfTheGpu) {
    constexpr int kSteps = 5;
    // Each run leaves the mode as the build set it, for the tests that follow in this process.
    const auto run = [](bool checking, auto launch, const std::vector<int>& start) {
        const int mode = orvaCpuChecking();
        orvaCpuSetChecking(checking ? 1 : 0);
        DeviceArray<int> data(start);
        launch(data.get());
        EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess);
        orvaCpuSetChecking(mode);
        return data.ToHost();
    };
    for (const int blocks : kGrids) {
        const std::vector<int> ones(static_cast<std::size_t>(blocks) * kThreads, 1);
        const auto own = [&](int* data) {
            cu::Launch<ChainsItsOwnValue_k>(Blocks(blocks), kSteps, data);
        };
        const std::vector<int> fast = run(false, own, ones), checked = run(true, own, ones);
        for (int i = 0; i < blocks * kThreads; ++i) ASSERT_EQ(fast[i], i + 10) << i;
        EXPECT_EQ(checked, fast) << blocks;
        const struct {
            const char* what;
            void (*launch)(const cudalib::FixedMap&, int, int*);
        } across[] = {
            {"t - 1 at every step",
             [](const auto& map, int count, int* data) {
                 cu::Launch<ChainsAcrossThreads_k>(map, count, data);
             }},
            {"the one write of t + 1",
             [](const auto& map, int count, int* data) {
                 cu::Launch<ChainsANeighboursOneWrite_k<1>>(map, count, data);
             }},
            {"the one write of t - 1",
             [](const auto& map, int count, int* data) {
                 cu::Launch<ChainsANeighboursOneWrite_k<-1>>(map, count, data);
             }},
        };
        for (const auto& c : across) {
            const auto launch = [&](int* data) { c.launch(Blocks(blocks), kSteps, data); };
            EXPECT_NE(run(true, launch, ones), run(false, launch, ones))
                << c.what << ", " << blocks;
        }
    }
}

}  // namespace
