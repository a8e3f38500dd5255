#include "Platform/Testing/NginxServer.h"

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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/Foundation/Gzip.h"

namespace pf::testing {

namespace {

namespace fs = std::filesystem;

// A port nothing listens on now (the kernel's pick).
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

std::string nginxBinary() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeAll(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

NginxServer::NginxServer() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "kvr-nginx-XXXXXX").string();
    if (::mkdtemp(pattern.data())) prefix_ = pattern;
}

NginxServer::~NginxServer() {
    stop();
    std::error_code ec;
    if (!prefix_.empty()) fs::remove_all(prefix_, ec);
}

std::string NginxServer::url(const std::string& location, const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + location + "/" + name;
}

bool NginxServer::put(const std::string& name, const std::string& bytes, bool gzipped) {
    if (prefix_.empty()) return false;
    const std::string path = prefix_ + "/www/files/" + name;
    // Written aside and renamed: a replaced file is a new file (a new ETag), never a
    // half-written one.
    const std::string aside = prefix_ + "/www/.incoming";
    if (!writeAll(aside, bytes.data(), bytes.size())) return false;
    // nginx names a version by its time and size: each put gets a time of its own, so a
    // file replaced by one of the same size within a second is still another version.
    timespec times[2] = {};
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 86400 + 10 * ++puts_;
    if (::utimensat(AT_FDCWD, aside.c_str(), times, 0) != 0 || ::rename(aside.c_str(), path.c_str()) != 0) return false;
    if (!gzipped) return true;
    auto coded = pf::Gzip::compress(bytes.data(), bytes.size());
    return coded && writeAll(path + ".gz", coded->data(), coded->size());
}

std::vector<std::string> NginxServer::accessLog() const {
    std::vector<std::string> lines;
    std::istringstream in(readAll(prefix_ + "/access.log"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool NginxServer::writeConfig() {
    std::error_code ec;
    for (const char* sub : {"/www/files", "/tmp", "/logs"}) fs::create_directories(prefix_ + sub, ec);
    const std::string p = prefix_;
    std::ostringstream conf;
    // One foreground process: no workers to change user (the tests may run as root), and
    // its pid is the one this fixture started.
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
         << "pid " << p << "/nginx.pid;\n"
         << "error_log " << p << "/error.log info;\n"
         << "events { worker_connections 128; }\n"
         << "http {\n"
         << "  log_format kvr '$request_method $request_uri range=$http_range if-range=$http_if_range "
            "accept-encoding=$http_accept_encoding $status $body_bytes_sent';\n"
         << "  access_log " << p << "/access.log kvr;\n"
         << "  client_body_temp_path " << p << "/tmp/body;\n"
         << "  proxy_temp_path " << p << "/tmp/proxy;\n"
         << "  fastcgi_temp_path " << p << "/tmp/fastcgi;\n"
         << "  uwsgi_temp_path " << p << "/tmp/uwsgi;\n"
         << "  scgi_temp_path " << p << "/tmp/scgi;\n"
         << "  default_type application/octet-stream;\n"
         << "  sendfile on;\n"
         << "  keepalive_timeout 30;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port_ << ";\n"
         << "    listen 127.0.0.1:" << secondPort_ << ";\n"
         << "    server_name localhost 127.0.0.1;\n"
         << "    root " << p << "/www;\n"
         << "    location /files/ { }\n"
         << "    location /slow/ { alias " << p << "/www/files/; limit_rate " << kSlowBytesPerSecond
         << "; sendfile off; output_buffers 1 32k; }\n"
         << "    location /gzip/ { alias " << p << "/www/files/; gzip_static always; }\n"
         << "    location /chunked/ { alias " << p << "/www/files/; ssi on; ssi_types *; }\n"
         << "    location ~ ^/moved/(.*)$ { return 302 http://127.0.0.1:" << secondPort_ << "/files/$1; }\n"
         << "    location ~ ^/away/(.*)$ { return 302 http://localhost:" << secondPort_ << "/files/$1; }\n"
         << "  }\n"
         << "}\n";
    const std::string text = conf.str();
    return writeAll(p + "/nginx.conf", text.data(), text.size());
}

bool NginxServer::start() {
    if (pid_ > 0) return true;
    if (prefix_.empty()) {
        why_ = "cannot make a temporary folder for nginx";
        return false;
    }
    const std::string binary = nginxBinary();
    if (binary.empty()) {
        why_ = "nginx is not installed (scripts/install-deps installs Debian's nginx)";
        return false;
    }
    const bool fresh = port_ == 0;
    for (int attempt = 0; attempt < (fresh ? 5 : 1); ++attempt) {
        if (fresh) {
            port_ = freeLoopbackPort();
            do secondPort_ = freeLoopbackPort();
            while (secondPort_ == port_ && port_ != 0);
        }
        if (!port_ || !secondPort_ || !writeConfig()) {
            why_ = "cannot set up nginx's folder or ports";
            return false;
        }
        const std::string prefix = prefix_ + "/", conf = prefix_ + "/nginx.conf", errors = prefix_ + "/error.log",
                          out = prefix_ + "/stderr.log";
        // Everything the child needs is made before the fork: after it only calls safe
        // between fork and exec are made.
        std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("-p"),
                                   const_cast<char*>(prefix.c_str()),  const_cast<char*>("-c"),
                                   const_cast<char*>(conf.c_str()),    const_cast<char*>("-e"),
                                   const_cast<char*>(errors.c_str()),  nullptr};
        const pid_t parent = ::getpid();
        // The death signal follows the thread that forks: only the main thread's lasts as
        // long as the test process.
        const bool onMainThread = ::gettid() == parent;
        const pid_t child = ::fork();
        if (child < 0) {
            why_ = "cannot fork for nginx";
            return false;
        }
        if (child == 0) {
            // Goes with the test process, however that ends.
            if (onMainThread) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent) ::_exit(127);
            }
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
        if (waitUntilListening()) return true;
        if (!fresh) return false;
    }
    return false;
}

bool NginxServer::waitUntilListening() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "nginx ended at start: " + readAll(prefix_ + "/stderr.log") + readAll(prefix_ + "/error.log");
            return false;
        }
        if (accepts(port_) && accepts(secondPort_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill();
    why_ = "nginx did not listen within 10 s: " + readAll(prefix_ + "/error.log");
    return false;
}

void NginxServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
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
    pid_ = -1;
}

void NginxServer::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace pf::testing
