#pragma once
// Ratios to an anchor measured in the same program, so that a busy machine moves both
// sides of a ratio alike. The anchor is timed right before the measured loop, or in turn
// with it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "once.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double nanosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Wall time of one call of `op`; an op that answers a double gives the nanoseconds of its
// own measured part instead (set-up it does on the side is left out).
template <class Op>
double timeOne(Op& op) {
    if constexpr (std::is_same_v<std::invoke_result_t<Op&>, double>) {
        return op();
    } else {
        auto start = Clock::now();
        op();
        return nanosSince(start);
    }
}

// Mean time per call of `op`, run for about `seconds` after one warm-up call (one call in
// a check run).
template <class Op>
double nanosPerCall(Op&& op, double seconds = 0.3) {
    if (once()) return timeOne(op);
    timeOne(op);
    double total = 0;
    std::int64_t calls = 0;
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        total += timeOne(op);
        ++calls;
    } while (Clock::now() < until);
    return total / double(calls);
}

// Runs the state's loop over `op` (register the benchmark with UseManualTime) and reports
// its time per call over the anchor's as the counter `name` (1.0: as fast as the anchor).
template <class Op>
void loopWithRatio(benchmark::State& state, const char* name, double anchorNanos, Op&& op) {
    double total = 0;
    for (auto _ : state) {
        double ns = timeOne(op);
        total += ns;
        state.SetIterationTime(ns * 1e-9);
    }
    if (state.iterations() > 0 && anchorNanos > 0)
        state.counters[name] = total / double(state.iterations()) / anchorNanos;
    state.counters["anchor_us"] = anchorNanos * 1e-3;
}

// Median of a set of timings (0 when empty); reorders them.
inline double medianOf(std::vector<double>& values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The timing below which `fraction` of them lie (0 when empty); reorders them.
inline double percentileOf(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0;
    auto at = values.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(values.size() - 1) * fraction);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// For operations that mostly wait on other threads or sockets, where the machine's load
// swings within a second: each iteration times one `anchor` call and then one `op` call,
// so both meet the same load. Register with UseManualTime; the iteration time is op's.
// Reports the median of op over the median of the anchor as the counter `name`.
template <class Anchor, class Op>
void loopInterleavedWithRatio(benchmark::State& state, const char* name, Anchor&& anchor, Op&& op) {
    std::vector<double> anchorNanos, opNanos;
    for (auto _ : state) {
        anchorNanos.push_back(timeOne(anchor));
        double ns = timeOne(op);
        opNanos.push_back(ns);
        state.SetIterationTime(ns * 1e-9);
    }
    const double anchorMedian = medianOf(anchorNanos);
    if (anchorMedian > 0) state.counters[name] = medianOf(opNanos) / anchorMedian;
    state.counters["anchor_us"] = anchorMedian * 1e-3;
}

}  // namespace bench
