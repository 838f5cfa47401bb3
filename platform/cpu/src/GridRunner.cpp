#include "GridRunner.h"

#include "Address.h"
#include "Export.h"

ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE uint3 blockIdx;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE dim3 blockDim;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE dim3 gridDim;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE bool orvaCpuThreadsReversed = false;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE bool orvaCpuStepWithoutBarrier = false;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE bool orvaCpuBlockFailed = false;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE int orvaCpuRunningThread = -1;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE int orvaCpuBlockThreads = 0;
ORVA_CPU_EXPORT ORVA_CPU_BLOCK_STATE int orvaCpuBlockWidth = 0;

namespace orvacpu {
namespace {

static_assert(kOrvaCpuDeviceTag == kDeviceTag, "kernels untag addresses as the platform does");

// A launch runs in parallel from this many threads in all. A parallel region's fork and join
// cost 3 to 6 us on 8 to 15 threads, and the cheapest phase about 1 ns per thread, so from here on
// even a one-phase kernel gains, and heavier ones gain up to the core count. Below it, the many
// small kernels that alternate with BLAS calls pay no region at all. A block has at most 1024
// threads, so such a launch has at least 8 blocks to spread.
constexpr unsigned long long kParallelThreads = 8192;

bool Small(const Launch& launch) {
    const dim3 g = launch.grid, b = launch.block;
    const unsigned long long blocks = 1ULL * g.x * g.y * g.z, perBlock = 1ULL * b.x * b.y * b.z;
    unsigned long long threads = 0;
    return !__builtin_mul_overflow(blocks, perBlock, &threads) && threads < kParallelThreads;
}

void Prepare(const Launch& launch) {
    const dim3 b = launch.block;
    blockDim = b;
    gridDim = launch.grid;
    orvaCpuThreadsReversed = launch.reverse;
    orvaCpuBlockThreads = static_cast<int>(b.x * b.y * b.z);
    orvaCpuBlockWidth = b.z == 1 ? static_cast<int>(b.x) : 0;
}

// Runs the block that blockIdx names; false if it broke a rule on which a GPU's launch fails.
bool RunBlock(const Launch& launch) {
    orvaCpuStepWithoutBarrier = false;
    orvaCpuBlockFailed = false;
    orvaCpuRunningThread = -1;
    launch.body(launch.parameters.data());
    return !orvaCpuBlockFailed;
}

// On the calling thread, x fastest; reversed, every index counts down, which is the linear order
// backwards.
bool RunSerially(const Launch& launch) {
    Prepare(launch);
    uint3& index = blockIdx;
    const dim3 g = launch.grid;
    bool kept = true;
    for (unsigned z = 0; z < g.z; ++z) {
        for (unsigned y = 0; y < g.y; ++y) {
            for (unsigned x = 0; x < g.x; ++x) {
                index =
                    launch.reverse ? uint3{g.x - 1 - x, g.y - 1 - y, g.z - 1 - z} : uint3{x, y, z};
                kept = RunBlock(launch) && kept;
            }
        }
    }
    return kept;
}

// Over the OpenMP threads, by linear index, in reverse when checking.
bool RunInParallel(const Launch& launch) {
    const dim3 g = launch.grid;
    const unsigned long long x = g.x, xy = x * g.y, blocks = xy * g.z;
    const auto n = static_cast<long long>(blocks);
    bool kept = true;
#pragma omp parallel reduction(&& : kept)
    {
        Prepare(launch);
        uint3& index = blockIdx;
#pragma omp for schedule(static)
        for (long long i = 0; i < n; ++i) {
            const unsigned long long b = launch.reverse ? blocks - 1 - i : i;
            index = {static_cast<unsigned>(b % x), static_cast<unsigned>(b % xy / x),
                     static_cast<unsigned>(b / xy)};
            kept = RunBlock(launch) && kept;
        }
    }
    return kept;
}

}  // namespace

bool RunGrid(const Launch& launch) {
    return Small(launch) ? RunSerially(launch) : RunInParallel(launch);
}

}  // namespace orvacpu
