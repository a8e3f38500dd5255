#pragma once
// The loopback signalling relay: a WebSocket server on 127.0.0.1 that logs accounts in
// with the dynamic signalling key the app server issued, keeps channels with their
// members and attributes, and carries channel and peer messages. Every delivered
// message carries the sender's authenticated account as the relay knows it; whatever a
// frame says about its sender is ignored.
//
// Frames are JSON objects, one a WebSocket text message: the client's {"op": ...} and
// the relay's {"ev": ...}.
//
// A login key admits the account into no channel by itself: an account joins a channel
// only while it holds an unexpired key the app server issued to it for that lesson. The
// members of a channel, their attributes and the channel's count are told only to its
// members.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Signalling/SignalLimits.h"

namespace kvr::sandbox {

class SandboxServer;

struct SignalRelayOptions {
    // The sandbox's database, where the app server records the signalling keys it issued.
    std::string keyDatabase;
    // The app id a login must name; "" accepts any.
    std::string appId;
    // Frames longer than this close the connection.
    std::size_t maxFrameBytes = pf::kSignalMaxFrameBytes;
    // A message whose text has more bytes is refused, so that with the relay's stamp
    // it still fits the frames clients take.
    std::size_t maxMessageBytes = pf::kSignalMaxMessageBytes;
    // Attributes are short texts: longer values, and names beyond this count, are ignored.
    std::size_t maxAttrBytes = pf::kSignalMaxAttrBytes;
    std::size_t maxAttrs = pf::kSignalMaxAttrs;
    // A connection with nothing heard for `idlePingSeconds` is pinged, and one with nothing
    // heard for `idleHangupSeconds` is closed: a member whose network went silent leaves
    // its channels, so that the others hear it go. 0 turns either off.
    unsigned idlePingSeconds = 6;
    unsigned idleHangupSeconds = 16;
    // The IPv4 address it listens on, and the host its address names ("": the listen address).
    std::string listenAddress = "127.0.0.1";
    std::string host;
};

class SignalRelay {
public:
    static std::shared_ptr<SignalRelay> create(SignalRelayOptions options);
    // A relay that checks keys against that sandbox's store (the sandbox must be started).
    static std::shared_ptr<SignalRelay> createForSandbox(const SandboxServer& sandbox, const std::string& appId = "");
    ~SignalRelay();
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

    // Listens on the listen address's `port` (0: a free one) with a service thread of its own.
    bool start(int port = 0, std::string* error = nullptr);
    // Closes every connection and stops. Safe to call twice.
    void stop();

    int port() const;
    // "ws://HOST:PORT".
    std::string url() const;
    // A JSON object to merge into the client's configuration ("signalling.relayUrl").
    std::string clientConfigText() const;

    // Cuts the connection of a logged-in account without a logout, as a lost network
    // would; the client is expected to reconnect.
    void dropClient(const std::string& account);
    // Goes deaf and dumb to the account's connection without closing it, as a network
    // that forgot the connection: nothing more is read from it or sent to it.
    void silenceClient(const std::string& account);
    // The accounts logged in now.
    std::vector<std::string> onlineAccounts() const;
    // How many times the account has logged in (a reconnection counts anew).
    std::size_t loginsOf(const std::string& account) const;

    struct Impl;

private:
    explicit SignalRelay(SignalRelayOptions options);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kvr::sandbox
