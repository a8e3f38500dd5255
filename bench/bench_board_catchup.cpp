// links: DataTransfer Sandbox PlatformSignalling PlatformFoundation kvr::sqlcipher
// A late joiner gets a long lesson's board: 20,000 strokes on 60 pages, handed over by the
// teacher through the loopback signalling relay while the teacher goes on drawing (a stroke
// every 16 ms). The student and the relay run in a child process, so that the teacher's
// main queue holds the teacher's work alone. Figures: the teacher's longest turn of its main
// queue from the request's arrival to the last piece taken (goal: under 50 ms), its p99, and
// the student's time from its request to the whole board (goal: under 3 s).

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleBoardTarget.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/RunLoop.h"
#include "lesson_side.h"
#include "once.h"
#include "relay_bench.h"
#include "sandbox/lib/SignalRelay.h"

namespace {

constexpr const char* kCatchUpTeacher = "10001_1_610001";
constexpr const char* kCatchUpStudent = "40001_4_640001";

using Clock = std::chrono::steady_clock;

class CatchUpTarget : public kvr::DoodleBoardTarget {
public:
    void recieveStateAndUserUri(std::int32_t order, const std::string& account) override {
        if (order == 7 && asked) asked(account);
    }
    std::function<void(const std::string&)> asked;
};

using CatchUpSide = bench::LessonSide<CatchUpTarget>;

std::unique_ptr<CatchUpSide> catchUpSide(const std::string& url, const std::string& uid, std::uint64_t role,
                                         std::int64_t mediaUid) {
    return bench::lessonSide<CatchUpSide>(url, uid, role, mediaUid);
}

std::shared_ptr<kvr::DoodleAction> catchUpStroke(std::int32_t page, int n, int points) {
    auto stroke = kvr::DoodleAction::create();
    stroke->setWidth(0.004);
    stroke->setType(kvr::DoodleAction::kTypeTeacher | kvr::DoodleAction::kTypePen | kvr::DoodleAction::kTypeBlack);
    stroke->setPageId(page);
    std::vector<kvr::PositionObject> path;
    for (int i = 0; i < points; ++i)
        path.push_back({-0.45 + 0.9 * i / points + 0.00001 * n, -0.4 + 0.00004 * (n % 20000) + 0.0031 * i});
    stroke->setPointsArr(std::move(path));
    return stroke;
}

bool knows(CatchUpSide& side, const std::string& account) {
    const auto& members = side.session->userLists();
    return std::find(members.begin(), members.end(), account) != members.end();
}

// A line of text between the two processes.
bool writeLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}
std::string readLine(int fd, int timeoutMs) {
    std::string line;
    char c = 0;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0 || ::read(fd, &c, 1) != 1) return {};
        if (c == '\n') return line;
        line += c;
    }
}

// The child: the relay and the student who joins late. Tells the relay's address, waits
// for the teacher's board, asks and tells how long the whole board took ("-1": never).
[[noreturn]] void runStudent(int toTeacher, int fromTeacher, std::size_t strokes) {
    pf::RunLoop::main().bindToCurrentThread();
    const std::string table = bench::relayKeyTable(
        "catchup", {{std::string("key-") + kCatchUpTeacher, kCatchUpTeacher},
                    {std::string("key-") + kCatchUpStudent, kCatchUpStudent}});
    kvr::sandbox::SignalRelayOptions options;
    options.keyDatabase = table;
    auto relay = kvr::sandbox::SignalRelay::create(options);
    if (!relay->start(0)) {
        writeLine(toTeacher, "");
        std::_Exit(1);
    }
    writeLine(toTeacher, relay->url());
    double whole = -1;
    if (readLine(fromTeacher, 120000) == "drawn") {
        auto student = catchUpSide(relay->url(), "40001", 4, 640001);
        if (bench::pumpMainUntil([&] { return student->loggedIn; })) {
            student->session->joinChannelWithChannelName("CR1004");
            if (bench::pumpMainUntil([&] { return knows(*student, kCatchUpTeacher); })) {
                const auto start = Clock::now();
                student->commands->sendStateAndUserUri(7, std::string(kCatchUpStudent));
                // Whole: every stroke drawn before the request in the student's board.
                if (bench::pumpMainUntil([&] { return student->commands->boardState().strokeCount() >= strokes; }))
                    whole = std::chrono::duration<double>(Clock::now() - start).count();
            }
        }
        writeLine(toTeacher, std::to_string(whole));
        // The teacher logs out before the relay goes.
        readLine(fromTeacher, 30000);
        student.reset();
    }
    relay->stop();
    std::filesystem::remove(table);
    std::_Exit(whole >= 0 ? 0 : 1);
}

