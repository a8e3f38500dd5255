// links: BaseDatas Base RVUtils PlatformFoundation
// Operational log: batches of 20 rows written and the next upload batch read back,
// per second, against a user database on disk.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BaseDatas/Adapter/KVRLogModelDataAdapter.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "Platform/Foundation/AppFolders.h"
#include "scratch.h"

namespace {

// Gives the caller an empty database. The folder is chosen once for the process and wiped on every
// call, so rows from the other benchmark, or from an earlier call of the same one with fewer
// iterations, do not add to the load. The home is set before the database is opened.
void openDatabase() {
    static const std::filesystem::path home = bench::scratchFolder("kvr-bench-log");
    std::filesystem::remove_all(home);
    kvr::GlobalDbHelper::setDocumentsDirectory("");
    pf::AppFolders::setHome(home.string());
    kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb();
}

void BM_LogBatchInsert(benchmark::State& state) {
    openDatabase();
    for (auto _ : state) {
        for (int i = 0; i < kvr::LogService::kUploadBatchSize; ++i)
            kvr::LogService::saveLocalLogWithLevelModuleKeywordText(1, 2, "bench", "row " + std::to_string(i));
    }
    state.SetItemsProcessed(state.iterations() * kvr::LogService::kUploadBatchSize);
    state.counters["batches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LogBatchInsert)->Unit(benchmark::kMillisecond);

void BM_LogBatchRead(benchmark::State& state) {
    openDatabase();
    for (int i = 0; i < 2000; ++i) kvr::LogService::saveLocalLogWithLevelModuleText(1, 0, "row");
    std::uint64_t marker = 0;
    for (auto _ : state) {
        auto rows = kvr::KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogIdAsc(
            0, 0, "", kvr::LogService::kUploadBatchSize, marker, true);
        // Reading goes on after the last id of this batch and starts over near the end, so that a
        // batch is not cut short. If the ids run from 1 to 2000 and a batch is 20, the reads end
        // at 20, 40 and so on up to 1980, then the marker goes back to 0.
        marker = rows.empty() || rows.back()->logId() >= 1980 ? 0 : rows.back()->logId();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["batches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LogBatchRead)->Unit(benchmark::kMillisecond);

}  // namespace
