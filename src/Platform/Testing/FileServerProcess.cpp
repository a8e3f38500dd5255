/*
 * Runs one server program as a child process for a test, inside a throwaway folder that also holds
 * its configuration, logs and served files. `start` picks loopback ports, has the subclass write
 * its configuration, forks and execs the program, then waits until the ports take connections.
 * `pid_` carries the state: it is positive while there is a child to reap and -1 otherwise, and
 * signals are sent only in the first case. The ports outlive the child, so a restart answers at
 * the same URLs.
 */
#include "Platform/Testing/FileServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/Foundation/Gzip.h"

namespace pf::testing {

namespace {

namespace fs = std::filesystem;

// Makes a real connection and closes it at once. A refused connect is the normal answer while a
// server is still starting, so it is just false and not an error.
bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A file that cannot be opened reads as empty, so a log the server has not created yet needs no
// check by the caller.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed before returning, so the number is not reserved: another process can take it before the
// server binds, which the retries in `start` cover.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

FileServerProcess::FileServerProcess(std::string name) : name_(std::move(name)) {
    std::error_code ec;
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards. When it
    // fails `prefix_` stays empty, which `put`, `start` and the destructor check for.
    std::string pattern = (fs::temp_directory_path(ec) / ("kvr-" + name_ + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return;
    prefix_ = pattern;
    // A server that drops root (Apache) reads its files as another user.
    ::chmod(prefix_.c_str(), 0755);
    for (const char* sub : {"/www", "/www/files", "/tmp", "/logs"}) {
        fs::create_directories(prefix_ + sub, ec);
        ::chmod((prefix_ + sub).c_str(), 0755);
    }
}

FileServerProcess::~FileServerProcess() {
    // The server has to be gone before its folder is removed, or it could still be writing there.
    stop();
    std::error_code ec;
    if (!prefix_.empty()) fs::remove_all(prefix_, ec);
}

bool FileServerProcess::writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write error such as a full disk may show in the stream's
    // state only after this; the check has to follow it.
    out.close();
    return static_cast<bool>(out) && ::chmod(path.c_str(), 0644) == 0;
}

std::string FileServerProcess::url(const std::string& location, const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + location + "/" + name;
}

bool FileServerProcess::put(const std::string& name, const std::string& bytes, bool gzipped, bool fresh) {
    if (prefix_.empty()) return false;
    const std::string path = prefix_ + "/www/files/" + name;
    // Written aside and renamed: a replaced file is a new file (a new tag), never a
    // half-written one.
    const std::string aside = prefix_ + "/www/.incoming";
    if (!writeFile(aside, bytes)) return false;
    if (!fresh) {
        timespec times[2] = {};
        // Each put that is not fresh lands 10 seconds further on: the first at a day ago plus 10
        // s, the second at a day ago plus 20 s. Two puts within the same second therefore still
        // differ in whole seconds of modification time. It is set before the rename, so the file
        // is never served with another time.
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 86400 + 10 * ++puts_;
        if (::utimensat(AT_FDCWD, aside.c_str(), times, 0) != 0) return false;
    }
    // Both names lie under `prefix_`, so the rename replaces the old file in one step.
    if (::rename(aside.c_str(), path.c_str()) != 0) return false;
    if (!gzipped) return true;
    auto coded = pf::Gzip::compress(bytes.data(), bytes.size());
    return coded && writeFile(path + ".gz", std::string(coded->begin(), coded->end()));
}

std::vector<std::string> FileServerProcess::accessLog() const {
    std::vector<std::string> lines;
    std::istringstream in(readAll(prefix_ + "/access.log"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool FileServerProcess::start() {
    if (pid_ > 0) return true;
    if (prefix_.empty()) {
        why_ = "cannot make a temporary folder for " + name_;
        return false;
    }
    const std::string program = binary();
    if (program.empty()) {
        why_ = name_ + " is not installed (scripts/install-deps installs it)";
        return false;
    }
    // Ports are chosen on the first start only. A later start must come back on the same ports and
    // gets one attempt; the first gets up to 5, each with new ports.
    const bool fresh = port_ == 0;
    for (int attempt = 0; attempt < (fresh ? 5 : 1); ++attempt) {
        if (fresh) {
            port_ = freeLoopbackPort();
            // Repeats until the two ports differ. Without the test of `port_` the loop could spin
            // for ever when no port can be had and both stay 0.
            do secondPort_ = freeLoopbackPort();
            while (secondPort_ == port_ && port_ != 0);
            pickExtraPort();
        }
        // Written again for each attempt, since the configuration names the ports just picked.
        if (!port_ || !secondPort_ || !writeConfig()) {
            why_ = "cannot set up " + name_ + "'s folder or ports";
            return false;
        }
        const std::string out = prefix_ + "/stderr.log";
        std::vector<std::string> args = arguments();
        args.insert(args.begin(), program);
        // Everything the child needs is made before the fork: after it only calls safe
        // between fork and exec are made.
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, which must stay unchanged until the
        // exec. execv finds the end of the list by the null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        // The death signal follows the thread that forks: only the main thread's lasts as
        // long as the test process.
        const bool onMainThread = ::gettid() == parent;
        const pid_t child = ::fork();
        if (child < 0) {
            why_ = "cannot fork for " + name_;
            return false;
        }
        if (child == 0) {
            // Goes with the test process, however that ends.
            if (onMainThread) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                // Had the parent died before the prctl call, its death signal would never come; a
                // changed parent pid gives that away.
                if (::getppid() != parent) ::_exit(127);
            }
            // Appending keeps the output of earlier attempts and runs in the same log.
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
                ::close(fd);
            }
            const int none = ::open("/dev/null", O_RDONLY);
            if (none >= 0) ::dup2(none, 0);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        pid_ = child;
        // A failed exec ends up here too: the child exits with 127 and is reported as a server
        // that ended at start.
        if (waitUntilListening()) return true;
        if (!fresh) return false;
    }
    return false;
}

bool FileServerProcess::waitUntilListening() {
    const auto quoted = [this] {
        std::string text;
        for (const auto& log : logs()) text += readAll(log);
        return text;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // An ended child is looked for before the ports are tried, because an answer on a port may
        // come from another process that took it.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = name_ + " ended at start: " + quoted();
            return false;
        }
        if (accepts(port_) && accepts(secondPort_) && (!extraPort() || accepts(extraPort()))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Killed before the logs are quoted, so they no longer grow and a failed start leaves no
    // process behind.
    kill();
    why_ = name_ + " did not listen within 10 s: " + quoted();
    return false;
}

void FileServerProcess::freeze() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void FileServerProcess::thaw() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void FileServerProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a frozen server hears the SIGTERM only once it runs
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The pid is forgotten once reaped: the system may reuse the number, and a later signal would
    // hit a stranger.
    pid_ = -1;
}

void FileServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace pf::testing
