// The transposed matrix-vector kernel beside the host BLAS's sgemv.
#include <cblas.h>
#include <cuda_runtime.h>

#include <vector>

#include "Compare.h"
#include "lapack/gemv.h"

namespace {

// No reset is passed: a and x are only read, and with beta 0 each call computes y afresh, so
// repeated runs do the same work.
void Gemvt(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t elements = static_cast<std::size_t>(n) * n;
    std::vector<float> a(elements, 0.5f), x(n, 1.0f), y(n);
    float *da, *dx, *dy;
    cudaMalloc(&da, elements * sizeof(float));
    cudaMalloc(&dx, n * sizeof(float));
    cudaMalloc(&dy, n * sizeof(float));
    cudaMemcpy(da, a.data(), elements * sizeof(float), cudaMemcpyHostToDevice);
    cudaMemcpy(dx, x.data(), n * sizeof(float), cudaMemcpyHostToDevice);
    // Each element costs one multiplication and one addition, hence 2 n n operations: 2,097,152
    // for n = 1024.
    bench::Compare(
        state, 2.0 * static_cast<double>(elements),
        [&] {
            orva::GemvTransposed<float>(false, n, n, 1, da, n, dx, 1, 0, dy, 1);
            // A kernel launch returns before the kernel ends; without this wait the clock would
            // stop on the launch alone.
            cudaDeviceSynchronize();
        },
        [&] {
            cblas_sgemv(CblasColMajor, CblasTrans, n, n, 1, a.data(), n, x.data(), 1, 0, y.data(),
                        1);
        });
    cudaFree(da);
    cudaFree(dx);
    cudaFree(dy);
}

BENCHMARK(Gemvt)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
