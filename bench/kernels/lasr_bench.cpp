// Plane rotations from the right beside the host LAPACK's slasr doing the same work.
#include <cuda_runtime.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "Compare.h"
#include "lapack/lasr.h"

// Fortran takes every argument by address, and the length of each character argument follows by
// value at the end, in the order of the characters themselves.
extern "C" void slasr_(const char* side, const char* pivot, const char* direct, const int* m,
                       const int* n, const float* c, const float* s, float* A, const int* lda,
                       std::size_t sideLength, std::size_t pivotLength, std::size_t directLength);

namespace {

// A := A P^T for an order n matrix and n - 1 rotations; the rotations keep A's entries bounded
// however often they are applied.
void LasrRight(benchmark::State& state, char direct) {
    // n must be at least 1, since c and s hold n - 1 elements, one per pair of neighbouring
    // columns.
    const int n = static_cast<int>(state.range(0));
    const std::size_t elements = static_cast<std::size_t>(n) * n;
    std::vector<float> a(elements), c(n - 1), s(n - 1);
    for (std::size_t k = 0; k < elements; ++k) a[k] = std::sin(0.37f * static_cast<float>(k));
    for (int k = 0; k + 1 < n; ++k) {
        // c and s are the cosine and sine of one angle, so c c + s s = 1 up to rounding and a
        // rotation keeps the norm of each row; this is what lets the runs go on without a reset.
        c[k] = std::cos(0.1f * static_cast<float>(k));
        s[k] = std::sin(0.1f * static_cast<float>(k));
    }
    float *da, *dc, *ds;
    cudaMalloc(&da, elements * sizeof(float));
    cudaMalloc(&dc, c.size() * sizeof(float));
    cudaMalloc(&ds, s.size() * sizeof(float));
    cudaMemcpy(da, a.data(), elements * sizeof(float), cudaMemcpyHostToDevice);
    cudaMemcpy(dc, c.data(), c.size() * sizeof(float), cudaMemcpyHostToDevice);
    cudaMemcpy(ds, s.data(), s.size() * sizeof(float), cudaMemcpyHostToDevice);
    const char side = 'R', pivot = 'V';
    // A rotation combines two columns with four multiplications and two additions per row: 6 n (n
    // - 1) operations, 6,285,312 for n = 1024. Each side goes on from its own last result, in da
    // or in a.
    bench::Compare(
        state, 6.0 * static_cast<double>(n) * (n - 1),
        [&] {
            orva::Lasr<float>(side, pivot, direct, n, n, dc, ds, da, n);
            cudaDeviceSynchronize();
        },
        [&] { slasr_(&side, &pivot, &direct, &n, &n, c.data(), s.data(), a.data(), &n, 1, 1, 1); });
    cudaFree(da);
    cudaFree(dc);
    cudaFree(ds);
}

// 'F' applies the rotations from the first pair of columns to the last, 'B' from the last to the
// first, so the two visit the columns in opposite orders.
void LasrRightForward(benchmark::State& state) { LasrRight(state, 'F'); }
void LasrRightBackward(benchmark::State& state) { LasrRight(state, 'B'); }

BENCHMARK(LasrRightForward)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LasrRightBackward)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
