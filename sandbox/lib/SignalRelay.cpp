/*
 * Runs a small signalling server over WebSocket text frames: clients log in with an account and an
 * issued key, join channels, and exchange messages that go out stamped with their sender. One
 * service thread runs the libwebsockets loop and works on the connection, channel and online
 * tables without a lock. Other threads queue commands for that loop to run, or read copies kept
 * under a mutex. The keys come from a SQLite store that is open from start to stop. stop joins the
 * thread before it frees what the thread uses.
 */
#include "SignalRelay.h"

#include <libwebsockets.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Json.h"
#include "RelayFrame.h"
#include "RelayKeyStore.h"
#include "SandboxServer.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// Login failure codes and send failure codes as the platform's client knows them.
constexpr int kRelayLoginBadKey = 1;
constexpr int kRelayLoginExpiredKey = 2;
constexpr int kRelayLoginBadAppId = 3;
constexpr int kRelayLoginBadRequest = 4;
// The login, send and join codes overlap in number, so a code has a meaning only together with the
// event that carries it. This one also answers a "count" from outside the channel.
constexpr int kRelaySendNotInChannel = 2;
constexpr int kRelaySendPeerOffline = 3;
constexpr int kRelaySendBadRequest = 4;
constexpr int kRelaySendTooLarge = 6;
constexpr int kRelayJoinBadName = 1;
constexpr int kRelayJoinRefused = 2;
// Counted in bytes of UTF-8, not in characters. It applies to accounts, tokens, channels,
// attribute names and message ids alike, since they are all read through relayName.
constexpr std::size_t kRelayMaxNameBytes = 256;
// A receive buffer that has grown beyond this is given back after its frame, so one long frame
// does not hold memory for the connection's life.
constexpr std::size_t kRelayKeptFrameBytes = 64 * 1024;

// Created when a connection is established and deleted when it closes. Raw pointers to it sit in
// conns, online and channels, so it has to leave those tables before it is deleted.
struct RelayConn {
    lws* wsi = nullptr;
    std::string rx;
    std::deque<std::string> out;
    std::string account;  // "" until logged in
    std::string accountJson;  // the account as a JSON text, for the stamp of what it sends
    std::uint32_t uid = 0;
    // Closes in good order: the texts in `out` are sent first. dropNow instead closes at the next
    // writable turn and abandons them.
    bool closeAfterFlush = false;
    bool dropNow = false;
    // The connection stays open and its account stays online, but nothing more is sent to it.
    bool silenced = false;
    std::map<std::string, std::string> attrs;
};

// A missing, empty or overlong field gives false and leaves `out` untouched. A name of 256 bytes
// passes and one of 257 does not.
bool relayName(const RelayFrame& frame, const char* key, std::string& out) {
    const std::string* text = frame.find(key);
    if (!text || text->empty() || text->size() > kRelayMaxNameBytes) return false;
    out = *text;
    return true;
}

// A text as a JSON string, written by the JSON library (every text here came out of a
// parsed frame or the relay's own tables, so it is UTF-8).
void appendJsonText(std::string& out, const std::string& text) { out += json(text).dump(); }

}  // namespace

struct SignalRelay::Impl {
    SignalRelayOptions options;
    lws_context* context = nullptr;
    std::thread thread;
    lws_retry_bo_t idlePolicy{};
    std::atomic<bool> stopping{false};
    std::atomic<int> port{0};
    // Opened before the service thread starts and closed after it has been joined, so the thread
    // can use it without a lock.
    sqlite3* keys = nullptr;

    // Service thread only.
    std::vector<RelayConn*> conns;
    // One connection per account. handleLogin removes an earlier one before it enters the new one.
    std::map<std::string, RelayConn*> online;
    // A channel exists while it has members: join creates it and the last leave erases it.
    std::map<std::string, std::vector<RelayConn*>> channels;
    // A number is given out per login, not per account, so an account that logs in again gets a
    // new uid.
    std::uint32_t nextUid = 1000;
    // A frame as lws writes it, with room before it.
    std::vector<unsigned char> scratch;
    // The frame being handled, and its reading, kept with their room between frames.
    std::string frameText;
    RelayFrame frame;

