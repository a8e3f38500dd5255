// links: TAVDatas BaseDatas
// The recent-lessons reply of a busy account: 500 lessons parsed from the reply text and
// mapped to lesson models by the client's parse step.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace {

std::string stayReply(int lessons) {
    nlohmann::json items = nlohmann::json::array();
    // Fields vary with i so that the mapping meets different values; the status combinations
    // repeat every 12 lessons. endTime is a number for even i and a date text for odd i, so both
    // forms reach the parser. For i = 2 it is 1797339600000, which is 3600000 after that lesson's
    // startTime.
    for (int i = 0; i < lessons; ++i)
        items.push_back({{"courseId", "CR" + std::to_string(100000 + i)},
                         {"title", "一元一次方程（" + std::to_string(i) + "）"},
                         {"subjectName", "数学"},
                         {"teaId", "10001"},
                         {"teaName", "王建国"},
                         {"teaHeadImg", "https://img.example.test/avatar/10001.png"},
                         {"stuId", "40001"},
                         {"stuName", "张小明"},
                         {"stuHeadImg", "https://img.example.test/avatar/40001.png"},
                         {"startTime", 1797328800000.0 + i * 3600000.0},
                         {"endTime", i % 2 ? nlohmann::json("2026-12-15 20:00:00.000")
                                           : nlohmann::json(1797332400000.0 + i * 3600000.0)},
                         {"coursewareStatus", 1},
                         {"classroomStatus", i % 3},
                         {"status", 1 + i % 4},
                         {"evaluateStatus", i % 4},
                         {"playbackStatus", i % 2}});
    return nlohmann::json{{"rtnCode", "0000000"}, {"msg", ""}, {"bizData", {{"items", items}}}}.dump();
}

// Reply text to lesson models, as the engine's background step does it.
void BM_StayReplyParseAndMap(benchmark::State& state) {
    const std::string body = stayReply(static_cast<int>(state.range(0)));
    std::size_t mapped = 0;
    for (auto _ : state) {
        // The tree is built anew in each pass, so its allocation and release count in the time
        // along with the parsing.
        auto reply = nlohmann::json::parse(body);
        auto results = kvr::TAVScheduleModuleData::parseCourseList(reply["bizData"]);
        // The list is the second result, held in a std::any. The cast must name its exact type or
        // it throws, and casting by value copies the list inside the timed loop.
        mapped = std::any_cast<kvr::TAVScheduleModuleData::CourseList>(results[1]).size();
        benchmark::DoNotOptimize(mapped);
    }
    // Reports how many lessons came out of the last pass, whereas the item rate below counts those
    // put in.
    state.counters["lessons"] = static_cast<double>(mapped);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StayReplyParseAndMap)->Arg(500)->Unit(benchmark::kMicrosecond);

// The mapping step alone, on an already parsed reply.
void BM_StayReplyMapOnly(benchmark::State& state) {
    // Being const, the reply can only be indexed by keys that exist, and stayReply always writes
    // bizData. Building and parsing happen here, before timing starts.
    const auto reply = nlohmann::json::parse(stayReply(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto results = kvr::TAVScheduleModuleData::parseCourseList(reply["bizData"]);
        benchmark::DoNotOptimize(results);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StayReplyMapOnly)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
