// The transposes of getrf's transposed variant beside the host BLAS extension that does the same.
#include <cblas.h>
#include <cuda_runtime.h>

#include <vector>

#include "Compare.h"
#include "lapack/Transpose.h"

namespace {

// A transpose does no arithmetic, so the operation count is 0 and the GFLOPs counter reads 0; the
// two times and their ratio are the result.
void TransposeOutOfPlace(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t elements = static_cast<std::size_t>(n) * n;
    std::vector<float> a(elements, 0.5f), b(elements);
    float *da, *db;
    cudaMalloc(&da, elements * sizeof(float));
    cudaMalloc(&db, elements * sizeof(float));
    cudaMemcpy(da, a.data(), elements * sizeof(float), cudaMemcpyHostToDevice);
    bench::Compare(
        state, 0,
        [&] {
            // The buffers stand in opposite order in the two calls: db, the destination, comes
            // first here, while the host's routine takes its source a first.
            orva::Transpose<float, false>(db, n, da, n, n, n);
            cudaDeviceSynchronize();
        },
        [&] { cblas_somatcopy(CblasColMajor, CblasTrans, n, n, 1, a.data(), n, b.data(), n); });
    cudaFree(da);
    cudaFree(db);
}

// Each call transposes what the one before it left. No reset is needed, because the matrix is
// square and its elements are all equal, so every run starts from the same data.
void TransposeInPlace(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t elements = static_cast<std::size_t>(n) * n;
    std::vector<float> a(elements, 0.5f);
    float* da;
    cudaMalloc(&da, elements * sizeof(float));
    cudaMemcpy(da, a.data(), elements * sizeof(float), cudaMemcpyHostToDevice);
    bench::Compare(
        state, 0,
        [&] {
            // One leading dimension serves before and after, as rows and columns are both n; the
            // host's call takes the two separately and gets n twice.
            orva::TransposeInplace<float, false>(da, n, n);
            cudaDeviceSynchronize();
        },
        [&] { cblas_simatcopy(CblasColMajor, CblasTrans, n, n, 1, a.data(), n, n); });
    cudaFree(da);
}

BENCHMARK(TransposeOutOfPlace)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TransposeInPlace)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
