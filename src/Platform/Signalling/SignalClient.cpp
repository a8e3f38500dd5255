#include "Platform/Signalling/SignalClient.h"

#include <libwebsockets.h>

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
    auto wrap = [](const auto& handler, auto& slot) {
        if (!handler) return;
        slot = [handler](auto... args) { runOnMain([handler, args...] { handler(args...); }); };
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
        context_ = lws_create_context(&info);
        if (context_)
            thread_ = std::thread([this] {
                while (!stopping_) lws_service(context_, 0);
            });
    }

    ~WebSocketSignalClient() override {
        if (!context_) return;
        stopping_ = true;
        lws_cancel_service(context_);
        if (thread_.joinable()) thread_.join();
        closing_ = true;
        lws_context_destroy(context_);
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
            post([this] {
                raise([](const SignalEvents& e) {
                    if (e.onLoginFailed) e.onLoginFailed(kSignalLoginBadRequest);
                });
            });
            return;
        }
        post([this, appId, account, token] {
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
        post([this] {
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
        post([this, name, value] {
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
        post([this, channel] {
            if (!wanted_) return;
            bool known = false;
            for (auto& c : channels_) known = known || c == channel;
            if (!known) channels_.push_back(channel);
            if (authed_) write({{"op", "join"}, {"channel", channel}});
        });
    }

    void channelLeave(const std::string& channel) override {
        post([this, channel] {
            std::erase(channels_, channel);
            if (authed_) write({{"op", "leave"}, {"channel", channel}});
        });
    }

    void channelQueryUserNum(const std::string& channel) override {
        post([this, channel] {
            if (authed_) write({{"op", "count"}, {"channel", channel}});
        });
    }

    void getUserAttrAll(const std::string& account) override {
        post([this, account] {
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

    std::mutex mutex_;  // commands_, events_, wired_
    std::vector<std::function<void()>> commands_;
    // The handlers (each posting to the main queue), and the same with the connection's own
    // steps before them, which a received frame calls: made once per setEvents, so that a
    // frame copies no handler.
    std::shared_ptr<const SignalEvents> events_ = std::make_shared<const SignalEvents>();
    std::shared_ptr<const SignalEvents> wired_;

    // Service thread only.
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
    std::deque<std::string> wire_;
    // Messages handed to the connection whose result has not come.
    std::vector<std::string> inFlight_;
    std::string rx_;
    std::string connectAddress_, connectHost_;
    // The timer of the next attempt; the list entry comes first so that it finds its owner.
    struct RetryTimer {
        lws_sorted_usec_list_t sul;
        WebSocketSignalClient* owner;
    };
    RetryTimer retry_{{}, this};

    void post(std::function<void()> command) {
        if (!context_) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(std::move(command));
        }
        lws_cancel_service(context_);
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

    // The frame {"op", the addressee under `key`, "text", "msgId"} written once: the text,
    // the longest part, is escaped a single time and its length read from that.
    void sendMessage(const char* op, const char* key, const std::string& to, const std::string& text,
                     const std::string& id) {
        // Checked here, so that a text the wire cannot carry fails in its place in the order.
        int refused = 0;
        std::optional<std::string> frame;
        auto body = Json::dumpCompact(text);
        auto address = Json::dumpCompact(to);
        auto msgId = Json::dumpCompact(id);
        if (!body || !address || !msgId) {
            refused = kSignalSendBadRequest;
        } else if (body->size() > options_.maxMessageBytes) {
            refused = kSignalSendTooLarge;
        } else {
            // The members in the order the JSON library writes an object (by name).
            const std::string keyName = key;
            std::string out;
            out.reserve(body->size() + address->size() + msgId->size() + 48);
            auto member = [&out](const std::string& name, const std::string& value) {
                out += out.empty() ? "{\"" : ",\"";
                out += name;
                out += "\":";
                out += value;
            };
            const std::string opText = std::string("\"") + op + "\"";
            if (keyName < "msgId") member(keyName, *address);
            member("msgId", *msgId);
            member("op", opText);
            member("text", *body);
            if (keyName > "text") member(keyName, *address);
            out += "}";
            frame = std::move(out);
        }
        post([this, frame = std::move(frame), id, refused]() mutable {
            if (authed_ && !refused && wsi_) {
                inFlight_.push_back(id);
                wire_.push_back(std::move(*frame));
                lws_callback_on_writable(wsi_);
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
        wire_.push_back(std::move(*text));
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
                std::string frame;
                frame.swap(rx_);
                received(frame);
            }
            break;
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            if (wsi != wsi_ || dropNow_) return -1;
            if (!wire_.empty()) {
                const std::string& text = wire_.front();
                std::vector<unsigned char> buffer(LWS_PRE + text.size());
                std::memcpy(buffer.data() + LWS_PRE, text.data(), text.size());
                if (lws_write(wsi, buffer.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT) < static_cast<int>(text.size()))
                    return -1;
                wire_.pop_front();
            }
            if (!wire_.empty()) lws_callback_on_writable(wsi);
            break;
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        case LWS_CALLBACK_CLIENT_CLOSED:
            if (wsi == wsi_) connectionLost();
            break;
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
            std::vector<std::function<void()>> todo;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                todo.swap(commands_);
            }
            for (auto& command : todo) command();
            break;
        }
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
