// The tiled symmetric matrix-vector kernels beside the host BLAS's ssymv: the atomic road of
// later devices and the workspace road of the first generation.
#include <cblas.h>
#include <cuda_runtime.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "Compare.h"
#include "lapack/symv.h"

namespace {

void Symv(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool workspace = state.range(1) != 0;
    const std::size_t elements = static_cast<std::size_t>(n) * n;
    // One column of n elements for each block of 32 columns, the last block possibly partial: n =
    // 4096 gives 128 columns, 524,288 elements, and n = 33 would give 2 columns.
    const std::size_t workElements = static_cast<std::size_t>(n) * ((n + 31) / 32);
    std::vector<float> a(elements), x(n, 1.0f), y(n);
    // The matrix is not symmetric as stored. Both calls name the lower triangle, which then stands
    // for the upper one too.
    for (std::size_t k = 0; k < elements; ++k) a[k] = std::sin(0.37f * static_cast<float>(k));
    // work stays null unless the second argument asks for a workspace; that pointer alone tells
    // the two cases apart in the call of symvTiled.
    float *da, *dx, *dy, *work = nullptr;
    cudaMalloc(&da, elements * sizeof(float));
    cudaMalloc(&dx, n * sizeof(float));
    cudaMalloc(&dy, n * sizeof(float));
    if (workspace) cudaMalloc(&work, workElements * sizeof(float));
    cudaMemcpy(da, a.data(), elements * sizeof(float), cudaMemcpyHostToDevice);
    cudaMemcpy(dx, x.data(), n * sizeof(float), cudaMemcpyHostToDevice);
    bench::Compare(
        state, 2.0 * static_cast<double>(elements),
        [&] {
            orva::symvTiled<float>('L', n, 1, da, n, dx, 1, 0, dy, 1, work);
            // Waits for the kernels, so that the time covers their work and not just their launch.
            cudaDeviceSynchronize();
        },
        [&] {
            cblas_ssymv(CblasColMajor, CblasLower, n, 1, a.data(), n, x.data(), 1, 0, y.data(), 1);
        });
    cudaFree(da);
    cudaFree(dx);
    cudaFree(dy);
    // cudaFree does nothing for a null pointer, so the case without a workspace needs no test
    // here.
    cudaFree(work);
}

BENCHMARK(Symv)
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->ArgNames({"n", "workspace"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
