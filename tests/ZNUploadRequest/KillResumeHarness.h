#pragma once
// Kill and resume: a child process uploads a file through the library to a large-file
// service of the parent and is killed (SIGKILL) at random points; a new child finishes.
// The test suite and the soak benchmark share it. A program that includes this header
// becomes the child when started with KVR_UPLOAD_CHILD set (see runUploadChildIfAsked).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "UploadTestSupport.h"

namespace kvr::uploadtest {

// In the child: uploads KVR_UPLOAD_CHILD's file and exits 0 when the service stored it.
inline void runUploadChildIfAsked() {
    const char* file = std::getenv("KVR_UPLOAD_CHILD");
    if (!file) return;
    pf::AppFolders::setHome(std::getenv("KVR_UPLOAD_CHILD_HOME"));
    pf::Config::shared().mergeText(std::getenv("KVR_UPLOAD_CHILD_CONFIG"));
    pf::UserDefaults::standardUserDefaults().setStringForKey(std::getenv("KVR_UPLOAD_CHILD_UDID"), "udid");
    auto& loop = pf::RunLoop::main();
    int code = 3;
    auto request = ZNUploadRequest::requestWithSourcePath(file);
    request->testEnvironment = true;
    request->uploadWithParameters(businessFields(), nullptr,
                                  [&](const std::optional<ZNUploadError>& error, const std::optional<std::string>&,
                                      std::int64_t id, const std::string&) {
                                      code = (!error && id > 0) ? 0 : 2;
                                      loop.stop();
                                  });
    loop.postAfter(300, [&] { loop.stop(); });
    loop.run();
    std::fflush(nullptr);
    ::_exit(code);
}

struct KillResumeResult {
    int kills = 0;
    int finalExit = -1;
    bool identical = false;
    std::int64_t duplicateBytes = -1;
    std::int64_t bytesReceived = 0;
};

inline pid_t spawnUploadChild(const std::string& file, const std::string& home, const std::string& config,
                              const std::string& udid) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("KVR_UPLOAD_CHILD", file.c_str(), 1);
        ::setenv("KVR_UPLOAD_CHILD_HOME", home.c_str(), 1);
        ::setenv("KVR_UPLOAD_CHILD_CONFIG", config.c_str(), 1);
        ::setenv("KVR_UPLOAD_CHILD_UDID", udid.c_str(), 1);
        // Leak reports of a killed child say nothing.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        ::execv(self, argv);
        ::_exit(127);
    }
    return pid;
}

// Waits (real time, bounded) for the child to end; its exit status, or -1 when it did not.
inline int waitChild(pid_t pid, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Uploads `file` (of `data`) with `kills` children killed at random received-byte marks,
// then one child that finishes.
inline KillResumeResult killAndResume(sandbox::LargeFileService& service, const std::string& file,
                                      const std::string& data, const std::string& home, int kills,
                                      std::uint32_t seed) {
    KillResumeResult result;
    const std::string udid = "kill-resume-" + std::to_string(seed);
    const std::string config = service.clientConfigText();
    std::mt19937 random(seed);
    const auto size = std::int64_t(data.size());
    for (int k = 0; k < kills; ++k) {
        std::int64_t mark = service.bytesReceived() +
                            std::uniform_int_distribution<std::int64_t>(1, std::max<std::int64_t>(2, size / (kills + 1)))(random);
        pid_t pid = spawnUploadChild(file, home, config, udid);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool exited = false;
        while (service.bytesReceived() < mark && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (exited) break;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++result.kills;
    }
    pid_t pid = spawnUploadChild(file, home, config, udid);
    result.finalExit = waitChild(pid, 300);
    ZNFileManager files;
    std::string fid = stringWithMD5(udid + files.getFileFCRC(file));
    if (auto state = service.fileState(fid)) {
        result.duplicateBytes = state->duplicateBytes;
        result.bytesReceived = state->bytesReceived;
        result.identical = state->storedId > 0 && readWholeFile(state->storedPath) == data;
    }
    return result;
}

}  // namespace kvr::uploadtest
