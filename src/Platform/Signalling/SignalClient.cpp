#include "Platform/Signalling/SignalClient.h"

#include <libwebsockets.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"

namespace pf {

std::string SignalClient::newMessageId() {
    // Results come back on the sender's own connection, so unique within the process is enough.
    static std::atomic<std::uint64_t> counter{0};
    return "m" + std::to_string(++counter);
}

namespace {

using nlohmann::json;

// Wraps each handler so that it runs on the main queue.
SignalEvents signalEventsOnMain(const SignalEvents& e) {
    SignalEvents out;
    // Each task shares the handler and takes the arguments' own copies.
    auto wrap = [](const auto& handler, auto& slot) {
        if (!handler) return;
        auto shared = std::make_shared<const std::decay_t<decltype(handler)>>(handler);
        slot = [shared](auto... args) {
            runOnMain([shared, ... args = std::move(args)] { (*shared)(args...); });
        };
    };
    wrap(e.onLoginSuccess, out.onLoginSuccess);
    wrap(e.onLoginFailed, out.onLoginFailed);
    wrap(e.onChannelJoined, out.onChannelJoined);
    wrap(e.onChannelJoinFailed, out.onChannelJoinFailed);
    wrap(e.onChannelUserJoined, out.onChannelUserJoined);
    wrap(e.onChannelUserLeaved, out.onChannelUserLeaved);
    wrap(e.onChannelUserList, out.onChannelUserList);
    wrap(e.onUserAttrAllResult, out.onUserAttrAllResult);
    wrap(e.onChannelQueryUserNumResult, out.onChannelQueryUserNumResult);
    wrap(e.onMessageSendSuccess, out.onMessageSendSuccess);
    wrap(e.onMessageSendError, out.onMessageSendError);
    wrap(e.onMessageChannelReceive, out.onMessageChannelReceive);
    wrap(e.onMessageInstantReceive, out.onMessageInstantReceive);
    wrap(e.onReconnecting, out.onReconnecting);
    wrap(e.onReconnected, out.onReconnected);
    wrap(e.onLogout, out.onLogout);
    return out;
}

// The connection is driven by whichever thread holds `drive_`: the main thread, which
// waits on the socket itself while its run loop waits for work and writes its sends at
// once, or the client's service thread, which stands in while the main thread is busy
// or waits elsewhere, and alone drives the connection until it is established. lws is
// called only under `drive_`.
class WebSocketSignalClient final : public SignalClient {
public:
    explicit WebSocketSignalClient(SignalClientOptions options) : options_(std::move(options)) {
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
        wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd_ < 0) return;
        context_ = lws_create_context(&info);
        if (!context_) return;
        reader_ = std::make_shared<MainReader>(this);
        RunLoop::main().addFdSource(reader_);
        thread_ = std::thread([this] { serviceLoop(); });
    }

