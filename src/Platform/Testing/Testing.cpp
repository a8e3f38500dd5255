#include "Platform/Testing/Testing.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Sanitizers.h"

namespace pf::testing {

void drainMain() { RunLoop::main().drain(); }

namespace {

struct BackgroundWork {
    std::function<bool()> busy;
    std::function<std::size_t()> activity;
};

BackgroundWork& backgroundWork() {
    static BackgroundWork work;
    return work;
}

// The work's activity when its answers were last seen handled.
std::size_t& settledActivity() {
    static std::size_t activity = 0;
    return activity;
}

// Pumps the main queue in real time for `seconds`, or until `stop` says so.
void pumpReal(TimeInterval seconds, const std::function<bool()>& stop = {}) {
    using namespace std::chrono;
    auto& loop = RunLoop::main();
    const auto end = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
    for (;;) {
        loop.drain();
        if (stop && stop()) return;
        if (steady_clock::now() >= end) return;
        loop.waitForWork(0.005);
    }
}

// The background work of a BackgroundWorkScope has ended and its answers were handled.
// A reply's completion crosses from the transfer thread some moments after the server
// has written it; the short real pause gives it that time. Without an activity figure
// every call pauses; with one, only after new work.
void awaitBackground(const BackgroundWork& work) {
    if (work.activity && !work.busy() && work.activity() == settledActivity()) return;
    // Generous: a loaded two-core machine runs two sanitized suites at once.
    pumpReal(20 * waitScale(), [&] { return !work.busy(); });
    pumpReal(0.1);
    if (work.activity) settledActivity() = work.activity();
}

// Runs the main queue's tasks due up to `end`, moving the virtual clock to each; returns
// how many ran.
int stepVirtual(TimeInterval end) {
    auto& loop = RunLoop::main();
    int ran = loop.drain();
    for (;;) {
        TimeInterval due = loop.nextDueTime();
        if (due < 0 || due > end) break;
        TimeInterval now = Clock::monotonic();
        if (due > now) Clock::advance(due - now);
        ran += loop.drain();
    }
    return ran;
}

}  // namespace

void runFor(TimeInterval seconds) {
    auto& loop = RunLoop::main();
    if (!Clock::isVirtual()) {
        loop.runFor(seconds);
        return;
    }
    const TimeInterval end = Clock::monotonic() + seconds;
    if (const BackgroundWork work = backgroundWork(); work.busy) {
        // Each round: the replies in flight land, then the clock moves through what is due.
        // A request the tasks started shows up within the short wait; the pause ends once
        // a round starts none.
        const auto activity = [&] { return work.activity ? work.activity() : std::size_t(0); };
        for (int round = 0; round < 50; ++round) {
            awaitBackground(work);
            const std::size_t before = activity();
            // Only a task that ran can have sent a request still on its way.
            if (stepVirtual(end) > 0) pumpReal(0.05, [&] { return work.busy() || activity() != before; });
            if (!work.busy() && activity() == before) break;
        }
    } else {
        stepVirtual(end);
    }
    TimeInterval now = Clock::monotonic();
    if (end > now) Clock::advance(end - now);
    drainMain();
}

BackgroundWorkScope::BackgroundWorkScope(std::function<bool()> busy, std::function<std::size_t()> activity) {
    backgroundWork() = {std::move(busy), std::move(activity)};
    // Work done before the scope counts as new: its answers get their pause too.
    settledActivity() = static_cast<std::size_t>(-1);
}

BackgroundWorkScope::~BackgroundWorkScope() { backgroundWork() = {}; }

double waitScale() {
    static const double scale = [] {
        if (const char* env = std::getenv("KVR_TEST_WAIT_SCALE")) {
            char* end = nullptr;
            const double v = std::strtod(env, &end);
            if (end != env && v >= 1 && v <= 100) return v;
        }
#if defined(KVR_TSAN)
        // The thread sanitizer runs code several times slower: waits get the time they need.
        return 6.0;
#elif defined(KVR_ASAN)
        // The lesson screens' timed steps (the entry overlay's ticks, fades) hop to a main
        // thread that also draws: on a machine busy with the rest of the suite they take
        // three times as long as on an idle one.
        return 2.0;
#else
        return 1.0;
#endif
    }();
    return scale;
}

bool runUntil(const std::function<bool()>& done, TimeInterval timeoutSeconds) {
    using namespace std::chrono;
    auto& loop = RunLoop::main();
    // Only the default wait grows: a test's own short time-outs also serve as pauses.
    if (timeoutSeconds < 0) timeoutSeconds = 10 * waitScale();
    auto end = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
    for (;;) {
        drainMain();
        if (done()) return true;
        if (steady_clock::now() >= end) return false;
        if (!Clock::isVirtual()) {
            TimeInterval due = loop.nextDueTime();
            if (due >= 0 && due <= Clock::monotonic()) continue;
        }
        loop.waitForWork(0.005);
    }
}

std::string outputDirectory() {
    const char* env = std::getenv("KVR_TEST_OUTPUT");
    std::filesystem::path dir = env && *env ? env : (std::filesystem::temp_directory_path() / "kvr-test-output");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

namespace {

std::filesystem::path processFilesDirectory() {
    return std::filesystem::path(outputDirectory()) / "tmp" / std::to_string(::getpid());
}

}  // namespace

void removeProcessFiles() {
    std::error_code ec;
    std::filesystem::remove_all(processFilesDirectory(), ec);
}

std::vector<std::uint8_t> ffmpegMakes(const std::string& arguments, const std::string& path, std::string* why) {
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + path + "' 2>&1";
    std::string said;
    int status = -1;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
        status = ::pclose(pipe);
    }
    auto bytes = status == 0 ? FileManager::contentsAtPath(path) : std::nullopt;
    if (!bytes || bytes->empty()) {
        if (why) *why = "ffmpeg (scripts/install-deps) could not make " + path + ": " + said;
        return {};
    }
    return *bytes;
}

std::string freshDirectory(const std::string& name) {
    // Per process, so two runs of one test program side by side never share a folder.
    std::filesystem::path dir = processFilesDirectory() / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

VirtualClockScope::VirtualClockScope(TimeInterval epochSeconds) {
    RunLoop::main().reset();
    Clock::useVirtual(epochSeconds);
}

VirtualClockScope::~VirtualClockScope() {
    RunLoop::main().reset();
    Clock::useReal();
}

}  // namespace pf::testing
