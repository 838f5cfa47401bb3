// gemm and trsm, host forms (transfers included), beside the host BLAS.
#include <cblas.h>

#include "Compare.h"
#include "Problems.h"
#include "orva.h"

namespace {

void Gemm(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t elements = static_cast<std::size_t>(n) * n;
    const std::vector<float> a = bench::RandomMatrix(elements, 1),
                             b = bench::RandomMatrix(elements, 2);
    std::vector<float> c(elements);
    // The count starts from 2.0, so the product is formed in double: 2 n n n is about 1.37e11 for
    // n = 4096, far beyond an int. No reset is needed, as a and b are only read and beta is 0.
    bench::Compare(
        state, 2.0 * n * double(n) * n,
        [&] {
            orvaSgemm('N', 'N', n, n, n, 1, const_cast<float*>(a.data()), n,
                      const_cast<float*>(b.data()), n, 0, c.data(), n);
        },
        [&] {
            cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1, a.data(), n,
                        b.data(), n, 0, c.data(), n);
        });
}

void Trsm(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t elements = static_cast<std::size_t>(n) * n;
    std::vector<float> a = bench::RandomMatrix(elements, 1);
    // Step n + 1 walks the diagonal. Adding n to it, with the other elements within -1 and 1,
    // makes the lower triangle dominant by rows, so the solution stays bounded.
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * (n + 1)] += static_cast<float>(n);
    const std::vector<float> b0 = bench::RandomMatrix(elements, 2);
    std::vector<float> b = b0;
    // The solve overwrites b, so it is restored before each call; otherwise every run would solve
    // for the previous solution, and the values would shrink by roughly n each time.
    bench::Compare(
        state, double(n) * n * n, [&] { b = b0; },
        [&] { orvaStrsm('L', 'L', 'N', 'N', n, n, 1, a.data(), n, b.data(), n); },
        [&] {
            cblas_strsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit, n, n, 1,
                        a.data(), n, b.data(), n);
        });
}

// With the count fixed at 5, each median is the third smallest of five times.
BENCHMARK(Gemm)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Trsm)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
