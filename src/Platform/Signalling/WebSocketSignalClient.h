#pragma once
// The signalling client over WebSocket (libwebsockets), in two parts: its connection,
// driven by the main thread or its own service thread (WebSocketSignalClientConnection.cpp),
// and what goes over it: logins, channels, attributes and messages, with their results and
// the events they raise (WebSocketSignalClientMessages.cpp).

#include <libwebsockets.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/Signalling/SignalHeartbeat.h"

namespace pf {

// The connection is driven by whichever thread holds `drive_`: the main thread, which
// waits on the socket itself while its run loop waits for work and writes its sends at
// once, or the client's service thread, which stands in while the main thread is busy
// or waits elsewhere, and alone drives the connection until it is established. lws is
// called only under `drive_`.
class WebSocketSignalClient final : public SignalClient {
    using json = nlohmann::json;

public:
    explicit WebSocketSignalClient(SignalClientOptions options);

    ~WebSocketSignalClient() override;

    void setEvents(SignalEvents events) override;

    void login(const std::string& appId, const std::string& account, const std::string& token, std::uint32_t,
               const std::string&) override;

    void logout() override;

    bool isOnline() const override;

    void setAttr(const std::string& name, const std::optional<std::string>& value) override;

    void channelJoin(const std::string& channel) override;

    void channelLeave(const std::string& channel) override;

    void channelQueryUserNum(const std::string& channel) override;

    void getUserAttrAll(const std::string& account) override;

    void messageChannelSend(const std::string& channel, const std::string& text, const std::string& id) override;

    void messageInstantSend(const std::string& account, const std::string& text, const std::string& id) override;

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
    // A logout went out on a logged-in connection and its answer has not come.
    bool logoutAsked_ = false;
    std::uint32_t retries_ = 0;
    // Proof that the connection is alive, on the steady clock: a socket's silence is real
    // time whatever clock the app's screens run on.
    SignalHeartbeat heartbeat_{0, 0};
    bool pingWanted_ = false;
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
    void post(std::function<void()> command);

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

    void runCommands();

    void wakeService();

    bool established() const;

    // A frame's text with the room lws writes its header into before it.
    static std::string framed(std::string_view text);
    // Writes the first waiting frame; false when the connection failed.
    static bool writeFramed(lws* wsi, std::string& frame);

    // Writes what waits straight away while the socket takes it; what it cannot take is
    // kept by lws (or waits here) until the socket is writable again.
    void flush();

    // Serves what is ready now without waiting, and what lws keeps aside to serve
    // without the socket (the rest of a read that held several frames).
    void serveReady();
    void serveKept();

    // Driving thread, before it lets go of `drive_`.
    void publish();

    bool beginMainWait(int& fd, short& events);

    void endMainWait(short revents);

    void serviceLoop();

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
                     const std::string& id);

    // The messages still waiting for a result fail: the connection that carried them is gone.
    void failInFlight();

    // True once for a message in flight: a result of a message not (or no more) in flight
    // is not passed on.
    bool settle(const std::string& id);

    static json attrFrame(const std::string& name, const std::optional<std::string>& value);

    void write(const json& frame);

    void sendLogin();

    void connect();

    void dropConnection();

    // Lets go of the current connection, in whatever state, without a word to anyone.
    void abandonConnection();

    void connectionLost();

    // Pings a quiet connection and gives up on a silent one.
    void checkHeartbeat();
    static double steadyNow();

    static void retryFired(lws_sorted_usec_list_t* sul);

    // The handlers a received frame calls: login results and logouts change the
    // connection's state first, then reach the handlers, so that a handler reading
    // isOnline() sees the new state; send results pass only for a message in flight.
    SignalEvents wiredEvents(const SignalEvents& base);

    void received(const std::string& frame);

    int callback(lws* wsi, lws_callback_reasons reason, void* in, size_t len);

    static int trampoline(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len);
};

}  // namespace pf