    ~WebSocketSignalClient() override {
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

    void setEvents(SignalEvents events) override {
        auto onMain = std::make_shared<const SignalEvents>(signalEventsOnMain(events));
        auto wired = std::make_shared<const SignalEvents>(wiredEvents(*onMain));
        std::lock_guard<std::mutex> lock(mutex_);
        events_ = std::move(onMain);
        wired_ = std::move(wired);
    }

    void login(const std::string& appId, const std::string& account, const std::string& token, std::uint32_t,
               const std::string&) override {
        // What cannot go on the wire gets its answer at once.
        if (!Json::dumpCompact(json::array({appId, account, token}))) {
            run([this] {
                raise([](const SignalEvents& e) {
                    if (e.onLoginFailed) e.onLoginFailed(kSignalLoginBadRequest);
                });
            });
            return;
        }
        run([this, appId, account, token] {
            appId_ = appId;
            account_ = account;
            token_ = token;
            wanted_ = true;
            everLoggedIn_ = false;
            retries_ = 0;
            channels_.clear();
            attrs_.clear();
            failInFlight();
            lws_sul_cancel(&retry_.sul);
            // A connection still closing after a logout is left to close; a new one starts.
            if (wsi_ && dropNow_) wsi_ = nullptr;
            if (wsi_ && connected_ && !authed_)
                sendLogin();
            else if (!wsi_)
                connect();
        });
    }

    void logout() override {
        run([this] {
            if (!wanted_) return;
            wanted_ = false;
            channels_.clear();
            attrs_.clear();
            if (authed_ && wsi_) {
                write({{"op", "logout"}});
                return;
            }
            // Between attempts, or before the login was answered: the logout is ours alone.
            lws_sul_cancel(&retry_.sul);
            dropConnection();
            raise([](const SignalEvents& e) {
                if (e.onLogout) e.onLogout(kSignalLogoutOwn);
            });
        });
    }

    bool isOnline() const override { return online_; }

    void setAttr(const std::string& name, const std::optional<std::string>& value) override {
        // Attributes are short texts.
        if (value && (value->size() > kSignalMaxAttrBytes || !Json::dumpCompact(*value))) return;
        run([this, name, value] {
            if (!wanted_) return;
            if (value) {
                if (!attrs_.count(name) && attrs_.size() >= kSignalMaxAttrs) return;
                attrs_[name] = *value;
            } else {
                attrs_.erase(name);
            }
            if (authed_) write(attrFrame(name, value));
        });
    }

    void channelJoin(const std::string& channel) override {
        run([this, channel] {
            if (!wanted_) return;
            bool known = false;
            for (auto& c : channels_) known = known || c == channel;
            if (!known) channels_.push_back(channel);
            if (authed_) write({{"op", "join"}, {"channel", channel}});
        });
    }

    void channelLeave(const std::string& channel) override {
        run([this, channel] {
            std::erase(channels_, channel);
            if (authed_) write({{"op", "leave"}, {"channel", channel}});
        });
    }

    void channelQueryUserNum(const std::string& channel) override {
        run([this, channel] {
            if (authed_) write({{"op", "count"}, {"channel", channel}});
        });
    }

    void getUserAttrAll(const std::string& account) override {
        run([this, account] {
            if (authed_) write({{"op", "attrs"}, {"account", account}});
        });
    }

    void messageChannelSend(const std::string& channel, const std::string& text, const std::string& id) override {
        sendMessage("channelMsg", "channel", channel, text, id);
    }

    void messageInstantSend(const std::string& account, const std::string& text, const std::string& id) override {
        sendMessage("peerMsg", "to", account, text, id);
    }

private:
    SignalClientOptions options_;
    lws_context* context_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> online_{false};
    bool closing_ = false;

    // Held by the thread that drives the connection: every lws call and the state below
    // marked "driving thread".
    std::mutex drive_;
    // The service thread's own wake-up while it waits on the socket outside lws.
    int wakeFd_ = -1;
    // What the main thread's wait needs without `drive_`: the socket of an established
    // connection (-1: none, the service thread drives alone) and whether frames wait to
    // be written.
    std::atomic<int> socketFd_{-1};
    std::atomic<bool> wantWrite_{false};
    // The main thread waits on the socket now; the service thread waits on it now. Each
    // sets its own and reads the other's, so that at least one of them sees both.
    std::atomic<bool> mainPolling_{false};
    std::atomic<bool> serviceWatching_{false};
    // Waits the main thread began on the socket: while it keeps coming back to wait, the
    // service thread stays aside between those waits too instead of being woken at each.
    std::atomic<std::uint64_t> mainWaits_{0};

    // The main run loop's hold on the socket: it may outlive the client by one wait.
    class MainReader final : public RunLoop::FdSource {
    public:
        explicit MainReader(WebSocketSignalClient* owner) : owner_(owner) {}
        void detach() {
            std::lock_guard<std::mutex> lock(mutex_);
            owner_ = nullptr;
        }
        bool beginWait(int& fd, short& events) override {
            std::lock_guard<std::mutex> lock(mutex_);
            return owner_ && owner_->beginMainWait(fd, events);
        }
        void endWait(short revents) override {
            std::lock_guard<std::mutex> lock(mutex_);
            if (owner_) owner_->endMainWait(revents);
        }

    private:
        std::mutex mutex_;
        WebSocketSignalClient* owner_;
    };
    std::shared_ptr<MainReader> reader_;
    // The main thread's wait on the socket (main thread only).
    lws_pollfd mainWait_{-1, 0, 0};

    std::mutex mutex_;  // commands_, events_, wired_
    std::vector<std::function<void()>> commands_;
    // The handlers (each posting to the main queue), and the same with the connection's own
    // steps before them, which a received frame calls: made once per setEvents, so that a
    // frame copies no handler.
    std::shared_ptr<const SignalEvents> events_ = std::make_shared<const SignalEvents>();
    std::shared_ptr<const SignalEvents> wired_;

    // Driving thread only.
    // What the frame being delivered found: whether a login had succeeded before it, and
    // the connection's socket.
    bool frameAfterLogin_ = false;
    int frameFd_ = -1;
    lws* wsi_ = nullptr;
    bool connected_ = false;
    bool authed_ = false;
    bool wanted_ = false;
    bool everLoggedIn_ = false;
    bool dropNow_ = false;
    std::uint32_t retries_ = 0;
    std::string appId_, account_, token_;
    std::vector<std::string> channels_;
    std::map<std::string, std::string> attrs_;
    // Frames to write, each with the room lws needs before it (`framed`).
    std::deque<std::string> wire_;
    // Messages handed to the connection whose result has not come.
    std::vector<std::string> inFlight_;
    std::string rx_;
    static constexpr std::size_t kKeptFrameBytes = 64 * 1024;
    std::string connectAddress_, connectHost_;
    // The timer of the next attempt; the list entry comes first so that it finds its owner.
    struct RetryTimer {
        lws_sorted_usec_list_t sul;
        WebSocketSignalClient* owner;
    };
    RetryTimer retry_{{}, this};

    // The thread that holds `drive_` (one client may call another's operations from its
    // handlers, never its own while driving).
    static inline thread_local const WebSocketSignalClient* tDriving = nullptr;
    static inline thread_local bool tServiceThread = false;
    struct DrivingScope {
        const WebSocketSignalClient* saved;
        explicit DrivingScope(const WebSocketSignalClient* self) : saved(std::exchange(tDriving, self)) {}
        ~DrivingScope() { tDriving = saved; }
    };

    // Queued for the driving thread.
    void post(std::function<void()> command) {
        if (!context_) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(std::move(command));
        }
        wakeService();
        lws_cancel_service(context_);
    }

