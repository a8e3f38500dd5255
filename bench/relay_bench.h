#pragma once
// What the benchmarks through the loopback signalling relay share: the relay's key table,
// pumping the main run loop until an answer arrived, and the latency percentiles.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"

namespace bench {

// A key table for the relay in a temporary file: one (key, account) row each, keys of the
// lesson CR1004 valid for an hour, as the app server would have issued them. Returns the
// file's path.
inline std::string relayKeyTable(const std::string& tag,
                                 std::initializer_list<std::pair<std::string, std::string>> keys) {
    auto path = std::filesystem::temp_directory_path() / ("kvr-bench-" + tag + "-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE signalKeys(signalKey TEXT PRIMARY KEY, account TEXT, channel TEXT, expiresAt REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO signalKeys VALUES(?, ?, ?, ?)", -1, &insert, nullptr);
    for (const auto& [key, account] : keys) {
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, account.c_str(), -1, SQLITE_TRANSIENT);
        // Keys of the sample lesson: the relay lets their accounts into its channel.
        sqlite3_bind_text(insert, 3, "CR1004", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, pf::Clock::now() + 3600);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return path.string();
}

// Runs the main queue until `done` holds; false after ten seconds without it.
inline bool pumpMainUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pf::RunLoop::main().waitForWork(0.01);
        pf::RunLoop::main().runReady();
    }
    return true;
}

// p50 and p99 of the round trips, in microseconds, as counters.
inline void reportPercentiles(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

}  // namespace bench
