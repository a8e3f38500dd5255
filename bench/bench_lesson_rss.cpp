// links: PlatformFoundation
// Peak resident memory of a tablet teacher in a lesson. The sandbox servers start on
// loopback with fresh secrets (kvr-sandbox, as `make run` starts them); the client built
// beside the benchmarks then walks headless as the sample teacher on a tablet screen
// (`kvr --headless --account teacher --stay 3`: sign-in, the course home, the tablet
// classroom of the lesson in progress, CR1004, three seconds in it, then the replay of a
// finished lesson, CR1001, where the peak falls; no pictures of the screens written, as a
// device writes none) and exits. Its maximum
// resident size, as getrusage gives it for the waited child, is the counter peak_rss_mb
// (goal <= 150); entered is 1 when the walk reached every screen.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "once.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program built beside the benchmarks (the optimised tree's kvr and kvr-sandbox).
std::string rssProgram(const char* name) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(name) : (self.parent_path().parent_path() / name).string();
}

std::string rssHex(std::mt19937_64& random, int length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < length; ++i) out += digits[random() % 16];
    return out;
}

std::string rssRead(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `args` headless (no display) with its output to `log`; the pid, or -1.
pid_t rssSpawn(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> argv, envp;
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct LessonRun {
    bool ok = false;
    double peakMegabytes = 0;
};

LessonRun runTeacherInLesson(const fs::path& dir) {
    LessonRun result;
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "data");
    std::mt19937_64 random{std::random_device{}()};
    const std::string password = "bench-" + rssHex(random, 12);
    const std::string shared = "\"security\": {\"signPrefix\": \"" + rssHex(random, 6) + "\", \"test\": {\"appSecret\": \"" +
                               rssHex(random, 32) + "\"}}, \"crypto\": {\"aesKey\": \"" + rssHex(random, 16) +
                               "\", \"aesIv\": \"" + rssHex(random, 16) +
                               "\"}, \"app\": {\"appId\": \"kvr\"}, \"cloudStorage\": {\"accessKey\": \"AKLT" +
                               rssHex(random, 16) + "\", \"secretKey\": \"" + rssHex(random, 40) + "\"}";
    std::ofstream(dir / "sandbox.json") << "{" << shared << ", \"sandbox\": {\"smsCode\": \"123456\", \"accountPassword\": \""
                                        << password << "\"}}";
    const pid_t sandbox = rssSpawn({rssProgram("kvr-sandbox"), "--config", (dir / "sandbox.json").string(), "--data",
                                    (dir / "data").string(), "--port", "0", "--client-config",
                                    (dir / "sandbox-client.json").string()},
                                   dir / "sandbox.log");
    if (sandbox < 0) return result;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (rssRead(dir / "sandbox.log").find("listening on") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string servers = rssRead(dir / "sandbox-client.json");
    const auto open = servers.find('{'), close = servers.rfind('}');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        servers = servers.substr(open + 1, close - open - 1);
        std::ofstream(dir / "client.json")
            << "{" << servers << ", " << shared << ", \"run\": {\"username\": \"student01\", \"phone\": \"13800000004\", "
            << "\"password\": \"" << password << "\", \"accounts\": [\"teacher01 13800000001 教师\", "
            << "\"student01 13800000004 学生\"]}}";
        const pid_t client = rssSpawn({rssProgram("kvr"), "--home", (dir / "home").string(), "--config",
                                       (dir / "client.json").string(), "--headless", "--account", "teacher",
                                       "--stay", bench::once() ? "1" : "3"},
                                      dir / "client.log");
        if (client > 0) {
            int status = 0;
            rusage usage{};
            if (wait4(client, &status, 0, &usage) == client) {
                result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
            }
        }
    }
    kill(sandbox, SIGTERM);
    waitpid(sandbox, nullptr, 0);
    return result;
}

void BM_TabletTeacherLessonPeakRss(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("kvr-bench-lesson-rss-" + std::to_string(::getpid()));
    double worst = 0;
    bool entered = true;
    for (auto _ : state) {
        const LessonRun run = runTeacherInLesson(dir);
        entered = entered && run.ok;
        worst = std::max(worst, run.peakMegabytes);
    }
    if (!entered) state.SkipWithError(("the teacher's walk did not reach the classroom; see " + dir.string()).c_str());
    else fs::remove_all(dir);
    state.counters["peak_rss_mb"] = worst;
    state.counters["entered"] = entered ? 1 : 0;
}
BENCHMARK(BM_TabletTeacherLessonPeakRss)->Iterations(bench::iterations(2))->Unit(benchmark::kMillisecond);

}  // namespace
