// Times our routine beside the host library doing the same work, alternately in one run, and
// reports both times, their ratio and our GFLOP/s as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// reset restores the inputs before each timed call, outside the times.
template <class Reset, class Ours, class Host>
void Compare(benchmark::State& state, double flops, Reset reset, Ours ours, Host host) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ourTimes, hostTimes;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        auto start = Clock::now();
        ours();
        ourTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        reset();
        start = Clock::now();
        host();
        hostTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double ourTime = median(ourTimes), hostTime = median(hostTimes);
    state.counters["ours_ms"] = 1e3 * ourTime;
    state.counters["host_ms"] = 1e3 * hostTime;
    state.counters["ratio"] = ourTime / hostTime;
    state.counters["GFLOPs"] = flops / ourTime * 1e-9;
}

template <class Ours, class Host>
void Compare(benchmark::State& state, double flops, Ours ours, Host host) {
    Compare(
        state, flops, [] {}, ours, host);
}

}  // namespace bench
