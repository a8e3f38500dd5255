#pragma once
// The signalling service client: login with an account text and a dynamic key, channels
// with members and attributes, channel and peer messages with a per-message result,
// reconnects and logouts. Every event reaches its handler on the main queue. The sender
// of a received message is the account the relay authenticated, never a body's claim.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Signalling/SignalLimits.h"

namespace pf {

// Logout reasons.
inline constexpr int kSignalLogoutOwn = 101;
inline constexpr int kSignalLogoutReconnectGivenUp = 102;
inline constexpr int kSignalLogoutElsewhere = 103;
// Login failure codes.
inline constexpr int kSignalLoginBadKey = 1;
inline constexpr int kSignalLoginExpiredKey = 2;
inline constexpr int kSignalLoginBadAppId = 3;
inline constexpr int kSignalLoginBadRequest = 4;
inline constexpr int kSignalLoginNoConnection = 5;
// Send failure codes.
inline constexpr int kSignalSendNotInChannel = 2;
inline constexpr int kSignalSendPeerOffline = 3;
inline constexpr int kSignalSendBadRequest = 4;
inline constexpr int kSignalSendNotOnline = 5;
inline constexpr int kSignalSendTooLarge = 6;
// Channel join failure codes.
inline constexpr int kSignalJoinBadName = 1;
inline constexpr int kSignalJoinRefused = 2;
inline constexpr int kSignalJoinNotOnline = 5;

struct SignalEvents {
    std::function<void(std::uint32_t uid, int fd)> onLoginSuccess;
    std::function<void(int code)> onLoginFailed;
    std::function<void(const std::string& channel)> onChannelJoined;
    std::function<void(const std::string& channel, int code)> onChannelJoinFailed;
    std::function<void(const std::string& account, std::uint32_t uid)> onChannelUserJoined;
    std::function<void(const std::string& account, std::uint32_t uid)> onChannelUserLeaved;
    std::function<void(const std::vector<std::string>& accounts, const std::vector<std::uint32_t>& uids)>
        onChannelUserList;
    std::function<void(const std::string& account, const std::string& attributesJson)> onUserAttrAllResult;
    std::function<void(const std::string& channel, int code, std::int32_t count)> onChannelQueryUserNumResult;
    std::function<void(const std::string& messageId)> onMessageSendSuccess;
    std::function<void(const std::string& messageId, int code)> onMessageSendError;
    std::function<void(const std::string& channel, const std::string& account, std::uint32_t uid,
                       const std::string& text)>
        onMessageChannelReceive;
    std::function<void(const std::string& account, std::uint32_t uid, const std::string& text)>
        onMessageInstantReceive;
    std::function<void(std::uint32_t retry)> onReconnecting;
    std::function<void(int fd)> onReconnected;
    std::function<void(int reason)> onLogout;
};

class SignalClient {
public:
    virtual ~SignalClient() = default;

    // Replaces the handlers installed before.
    virtual void setEvents(SignalEvents events) = 0;
    virtual void login(const std::string& appId, const std::string& account, const std::string& token,
                       std::uint32_t uid, const std::string& deviceId) = 0;
    virtual void logout() = 0;
    virtual bool isOnline() const = 0;
    // No value removes the attribute. A value longer than `kSignalMaxAttrBytes`, one that
    // is not UTF-8, or a name beyond `kSignalMaxAttrs` is not set.
    virtual void setAttr(const std::string& name, const std::optional<std::string>& value) = 0;
    // Every join ends in a join success or failure: a name the wire cannot carry fails with
    // `kSignalJoinBadName`, a join while no login is wanted (none yet, logged out, given
    // up) with `kSignalJoinNotOnline`; one made while the login or a reconnect is under way
    // goes once the login is back.
    virtual void channelJoin(const std::string& channel) = 0;
    virtual void channelLeave(const std::string& channel) = 0;
    virtual void channelQueryUserNum(const std::string& channel) = 0;
    virtual void getUserAttrAll(const std::string& account) = 0;
    // Every send ends in exactly one success or failure: a text that is not UTF-8 fails
    // with `kSignalSendBadRequest`, one over the options' `maxMessageBytes` with
    // `kSignalSendTooLarge`, one sent while offline or unanswered when the connection
    // drops with `kSignalSendNotOnline`. Sends leave in the order they were made.
    virtual void messageChannelSend(const std::string& channel, const std::string& text,
                                    const std::string& messageId) = 0;
    virtual void messageInstantSend(const std::string& account, const std::string& text,
                                    const std::string& messageId) = 0;

    // A message id no other send of this process has used.
    static std::string newMessageId();
};

struct SignalClientOptions {
    // "ws://127.0.0.1:PORT"; "" reads the setting "signalling.relayUrl".
    std::string relayUrl;
    // Seconds between reconnect attempts, and how many attempts before logout 102. A
    // reconnect whose login is refused (an expired key) ends in logout 102 at once.
    double retryInterval = 1.0;
    std::uint32_t maxRetries = 83;
    // Received frames longer than this close the connection.
    std::size_t maxFrameBytes = kSignalMaxFrameBytes;
    // A send whose text has more bytes fails with `kSignalSendTooLarge`.
    std::size_t maxMessageBytes = kSignalMaxMessageBytes;
    // A connection with nothing heard for `heartbeatInterval` seconds is pinged; with
    // nothing heard `heartbeatTimeout` seconds more it counts as lost and the client
    // reconnects, as after a close. A silently dead connection (a router that forgot
    // it) raises no error by itself. 0 turns the check off.
    double heartbeatInterval = 5.0;
    double heartbeatTimeout = 9.0;
};

// The client over a WebSocket connection to the relay.
std::shared_ptr<SignalClient> makeWebSocketSignalClient(SignalClientOptions options = {});

// Reading of the relay's frames, apart so that it can be tested and fuzzed alone.
struct SignalWire {
    static constexpr int kMaxDepth = 16;
    static constexpr std::size_t kMaxNameBytes = 256;
    // The longest attribute list taken: every attribute at its longest, each character
    // written as a six-byte escape.
    static constexpr std::size_t kMaxAttrsJsonBytes = kSignalMaxAttrs * (kSignalMaxAttrBytes + kMaxNameBytes) * 6 + 64;
    // What a received frame asks of the connection besides the events it raised.
    enum class Outcome { Ignored, Event, LoggedIn, LoggedOut };
    // A message frame: its fields as a JSON object on the first line, then the message's
    // text as it is (neither escaped nor read as JSON). Splits `frame` there; false for a
    // frame that is all JSON (a raw line break stands only between a JSON text's tokens,
    // never inside its strings).
    static bool splitMessageFrame(std::string_view frame, std::string_view& fields, std::string_view& text) {
        const std::size_t lineEnd = frame.find('\n');
        if (lineEnd == std::string_view::npos) return false;
        fields = frame.substr(0, lineEnd);
        text = frame.substr(lineEnd + 1);
        return true;
    }
    // Only the blanks that may stand around a JSON text (what may follow the first line of
    // a frame that is all JSON).
    static bool onlyBlanks(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }
    // Calls the handler the frame names (synchronously); a frame that is not JSON, too
    // deep, or lacks or mistypes a field raises nothing. `loginUid` receives the uid of a
    // login success, `logoutReason` the reason of a logout.
    static Outcome deliver(std::string_view frame, const SignalEvents& events, std::uint32_t* loginUid = nullptr,
                           int* logoutReason = nullptr);
};

}  // namespace pf
