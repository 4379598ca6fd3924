// Two ways of doing the same work timed side by side: every pair runs both, in alternating order,
// and the median of the pairs' ratios is reported. A busy machine slows both sides of a pair
// alike, so the ratio stays meaningful where absolute times drift.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <vector>

namespace tkx::bench {

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The seconds a piece of work took: its own figure where it gives one, else its time measured here.
template <class Work>
double SecondsOf(Work& work) {
    if constexpr (std::is_same_v<decltype(work()), double>) return work();
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counters: `ratio` (median of ours / baseline per pair), `ours_ms` and `baseline_ms` (medians).
template <class Ours, class Baseline>
void ReportPairedRatio(benchmark::State& state, Ours ours, Baseline baseline, int pairs = 21) {
    std::vector<double> ratios, oursTimes, baselineTimes;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            double a = 0, b = 0;
            if (i % 2 == 0) {
                a = SecondsOf(ours);
                b = SecondsOf(baseline);
            } else {
                b = SecondsOf(baseline);
                a = SecondsOf(ours);
            }
            oursTimes.push_back(a);
            baselineTimes.push_back(b);
            ratios.push_back(b > 0 ? a / b : 0);
        }
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["ours_ms"] = Median(oursTimes) * 1e3;
    state.counters["baseline_ms"] = Median(baselineTimes) * 1e3;
}

}  // namespace tkx::bench
