#include "Platform/Foundation/HttpServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

// Debian's cpp-httplib is a compiled library built with TLS support, and the header
// must see the same setting. The server is built in where the build links that library:
// it then defines KVR_WITH_HTTPLIB, or passes on the library's own CPPHTTPLIB_* flags.
#if defined(KVR_WITH_HTTPLIB) || defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#define KVR_HTTP_SERVER_BUILT_IN 1
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pf {

bool HttpServerRequest::hasParam(const std::string& name) const {
    for (const auto& [k, v] : query)
        if (k == name) return true;
    return false;
}

std::string HttpServerRequest::param(const std::string& name) const {
    for (const auto& [k, v] : query)
        if (k == name) return v;
    return {};
}

const HttpServerFile* HttpServerRequest::file(const std::string& name) const {
    for (const auto& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

#ifdef KVR_HTTP_SERVER_BUILT_IN

namespace {

// Connections are kept for further requests, within bounds: as long as common servers keep
// them idle (and say so in each answer), so that a client's next request does not race the
// close on a long line; a kept connection holds a worker while it waits, so an idle one is
// let go at once while connections wait for a worker. A new connection is never let go so:
// its first request may come a round trip after the connection, and it has had no answer
// yet (a client would see a failure, not a closed idle connection it can replace).
constexpr int kKeepAliveRequests = 100;
constexpr auto kKeepAliveIdle = std::chrono::seconds(15);
// The TLS server is the library's own, whose stop waits out every kept connection's idle
// time: it keeps them briefly.
constexpr auto kTlsKeepAliveIdle = std::chrono::seconds(2);
// A request must arrive whole within this time of its first byte, however slowly its
// sender dribbles it; a pause of kReadTimeout between bytes ends it sooner.
constexpr auto kRequestReadBudget = std::chrono::seconds(10);
constexpr int kReadTimeoutSeconds = 2;
// A request's head (its request line and header fields) is bounded as common servers bound
// it (nginx: four buffers of 8 KB; Apache: 100 fields): a longer one is answered 400 at
// once and its connection closed, so no sender can make the server hold what it sends.
constexpr std::size_t kMaxHeadBytes = 32 * 1024;
constexpr std::size_t kMaxHeaderFields = 100;
// What a client still sends after such an answer is read and dropped for this long, so
// that the answer reaches it rather than being cut off by a reset.
constexpr auto kLingerAfterRefusal = std::chrono::seconds(2);
constexpr int kWriteTimeoutSeconds = 5;
// New connections queue in the kernel while the accepting thread catches up, as long as
// common servers let them (nginx: 511), so a crowd arriving at once is not refused.
constexpr int kListenBacklog = 1024;
// Workers are added while every one is busy, up to the cap; a slow client holds one.
constexpr std::size_t kMaxWorkers = 64;
constexpr auto kStopPoll = std::chrono::milliseconds(20);

using SteadyClock = std::chrono::steady_clock;

// Set by a handler whose reply says "Connection: close"; handlers run on the thread
// that serves their connection.
thread_local bool closeAfterReply = false;

int millisUntil(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

bool waitFor(socket_t sock, short events, int millis) {
    pollfd p{sock, events, 0};
    int rc;
    do rc = ::poll(&p, 1, millis);
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

void addressOf(bool peer, socket_t sock, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    int rc = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                  : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    if (rc != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
        port = ntohs(in->sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto* in = reinterpret_cast<sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof(text));
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// One request's reads end at its deadline, or when the server stops; writes wait
// kWriteTimeoutSeconds at most.
class RequestStream : public httplib::Stream {
public:
    RequestStream(socket_t sock, SteadyClock::time_point deadline, const std::atomic<bool>& stopping)
        : sock_(sock), requestDeadline_(deadline), stopping_(stopping) {}

    bool is_readable() const override {
        // Each wait for more bytes is bounded by the read time-out as well.
        const auto until = std::min(requestDeadline_, SteadyClock::now() + std::chrono::seconds(kReadTimeoutSeconds));
        while (!stopping_) {
            if (waitFor(sock_, POLLIN, std::min(millisUntil(until), static_cast<int>(kStopPoll.count())))) return true;
            if (SteadyClock::now() >= until) return false;
        }
        return false;
    }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, kWriteTimeoutSeconds * 1000); }
    ssize_t read(char* ptr, size_t size) override {
        if (headTooLarge_ || !is_readable()) return -1;
        ssize_t n;
        do n = ::recv(sock_, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        if (n > 0 && !headEnded_ && !countHead(ptr, static_cast<std::size_t>(n))) return -1;
        return n;
    }
    // The request's head went past its bounds (the library then answers 400).
    bool headTooLarge() const { return headTooLarge_; }
    // Something of an answer was written.
    bool answered() const { return wrote_; }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        wrote_ = true;
        ssize_t n;
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(true, sock_, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(false, sock_, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    // Counts the head's bytes and lines up to its blank line; false once past a bound.
    bool countHead(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size && !headEnded_; ++i) {
            ++headBytes_;
            if (data[i] == '\n') {
                if (lineBytes_ == 0 && headLines_ > 0) headEnded_ = true;
                if (lineBytes_ > 0) ++headLines_;
                lineBytes_ = 0;
            } else if (data[i] != '\r') {
                ++lineBytes_;
            }
            // The request line and at most kMaxHeaderFields fields.
            if (headBytes_ > kMaxHeadBytes || headLines_ > kMaxHeaderFields + 1) {
                headTooLarge_ = true;
                return false;
            }
        }
        return true;
    }

    socket_t sock_;
    SteadyClock::time_point requestDeadline_;
    const std::atomic<bool>& stopping_;
    std::size_t headBytes_ = 0, headLines_ = 0, lineBytes_ = 0;
    bool headEnded_ = false;
    bool headTooLarge_ = false;
    bool wrote_ = false;
};

// The plain server's connections: TCP_NODELAY (a kept connection otherwise meets the
// client's delayed ACK on every reply), kept for further requests within the bounds
// above, each request read within its budget, dropped promptly once stopping.
class PlainServer : public httplib::Server {
public:
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> connections{0};
    // Set by the worker pool while connections wait for a worker.
    std::shared_ptr<std::atomic<bool>> crowded = std::make_shared<std::atomic<bool>>(false);

private:
    bool process_and_close_socket(socket_t sock) override {
        ++connections;
        int yes = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        bool ok = true;
        for (int left = kKeepAliveRequests; left > 0 && ok; --left) {
            if (!awaitRequest(sock, left == kKeepAliveRequests)) break;
            RequestStream stream(sock, SteadyClock::now() + kRequestReadBudget, stopping);
            bool closed = false;
            closeAfterReply = false;
            ok = process_request(stream, left == 1 || stopping, closed, nullptr) && !closed && !closeAfterReply;
            if (stream.headTooLarge()) {
                // Past the bounds in the request line itself the library drops it unanswered.
                if (!stream.answered()) {
                    static constexpr char kRefusal[] =
                        "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                    stream.write(kRefusal, sizeof kRefusal - 1);
                }
                lingerAfterRefusal(sock);
                ok = false;
            }
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }

    // The answer is out: says that nothing more comes, then drops what still arrives for a
    // moment (into one small buffer), until the client stops sending or the moment is over.
    void lingerAfterRefusal(socket_t sock) const {
        ::shutdown(sock, SHUT_WR);
        const auto until = SteadyClock::now() + kLingerAfterRefusal;
        char sink[16 * 1024];
        while (!stopping && SteadyClock::now() < until) {
            if (!waitFor(sock, POLLIN, std::min(millisUntil(until), static_cast<int>(kStopPoll.count())))) continue;
            const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;
        }
    }

    // Waits for the first byte of the next request, or gives up when idle too long, or,
    // on a connection already answered, as soon as others wait for a worker.
    bool awaitRequest(socket_t sock, bool firstRequest) const {
        const auto deadline = SteadyClock::now() + kKeepAliveIdle;
        while (!stopping) {
            int slice = std::min(millisUntil(deadline), static_cast<int>(kStopPoll.count()));
            if (waitFor(sock, POLLIN, slice)) {
                char byte;
                return ::recv(sock, &byte, 1, MSG_PEEK) > 0;
            }
            if (SteadyClock::now() >= deadline || (!firstRequest && crowded->load())) return false;
        }
        return false;
    }
};

// Threads added on demand up to kMaxWorkers; each waits for work once started.
class GrowingPool : public httplib::TaskQueue {
public:
    explicit GrowingPool(std::shared_ptr<std::atomic<bool>> crowded) : crowded_(std::move(crowded)) {}
    ~GrowingPool() override { shutdown(); }

    void enqueue(std::function<void()> job) override {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (jobs_.size() > idle_ && threads_.size() < kMaxWorkers) threads_.emplace_back([this] { work(); });
        crowded_->store(threads_.size() >= kMaxWorkers && jobs_.size() > idle_);
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (shutDown_) return;
            shutDown_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return shutDown_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            crowded_->store(threads_.size() >= kMaxWorkers && jobs_.size() > idle_);
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool shutDown_ = false;
    std::shared_ptr<std::atomic<bool>> crowded_;
};

}  // namespace

struct HttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    PlainServer* plain = nullptr;  // the server, when it is not TLS
    std::thread thread;
    std::mutex mutex;
    socket_t listening = INVALID_SOCKET;
};

namespace {

// The range a request asks of a body of `length` bytes, made concrete for the library,
// which takes it as it is when the body comes from a provider: a last byte past the end is
// the end, a suffix counts from the end. False when it starts past the end (416). More than
// one range is answered with the whole body: the library's parts from a provider name a
// total of 0, and overlapping ranges would send the file many times over.
bool settleRanges(httplib::Ranges& ranges, std::size_t length) {
    if (ranges.size() != 1) {
        ranges.clear();
        return true;
    }
    const auto size = static_cast<ssize_t>(length);
    auto [first, last] = ranges.front();
    if (first < 0) {
        if (last <= 0) return false;  // a suffix of no bytes
        first = std::max<ssize_t>(0, size - last);
        last = size - 1;
    } else if (last >= 0 && last < first) {
        ranges.clear();  // no range at all: the whole body
        return true;
    } else {
        if (first >= size) return false;
        if (last < 0 || last >= size) last = size - 1;
    }
    if (first > last) return false;
    ranges.front() = {first, last};
    return true;
}

// A file's bytes go out as the connection takes them, one bounded piece at a time, from
// the one descriptor whose facts are told.
void serveFile(const std::shared_ptr<HttpServerOpenFile>& file, const std::string& type, httplib::Ranges& ranges,
               httplib::Response& res) {
    struct stat facts {};
    if (!file || ::fstat(file->descriptor(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
        res.status = 404;
        res.set_content("", "text/plain");
        return;
    }
    const auto length = static_cast<std::size_t>(facts.st_size);
    if (!settleRanges(ranges, length)) {
        ranges.clear();
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(length));
        res.set_content("", "text/plain");
        return;
    }
    if (length == 0) {
        res.set_content("", type);
        return;
    }
    res.set_content_provider(
        length, type,
        [file](std::size_t offset, std::size_t wanted, httplib::DataSink& sink) {
            std::vector<char> piece(std::min(wanted, HttpServerResponse::kFilePieceBytes));
            const ssize_t got = ::pread(file->descriptor(), piece.data(), piece.size(), static_cast<off_t>(offset));
            if (got <= 0) return false;  // the file shrank under us: the connection ends short
            return sink.write(piece.data(), static_cast<std::size_t>(got));
        });
}

httplib::Server::Handler wrap(HttpServer::Handler handler, long keepAliveSeconds) {
    return [handler = std::move(handler), keepAliveSeconds](const httplib::Request& req, httplib::Response& res) {
        HttpServerRequest r;
        r.method = req.method;
        r.path = req.path;
        r.rawPath = req.target.substr(0, req.target.find('?'));
        for (const auto& [k, v] : req.params) r.query.emplace_back(k, v);
        for (const auto& [k, v] : req.headers) r.headers.add(k, v);
        r.body = req.body;
        for (const auto& [k, f] : req.files) r.files.push_back({f.name, f.filename, f.content_type, f.content});
        r.remoteAddress = req.remote_addr;

        HttpServerResponse out;
        handler(r, out);
        if (out.status > 0) res.status = out.status;
        for (const auto& [k, v] : out.headers.fields()) {
            if (HttpHeaders::equalsIgnoringCase(k, "Content-Type")) continue;
            if (HttpHeaders::equalsIgnoringCase(k, "Connection") && HttpHeaders::equalsIgnoringCase(v, "close"))
                closeAfterReply = true;
            res.headers.emplace(k, v);
        }
        // Clients learn how long an idle connection stays open, and stop using it in time.
        if (!closeAfterReply && !out.headers.has("Keep-Alive"))
            res.set_header("Keep-Alive", "timeout=" + std::to_string(keepAliveSeconds) +
                                             ", max=" + std::to_string(kKeepAliveRequests));
        std::string type = out.headers.has("Content-Type") ? out.headers.get("Content-Type") : out.contentType;
        // The library applies the ranges after the handler from the request it owns (not a
        // const object): a failed If-Range drops them there.
        if (out.ignoreRange) const_cast<httplib::Request&>(req).ranges.clear();
        if (out.bodyFile || !out.bodyFilePath.empty()) {
            auto file = out.bodyFile ? out.bodyFile : HttpServerOpenFile::open(out.bodyFilePath);
            serveFile(file, type, const_cast<httplib::Request&>(req).ranges, res);
            return;
        }
        if (out.headLength && *out.headLength > 0 && out.body.empty() && req.method == "HEAD") {
            // The library tells a provider's length and, for a HEAD, never calls it
            // (an empty body is told as length 0 on its own).
            res.set_content_provider(static_cast<std::size_t>(*out.headLength), type,
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        // The body is handed over, not copied (set_content takes a copy).
        res.body = std::move(out.body);
        res.set_header("Content-Type", type);
    };
}

bool readable(const std::string& path) {
    std::ifstream in(path);
    return in.good();
}

}  // namespace

std::shared_ptr<HttpServerOpenFile> HttpServerOpenFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    return std::shared_ptr<HttpServerOpenFile>(new HttpServerOpenFile(fd));
}

std::shared_ptr<HttpServerOpenFile> HttpServerOpenFile::adopt(int fd) {
    if (fd < 0) return nullptr;
    return std::shared_ptr<HttpServerOpenFile>(new HttpServerOpenFile(fd));
}

HttpServerOpenFile::~HttpServerOpenFile() { ::close(fd_); }

bool HttpServer::isAvailable() { return true; }

// A given port is never shared with another listener. The TLS server keeps the
// library's own connection handling within the same bounds.
static void configure(httplib::Server& server, HttpServer::Impl& impl,
                      std::shared_ptr<std::atomic<bool>> crowded = std::make_shared<std::atomic<bool>>(false)) {
    server.set_keep_alive_max_count(kKeepAliveRequests);
    server.set_keep_alive_timeout(kTlsKeepAliveIdle.count());
    server.set_read_timeout(kReadTimeoutSeconds, 0);
    server.set_write_timeout(kWriteTimeoutSeconds, 0);
    server.set_tcp_nodelay(true);
    server.new_task_queue = [crowded] { return new GrowingPool(crowded); };
    server.set_socket_options([&impl](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
        impl.listening = sock;
    });
}

std::shared_ptr<HttpServer> HttpServer::create() {
    auto impl = std::make_unique<Impl>();
    auto server = std::make_unique<PlainServer>();
    impl->plain = server.get();
    configure(*server, *impl, server->crowded);
    impl->server = std::move(server);
    return std::shared_ptr<HttpServer>(new HttpServer(std::move(impl), false));
}

std::shared_ptr<HttpServer> HttpServer::createTls(const std::string& certFile, const std::string& keyFile) {
    if (!readable(certFile) || !readable(keyFile)) return nullptr;
    auto server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    if (!server->is_valid()) return nullptr;
    auto impl = std::make_unique<Impl>();
    configure(*server, *impl);
    impl->server = std::move(server);
    return std::shared_ptr<HttpServer>(new HttpServer(std::move(impl), true));
}

HttpServer::HttpServer(std::unique_ptr<Impl> impl, bool tls) : impl_(std::move(impl)), tls_(tls) {}

HttpServer::~HttpServer() { stop(); }

long HttpServer::keepAliveSeconds() const { return (tls_ ? kTlsKeepAliveIdle : kKeepAliveIdle).count(); }

void HttpServer::get(const std::string& pattern, Handler handler) { impl_->server->Get(pattern, wrap(std::move(handler), keepAliveSeconds())); }
void HttpServer::post(const std::string& pattern, Handler handler) { impl_->server->Post(pattern, wrap(std::move(handler), keepAliveSeconds())); }
void HttpServer::put(const std::string& pattern, Handler handler) { impl_->server->Put(pattern, wrap(std::move(handler), keepAliveSeconds())); }
void HttpServer::del(const std::string& pattern, Handler handler) { impl_->server->Delete(pattern, wrap(std::move(handler), keepAliveSeconds())); }

bool HttpServer::start(int port, const std::string& host, std::string* error) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->thread.joinable()) {
        if (error) *error = "already started";
        return false;
    }
    auto& server = *impl_->server;
    int bound = -1;
    if (port == 0) {
        bound = server.bind_to_any_port(host);
    } else if (server.bind_to_port(host, port)) {
        bound = port;
    }
    if (bound <= 0) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    // The library listens with a short queue; a second listen() only lengthens it.
    if (impl_->listening != INVALID_SOCKET) ::listen(impl_->listening, kListenBacklog);
    if (impl_->plain) impl_->plain->stopping = false;
    port_ = bound;
    host_ = host;
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only reaches a server whose loop has begun; wait for it.
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpServer::stop() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->thread.joinable()) return;
    if (impl_->plain) impl_->plain->stopping = true;
    impl_->server->stop();
    impl_->thread.join();
}

bool HttpServer::isRunning() const { return impl_->server->is_running(); }

std::size_t HttpServer::connectionCount() const { return impl_->plain ? impl_->plain->connections.load() : 0; }

#else  // no server library in this build

struct HttpServer::Impl {};

bool HttpServer::isAvailable() { return false; }

std::shared_ptr<HttpServer> HttpServer::create() {
    return std::shared_ptr<HttpServer>(new HttpServer(std::make_unique<Impl>(), false));
}

std::shared_ptr<HttpServer> HttpServer::createTls(const std::string&, const std::string&) { return nullptr; }

HttpServer::HttpServer(std::unique_ptr<Impl> impl, bool tls) : impl_(std::move(impl)), tls_(tls) {}
HttpServer::~HttpServer() = default;
void HttpServer::get(const std::string&, Handler) {}
void HttpServer::post(const std::string&, Handler) {}
void HttpServer::put(const std::string&, Handler) {}
void HttpServer::del(const std::string&, Handler) {}

bool HttpServer::start(int, const std::string&, std::string* error) {
    if (error) *error = "this build has no HTTP server library";
    return false;
}

void HttpServer::stop() {}
bool HttpServer::isRunning() const { return false; }
std::size_t HttpServer::connectionCount() const { return 0; }

#endif

std::string HttpServer::baseUrl() const {
    return std::string(tls_ ? "https://" : "http://") + (host_.empty() ? "127.0.0.1" : host_) + ":" + std::to_string(port_);
}

}  // namespace pf
