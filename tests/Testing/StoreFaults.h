#pragma once
// Faults of the disk for the stores' tests, shared by the suites:
// - a full disk: work in a forked child under a file-size limit (a write past it fails
//   with EFBIG, a write across it is cut short);
// - killed at any moment: a seeded loop of forked children killed with SIGKILL, each
//   telling the parent every write it saw succeed;
// - damaged files: a table of damages (cut, zero, random, header overwritten, a link,
//   another user's).
// A forked child of a test process that has threads does only plain file and store work
// and ends with _exit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define KVR_STORE_FAULTS_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KVR_STORE_FAULTS_TSAN 1
#endif
#endif

namespace storefaults {

// The thread sanitizer ends a forked child of a threaded process once it starts a thread:
// work that runs on queues of its own is tried in children only without it.
#ifdef KVR_STORE_FAULTS_TSAN
inline constexpr bool childMayStartThreads = false;
#else
inline constexpr bool childMayStartThreads = true;
#endif

// In a child: writes that would take a file past `bytes` fail (EFBIG, no signal).
inline bool limitFileSize(std::uint64_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In a child: space is back.
inline bool liftFileSizeLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Waits for a child, killing it after `seconds` of real time; its exit status, 128 + the
// signal that ended it, or -1 when it had to be killed.
inline int waitForChild(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs `work` in a forked child and answers its result (0 for success) as the exit status.
inline int runInChild(const std::function<int()>& work, double seconds = 30) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -2;
    if (pid == 0) {
        int code = 3;
        try {
            code = work();
        } catch (...) {
            code = 4;
        }
        ::_exit(code);
    }
    return waitForChild(pid, seconds);
}

// Called by a child after each write it saw succeed, with that write's number.
using Ack = std::function<void(std::uint32_t)>;

struct KillLoopOptions {
    std::uint32_t seed = 1;
    int rounds = 50;
    // A round's child is killed after 1..maxAcks acknowledgements and then 0..maxDelayUs
    // microseconds, both drawn from the seed.
    int maxAcks = 4;
    int maxDelayUs = 3000;
    double secondsPerRound = 10;
};

// Each round forks a child that runs `work(round, ack)` (writes, acknowledging each), kills
// it with SIGKILL at a seeded moment, and hands `check(round, lastAck)` the number of the
// last write the child acknowledged in that round (0 for none) before the next round.
// Acknowledgements written before the child died all count.
inline void killLoop(const KillLoopOptions& options, const std::function<void(int, const Ack&)>& work,
                     const std::function<void(int, std::uint32_t)>& check) {
    std::mt19937 random(options.seed);
    for (int round = 0; round < options.rounds; ++round) {
        const int acksBeforeKill = std::uniform_int_distribution<int>(1, options.maxAcks)(random);
        const int delayUs = std::uniform_int_distribution<int>(0, options.maxDelayUs)(random);
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const int out = fds[1];
            Ack ack = [out](std::uint32_t n) {
                const char* p = reinterpret_cast<const char*>(&n);
                std::size_t left = sizeof n;
                while (left > 0) {
                    ssize_t w = ::write(out, p, left);
                    if (w <= 0) ::_exit(5);
                    p += w;
                    left -= static_cast<std::size_t>(w);
                }
            };
            work(round, ack);
            ::_exit(0);
        }
        ::close(fds[1]);
        std::uint32_t last = 0;
        int seen = 0;
        bool killed = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.secondsPerRound);
        // Reads acknowledgements until the pipe closes (the child is gone).
        for (;;) {
            if (!killed && (seen >= acksBeforeKill || std::chrono::steady_clock::now() > until)) {
                if (delayUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                ::kill(pid, SIGKILL);
                killed = true;
            }
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            std::uint32_t n = 0;
            ssize_t got = ::read(fds[0], &n, sizeof n);
            if (got <= 0) break;
            if (got == sizeof n) {
                last = n;
                ++seen;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        check(round, last);
    }
}

enum class Damage { Cut, Zero, Random, Header, Link, OtherUser };

struct DamageCase {
    const char* name;
    Damage damage;
};

// The damages every store is tried with; a store's test picks those that apply.
inline const std::vector<DamageCase>& damageCases() {
    static const std::vector<DamageCase> cases = {{"cut", Damage::Cut},
                                                  {"zero", Damage::Zero},
                                                  {"random", Damage::Random},
                                                  {"header", Damage::Header},
                                                  {"link", Damage::Link},
                                                  {"other-user", Damage::OtherUser}};
    return cases;
}

inline std::string readAll(const std::string& path) {
    std::string out;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[8192];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

inline bool writeAll(const std::string& path, const std::string& bytes, mode_t mode = 0600) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

// Damages the file at `path` (seeded). Cut keeps its first `cutTo` bytes; Zero empties it;
// Random replaces it by as many random bytes; Header overwrites its first `headerBytes`;
// Link moves it to `linkTarget` and leaves a link to it in its place; OtherUser gives it
// to the user "nobody". False when the damage cannot be made here (OtherUser needs root).
inline bool damageFile(const std::string& path, Damage damage, std::uint32_t seed, std::size_t cutTo = 100,
                       std::size_t headerBytes = 16, const std::string& linkTarget = {}) {
    std::mt19937 random(seed);
    auto noise = [&](std::size_t n) {
        std::string out(n, '\0');
        for (auto& c : out) c = static_cast<char>(random() & 0xFF);
        return out;
    };
    std::string bytes = readAll(path);
    struct stat st {};
    const mode_t mode = ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    switch (damage) {
        case Damage::Cut:
            return ::truncate(path.c_str(), static_cast<off_t>(std::min(cutTo, bytes.size()))) == 0;
        case Damage::Zero:
            return ::truncate(path.c_str(), 0) == 0;
        case Damage::Random:
            return writeAll(path, noise(std::max<std::size_t>(bytes.size(), 1)), mode);
        case Damage::Header: {
            const std::size_t n = std::min(headerBytes, bytes.size());
            bytes.replace(0, n, noise(n));
            return writeAll(path, bytes, mode);
        }
        case Damage::Link:
            if (linkTarget.empty() || ::rename(path.c_str(), linkTarget.c_str()) != 0) return false;
            return ::symlink(linkTarget.c_str(), path.c_str()) == 0;
        case Damage::OtherUser:
            return ::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0;
    }
    return false;
}

}  // namespace storefaults
