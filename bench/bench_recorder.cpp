// links: DataTransfer
// The lesson recorder: how fast it writes board commands and chat lines, and how long a
// replay's seek takes over a one-hour lesson's records (goal: under 50 ms), the first seek
// of a fresh reader (reads and decodes the index and bodies) and a later one.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "DataTransfer/LessonRecorder.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "once.h"

namespace {

using nlohmann::json;
using Recorder = std::shared_ptr<kvr::PlaybackManager>;

constexpr int kRecorderBenchPoints = 50;
const double kRecorderBenchLessonSeconds = bench::scaled(3600.0, 120.0);

json recorderBenchStroke(std::int64_t page, int n) {
    json points = json::array();
    for (int i = 0; i < kRecorderBenchPoints; ++i)
        points.push_back({{"x", 0.1 + 0.015 * i}, {"y", 0.2 + 0.001 * ((n + i) % 500)}});
    return {{"ActionTypeKey", "data_name_action"},
            {"data",
             {{"actionType", 0}, {"width", 0.004}, {"pageId", page}, {"type", 4 + 2048}, {"pointsArr", points}}}};
}
json recorderBenchPageTurn(std::int64_t page) { return {{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", page}}}}; }
json recorderBenchChat(int n) {
    return {{"userid", "10001"}, {"role", 1}, {"content", "第" + std::to_string(n) + "题的答案是多少？"},
            {"msgtype", 1}, {"username", "王老师"}};
}

void recorderBenchFlush(const Recorder& r) {
    r->doodleRecordQueue()->sync([] {});
    r->imRecordQueue()->sync([] {});
}

// A fresh home for the recording files, gone with the benchmark.
struct RecorderBenchHome {
    RecorderBenchHome() {
        path = std::filesystem::temp_directory_path() / ("kvr-bench-recorder-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        ok = pf::AppFolders::setHome(path.string());
    }
    ~RecorderBenchHome() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    bool ok = false;
};

Recorder recorderBenchStarted(const std::string& courseId) {
    auto r = kvr::PlaybackManager::initWithCourseId(courseId);
    r->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    recorderBenchFlush(r);
    return r;
}

// 1,000 strokes of 50 points and 100 chat lines a round, written through to the files.
void BM_RecorderWrite(benchmark::State& state) {
    RecorderBenchHome home;
    if (!home.ok) return state.SkipWithError("no home folder");
    auto r = recorderBenchStarted("CR2001");
    int n = 0;
    std::int64_t records = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i, ++n) {
            r->recordDoodleWithDoodleDicPageIdCmdType(recorderBenchStroke(1 + n / 100 % 10, n), 1 + n / 100 % 10,
                                                      kvr::LessonRecorder::kStroke);
            if (i % 10 == 0) r->recordIMWithMessageDic(recorderBenchChat(n));
        }
        recorderBenchFlush(r);
        records += 1100;
    }
    state.SetItemsProcessed(records);
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecorderWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// One hour on the virtual clock: a stroke a second, a page turn every two minutes over ten
// pages (so pages are come back to and hold up to 360 strokes), a clear every twenty
// minutes, a chat line every ten seconds.
bool recorderBenchOneHourLesson(const std::string& courseId) {
    pf::Clock::useVirtual(1700000000);
    {
        auto r = recorderBenchStarted(courseId);
        std::int64_t page = 1;
        for (int s = 0; s < static_cast<int>(kRecorderBenchLessonSeconds); ++s) {
            pf::Clock::advance(1);
            if (s % 120 == 0) {
                page = 1 + (s / 120) % 10;
                r->recordDoodleWithDoodleDicPageIdCmdType(recorderBenchPageTurn(page), page, 3);
            }
            if (s % 1200 == 600) r->recordCleanCommandOnExistDoodleFileWithDataDicPageId(recorderBenchPageTurn(page), page);
            r->recordDoodleWithDoodleDicPageIdCmdType(recorderBenchStroke(page, s), page, kvr::LessonRecorder::kStroke);
            if (s % 10 == 0) r->recordIMWithMessageDic(recorderBenchChat(s));
            if (s % 100 == 0) recorderBenchFlush(r);
        }
        recorderBenchFlush(r);
    }
    pf::RunLoop::main().runReady();
    pf::Clock::useReal();
    return true;
}

// A seek to a random moment of the lesson and its strokes on the main queue.
double recorderBenchSeekMs(const Recorder& r, std::uint64_t ts) {
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    r->asyncGetOnePageDoodleListSeekTsCompleteBlock(ts, [&](const kvr::PlaybackManager::Strokes& strokes, std::uint64_t) {
        benchmark::DoNotOptimize(strokes.size());
        done = true;
    });
    while (!done) {
        pf::RunLoop::main().waitForWork(0.001);
        pf::RunLoop::main().runReady();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void recorderBenchSeek(benchmark::State& state, bool fresh) {
    RecorderBenchHome home;
    if (!home.ok) return state.SkipWithError("no home folder");
    recorderBenchOneHourLesson("CR2002");
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint64_t> at(0, static_cast<std::uint64_t>(kRecorderBenchLessonSeconds * 1000));
    auto reader = kvr::PlaybackManager::initWithCourseId("CR2002");
    if (!fresh) recorderBenchSeekMs(reader, 1);
    double worst = 0, total = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            reader = kvr::PlaybackManager::initWithCourseId("CR2002");
            state.ResumeTiming();
        }
        const double ms = recorderBenchSeekMs(reader, at(random));
        worst = std::max(worst, ms);
        total += ms;
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
}

void BM_RecorderSeekFreshReader(benchmark::State& state) { recorderBenchSeek(state, true); }
void BM_RecorderSeekWarmReader(benchmark::State& state) { recorderBenchSeek(state, false); }
BENCHMARK(BM_RecorderSeekFreshReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecorderSeekWarmReader)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
