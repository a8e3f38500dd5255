#pragma once
// A sound server of the test's own: PulseAudio in a fresh folder on a socket of its own,
// with a 440 Hz sine source ("kvr_tone", the default source, standing in for a microphone
// that hears a tone) and a null sink whose monitor ("kvr_quiet.monitor") hears silence. The
// idle monitor hands its silence over in bursts, and the sine source what it made ahead
// when a stream opens, so a test reads their levels, not their lengths. (A null source,
// which would be silence in real time, crashes this SDL's device listing.)
// Where the server cannot start, whyNot() tells why, so the test can skip with it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Media/AudioCapture.h"
#include "Platform/Shell/ShellAudioCapture.h"

extern char** environ;

namespace pulsetest {

inline constexpr const char* kToneSource = "kvr_tone";
inline constexpr const char* kQuietSource = "kvr_quiet.monitor";

// Root mean square of the samples, 0 (silence) .. 1 (full scale).
inline double soundLevel(const std::int16_t* samples, std::size_t count) {
    if (count == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}
inline double soundLevel(const std::vector<std::int16_t>& samples) { return soundLevel(samples.data(), samples.size()); }

class PulseAudioServer {
public:
    // `withTone` false: only the null sink, so the server offers no capture device but a monitor.
    explicit PulseAudioServer(bool withTone = true) {
        char pattern[] = "kvr-pulse-XXXXXX";
        const std::string base = (std::filesystem::temp_directory_path() / pattern).string();
        std::vector<char> name(base.begin(), base.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            why_ = "no folder for the sound server";
            return;
        }
        folder_ = name.data();
        server_ = "unix:" + folder_ + "/native";
        std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                         "--disable-shm=yes", "--use-pid-file=no", "--realtime=no",
                                         "--high-priority=no", "--log-target=stderr",
                                         "-L", "module-native-protocol-unix socket=" + folder_ + "/native auth-anonymous=1",
                                         "-L", "module-null-sink sink_name=kvr_quiet rate=48000"};
        if (withTone) {
            args.push_back("-L");
            args.push_back(std::string("module-sine-source source_name=") + kToneSource + " rate=48000 frequency=440");
        }
        if (!spawn(args, &pid_, folder_ + "/server.log")) {
            why_ = "pulseaudio is not installed (scripts/install-deps installs it)";
            return;
        }
        // The server answers once its socket is up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!pactl({"info"})) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why_ = "pulseaudio did not start: " + lastLines(folder_ + "/server.log");
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                why_ = "pulseaudio did not answer: " + lastLines(folder_ + "/server.log");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (withTone && !setDefaultSource(kToneSource)) why_ = "pulseaudio has no sine source";
    }
    ~PulseAudioServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    PulseAudioServer(const PulseAudioServer&) = delete;
    PulseAudioServer& operator=(const PulseAudioServer&) = delete;

    bool running() const { return why_.empty(); }
    const std::string& whyNot() const { return why_; }
    // What PULSE_SERVER names.
    const std::string& server() const { return server_; }
    // What a capture stream that names no device hears; streams open on the old default move.
    bool setDefaultSource(const std::string& source) const { return pactl({"set-default-source", source}); }

private:
    static bool spawnWith(const std::vector<std::string>& args, pid_t* pid, const std::string& log,
                          const std::vector<std::pair<std::string, std::string>>& env) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            bool replaced = false;
            for (const auto& [key, value] : env) replaced = replaced || v.rfind(key + "=", 0) == 0;
            if (!replaced) vars.push_back(v);
        }
        for (const auto& [key, value] : env) vars.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const int rc = posix_spawnp(pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0;
    }
    bool spawn(const std::vector<std::string>& args, pid_t* pid, const std::string& log) const {
        // The server keeps its runtime files and settings in its own folder, not the user's.
        return spawnWith(args, pid, log, {{"HOME", folder_}, {"XDG_RUNTIME_DIR", folder_}, {"PULSE_RUNTIME_PATH", folder_ + "/run"},
                                      {"XDG_CONFIG_HOME", folder_ + "/config"}, {"PULSE_SERVER", server_}});
    }
    static std::string lastLines(const std::string& path) {
        std::ifstream in(path);
        std::string line, out;
        std::vector<std::string> lines;
        while (std::getline(in, line)) lines.push_back(line);
        for (std::size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) out += lines[i] + " | ";
        return out.empty() ? "no log" : out;
    }
    bool pactl(const std::vector<std::string>& words) const {
        std::vector<std::string> args = {"pactl"};
        args.insert(args.end(), words.begin(), words.end());
        pid_t pid = -1;
        if (!spawn(args, &pid, folder_ + "/pactl.log")) return false;
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    pid_t pid_ = -1;
    std::string folder_, server_, why_;
};

// Points SDL at the server for one scope (its "pulse" driver), then restores.
class PulseAudioClientEnv {
public:
    explicit PulseAudioClientEnv(const PulseAudioServer& server) {
        for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        setenv("SDL_AUDIODRIVER", "pulse", 1);
        setenv("PULSE_SERVER", server.server().c_str(), 1);
    }
    ~PulseAudioClientEnv() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }
    PulseAudioClientEnv(const PulseAudioClientEnv&) = delete;
    PulseAudioClientEnv& operator=(const PulseAudioClientEnv&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A server of its own whose default source is the process's microphone for one scope, as
// the window shell makes the desktop's. Skip when !server().running(); microphone() is none,
// with whyNot(), when the shell found no capture device on it.
class PulseMicrophone {
public:
    PulseMicrophone() : env_(server_) {
        if (!server_.running()) return;
        microphone_ = ui::ShellAudioCapture::find(&why_);
        if (microphone_) pf::AudioCapture::setSharedDevice(microphone_);
    }
    ~PulseMicrophone() {
        if (microphone_) pf::AudioCapture::setSharedDevice(nullptr);
    }
    PulseMicrophone(const PulseMicrophone&) = delete;
    PulseMicrophone& operator=(const PulseMicrophone&) = delete;

    const PulseAudioServer& server() const { return server_; }
    const std::shared_ptr<ui::ShellAudioCapture>& microphone() const { return microphone_; }
    const std::string& whyNot() const { return why_; }

private:
    PulseAudioServer server_;
    PulseAudioClientEnv env_;
    std::shared_ptr<ui::ShellAudioCapture> microphone_;
    std::string why_;
};

}  // namespace pulsetest
