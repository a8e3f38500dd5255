// links: PlatformFoundation
// Cold start of the client to its first frame (`kvr --first-frame`, headless), against the
// process start and exit of `kvr --version` (BM_ColdStartAnchor; counter vs_version, goal
// <= 1.5). BM_ColdStart/1 starts on a fresh home each time: the first frame is the
// first-install guide's, which the client then passes as a person does (a swipe a page, a
// tap on the enter area) to the sign-in screen, whose first frame ends the run (counter
// to_sign_in_ms). BM_ColdStart/0 is a later launch on the same home, straight to the
// sign-in screen. The time is read when the client's line of its first frame ("首帧 ...")
// arrives (a line of the launch, a permission's answer, may come before it).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "anchor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The client built beside the benchmarks (the optimised tree's kvr).
std::string clientPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("kvr") : (self.parent_path().parent_path() / "kvr").string();
}

std::vector<std::string> environmentWithoutDisplay() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    return env;
}

struct ClientRun {
    bool ok = false;
    double firstFrameNanos = 0;  // from the spawn to the first line, as it arrived
    double lastLineNanos = 0;    // to the last line
};

// Runs the client headless (no display, as CI and a terminal have it), reading its output
// as it comes; ok when it exits with 0.
ClientRun runClient(const std::vector<std::string>& args) {
    ClientRun result;
    std::vector<char*> argv;
    std::string path = clientPath();
    argv.push_back(path.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto env = environmentWithoutDisplay();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const auto start = bench::Clock::now();
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return result;
    }
    char buffer[4096];
    ssize_t n;
    std::string line;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        const double now = bench::nanosSince(start);
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            // The line the client prints once its first frame is drawn ("首帧 ..."); other
            // lines of the launch (a permission's answer) may come before it.
            if (result.firstFrameNanos == 0 && line.find("首帧") != std::string::npos) result.firstFrameNanos = now;
            result.lastLineNanos = now;
            line.clear();
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (result.firstFrameNanos == 0) result.firstFrameNanos = bench::nanosSince(start);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

struct StartupBenchHome {
    fs::path root = fs::temp_directory_path() / ("kvr-bench-startup-" + std::to_string(getpid()));
    std::string config = (root / "client.json").string();
    StartupBenchHome() {
        fs::create_directories(root);
        // Nothing listens on port 9: requests of the launch fail at once and change nothing drawn.
        std::ofstream out(config);
        const std::string none = "http://127.0.0.1:9/";
        out << R"({"server": {"test": {"appBaseUrl": ")" << none << R"(", "reportBaseUrl": ")" << none
            << R"(", "fileBaseUrl": ")" << none << R"(", "classAppBaseUrl": ")" << none << R"(", "ipBaseUrl": ")"
            << none << R"("}}})";
    }
    ~StartupBenchHome() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_ColdStart(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    StartupBenchHome home;
    if (!runClient({"--version"}).ok) {
        state.SkipWithError("kvr is not built beside the benchmarks");
        return;
    }
    const fs::path kept = home.root / "home-kept";
    if (!fresh && !runClient({"--home", kept.string(), "--config", home.config, "--first-frame"}).ok) {
        state.SkipWithError("the client did not reach the sign-in screen");
        return;
    }
    int run = 0;
    bool ok = true;
    double toSignIn = 0;
    bench::loopInterleavedWithRatio(
        state, "vs_version", [] { runClient({"--version"}); },
        [&] {
            const fs::path where = fresh ? home.root / ("home" + std::to_string(run++)) : kept;
            const ClientRun r = runClient({"--home", where.string(), "--config", home.config, "--first-frame"});
            ok = r.ok && ok;
            toSignIn += r.lastLineNanos;
            return r.firstFrameNanos;
        });
    if (!ok) state.SkipWithError("the client did not reach the sign-in screen");
    if (state.iterations() > 0) state.counters["to_sign_in_ms"] = toSignIn * 1e-6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ColdStart)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

void BM_ColdStartAnchor(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        if (!runClient({"--version"}).ok) state.SkipWithError("kvr is not built beside the benchmarks");
        state.SetIterationTime(bench::nanosSince(start) * 1e-9);
    }
}
BENCHMARK(BM_ColdStartAnchor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

}  // namespace