    mutable std::mutex mutex;  // commands, onlineCopy, logins
    std::vector<std::function<void()>> commands;
    std::vector<std::string> onlineCopy;
    // Counts successful logins. stop does not clear it, so the counts go on across a restart of
    // the same relay.
    std::map<std::string, std::size_t> logins;

    // The way for other threads to reach the service thread's tables. lws_cancel_service is the
    // lws call meant for use from another thread. It wakes the loop, which then runs the queue in
    // runCommands.
    void post(std::function<void()> command) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            commands.push_back(std::move(command));
        }
        if (context) lws_cancel_service(context);
    }

    void runCommands() {
        std::vector<std::function<void()>> todo;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The queue is taken out under the lock and run without it. A command can therefore
            // post another one without deadlocking on the mutex.
            todo.swap(commands);
        }
        for (auto& command : todo) command();
    }

    // Called by the service thread after the online table changes. The copy is built before the
    // lock is taken, so readers wait only for the move.
    void publishOnline() {
        std::vector<std::string> copy;
        for (auto& [account, conn] : online) copy.push_back(account);
        std::lock_guard<std::mutex> lock(mutex);
        onlineCopy = std::move(copy);
    }

    void send(RelayConn* conn, const json& frame) { sendText(conn, frame.dump()); }

    // {"ev":"sent","msgId":...} and {"code":...,"ev":"sendFail","msgId":...}, written as the
    // JSON library writes those objects (members by name), without building them.
    void sendResult(RelayConn* conn, const std::string& msgId, int failure) {
        std::string out;
        // The fixed part of a failure with a one-digit code takes 37 bytes, so 48 leaves some room
        // for escapes in the id.
        out.reserve(48 + msgId.size());
        if (failure) {
            out += "{\"code\":";
            out += std::to_string(failure);
            out += ",\"ev\":\"sendFail\",\"msgId\":";
        } else {
            out += "{\"ev\":\"sent\",\"msgId\":";
        }
        appendJsonText(out, msgId);
        out += '}';
        sendText(conn, std::move(out));
    }

    // Written at once when nothing waits before it (what the socket cannot take lws keeps
    // and sends as it can), else queued for the connection's next writable turn: a
    // message reaches its addressee without waiting a round of the service loop.
    void sendText(RelayConn* conn, std::string text) {
        sendView(conn, text, &text);
    }
    // As sendText; the text is copied only when it must wait (`owned` is taken then, if given).
    void sendView(RelayConn* conn, std::string_view text, std::string* owned = nullptr) {
        if (conn->silenced) return;
        // Not while the context is being destroyed: its connections are closing.
        if (!stopping && conn->out.empty() && !conn->dropNow && !conn->closeAfterFlush &&
            !lws_partial_buffered(conn->wsi)) {
            // lws_write puts the frame header into the LWS_PRE bytes before the payload, so they
            // must belong to the buffer. One scratch buffer is enough because the writes happen
            // one at a time.
            scratch.resize(LWS_PRE + text.size());
            std::memcpy(scratch.data() + LWS_PRE, text.data(), text.size());
            if (lws_write(conn->wsi, scratch.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT) >= static_cast<int>(text.size()))
                return;
            // The connection is marked and not closed here, because the caller may be walking a
            // channel's members, and closing would change that list under it.
            conn->dropNow = true;  // the connection failed: closed at its turn
        } else {
            // While a text is waiting, later ones are queued behind it, which keeps them in order.
            conn->out.push_back(owned ? std::move(*owned) : std::string(text));
        }
        lws_callback_on_writable(conn->wsi);
    }

    // Closes the connection once what it was sent has gone.
    void closeAfterFlush(RelayConn* conn) {
        // Callers send their last event before this. A text that still arrives afterwards is
        // queued and goes out before the close.
        conn->closeAfterFlush = true;
        lws_callback_on_writable(conn->wsi);
    }

    // True while `account` holds an unexpired key issued for the lesson `channel`.
    bool mayJoin(const std::string& account, const std::string& channel) {
        // Without a key store, or when the query cannot be prepared, the answer is no.
        if (!keys) return false;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(keys, "SELECT 1 FROM signalKeys WHERE account = ? AND channel = ? AND expiresAt > ? LIMIT 1",
                               -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_text(stmt, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, channel.data(), static_cast<int>(channel.size()), SQLITE_TRANSIENT);
        // The comparison is strict: a key that expires exactly now no longer admits.
        sqlite3_bind_double(stmt, 3, pf::Clock::now());
        const bool allowed = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return allowed;
    }

    bool inChannel(const RelayConn* conn, const std::string& name) const {
        // find is used because operator[] would create an empty channel for an unknown name.
        auto found = channels.find(name);
        return found != channels.end() &&
               std::find(found->second.begin(), found->second.end(), conn) != found->second.end();
    }

    // True when both are in one channel (or are one connection).
    bool shareChannel(const RelayConn* a, const RelayConn* b) const {
        if (a == b) return true;
        for (const auto& [name, members] : channels)
            if (std::find(members.begin(), members.end(), a) != members.end() &&
                std::find(members.begin(), members.end(), b) != members.end())
                return true;
        return false;
    }

    // Returns 0 for a valid key, else the code for loginFail. A store that cannot be read is
    // answered like an unknown key. With expiresAt 1000.0, a login at 999.9 passes and one at
    // 1000.0 gets the expired code.
    int checkKey(const std::string& account, const std::string& key) {
        if (!keys) return kRelayLoginBadKey;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(keys, "SELECT expiresAt FROM signalKeys WHERE signalKey = ? AND account = ?", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return kRelayLoginBadKey;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
        int result = kRelayLoginBadKey;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_double(stmt, 0) > pf::Clock::now() ? 0 : kRelayLoginExpiredKey;
        sqlite3_finalize(stmt);
        return result;
    }

    void leaveChannel(RelayConn* conn, const std::string& name) {
        auto found = channels.find(name);
        if (found == channels.end()) return;
        auto& members = found->second;
        auto it = std::find(members.begin(), members.end(), conn);
        if (it == members.end()) return;
        // The member is removed before the others are told, so it does not hear of its own
        // leaving.
        members.erase(it);
        for (RelayConn* other : members)
            send(other, {{"ev", "memberLeft"}, {"channel", name}, {"account", conn->account}, {"uid", conn->uid}});
        // Comes after the loop because `members` refers into the entry that is erased here.
        if (members.empty()) channels.erase(found);
    }

    // Takes the connection out of every channel and of the online table.
    void signOut(RelayConn* conn) {
        // The names are collected first, since leaveChannel may erase a channel from the map that
        // this loop walks.
        std::vector<std::string> names;
        for (auto& [name, members] : channels)
            if (std::find(members.begin(), members.end(), conn) != members.end()) names.push_back(name);
        for (auto& name : names) leaveChannel(conn, name);
        auto found = online.find(conn->account);
        if (found != online.end() && found->second == conn) online.erase(found);
        // Cleared after the channels are left, because memberLeft carries the account. With it
        // empty, handleFrame accepts nothing but a login, and the closing of the connection does
        // not sign out a second time.
        conn->account.clear();
        conn->attrs.clear();
        publishOnline();
    }

    void handleLogin(RelayConn* conn, const RelayFrame& frame) {
        std::string account, token;
        // A connection that is already logged in cannot change its account by a second login: it
        // gets a failure and keeps the first one.
        if (!conn->account.empty() || !relayName(frame, "account", account) || !relayName(frame, "token", token)) {
            send(conn, {{"ev", "loginFail"}, {"code", kRelayLoginBadRequest}});
            return;
        }
        // The appId is compared only when the options name one.
        if (!options.appId.empty() && frame.text("appId").value_or("") != options.appId) {
            send(conn, {{"ev", "loginFail"}, {"code", kRelayLoginBadAppId}});
            return;
        }
        if (int refused = checkKey(account, token)) {
            send(conn, {{"ev", "loginFail"}, {"code", refused}});
            return;
        }
        auto earlier = online.find(account);
        if (earlier != online.end()) {
            // The same account signed in elsewhere: the earlier connection ends.
            RelayConn* old = earlier->second;
            // This erases the table entry that `earlier` points to, which is why the connection
            // was read out of it beforehand. The channels hear memberLeft before the new
            // connection can join them.
            signOut(old);
            send(old, {{"ev", "logout"}, {"reason", 103}});
            closeAfterFlush(old);
        }
        conn->account = account;
        conn->accountJson.clear();
        appendJsonText(conn->accountJson, account);
        conn->uid = nextUid++;
        online[account] = conn;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++logins[account];
        }
        // Published before loginOk is sent, so that once the client sees its login, onlineAccounts
        // already lists it.
        publishOnline();
        send(conn, {{"ev", "loginOk"}, {"uid", conn->uid}});
    }

    void handleFrame(RelayConn* conn, const std::string& text) {
        // A frame that cannot be read is ignored, and the connection stays open.
        if (!frame.read(text)) return;
        const std::string* opText = frame.find("op");
        const std::string_view op = opText ? std::string_view(*opText) : std::string_view();
        if (op == "login") return handleLogin(conn, frame);
        if (conn->account.empty()) return;  // nothing else before a login
        std::string name, msgId;
        if (op == "logout") {
            signOut(conn);
            send(conn, {{"ev", "logout"}, {"reason", 101}});
            closeAfterFlush(conn);
        } else if (op == "setAttr") {
            if (!relayName(frame, "name", name)) return;
            auto value = frame.text("value");
            // Setting a name without a value deletes the attribute. At the limit of maxAttrs an
            // existing name can still be changed, while a new name or an overlong value is dropped
            // without a reply.
            if (!value) {
                conn->attrs.erase(name);
            } else if (value->size() <= options.maxAttrBytes &&
                       (conn->attrs.count(name) || conn->attrs.size() < options.maxAttrs)) {
                conn->attrs[name] = *value;
            }
        } else if (op == "join") {
            if (!relayName(frame, "channel", name)) {
                send(conn, {{"ev", "joinFail"}, {"channel", frame.text("channel").value_or("")},
                            {"code", kRelayJoinBadName}});
                return;
            }
            // A member that joins again needs no key check and is not entered twice. It gets
            // "joined" and the member list anew, and the others hear nothing.
            const bool member = inChannel(conn, name);
            if (!member && !mayJoin(conn->account, name)) {
                send(conn, {{"ev", "joinFail"}, {"channel", name}, {"code", kRelayJoinRefused}});
                return;
            }
            auto& members = channels[name];
            if (!member) {
                // Done before the newcomer is added, so it does not receive its own memberJoined.
                for (RelayConn* other : members)
                    send(other, {{"ev", "memberJoined"}, {"channel", name}, {"account", conn->account}, {"uid", conn->uid}});
                members.push_back(conn);
            }
            send(conn, {{"ev", "joined"}, {"channel", name}});
            // Two parallel lists: accounts[i] and uids[i] describe the same member. The newcomer
            // is already among them.
            json accounts = json::array(), uids = json::array();
            for (RelayConn* member : members) {
                accounts.push_back(member->account);
                uids.push_back(member->uid);
            }
            send(conn, {{"ev", "members"}, {"channel", name}, {"accounts", accounts}, {"uids", uids}});
        } else if (op == "leave") {
            if (relayName(frame, "channel", name)) leaveChannel(conn, name);
        } else if (op == "count") {
            if (!relayName(frame, "channel", name)) return;
            if (!inChannel(conn, name)) {
                send(conn, {{"ev", "count"}, {"channel", name}, {"code", kRelaySendNotInChannel}, {"count", 0}});
                return;
            }
            // operator[] creates nothing here, because inChannel has just found the channel.
            send(conn, {{"ev", "count"}, {"channel", name}, {"code", 0}, {"count", channels[name].size()}});
        } else if (op == "attrs") {
            if (!relayName(frame, "account", name)) return;
            // Only a member of one of the account's channels hears its attributes.
            auto found = online.find(name);
            if (found == online.end() || !shareChannel(conn, found->second)) return;
            json attrs = json::object();
            for (auto& [key, value] : found->second->attrs) attrs[key] = value;
            // The attributes travel as JSON text inside a string, so the client parses twice: the
            // attribute a = 1 arrives as "{\"a\":\"1\"}".
            send(conn, {{"ev", "attrs"}, {"account", name}, {"json", attrs.dump()}});
        } else if (op == "channelMsg" || op == "peerMsg") {
            // Without a usable id there is no reply, since the sender could not tell which message
            // it was about.
            if (!relayName(frame, "msgId", msgId)) return;
            const std::optional<std::string_view> text = frame.message();
            const bool toChannel = op == "channelMsg";
            if (!text || !relayName(frame, toChannel ? "channel" : "to", name)) {
                sendResult(conn, msgId, kRelaySendBadRequest);
                return;
            }
            // Counted as it is forwarded, so that the stamped frame fits every client.
            if (text->size() > options.maxMessageBytes) {
                sendResult(conn, msgId, kRelaySendTooLarge);
                return;
            }
            // The stamped message frame: the fields as the JSON library writes an object
            // (members by name) on the first line, the text after it as it came.
            auto stamped = [&](const char* ev, const std::string* channel) {
                // For account u1 with uid 1000 in channel c1 this gives
                // {"channel":"c1","ev":"channelMsg","from":"u1","uid":1000}, a line break, and
                // then the text. The stamp comes from the connection, so a sender cannot choose
                // it.
                std::string out;
                out.reserve(text->size() + conn->accountJson.size() + (channel ? channel->size() + 16 : 0) + 64);
                out += '{';
                if (channel) {
                    out += "\"channel\":";
                    appendJsonText(out, *channel);
                    out += ',';
                }
                out += "\"ev\":\"";
                out += ev;
                out += "\",\"from\":";
                out += conn->accountJson;
                out += ",\"uid\":";
                out += std::to_string(conn->uid);
                out += "}\n";
                out += *text;
                return out;
            };
            if (toChannel) {
                if (!inChannel(conn, name)) {
                    sendResult(conn, msgId, kRelaySendNotInChannel);
                    return;
                }
                auto found = channels.find(name);
                // Everyone in the channel hears it, the sender too, stamped with the sender.
                const std::string delivered = stamped("channelMsg", &name);
                // The message is stamped once for the whole channel. sendView copies it only for
                // connections where it has to wait.
                for (RelayConn* member : found->second) sendView(member, delivered);
            } else {
                auto found = online.find(name);
                if (found == online.end()) {
                    sendResult(conn, msgId, kRelaySendPeerOffline);
                    return;
                }
                sendText(found->second, stamped("peerMsg", nullptr));
            }
            // Tells the sender that the relay has written or queued the message, not that an
            // addressee has read it. For a channel message the sender's own copy is handed over
            // first.
            sendResult(conn, msgId, 0);
        }
    }

    // A nonzero result makes lws close the connection. `user` is the per-connection memory that
    // the protocol table sizes for one pointer, and it can be null for events that belong to no
    // connection.
    int callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        auto** slot = static_cast<RelayConn**>(user);
        switch (reason) {
        case LWS_CALLBACK_ESTABLISHED: {
            auto* conn = new RelayConn();
            conn->wsi = wsi;
            *slot = conn;
            conns.push_back(conn);
            break;
        }
        case LWS_CALLBACK_RECEIVE: {
            RelayConn* conn = slot ? *slot : nullptr;
            if (!conn) return -1;
            if (lws_frame_is_binary(wsi)) return -1;
            // Data from the client counts as a sign of life and restarts the idle timers, so pings
            // go to quiet connections.
            lws_validity_confirmed(wsi);
            // Checked before the bytes are added and over all fragments together: with a limit of
            // 1000, a connection holding 900 bytes is closed when 200 more arrive.
            if (conn->rx.size() + len > options.maxFrameBytes) return -1;
            conn->rx.append(static_cast<const char*>(in), len);
            // lws may deliver a message in several pieces. It is complete when the last fragment
            // has no payload left to come.
            if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
                // Both buffers keep their room for the next frame of any connection,
                // unless a rare long one made them large.
                frameText.swap(conn->rx);
                conn->rx.clear();
                // clear keeps the capacity. Swapping with an empty temporary is what releases it.
                if (conn->rx.capacity() > kRelayKeptFrameBytes) std::string().swap(conn->rx);
                handleFrame(conn, frameText);
                frameText.clear();
                if (frameText.capacity() > kRelayKeptFrameBytes) std::string().swap(frameText);
            }
            break;
        }
        case LWS_CALLBACK_SERVER_WRITEABLE: {
            RelayConn* conn = slot ? *slot : nullptr;
            if (!conn || conn->dropNow) return -1;
            if (!conn->out.empty()) {
                // One text per writable turn. If more are waiting another turn is asked for, so a
                // long queue does not hold up the other connections.
                std::string& text = conn->out.front();
                scratch.resize(LWS_PRE + text.size());
                std::memcpy(scratch.data() + LWS_PRE, text.data(), text.size());
                if (lws_write(wsi, scratch.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT) < static_cast<int>(text.size()))
                    return -1;
                conn->out.pop_front();
            }
            if (!conn->out.empty())
                lws_callback_on_writable(wsi);
            else if (conn->closeAfterFlush)
                return -1;
            break;
        }
        case LWS_CALLBACK_CLOSED: {
            RelayConn* conn = slot ? *slot : nullptr;
            if (!conn) break;
            // Takes the connection out of the channels and the online table while it still exists,
            // so that no table keeps a pointer to it after the delete.
            if (!conn->account.empty()) signOut(conn);
            conns.erase(std::remove(conns.begin(), conns.end(), conn), conns.end());
            delete conn;
            *slot = nullptr;
            break;
        }
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
            runCommands();
            break;
        default:
            break;
        }
        return 0;
    }

    static int trampoline(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        // lws takes a plain function, so the object is found through the context's user pointer,
        // which start sets.
        auto* self = static_cast<Impl*>(lws_context_user(lws_get_context(wsi)));
        return self ? self->callback(wsi, reason, user, in, len) : 0;
    }
};

