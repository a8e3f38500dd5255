// links: PlatformFoundation
// Cold start of the client to the first frame of the sign-in screen (`kvr --first-frame`,
// headless, a fresh home each time, so the first-install path), against the process start
// and exit of `kvr --version` as the anchor (counter vs_version; the goal is the first frame
// within 100 ms, see first_frame_ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Runs the client with its output dropped; true when it exits with 0.
bool runClient(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string path = clientPath();
    argv.push_back(path.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // No display: the headless path, as CI and a terminal have it.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ColdStartToSignInFirstFrame(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("kvr-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(root);
    const std::string config = (root / "client.json").string();
    {
        // Nothing listens on port 9: requests of the launch fail at once and change nothing drawn.
        std::ofstream out(config);
        const std::string none = "http://127.0.0.1:9/";
        out << R"({"server": {"test": {"appBaseUrl": ")" << none << R"(", "reportBaseUrl": ")" << none
            << R"(", "fileBaseUrl": ")" << none << R"(", "classAppBaseUrl": ")" << none << R"(", "ipBaseUrl": ")"
            << none << R"("}}})";
    }
    if (!runClient({"--version"})) {
        state.SkipWithError("kvr is not built beside the benchmarks");
        return;
    }
    int run = 0;
    bool ok = true;
    bench::loopInterleavedWithRatio(
        state, "vs_version", [] { runClient({"--version"}); },
        [&] {
            const fs::path home = root / ("home" + std::to_string(run++));
            ok = runClient({"--home", home.string(), "--config", config, "--first-frame"}) && ok;
        });
    if (!ok) state.SkipWithError("the client did not reach the sign-in screen");
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_ColdStartToSignInFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
