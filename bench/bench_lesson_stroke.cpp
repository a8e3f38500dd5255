// links: DataTransfer Sandbox PlatformSignalling PlatformFoundation kvr::sqlcipher
// A whiteboard stroke from the teacher's board to the student's through the loopback
// signalling relay, the whole way the lesson takes it: the board's send side, the
// command session, the teacher's signalling client, the relay, the student's client,
// the receive path with its sender checks and the student's board. 1,000 strokes of 50
// points per run; p50 and p99 in microseconds (goal: p99 under 5 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>


#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleBoardTarget.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/RunLoop.h"
#include "lesson_side.h"
#include "relay_bench.h"
#include "sandbox/lib/SignalRelay.h"
#include "once.h"

namespace {

// The ids join with underscores the uid, role and media uid that strokeSide is given below (10001,
// 1, 610001). The student's member list is searched for this exact string, so the ids and those
// arguments must change together.
constexpr const char* kStrokeTeacher = "10001_1_610001";
constexpr const char* kStrokeStudent = "40001_4_640001";

// Takes the place of a drawing view: it draws nothing and only counts, and a rise in strokes is
// how the timed loop knows that a stroke has arrived.
class StrokeCounter : public kvr::DoodleBoardTarget {
public:
    void proDoodleAction(const std::shared_ptr<kvr::DoodleAction>&) override { ++strokes; }
    int strokes = 0;
};

struct StrokeSide : bench::LessonSide<StrokeCounter> {
    std::shared_ptr<kvr::SendOperator> sender;
};

std::unique_ptr<StrokeSide> strokeSide(const std::string& url, const std::string& uid, std::uint64_t role,
                                       std::int64_t mediaUid) {
    auto side = bench::lessonSide<StrokeSide>(url, uid, role, mediaUid);
    side->sender = kvr::SendOperator::create(side->board);
    // What the sender puts out goes to the command session, the next step on the way to the relay.
    side->sender->setDelegate(side->commands);
    return side;
}

void BM_StrokeTeacherToStudent(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    const std::string table = bench::relayKeyTable(
        "stroke", {{std::string("key-") + kStrokeTeacher, kStrokeTeacher}, {std::string("key-") + kStrokeStudent, kStrokeStudent}});
    kvr::sandbox::SignalRelayOptions options;
    options.keyDatabase = table;
    auto relay = kvr::sandbox::SignalRelay::create(options);
    if (!relay->start(0)) {
        state.SkipWithError("relay did not start");
        return;
    }
    // The sides need the relay's address, so they are made after it has started.
    auto teacher = strokeSide(relay->url(), "10001", 1, 610001);
    auto student = strokeSide(relay->url(), "40001", 4, 640001);
    auto knowsTeacher = [&] {
        const auto& members = student->session->userLists();
        return std::find(members.begin(), members.end(), kStrokeTeacher) != members.end();
    };
    if (!bench::pumpMainUntil([&] { return teacher->loggedIn && student->loggedIn; })) {
        state.SkipWithError("login failed");
        return;
    }
    student->session->joinChannelWithChannelName("CR1004");
    teacher->session->joinChannelWithChannelName("CR1004");
    // The receive path checks who sent a stroke, so sending waits until the student's member list
    // holds the teacher.
    if (!bench::pumpMainUntil(knowsTeacher)) {
        state.SkipWithError("the student never saw the teacher join");
        return;
    }

    auto stroke = kvr::DoodleAction::create();
    stroke->setWidth(0.004);
    stroke->setType(1 + 4 + 64);
    stroke->setPageId(3);
    // Fifty points on a straight line from (-0.5, 0.25) to about (0.105, -0.234); the same action
    // is sent every time.
    std::vector<kvr::PositionObject> points;
    for (int i = 0; i < 50; ++i) points.push_back({-0.5 + i * 0.0123456, 0.25 - i * 0.00987654});
    stroke->setPointsArr(points);

    std::vector<double> micros;
    for (auto _ : state) {
        // Samples are kept for one iteration, so with several iterations the percentiles describe
        // the last one.
        micros.clear();
        for (int i = 0, n = bench::scaled(1000, 100); i < n; ++i) {
            // The count is read before sending and waited on after, so one stroke is under way at
            // a time: the samples are latencies, with no queueing between strokes.
            const int before = student->view->strokes;
            auto start = std::chrono::steady_clock::now();
            teacher->sender->doDoodle(stroke);
            if (!bench::pumpMainUntil([&] { return student->view->strokes > before; })) {
                state.SkipWithError("a stroke was lost");
                return;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    bench::reportPercentiles(state, micros);
    // Both clients go before the relay they are connected to, and the key table is deleted once
    // the relay has stopped.
    teacher.reset();
    student.reset();
    relay->stop();
    std::filesystem::remove(table);
}
BENCHMARK(BM_StrokeTeacherToStudent)->Iterations(bench::iterations(1))->Unit(benchmark::kMillisecond);

}  // namespace
