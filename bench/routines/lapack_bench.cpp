// The LAPACK host forms (transfers included) beside the host LAPACK on the same input. Each run
// starts from a fresh copy of the input, made outside the times.
#include <algorithm>
#include <chrono>

#include "Compare.h"
#include "HostLapack.h"
#include "Problems.h"
#include "orva.h"

namespace {

// The workspace that a host routine asks for in a query.
template <class Query>
std::vector<float> Workspace(Query query) {
    float size = 0;
    query(&size);
    return std::vector<float>(static_cast<std::size_t>(std::max(1.0f, size)));
}

// A diagonally dominant matrix, so that every solve is well conditioned.
std::vector<float> Dominant(int n) {
    std::vector<float> a = bench::RandomMatrix(static_cast<std::size_t>(n) * n, 1);
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * (n + 1)] += static_cast<float>(n);
    return a;
}

// gesv with one right-hand side; also the extra memory of our call, as a multiple of the
// matrix, and whether repeated calls grow the process.
void Gesv(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), one = 1;
    const std::vector<float> a0 = Dominant(n),
                             b0 = bench::RandomMatrix(static_cast<std::size_t>(n), 2);
    std::vector<float> a, b;
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    const auto reset = [&] {
        a = a0;
        b = b0;
    };
    reset();
    orvaSgesv(n, 1, a.data(), n, ipiv.data(), b.data(), n);  // the pool's first buffers
    reset();
    const long before = bench::ResidentBytes();
    bench::ResetPeakResident();
    orvaSgesv(n, 1, a.data(), n, ipiv.data(), b.data(), n);
    const double extra = double(bench::PeakResidentBytes() - before) / (double(n) * n * 4);
    bench::Compare(
        state, 2.0 / 3 * n * double(n) * n, reset,
        [&] { orvaSgesv(n, 1, a.data(), n, ipiv.data(), b.data(), n); },
        [&] {
            int info;
            sgesv_(&n, &one, a.data(), &n, ipiv.data(), b.data(), &n, &info);
        });
    state.counters["extra_memory"] = extra;
    state.counters["growth_MB"] = double(bench::ResidentBytes() - before) / 1e6;
}

void Geqrf(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> a0 = bench::RandomMatrix(static_cast<std::size_t>(n) * n);
    std::vector<float> a, tau(static_cast<std::size_t>(n));
    const int query = -1;
    std::vector<float> work = Workspace([&](float* size) {
        int info;
        sgeqrf_(&n, &n, a.data(), &n, tau.data(), size, &query, &info);
    });
    const int lwork = static_cast<int>(work.size());
    bench::Compare(
        state, 4.0 / 3 * n * double(n) * n, [&] { a = a0; },
        [&] { orvaSgeqrf(n, n, a.data(), n, tau.data()); },
        [&] {
            int info;
            sgeqrf_(&n, &n, a.data(), &n, tau.data(), work.data(), &lwork, &info);
        });
}

void Gels(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1)), one = 1;
    const std::vector<float> a0 = bench::RandomMatrix(static_cast<std::size_t>(m) * n, 1),
                             b0 = bench::RandomMatrix(static_cast<std::size_t>(m), 2);
    std::vector<float> a, b;
    const int query = -1;
    std::vector<float> work = Workspace([&](float* size) {
        int info;
        sgels_("N", &m, &n, &one, a.data(), &m, b.data(), &m, size, &query, &info, 1);
    });
    const int lwork = static_cast<int>(work.size());
    bench::Compare(
        state, 2.0 * n * double(n) * (m - n / 3.0),
        [&] {
            a = a0;
            b = b0;
        },
        [&] { orvaSgels('N', m, n, 1, a.data(), m, b.data(), m); },
        [&] {
            int info;
            sgels_("N", &m, &n, &one, a.data(), &m, b.data(), &m, work.data(), &lwork, &info, 1);
        });
}

// The singular values alone (jobs 'N'), or all vectors (jobs 'A'), beside the host's gesvd and,
// as a second counter, its divide-and-conquer driver.
void Gesvd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const char job = state.range(1) ? 'A' : 'N';
    const std::vector<float> a0 = bench::RandomMatrix(static_cast<std::size_t>(n) * n);
    std::vector<float> a, s(static_cast<std::size_t>(n)),
        u(job == 'A' ? static_cast<std::size_t>(n) * n : 1), vt(u.size());
    const int ld = job == 'A' ? n : 1, query = -1;
    std::vector<float> work = Workspace([&](float* size) {
        int info;
        sgesvd_(&job, &job, &n, &n, a.data(), &n, s.data(), u.data(), &ld, vt.data(), &ld, size,
                &query, &info, 1, 1);
    });
    const int lwork = static_cast<int>(work.size());
    bench::Compare(
        state, 0, [&] { a = a0; },
        [&] { orvaSgesvd(job, job, n, n, a.data(), n, s.data(), u.data(), ld, vt.data(), ld); },
        [&] {
            int info;
            sgesvd_(&job, &job, &n, &n, a.data(), &n, s.data(), u.data(), &ld, vt.data(), &ld,
                    work.data(), &lwork, &info, 1, 1);
        });
    // The divide-and-conquer driver on the same input, timed once.
    std::vector<int> iwork(static_cast<std::size_t>(8) * n);
    std::vector<float> ddWork = Workspace([&](float* size) {
        int info;
        sgesdd_(&job, &n, &n, a.data(), &n, s.data(), u.data(), &ld, vt.data(), &ld, size, &query,
                iwork.data(), &info, 1);
    });
    const int ddLwork = static_cast<int>(ddWork.size());
    a = a0;
    const auto start = std::chrono::steady_clock::now();
    int info;
    sgesdd_(&job, &n, &n, a.data(), &n, s.data(), u.data(), &ld, vt.data(), &ld, ddWork.data(),
            &ddLwork, iwork.data(), &info, 1);
    state.counters["sgesdd_ms"] =
        1e3 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

BENCHMARK(Gesv)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Gesv)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(500);
BENCHMARK(Geqrf)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Gels)->Args({4096, 2048})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Gesvd)
    ->Args({2048, 0})
    ->Args({1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
