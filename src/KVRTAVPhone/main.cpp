// kvr --home DIR --config FILE
// Signs in with the account of the configuration ("run.username", "run.password"),
// loads the course home's data and prints a summary; 0 on success, 1 with a message.
// The summary ends with the time from the process's start to the summary.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "KVRTAVPhone/KVRHeadlessRun.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"

namespace {

// The earliest moment the program itself sees: before the static constructors of its
// own code, after the loader has mapped and set up the shared libraries.
std::chrono::steady_clock::time_point firstConstructor;
__attribute__((constructor(101))) void noteFirstConstructor() { firstConstructor = std::chrono::steady_clock::now(); }

// The launcher's stamp of the moment it started the process, in microseconds of the
// real-time clock (KVR_LAUNCH_US, set by scripts/run): it also covers loading the
// libraries. None when absent or implausible (not within the last ten minutes).
std::optional<double> millisecondsSinceLaunch() {
    const char* text = std::getenv("KVR_LAUNCH_US");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const unsigned long long launched = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    if (now < 0 || launched > static_cast<unsigned long long>(now)) return std::nullopt;
    const double elapsed = double(static_cast<unsigned long long>(now) - launched) / 1000.0;
    if (elapsed > 10 * 60 * 1000.0) return std::nullopt;
    return elapsed;
}

std::string elapsedText() {
    char text[96];
    if (auto launched = millisecondsSinceLaunch()) {
        std::snprintf(text, sizeof text, "用时: %.1f ms (从进程启动到摘要)", *launched);
    } else {
        const double own =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstConstructor).count();
        std::snprintf(text, sizeof text, "用时: %.1f ms (从程序初始化到摘要)", own);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    pf::RunLoop::main().bindToCurrentThread();
    std::string configFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--config" && i + 1 < argc)
            configFile = argv[++i];
        else if (arg.rfind("--config=", 0) == 0)
            configFile = arg.substr(9);
    }
    if (configFile.empty()) {
        std::fprintf(stderr, "usage: kvr --home DIR --config FILE\n");
        return 2;
    }
    if (!pf::AppFolders::configure(argc, argv)) {
        std::fprintf(stderr, "kvr: the home folder cannot be made\n");
        return 1;
    }
    std::string error;
    if (!pf::Config::shared().loadFile(configFile, &error)) {
        std::fprintf(stderr, "kvr: %s: %s\n", configFile.c_str(), error.c_str());
        return 1;
    }
    kvr::KVRHeadlessRun::Options options;
    options.username = pf::Config::shared().string(kvr::KVRHeadlessRun::kUsernameKey);
    options.password = pf::Config::shared().string(kvr::KVRHeadlessRun::kPasswordKey);
    auto run = kvr::KVRHeadlessRun::create(options);
    const int status = run->run();
    if (status != 0) {
        std::fprintf(stderr, "kvr: %s\n", run->error().c_str());
        return status;
    }
    std::printf("%s%s\n", run->summary().c_str(), elapsedText().c_str());
    std::fflush(stdout);
    run->settle();
    return 0;
}
