#pragma once
// A check run: with KVR_BENCH_ONCE set (CI sets it), each benchmark runs one short
// iteration and its own set-up shrinks, so a program that builds but no longer runs is
// seen at little cost. The figures of such a run mean nothing.

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

inline bool once() {
    static const bool set = [] {
        const char* v = std::getenv("KVR_BENCH_ONCE");
        return v && *v && *v != '0';
    }();
    return set;
}

// For a benchmark's registration: its fixed iterations and least time, or one short run.
inline benchmark::IterationCount iterations(benchmark::IterationCount n) { return once() ? 1 : n; }
inline double minTime(double seconds) { return once() ? 1e-6 : seconds; }

// A size of a benchmark's own work, or `small` in a check run.
template <class T>
T scaled(T full, T small) {
    return once() ? small : full;
}

}  // namespace bench