    // Runs the command on this thread when no other drives the connection now (what it
    // writes leaves at once), else queues it; either way after the commands queued before.
    template <typename F>
    void run(F&& command) {
        if (!context_) return;
        if (tDriving == this) {
            command();
            return;
        }
        std::unique_lock<std::mutex> drive(drive_, std::try_to_lock);
        if (!drive.owns_lock()) {
            post(std::function<void()>(std::forward<F>(command)));
            return;
        }
        DrivingScope scope(this);
        runCommands();
        command();
        flush();
        publish();
    }

    void runCommands() {
        std::vector<std::function<void()>> todo;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (commands_.empty()) return;
            todo.swap(commands_);
        }
        for (auto& command : todo) command();
    }

    void wakeService() {
        const std::uint64_t one = 1;
        // A full counter still reads as readable: nothing to do when the write fails.
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    }

    bool established() const { return wsi_ && connected_ && !dropNow_; }

    // A frame's text with the room lws writes its header into before it.
    static std::string framed(std::string_view text) {
        std::string out;
        out.reserve(LWS_PRE + text.size());
        out.append(LWS_PRE, '\0');
        out.append(text);
        return out;
    }
    // Writes the first waiting frame; false when the connection failed.
    static bool writeFramed(lws* wsi, std::string& frame) {
        const std::size_t size = frame.size() - LWS_PRE;
        return lws_write(wsi, reinterpret_cast<unsigned char*>(frame.data()) + LWS_PRE, size, LWS_WRITE_TEXT) >=
               static_cast<int>(size);
    }

