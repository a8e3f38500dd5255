/*
 * Relays TCP connections to a loopback port while delaying what passes. One thread accepts; each
 * forwarded connection gets a `Pipe` with four threads, a reader and a writer per direction,
 * joined by a queue of chunks stamped with the time they are due. The threads end on `stop_` or
 * the pipe's `cut` flag, which they look at between short waits. `mutex_` guards the pipes, the
 * held sockets and the cut function, and each direction has its own mutex for its queue. Pipes
 * stay in the list until the proxy is destroyed.
 */
#include "Platform/Testing/LineProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>

#include "Platform/Testing/LoopbackListener.h"

namespace pf::testing {

namespace {

using LineClock = std::chrono::steady_clock;

// A linger time of zero makes the later close drop unsent data and reset the connection. The
// shutdown acts at once and wakes a thread blocked on the socket, while the descriptor stays open
// for the `Pipe` to close.
void resetSocket(int fd) {
    linger off{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    ::shutdown(fd, SHUT_RDWR);
}

}  // namespace

// One connection: the client's socket, the server's, and a delayed queue each way.
struct LineProxy::Pipe {
    // What one direction carries: bytes, then the end (a close or a reset), each due at a
    // time. The pipe's own type: a field of a type in a file's anonymous namespace warns.
    struct LineChunk {
        std::chrono::steady_clock::time_point due;
        std::string bytes;
        enum Kind { Data, Close, Reset } kind = Data;
    };
    struct Direction {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<LineChunk> chunks;
    };
    int client = -1, server = -1;
    Direction up, down;  // client to server, server to client
    // Set once and never cleared; all four threads give up when they see it.
    std::atomic<bool> cut{false};
    // Set by the reader as soon as the server's end is seen, before that end has travelled the
    // delay to the client. The writer towards the server uses it to count late requests.
    std::atomic<bool> serverClosed{false};
    std::vector<std::thread> threads;