void BM_BoardCatchUpToALateJoiner(benchmark::State& state) {
    const int pages = bench::scaled(60, 6);
    const int strokes = bench::scaled(20000, 600);
    const int points = 40;
    for (auto _ : state) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        // Forked before this process starts any thread of its own.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(up[0]);
            ::close(down[1]);
            runStudent(up[1], down[0], static_cast<std::size_t>(strokes));
        }
        ::close(up[1]);
        ::close(down[0]);
        auto fail = [&](const char* why) {
            state.SkipWithError(why);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(up[0]);
            ::close(down[1]);
        };
        const std::string url = readLine(up[0], 30000);
        if (url.empty()) return fail("relay did not start");

        pf::RunLoop::main().bindToCurrentThread();
        auto teacher = catchUpSide(url, "10001", 1, 610001);
        if (!bench::pumpMainUntil([&] { return teacher->loggedIn; })) return fail("login failed");
        bool joined = false;
        teacher->session->joinChannelWithChannelName("CR1004");
        joined = bench::pumpMainUntil([&] { return knows(*teacher, kCatchUpTeacher); });
        if (!joined) return fail("the teacher never joined");
        // The lesson so far, sent live to an empty channel.
        for (int i = 0; i < strokes; ++i) {
            teacher->commands->doDoodle(catchUpStroke(i % pages, i, points));
            if (i % 200 == 0) pf::RunLoop::main().runReady();
        }
        if (!bench::pumpMainUntil([&] { return teacher->commands->waitingCommands() == 0; }) ||
            teacher->commands->boardState().strokeCount() != static_cast<std::size_t>(strokes))
            return fail("the teacher's board is not whole");
        pf::RunLoop::main().drain();

        bool answering = false;
        teacher->view->asked = [&](const std::string& account) {
            answering = true;
            teacher->commands->sendBoardPagesToAccount(account, "", 0);
        };
        writeLine(down[1], "drawn");
        // The teacher's main queue, turn by turn, as its frames would run it.
        std::vector<double> turns;
        std::string whole;
        int live = 0;
        auto lastLive = Clock::now();
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            pollfd p{up[0], POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) {
                whole = readLine(up[0], 1000);
                break;
            }
            pf::RunLoop::main().waitForWork(0.002);
            const auto start = Clock::now();
            const bool wasAnswering = answering;
            pf::RunLoop::main().runReady();
            const auto end = Clock::now();
            if (wasAnswering || answering) {
                turns.push_back(std::chrono::duration<double, std::milli>(end - start).count());
                if (end - lastLive > std::chrono::milliseconds(16)) {
                    teacher->commands->doDoodle(catchUpStroke(live % pages, 100000 + live, points));
                    ++live;
                    lastLive = end;
                }
            }
        }
        const double seconds = whole.empty() ? -1 : std::stod(whole);
        teacher.reset();
        pf::RunLoop::main().drain();
        writeLine(down[1], "bye");
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(up[0]);
        ::close(down[1]);
        if (seconds < 0) {
            state.SkipWithError("the student never had the whole board");
            return;
        }
        std::sort(turns.begin(), turns.end());
        state.counters["teacher_worst_turn_ms"] = turns.empty() ? 0 : turns.back();
        state.counters["teacher_p99_turn_ms"] = turns.empty() ? 0 : turns[turns.size() * 99 / 100];
        state.counters["whole_board_s"] = seconds;
        state.counters["live_strokes"] = live;
    }
}
BENCHMARK(BM_BoardCatchUpToALateJoiner)->Iterations(bench::iterations(1))->Unit(benchmark::kMillisecond);

}  // namespace
