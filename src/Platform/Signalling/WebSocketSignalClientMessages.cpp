// What goes over the signalling client's connection: the operations the lesson calls
// (login, channels, attributes, messages), their frames and results, and the events a
// received frame raises.
#include <algorithm>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Signalling/WebSocketSignalClient.h"

namespace pf {

std::string SignalClient::newMessageId() {
    // Results come back on the sender's own connection, so unique within the process is enough.
    static std::atomic<std::uint64_t> counter{0};
    return "m" + std::to_string(++counter);
}

namespace {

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

}  // namespace

void WebSocketSignalClient::setEvents(SignalEvents events) {
    auto onMain = std::make_shared<const SignalEvents>(signalEventsOnMain(events));
    auto wired = std::make_shared<const SignalEvents>(wiredEvents(*onMain));
    std::lock_guard<std::mutex> lock(mutex_);
    events_ = std::move(onMain);
    wired_ = std::move(wired);
}

void WebSocketSignalClient::login(const std::string& appId, const std::string& account, const std::string& token,
                                  std::uint32_t, const std::string&) {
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
        logoutAsked_ = false;
        failInFlight();
        lws_sul_cancel(&retry_.sul);
        // Always on a connection of its own, whatever became of the one before: one still
        // closing after a logout, one whose handshake a frozen service never answered, one
        // whose login went unanswered or that is logged in already. The relay takes one
        // login a connection, and the old one's answers would reach this login.
        abandonConnection();
        connect();
    });
}

void WebSocketSignalClient::logout() {
    run([this] {
        if (!wanted_) return;
        wanted_ = false;
        channels_.clear();
        attrs_.clear();
        if (authed_ && wsi_) {
            write({{"op", "logout"}});
            // Answered by the relay, or by the loss of a connection that went silent.
            logoutAsked_ = true;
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

bool WebSocketSignalClient::isOnline() const { return online_; }

void WebSocketSignalClient::setAttr(const std::string& name, const std::optional<std::string>& value) {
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

void WebSocketSignalClient::channelJoin(const std::string& channel) {
    // What cannot go on the wire gets its answer at once.
    if (!Json::dumpCompact(channel)) {
        run([this, channel] {
            raise([&](const SignalEvents& e) {
                if (e.onChannelJoinFailed) e.onChannelJoinFailed(channel, kSignalJoinBadName);
            });
        });
        return;
    }
    run([this, channel] {
        // No login will come to carry it.
        if (!wanted_) {
            raise([&](const SignalEvents& e) {
                if (e.onChannelJoinFailed) e.onChannelJoinFailed(channel, kSignalJoinNotOnline);
            });
            return;
        }
        bool known = false;
        for (auto& c : channels_) known = known || c == channel;
        if (!known) channels_.push_back(channel);
        if (authed_) write({{"op", "join"}, {"channel", channel}});
    });
}

void WebSocketSignalClient::channelLeave(const std::string& channel) {
    run([this, channel] {
        std::erase(channels_, channel);
        if (authed_) write({{"op", "leave"}, {"channel", channel}});
    });
}

void WebSocketSignalClient::channelQueryUserNum(const std::string& channel) {
    run([this, channel] {
        if (authed_) write({{"op", "count"}, {"channel", channel}});
    });
}

void WebSocketSignalClient::getUserAttrAll(const std::string& account) {
    run([this, account] {
        if (authed_) write({{"op", "attrs"}, {"account", account}});
    });
}

void WebSocketSignalClient::messageChannelSend(const std::string& channel, const std::string& text,
                                               const std::string& id) {
    sendMessage("channelMsg", "channel", channel, text, id);
}

void WebSocketSignalClient::messageInstantSend(const std::string& account, const std::string& text,
                                               const std::string& id) {
    sendMessage("peerMsg", "to", account, text, id);
}

// The message frame: {"op", the addressee under `key`, "msgId"} on its first line, the
// text after it as it is, with the room lws needs before it.
void WebSocketSignalClient::sendMessage(const char* op, const char* key, const std::string& to,
                                        const std::string& text, const std::string& id) {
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
void WebSocketSignalClient::failInFlight() {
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
bool WebSocketSignalClient::settle(const std::string& id) {
    auto found = std::find(inFlight_.begin(), inFlight_.end(), id);
    if (found == inFlight_.end()) return false;
    inFlight_.erase(found);
    return true;
}

nlohmann::json WebSocketSignalClient::attrFrame(const std::string& name, const std::optional<std::string>& value) {
    json frame = {{"op", "setAttr"}, {"name", name}};
    if (value) frame["value"] = *value;
    return frame;
}

// The handlers a received frame calls: login results and logouts change the
// connection's state first, then reach the handlers, so that a handler reading
// isOnline() sees the new state; send results pass only for a message in flight.
SignalEvents WebSocketSignalClient::wiredEvents(const SignalEvents& base) {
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
    events.onLogout = [this, ended, loggedOut](int reason) {
        logoutAsked_ = false;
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

void WebSocketSignalClient::received(const std::string& frame) {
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

std::shared_ptr<SignalClient> makeWebSocketSignalClient(SignalClientOptions options) {
    return std::make_shared<WebSocketSignalClient>(std::move(options));
}

}  // namespace pf