    ~Pipe() {
        // Joined before the sockets are closed: a closed descriptor number can be reused, and a
        // thread still running would then read or write a foreign socket.
        for (auto& t : threads) t.join();
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
    }
};

namespace {

using LineChunk = LineProxy::Pipe::LineChunk;

// Reads `from` and queues what it reads (and how it ended) for `oneWay` later.
void lineRead(LineProxy::Pipe& pipe, int from, LineProxy::Pipe::Direction& way, std::chrono::milliseconds oneWay,
              const std::atomic<bool>& stop, const std::function<bool()>& cutOnFirst) {
    bool first = true;
    char buffer[64 * 1024];
    for (;;) {
        if (stop || pipe.cut) return;
        // The wait is bounded so that an idle connection still notices `stop` and `cut`.
        if (!readableWithin(from, 20)) continue;
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        LineChunk chunk;
        // With `oneWay` at 50 ms, the client's first bytes read at 0 ms are due at 150 ms. A
        // second chunk read at 10 ms is due at 60 ms, yet still leaves after the first, because
        // the writer looks only at the front of the queue.
        chunk.due = LineClock::now() + oneWay;
        // The connection was made at once on loopback: on the line its handshake takes a
        // round trip before the client's first bytes can go.
        if (first && from == pipe.client) chunk.due += 2 * oneWay;
        if (n > 0) {
            // Asked once per connection, before anything is queued, so a cut connection has passed
            // no byte to the server.
            if (first && cutOnFirst && cutOnFirst()) {
                pipe.cut = true;
                resetSocket(pipe.client);
                resetSocket(pipe.server);
                for (auto* w : {&pipe.up, &pipe.down}) w->ready.notify_all();
                return;
            }
            first = false;
            chunk.bytes.assign(buffer, static_cast<std::size_t>(n));
        } else {
            chunk.kind = n == 0 ? LineChunk::Close : LineChunk::Reset;
            if (from == pipe.server) pipe.serverClosed = true;
        }
        {
            std::lock_guard<std::mutex> lock(way.mutex);
            way.chunks.push_back(std::move(chunk));
        }
        way.ready.notify_all();
        // Only this direction ends here. The other one goes on, so a client that closes its
        // sending side can still receive the answer.
        if (n <= 0) return;
    }
}

// Writes what was queued to `to` once it is due.
void lineWrite(LineProxy::Pipe& pipe, int to, LineProxy::Pipe::Direction& way, const std::atomic<bool>& stop,
               std::atomic<int>* late = nullptr) {
    for (;;) {
        LineChunk chunk;
        {
            std::unique_lock<std::mutex> lock(way.mutex);
            // `stop` is set without a notification, so the wait is limited to 20 ms to notice it.
            way.ready.wait_for(lock, std::chrono::milliseconds(20), [&] { return !way.chunks.empty() || pipe.cut; });
            if (stop || pipe.cut) return;
            if (way.chunks.empty()) continue;
            if (LineClock::now() < way.chunks.front().due) {
                // The loop starts over after this wait instead of sending at once, as a cut may
                // have woken it before the chunk was due.
                way.ready.wait_until(lock, way.chunks.front().due);
                continue;
            }
            // Taken out under the lock but sent after it is released, so a slow receiver does not
            // keep the reader from queueing.
            chunk = std::move(way.chunks.front());
            way.chunks.pop_front();
        }
        if (chunk.kind == LineChunk::Close) {
            ::shutdown(to, SHUT_WR);
            return;
        }
        if (chunk.kind == LineChunk::Reset) {
            resetSocket(to);
            return;
        }
        // Bytes that reach a server which has closed its end: a request lost to the race.
        if (late && pipe.serverClosed) late->fetch_add(1);
        std::size_t sent = 0;
        // send may take only part of the bytes, so the rest is offered again until all are gone or
        // the socket fails.
        while (sent < chunk.bytes.size()) {
            const ssize_t n = ::send(to, chunk.bytes.data() + sent, chunk.bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }
}

}  // namespace

LineProxy::LineProxy(int targetPort, std::chrono::milliseconds oneWay) : targetPort_(targetPort), oneWay_(oneWay) {
    listener_ = listenOnLoopback(64, port_);
    if (listener_ < 0) return;
    thread_ = std::thread([this] { acceptLoop(); });
}

LineProxy::~LineProxy() {
    // The order matters: the accept thread ends first so that no pipe is added any more, then
    // clearing the list joins the pipes' threads, which still use members of this object. Those
    // threads never take `mutex_`, so joining them under the lock does not block.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    pipes_.clear();
    for (int fd : held_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
}

std::string LineProxy::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LineProxy::setCut(std::function<bool(int)> cut) {
    std::lock_guard<std::mutex> lock(mutex_);
    cut_ = std::move(cut);
}

int LineProxy::heldAsking() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int asking = 0;
    char byte;
    for (int fd : held_)
        if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0) ++asking;
    return asking;
}

void LineProxy::cutOpenConnections() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& pipe : pipes_) {
        // The exchange lets one caller claim the cut, so a pipe that was cut already is not reset
        // again.
        if (pipe->cut.exchange(true)) continue;
        resetSocket(pipe->client);
        resetSocket(pipe->server);
        for (auto* w : {&pipe->up, &pipe->down}) w->ready.notify_all();
    }
}

void LineProxy::acceptLoop() {
    while (!stop_) {
        if (!readableWithin(listener_, 20)) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Numbers are given before the connection's fate is known, so held connections and those
        // whose target refuses use one up too.
        const int number = connections_.fetch_add(1) + 1;
        // A held socket gets no pipe and no connection to the target. It stays open until the
        // proxy is destroyed, even after holding is switched off.
        if (holding_) {
            std::lock_guard<std::mutex> lock(mutex_);
            held_.push_back(client);
            continue;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(targetPort_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // When the target cannot be reached the client is dropped as well, and the proxy goes on
        // accepting.
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            if (server >= 0) ::close(server);
            resetSocket(client);
            ::close(client);
            continue;
        }
        int yes = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto pipe = std::make_shared<Pipe>();
        pipe->client = client;
        pipe->server = server;
        std::function<bool()> cutOnFirst;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The function is copied when the connection is accepted, so a later `setCut` affects
            // new connections only. It runs on the pipe's reader thread, without `mutex_` held.
            if (cut_)
                cutOnFirst = [this, cut = cut_, number] {
                    if (!cut(number)) return false;
                    cuts_.fetch_add(1);
                    return true;
                };
        }
        // The reference stays valid when the shared pointer is moved into `pipes_` below, since
        // the `Pipe` itself does not move.
        Pipe& p = *pipe;
        p.threads.emplace_back([this, &p, cutOnFirst] { lineRead(p, p.client, p.up, oneWay_, stop_, cutOnFirst); });
        p.threads.emplace_back([this, &p] { lineWrite(p, p.server, p.up, stop_, &late_); });
        p.threads.emplace_back([this, &p] { lineRead(p, p.server, p.down, oneWay_, stop_, nullptr); });
        p.threads.emplace_back([this, &p] { lineWrite(p, p.client, p.down, stop_); });
        std::lock_guard<std::mutex> lock(mutex_);
        pipes_.push_back(std::move(pipe));
    }
}

}  // namespace pf::testing