    // Writes what waits straight away while the socket takes it; what it cannot take is
    // kept by lws (or waits here) until the socket is writable again.
    void flush() {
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
    void serveReady() {
        lws_service(context_, -1);
        serveKept();
    }
    void serveKept() {
        for (int round = 0; round < 16 && lws_service_adjust_timeout(context_, 1, 0) == 0; ++round)
            lws_service(context_, -1);
    }

    // Driving thread, before it lets go of `drive_`.
    void publish() {
        const bool open = established();
        const bool pending = open && (!wire_.empty() || lws_partial_buffered(wsi_));
        const int fd = open ? static_cast<int>(lws_get_socket_fd(wsi_)) : -1;
        // The service thread waits on what it saw last: it must look again when the
        // connection changed or frames wait for the socket to be writable.
        bool changed = socketFd_.exchange(fd) != fd;
        changed = (wantWrite_.exchange(pending) != pending && pending) || changed;
        if (changed && !tServiceThread) wakeService();
    }

    bool beginMainWait(int& fd, short& events) {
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

    void endMainWait(short revents) {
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

    void serviceLoop() {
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

    template <typename F>
    void raise(F&& call) {
        std::shared_ptr<const SignalEvents> events;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            events = events_;
        }
        call(*events);
    }

    // The message frame: {"op", the addressee under `key`, "msgId"} on its first line, the
    // text after it as it is, with the room lws needs before it.
    void sendMessage(const char* op, const char* key, const std::string& to, const std::string& text,
                     const std::string& id) {
        // Checked here, so that a text the wire cannot carry fails in its place in the order.
        int refused = 0;
        std::string frame;
        auto address = Json::dumpCompact(to);
        auto msgId = Json::dumpCompact(id);
        if (!address || !msgId || !Text::isValidUTF8(text)) {
            refused = kSignalSendBadRequest;
        } else if (text.size() > options_.maxMessageBytes) {
            refused = kSignalSendTooLarge;
        } else {
            // The members in the order the JSON library writes an object (by name).
            const std::string_view keyName = key;
            frame.reserve(LWS_PRE + text.size() + address->size() + msgId->size() + 48);
            frame.append(LWS_PRE, '\0');
            bool first = true;
            auto member = [&](std::string_view name, std::string_view value, bool quoted = false) {
                frame += first ? "{\"" : ",\"";
                first = false;
                frame += name;
                frame += "\":";
                if (quoted) frame += '"';
                frame += value;
                if (quoted) frame += '"';
            };
            if (keyName < "msgId") member(keyName, *address);
            member("msgId", *msgId);
            member("op", op, true);
            if (keyName > "op") member(keyName, *address);
            frame += "}\n";
            frame += text;
        }
        run([this, frame = std::move(frame), id, refused]() mutable {
            if (authed_ && !refused && wsi_) {
                inFlight_.push_back(id);
                wire_.push_back(std::move(frame));
                return;
            }
            const int code = refused ? refused : kSignalSendNotOnline;
            raise([&](const SignalEvents& e) {
                if (e.onMessageSendError) e.onMessageSendError(id, code);
            });
        });
    }

    // The messages still waiting for a result fail: the connection that carried them is gone.
    void failInFlight() {
        if (inFlight_.empty()) return;
        std::vector<std::string> ids;
        ids.swap(inFlight_);
        raise([&](const SignalEvents& e) {
            if (!e.onMessageSendError) return;
            for (const auto& id : ids) e.onMessageSendError(id, kSignalSendNotOnline);
        });
    }

    // True once for a message in flight: a result of a message not (or no more) in flight
    // is not passed on.
    bool settle(const std::string& id) {
        auto found = std::find(inFlight_.begin(), inFlight_.end(), id);
        if (found == inFlight_.end()) return false;
        inFlight_.erase(found);
        return true;
    }

    static json attrFrame(const std::string& name, const std::optional<std::string>& value) {
        json frame = {{"op", "setAttr"}, {"name", name}};
        if (value) frame["value"] = *value;
        return frame;
    }

    void write(const json& frame) {
        if (!wsi_) return;
        // A name that is not UTF-8 cannot go on the wire.
        auto text = Json::dumpCompact(frame);
        if (!text) return;
        wire_.push_back(framed(*text));
        lws_callback_on_writable(wsi_);
    }

    void sendLogin() {
        wire_.clear();
        write({{"op", "login"}, {"appId", appId_}, {"account", account_}, {"token", token_}});
    }

    void connect() {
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

    void dropConnection() {
        online_ = false;
        authed_ = false;
        failInFlight();
        if (!wsi_) return;
        dropNow_ = true;
        lws_callback_on_writable(wsi_);
    }

    void connectionLost() {
        wsi_ = nullptr;
        connected_ = false;
        authed_ = false;
        online_ = false;
        failInFlight();
        if (!wanted_ || closing_ || stopping_) return;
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

    static void retryFired(lws_sorted_usec_list_t* sul) {
        auto* self = reinterpret_cast<RetryTimer*>(sul)->owner;
        if (self->wanted_ && !self->wsi_) self->connect();
    }

    // The handlers a received frame calls: login results and logouts change the
    // connection's state first, then reach the handlers, so that a handler reading
    // isOnline() sees the new state; send results pass only for a message in flight.
    SignalEvents wiredEvents(const SignalEvents& base) {
        SignalEvents events = base;
        auto success = base.onLoginSuccess;
        auto reconnected = base.onReconnected;
        events.onLoginSuccess = [this, success, reconnected](std::uint32_t uid, int) {
            authed_ = true;
            online_ = true;
            everLoggedIn_ = true;
            retries_ = 0;
            if (frameAfterLogin_) {
                if (reconnected) reconnected(frameFd_);
            } else if (success) {
                success(uid, frameFd_);
            }
        };
        auto ended = [this] {
            wanted_ = false;
            channels_.clear();
            attrs_.clear();
            dropConnection();
        };
        auto failed = base.onLoginFailed;
        auto loggedOut = base.onLogout;
        events.onLoginFailed = [this, ended, failed, loggedOut](int code) {
            ended();
            // A refused login while reconnecting (the key expired meanwhile) ends the
            // reconnecting: the service has given up on this login.
            if (frameAfterLogin_) {
                if (loggedOut) loggedOut(kSignalLogoutReconnectGivenUp);
            } else if (failed) {
                failed(code);
            }
        };
        events.onLogout = [ended, loggedOut](int reason) {
            ended();
            if (loggedOut) loggedOut(reason);
        };
        auto sent = base.onMessageSendSuccess;
        events.onMessageSendSuccess = [this, sent](const std::string& id) {
            if (settle(id) && sent) sent(id);
        };
        auto notSent = base.onMessageSendError;
        events.onMessageSendError = [this, notSent](const std::string& id, int code) {
            if (settle(id) && notSent) notSent(id, code);
        };
        return events;
    }

    void received(const std::string& frame) {
        std::shared_ptr<const SignalEvents> events;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            events = wired_;
        }
        frameAfterLogin_ = everLoggedIn_;
        frameFd_ = wsi_ ? static_cast<int>(lws_get_socket_fd(wsi_)) : -1;
        if (SignalWire::deliver(frame, *events) == SignalWire::Outcome::LoggedIn) {
            for (auto& [name, value] : attrs_) write(attrFrame(name, value));
            for (auto& channel : channels_) write({{"op", "join"}, {"channel", channel}});
        }
    }

    int callback(lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
        switch (reason) {
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            if (wsi != wsi_) return -1;
            connected_ = true;
            sendLogin();
            break;
        case LWS_CALLBACK_CLIENT_RECEIVE:
            if (wsi != wsi_ || lws_frame_is_binary(wsi) || rx_.size() + len > options_.maxFrameBytes) return -1;
            rx_.append(static_cast<const char*>(in), len);
            if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
                // Read in place; the buffer keeps its room for the next frame unless a
                // rare long one made it large.
                received(rx_);
                rx_.clear();
                if (rx_.capacity() > kKeptFrameBytes) std::string().swap(rx_);
            }
            break;
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            if (wsi != wsi_ || dropNow_) return -1;
            if (!wire_.empty()) {
                if (!writeFramed(wsi, wire_.front())) return -1;
                wire_.pop_front();
            }
            if (!wire_.empty()) lws_callback_on_writable(wsi);
            break;
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        case LWS_CALLBACK_CLIENT_CLOSED:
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

    static int trampoline(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
        auto* self = static_cast<WebSocketSignalClient*>(lws_context_user(lws_get_context(wsi)));
        return self ? self->callback(wsi, reason, in, len) : 0;
    }
};

}  // namespace

std::shared_ptr<SignalClient> makeWebSocketSignalClient(SignalClientOptions options) {
    return std::make_shared<WebSocketSignalClient>(std::move(options));
}

}  // namespace pf
