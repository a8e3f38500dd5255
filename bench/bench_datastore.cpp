// links: BaseDatas Base RVUtils PlatformFoundation
// Key-value settings: saves and reads per second against a user database on disk.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "scratch.h"

namespace {

// Times integer saves, reads of stored integers and lookups of an absent key through the key-value
// service. Each benchmark first calls this function, which empties the scratch folder and opens
// the databases only once per process, so they share one store. The documents directory must be
// set before the two init calls.
void openFreshDatabases() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir = std::filesystem::path(bench::scratchFolder("kvr-bench-datastore"));
    std::filesystem::remove_all(dir);
    kvr::GlobalDbHelper::setDocumentsDirectory(dir.string());
    kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
    kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb();
}

void BM_KeyValueSave(benchmark::State& state) {
    openFreshDatabases();
    std::int64_t i = 0;
    for (auto _ : state) {
        // Cycles through 64 keys, so from i = 64 on, saves hit keys already stored: 64 writes
        // bench_key_0 again.
        bool ok = kvr::KeyValueService::saveWithKeyIntVal("bench_key_" + std::to_string(i % 64), i);
        benchmark::DoNotOptimize(ok);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyValueSave)->UseRealTime();

void BM_KeyValueRead(benchmark::State& state) {
    openFreshDatabases();
    // Stored before the timed loop, so that every key read below has been saved.
    for (int k = 0; k < 64; ++k) kvr::KeyValueService::saveWithKeyIntVal("bench_read_" + std::to_string(k), k);
    std::int64_t i = 0;
    for (auto _ : state) {
        auto v = kvr::KeyValueService::getNSIntegerWithKey("bench_read_" + std::to_string(i % 64));
        benchmark::DoNotOptimize(v);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyValueRead)->UseRealTime();

void BM_KeyValueReadAbsent(benchmark::State& state) {
    openFreshDatabases();
    for (auto _ : state) benchmark::DoNotOptimize(kvr::KeyValueService::getNSStringWithKey("never_saved"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyValueReadAbsent)->UseRealTime();

}  // namespace
