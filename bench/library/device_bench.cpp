// The library's own kernels as a program gets them: the C interface's device forms of gemv 'T'
// and symv, through the shared libraries, beside the host BLAS. Before timing, the record of
// calls must show that the call launched kernels and made no cuBLAS call of its routine, so that
// a change of road cannot pass for a change of speed.
#include <cblas.h>
#include <cuda_runtime.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Compare.h"
#include "orva.h"
#include "orva_cpu.h"

namespace {

// A's n x n elements, and x and y of n elements, on the host and on the device alike.
struct Operands {
    explicit Operands(int order)
        : n(order), a(static_cast<std::size_t>(order) * order), x(order, 1.0f), y(order) {
        for (std::size_t k = 0; k < a.size(); ++k) a[k] = std::sin(0.37f * static_cast<float>(k));
        cudaMalloc(&da, a.size() * sizeof(float));
        cudaMalloc(&dx, x.size() * sizeof(float));
        cudaMalloc(&dy, y.size() * sizeof(float));
        cudaMemcpy(da, a.data(), a.size() * sizeof(float), cudaMemcpyHostToDevice);
        cudaMemcpy(dx, x.data(), x.size() * sizeof(float), cudaMemcpyHostToDevice);
    }
    Operands(const Operands&) = delete;
    Operands& operator=(const Operands&) = delete;
    ~Operands() {
        cudaFree(da);
        cudaFree(dx);
        cudaFree(dy);
    }

    int n;
    std::vector<float> a, x, y;
    float *da = nullptr, *dx = nullptr, *dy = nullptr;
};

// Whether one call launched kernels and made no call named cublasCall.
template <class Call>
bool TakesOwnKernels(Call call, const char* cublasCall) {
    orvaCpuLogStart();
    const bool succeeded = call() == orvaNoError && cudaDeviceSynchronize() == cudaSuccess;
    orvaCpuLogStop();
    bool launched = false, cublas = false;
    for (std::size_t i = 0; i < orvaCpuLogSize(); ++i) {
        const orvaCpuCall entry = orvaCpuLogEntry(i);
        launched =
            launched || (std::strcmp(entry.name, "cudaLaunch") == 0 && entry.kernel != nullptr);
        cublas = cublas || std::strcmp(entry.name, cublasCall) == 0;
    }
    return succeeded && launched && !cublas;
}

template <class Ours, class Host>
void CompareOwnRoad(benchmark::State& state, int n, const char* cublasCall, Ours ours, Host host) {
    if (!TakesOwnKernels(ours, cublasCall)) {
        state.SkipWithError("the call did not take the library's kernels");
        return;
    }
    bench::Compare(
        state, 2.0 * n * n,
        [&] {
            ours();
            cudaDeviceSynchronize();
        },
        host);
}

void DeviceGemvT(benchmark::State& state) {
    Operands o(static_cast<int>(state.range(0)));
    const int n = o.n;
    CompareOwnRoad(
        state, n, "cublasSgemv_v2",
        [&] { return orvaDeviceSgemv('T', n, n, 1, o.da, n, o.dx, 1, 0, o.dy, 1); },
        [&] {
            cblas_sgemv(CblasColMajor, CblasTrans, n, n, 1, o.a.data(), n, o.x.data(), 1, 0,
                        o.y.data(), 1);
        });
}

void DeviceSymv(benchmark::State& state) {
    Operands o(static_cast<int>(state.range(0)));
    const int n = o.n;
    CompareOwnRoad(
        state, n, "cublasSsymv_v2",
        [&] { return orvaDeviceSsymv('L', n, 1, o.da, n, o.dx, 1, 0, o.dy, 1); },
        [&] {
            cblas_ssymv(CblasColMajor, CblasLower, n, 1, o.a.data(), n, o.x.data(), 1, 0,
                        o.y.data(), 1);
        });
}

BENCHMARK(DeviceGemvT)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DeviceSymv)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