SignalRelay::SignalRelay(SignalRelayOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

std::shared_ptr<SignalRelay> SignalRelay::create(SignalRelayOptions options) {
    return std::shared_ptr<SignalRelay>(new SignalRelay(std::move(options)));
}

std::shared_ptr<SignalRelay> SignalRelay::createForSandbox(const SandboxServer& sandbox, const std::string& appId) {
    SignalRelayOptions options;
    // The keys are read from the sandbox's own database file, so the relay accepts what is stored
    // there.
    options.keyDatabase = sandbox.dataDirectory() + "/sandbox.db";
    options.appId = appId;
    options.listenAddress = sandbox.listenAddress();
    options.host = sandbox.host();
    return create(std::move(options));
}

// The service thread refers to Impl, so it must have ended before impl_ is destroyed.
SignalRelay::~SignalRelay() { stop(); }

bool SignalRelay::start(int port, std::string* error) {
    auto& d = *impl_;
    if (d.context) {
        if (error) *error = "already running";
        return false;
    }
    d.keys = openRelayKeyStore(d.options.keyDatabase, error);
    if (!d.keys) return false;

    // Static because lws keeps using the table after lws_create_context returns. The entry of
    // nulls marks its end.
    static const lws_protocols protocols[] = {
        {"kvr-signal", &Impl::trampoline, sizeof(RelayConn*), 64 * 1024, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };
    lws_set_log_level(LLL_ERR, nullptr);
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = port;
    // Without a listen address the relay is bound to the loopback interface.
    info.iface = d.options.listenAddress.empty() ? "127.0.0.1" : d.options.listenAddress.c_str();
    info.protocols = protocols;
    info.user = &d;
    info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
    d.idlePolicy = {};
    // The policy's fields have 16 bits. The cap turns 70000 into 65535, where a bare cast would
    // wrap it to 4464.
    d.idlePolicy.secs_since_valid_ping = static_cast<std::uint16_t>(std::min(d.options.idlePingSeconds, 65535u));
    d.idlePolicy.secs_since_valid_hangup = static_cast<std::uint16_t>(std::min(d.options.idleHangupSeconds, 65535u));
    // lws keeps this pointer, so the policy is a member of Impl and not a local.
    info.retry_and_idle_policy = &d.idlePolicy;
    // Reset before the thread starts, since an earlier stop leaves it true and the loop would end
    // at once.
    d.stopping = false;
    d.context = lws_create_context(&info);
    if (!d.context) {
        if (error) *error = "cannot listen";
        // Closing the store and leaving the context null puts the relay back as it was, so start
        // can be tried again.
        sqlite3_close(d.keys);
        d.keys = nullptr;
        return false;
    }
    lws_vhost* vhost = lws_get_vhost_by_name(d.context, "default");
    // The port is read back from lws because a requested port of 0 lets the system choose one.
    d.port = vhost ? lws_get_vhost_listen_port(vhost) : 0;
    d.thread = std::thread([&d] {
        while (!d.stopping) lws_service(d.context, 0);
    });
    return true;
}

void SignalRelay::stop() {
    auto& d = *impl_;
    if (!d.context) return;
    // The order matters: the flag is set first so that the loop, once woken, sees it and ends.
    // After the join this thread alone uses the tables, including in the callbacks that
    // lws_context_destroy makes for closing connections.
    d.stopping = true;
    lws_cancel_service(d.context);
    if (d.thread.joinable()) d.thread.join();
    lws_context_destroy(d.context);
    d.context = nullptr;
    // Connections whose close callback ran have removed themselves and been deleted there, so this
    // frees just what is left.
    for (RelayConn* conn : d.conns) delete conn;
    d.conns.clear();
    d.online.clear();
    d.channels.clear();
    d.publishOnline();
    sqlite3_close(d.keys);
    d.keys = nullptr;
}

int SignalRelay::port() const { return impl_->port; }

std::string SignalRelay::url() const {
    const auto& o = impl_->options;
    // The configured host wins, then the listen address, then loopback. The literal in the last
    // branch makes the inner expression a temporary, whose life the const reference extends.
    const std::string& host = !o.host.empty() ? o.host : !o.listenAddress.empty() ? o.listenAddress : "127.0.0.1";
    return "ws://" + sandboxUrlHost(host) + ":" + std::to_string(port());
}

std::string SignalRelay::clientConfigText() const { return json{{"signalling", {{"relayUrl", url()}}}}.dump(); }

// Returns before the connection is dropped, since the work is done on the service thread. An
// account that is not online then is passed over. Texts still queued for the client are lost, and
// its channels hear memberLeft when it closes.
void SignalRelay::dropClient(const std::string& account) {
    Impl* d = impl_.get();
    d->post([d, account] {
        auto found = d->online.find(account);
        if (found == d->online.end()) return;
        RelayConn* conn = found->second;
        conn->dropNow = true;
        lws_callback_on_writable(conn->wsi);
    });
}

void SignalRelay::silenceClient(const std::string& account) {
    Impl* d = impl_.get();
    d->post([d, account] {
        auto found = d->online.find(account);
        if (found == d->online.end()) return;
        RelayConn* conn = found->second;
        conn->silenced = true;
        conn->out.clear();
        // Stops reading from the socket, so the client's frames are no longer handled while the
        // connection stays open.
        lws_rx_flow_control(conn->wsi, 0);
    });
}

std::size_t SignalRelay::loginsOf(const std::string& account) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto found = impl_->logins.find(account);
    return found == impl_->logins.end() ? 0 : found->second;
}

// Returns the snapshot from the last publishOnline, sorted by account because it is built from a
// map.
std::vector<std::string> SignalRelay::onlineAccounts() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->onlineCopy;
}

}  // namespace kvr::sandbox
