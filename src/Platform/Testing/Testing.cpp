#include "Platform/Testing/Testing.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Sanitizers.h"

namespace pf::testing {

void drainMain() { RunLoop::main().drain(); }

void runFor(TimeInterval seconds) {
    auto& loop = RunLoop::main();
    if (!Clock::isVirtual()) {
        loop.runFor(seconds);
        return;
    }
    const TimeInterval end = Clock::monotonic() + seconds;
    drainMain();
    for (;;) {
        TimeInterval due = loop.nextDueTime();
        if (due < 0 || due > end) break;
        TimeInterval now = Clock::monotonic();
        if (due > now) Clock::advance(due - now);
        drainMain();
    }
    TimeInterval now = Clock::monotonic();
    if (end > now) Clock::advance(end - now);
    drainMain();
}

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
