// The signalling client's connection: who drives it, the waits on its socket, connecting,
// losing it and trying again, and what lws reports of it.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Signalling/WebSocketSignalClient.h"

namespace pf {

WebSocketSignalClient::WebSocketSignalClient(SignalClientOptions options) : options_(std::move(options)) {
    if (options_.relayUrl.empty()) options_.relayUrl = Config::shared().string("signalling.relayUrl");
    static const lws_protocols protocols[] = {
        {"kvr-signal", &WebSocketSignalClient::trampoline, 0, 64 * 1024, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };
    lws_set_log_level(LLL_ERR, nullptr);
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.user = this;
    wired_ = std::make_shared<const SignalEvents>(wiredEvents(*events_));
    heartbeat_ = SignalHeartbeat(options_.heartbeatInterval, options_.heartbeatTimeout);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) return;
    context_ = lws_create_context(&info);
    if (!context_) return;
    reader_ = std::make_shared<MainReader>(this);
    RunLoop::main().addFdSource(reader_);
    thread_ = std::thread([this] { serviceLoop(); });
}

WebSocketSignalClient::~WebSocketSignalClient() {
    if (reader_) {
        RunLoop::main().removeFdSource(reader_.get());
        reader_->detach();
    }
    if (context_) {
        stopping_ = true;
        wakeService();
        lws_cancel_service(context_);
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> drive(drive_);
        closing_ = true;
        lws_context_destroy(context_);
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Queued for the driving thread.
void WebSocketSignalClient::post(std::function<void()> command) {
    if (!context_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(std::move(command));
    }
    wakeService();
    lws_cancel_service(context_);
}

void WebSocketSignalClient::runCommands() {
    std::vector<std::function<void()>> todo;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (commands_.empty()) return;
        todo.swap(commands_);
    }
    for (auto& command : todo) command();
}

void WebSocketSignalClient::wakeService() {
    const std::uint64_t one = 1;
    // A full counter still reads as readable: nothing to do when the write fails.
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

bool WebSocketSignalClient::established() const { return wsi_ && connected_ && !dropNow_; }

// A frame's text with the room lws writes its header into before it.
std::string WebSocketSignalClient::framed(std::string_view text) {
    std::string out;
    out.reserve(LWS_PRE + text.size());
    out.append(LWS_PRE, '\0');
    out.append(text);
    return out;
}

// Writes the first waiting frame; false when the connection failed.
bool WebSocketSignalClient::writeFramed(lws* wsi, std::string& frame) {
    const std::size_t size = frame.size() - LWS_PRE;
    return lws_write(wsi, reinterpret_cast<unsigned char*>(frame.data()) + LWS_PRE, size, LWS_WRITE_TEXT) >=
           static_cast<int>(size);
}

// Writes what waits straight away while the socket takes it; what it cannot take is
// kept by lws (or waits here) until the socket is writable again.
void WebSocketSignalClient::flush() {
    if (pingWanted_ && established() && !lws_partial_buffered(wsi_)) {
        unsigned char ping[LWS_PRE + 8];
        pingWanted_ = false;
        if (lws_write(wsi_, ping + LWS_PRE, 0, LWS_WRITE_PING) < 0) {
            dropNow_ = true;
            lws_callback_on_writable(wsi_);
            return;
        }
    }
    while (established() && !wire_.empty() && !lws_partial_buffered(wsi_)) {
        if (!writeFramed(wsi_, wire_.front())) {
            // The connection failed: lws closes it at its next service.
            dropNow_ = true;
            lws_callback_on_writable(wsi_);
            return;
        }
        wire_.pop_front();
    }
    if (established() && !wire_.empty()) lws_callback_on_writable(wsi_);
}

// Serves what is ready now without waiting, and what lws keeps aside to serve
// without the socket (the rest of a read that held several frames).
void WebSocketSignalClient::serveReady() {
    lws_service(context_, -1);
    serveKept();
}

void WebSocketSignalClient::serveKept() {
    for (int round = 0; round < 16 && lws_service_adjust_timeout(context_, 1, 0) == 0; ++round)
        lws_service(context_, -1);
}

// Driving thread, before it lets go of `drive_`.
void WebSocketSignalClient::publish() {
    const bool open = established();
    const bool pending = open && (!wire_.empty() || lws_partial_buffered(wsi_));
    const int fd = open ? static_cast<int>(lws_get_socket_fd(wsi_)) : -1;
    // The service thread waits on what it saw last: it must look again when the
    // connection changed or frames wait for the socket to be writable.
    bool changed = socketFd_.exchange(fd) != fd;
    changed = (wantWrite_.exchange(pending) != pending && pending) || changed;
    if (changed && !tServiceThread) wakeService();
}

bool WebSocketSignalClient::beginMainWait(int& fd, short& events) {
    fd = socketFd_;
    if (fd < 0) return false;
    mainPolling_ = true;
    mainWaits_.fetch_add(1, std::memory_order_relaxed);
    // Stands the service thread aside, so that one thread is woken by what arrives.
    if (serviceWatching_) wakeService();
    events = POLLIN | (wantWrite_ ? POLLOUT : 0);
    mainWait_ = {fd, events, 0};
    return true;
}

void WebSocketSignalClient::endMainWait(short revents) {
    mainPolling_ = false;
    if (!revents) return;
    // Busy only for a moment, or driving alone (then it waits on the socket itself):
    // what arrived is still there for the next wait.
    std::unique_lock<std::mutex> drive(drive_, std::try_to_lock);
    if (!drive.owns_lock()) return;
    DrivingScope scope(this);
    runCommands();
    // What the wait saw is served as it is (a socket lws no longer knows is left alone).
    mainWait_.revents = revents;
    lws_service_fd(context_, &mainWait_);
    serveKept();
    flush();
    publish();
}

void WebSocketSignalClient::serviceLoop() {
    tServiceThread = true;
    // A wait of the service thread while the main thread waits on the socket: it looks
    // again this often whether the main thread went elsewhere, and every few looks
    // serves lws's timers (a service then may read what the main thread waits for).
    constexpr int kStandByMs = 20;
    constexpr int kStandByLooksPerService = 10;
    constexpr int kIdleMs = 200;
    bool serve = false;
    int standByLooks = 0;
    std::uint64_t seenMainWaits = 0;
    while (!stopping_) {
        int fd = -1;
        short events = POLLIN;
        int timeoutMs = kIdleMs;
        {
            std::lock_guard<std::mutex> drive(drive_);
            DrivingScope scope(this);
            runCommands();
            if (serve && established()) serveReady();
            serve = false;
            if (!established()) {
                // Connecting, closing or between attempts: lws's own wait knows what
                // each step needs (and queued commands end it).
                socketFd_ = -1;
                lws_service(context_, 0);
                runCommands();
                flush();
                publish();
                continue;
            }
            checkHeartbeat();
            flush();
            publish();
            fd = socketFd_;
            if (wantWrite_) events |= POLLOUT;
            timeoutMs = lws_service_adjust_timeout(context_, kIdleMs, 0);
        }
        serviceWatching_ = true;
        // Aside while the main thread waits on the socket, or has waited on it since
        // the last look (it only went to run what it read).
        const std::uint64_t waits = mainWaits_.load(std::memory_order_relaxed);
        const bool standBy = mainPolling_ || waits != seenMainWaits;
        seenMainWaits = waits;
        if (standBy) serviceWatching_ = false;
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd, events, 0}};
        int n = ::poll(fds, standBy ? 1 : 2, standBy ? kStandByMs : timeoutMs);
        // A quiet look while the main thread keeps waiting on the socket (nothing woke this
        // thread, no serve due) needs nothing of the connection: it looks again without
        // taking `drive_`, which the main thread may want for what just arrived.
        while (standBy && n == 0 && !stopping_ && (standByLooks + 1) % kStandByLooksPerService != 0) {
            const std::uint64_t now = mainWaits_.load(std::memory_order_relaxed);
            if (!mainPolling_ && now == seenMainWaits) break;
            seenMainWaits = now;
            ++standByLooks;
            n = ::poll(fds, 1, kStandByMs);
        }
        serviceWatching_ = false;
        if (fds[0].revents) {
            std::uint64_t count;  // an eventfd reads its whole count at once
            [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
        }
        if (standBy)
            serve = n == 0 && ++standByLooks % kStandByLooksPerService == 0;
        else
            serve = n == 0 || fds[1].revents;
    }
}

void WebSocketSignalClient::write(const json& frame) {
    if (!wsi_) return;
    // A name that is not UTF-8 cannot go on the wire.
    auto text = Json::dumpCompact(frame);
    if (!text) return;
    wire_.push_back(framed(*text));
    lws_callback_on_writable(wsi_);
}

void WebSocketSignalClient::sendLogin() {
    wire_.clear();
    write({{"op", "login"}, {"appId", appId_}, {"account", account_}, {"token", token_}});
}

void WebSocketSignalClient::connect() {
    auto url = Url::parse(options_.relayUrl);
    // lws keeps pointers to these until the handshake ends.
    std::string& address = connectAddress_;
    std::string& host = connectHost_;
    address = url ? url->host : std::string();
    host = address + ":" + std::to_string(url ? url->effectivePort() : 0);
    lws_client_connect_info info;
    std::memset(&info, 0, sizeof info);
    info.context = context_;
    info.address = address.c_str();
    info.port = url ? url->effectivePort() : 0;
    info.path = "/";
    info.host = host.c_str();
    info.origin = host.c_str();
    info.protocol = "kvr-signal";
    info.pwsi = &wsi_;
    connected_ = false;
    authed_ = false;
    dropNow_ = false;
    rx_.clear();
    wire_.clear();
    if (!url || !lws_client_connect_via_info(&info)) {
        wsi_ = nullptr;
        connectionLost();
    }
}

void WebSocketSignalClient::dropConnection() {
    online_ = false;
    authed_ = false;
    failInFlight();
    if (!wsi_) return;
    dropNow_ = true;
    lws_callback_on_writable(wsi_);
}

void WebSocketSignalClient::abandonConnection() {
    if (wsi_) {
        // Closed at lws's next service; what it still says reaches nobody.
        lws_set_timeout(wsi_, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
        wsi_ = nullptr;
    }
    connected_ = false;
    authed_ = false;
    online_ = false;
    dropNow_ = false;
}

void WebSocketSignalClient::connectionLost() {
    wsi_ = nullptr;
    connected_ = false;
    authed_ = false;
    online_ = false;
    failInFlight();
    if (closing_ || stopping_) return;
    // A logout asked on a connection that went silent before the service answered it:
    // the connection is gone, and with it the login.
    if (logoutAsked_) {
        logoutAsked_ = false;
        raise([](const SignalEvents& e) {
            if (e.onLogout) e.onLogout(kSignalLogoutOwn);
        });
    }
    if (!wanted_) return;
    if (!everLoggedIn_) {
        wanted_ = false;
        raise([](const SignalEvents& e) {
            if (e.onLoginFailed) e.onLoginFailed(kSignalLoginNoConnection);
        });
        return;
    }
    if (retries_ >= options_.maxRetries) {
        wanted_ = false;
        channels_.clear();
        attrs_.clear();
        raise([](const SignalEvents& e) {
            if (e.onLogout) e.onLogout(kSignalLogoutReconnectGivenUp);
        });
        return;
    }
    const std::uint32_t retry = ++retries_;
    raise([retry](const SignalEvents& e) {
        if (e.onReconnecting) e.onReconnecting(retry);
    });
    lws_sul_schedule(context_, 0, &retry_.sul, &WebSocketSignalClient::retryFired,
                     static_cast<lws_usec_t>(options_.retryInterval * LWS_US_PER_SEC));
}

double WebSocketSignalClient::steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WebSocketSignalClient::checkHeartbeat() {
    if (!established()) return;
    switch (heartbeat_.step(steadyNow())) {
    case SignalHeartbeat::Step::Nothing:
        break;
    case SignalHeartbeat::Step::Ping:
        pingWanted_ = true;
        lws_callback_on_writable(wsi_);
        break;
    case SignalHeartbeat::Step::Lost: {
        // Nothing will come of this connection, not even its close: lws closes it at its
        // next service, and the client goes on as after a close.
        lws* silent = wsi_;
        wsi_ = nullptr;
        lws_set_timeout(silent, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
        connectionLost();
        break;
    }
    }
}

void WebSocketSignalClient::retryFired(lws_sorted_usec_list_t* sul) {
    auto* self = reinterpret_cast<RetryTimer*>(sul)->owner;
    if (self->wanted_ && !self->wsi_) self->connect();
}

int WebSocketSignalClient::callback(lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
    switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
        if (wsi != wsi_) return -1;
        connected_ = true;
        pingWanted_ = false;
        heartbeat_.heard(steadyNow());
        sendLogin();
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE:
        if (wsi != wsi_ || lws_frame_is_binary(wsi) || rx_.size() + len > options_.maxFrameBytes) return -1;
        rx_.append(static_cast<const char*>(in), len);
        heartbeat_.heard(steadyNow());
        if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
            // Read in place; the buffer keeps its room for the next frame unless a
            // rare long one made it large.
            received(rx_);
            rx_.clear();
            if (rx_.capacity() > kKeptFrameBytes) std::string().swap(rx_);
        }
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE_PONG:
        if (wsi == wsi_) heartbeat_.heard(steadyNow());
        break;
    case LWS_CALLBACK_CLIENT_WRITEABLE:
        if (wsi != wsi_ || dropNow_) return -1;
        if (pingWanted_) {
            unsigned char ping[LWS_PRE + 8];
            pingWanted_ = false;
            if (lws_write(wsi, ping + LWS_PRE, 0, LWS_WRITE_PING) < 0) return -1;
            if (!wire_.empty()) lws_callback_on_writable(wsi);
            break;
        }
        if (!wire_.empty()) {
            if (!writeFramed(wsi, wire_.front())) return -1;
            wire_.pop_front();
        }
        if (!wire_.empty()) lws_callback_on_writable(wsi);
        break;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
    case LWS_CALLBACK_CLIENT_CLOSED:
    // A connection whose handshake was never answered (the service froze before it) ends
    // as a plain HTTP one, and every connection ends in its destruction: whichever way it
    // went, it is gone, and nothing of the client may still wait for it.
    case LWS_CALLBACK_CLOSED_CLIENT_HTTP:
    case LWS_CALLBACK_WSI_DESTROY:
        if (wsi == wsi_) connectionLost();
        break;
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
        runCommands();
        break;
    default:
        break;
    }
    return 0;
}

int WebSocketSignalClient::trampoline(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
    auto* self = static_cast<WebSocketSignalClient*>(lws_context_user(lws_get_context(wsi)));
    return self ? self->callback(wsi, reason, in, len) : 0;
}

}  // namespace pf
