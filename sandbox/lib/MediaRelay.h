#pragma once
// The loopback media relay: a UDP service on 127.0.0.1 that lets an engine into a
// lesson's media channel with the channel key the app server issued for that lesson and
// the engine's media user id, and passes each member's audio and video on to the others.
// A member is the socket address the relay accepted the join from, with the session the
// relay gave it: every other datagram must come from that address with that session and
// a sequence number not taken before (newer, or a little older when the line reordered),
// and what the relay passes on names the member as the relay
// knows it, never as a datagram says.
//
// It also stands for the service's recording: a member holding the lesson's recording key
// starts and stops the recording of the channel's sound, which the relay writes as the
// lesson's voice file ("<recordingsDirectory>/<lesson>/voice.mp4") when it stops, when
// the channel empties (and again on a later stop) and when the relay stops. While it
// records, the sound is kept on disk beside the voice file, not in memory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvr::sandbox {

class SandboxServer;

struct MediaRelayOptions {
    // The sandbox's database, where the app server records the channel keys it issued.
    std::string keyDatabase;
    std::size_t maxMembersPerChannel = 16;
    std::size_t maxMembers = 256;
    // A member not heard from for this long (seconds) is dropped.
    double idleTimeout = 5;
    // Where the lessons' voice files go; empty: nothing is recorded.
    std::string recordingsDirectory;
    // The IPv4 address it listens on, and the host its address names ("": the listen
    // address); a name is looked up once at start, since the engine dials an IPv4 address.
    std::string listenAddress = "127.0.0.1";
    std::string host;
};

class MediaRelay {
public:
    static std::shared_ptr<MediaRelay> create(MediaRelayOptions options);
    // A relay that checks keys against that sandbox's store (the sandbox must be started).
    static std::shared_ptr<MediaRelay> createForSandbox(const SandboxServer& sandbox);
    ~MediaRelay();
    MediaRelay(const MediaRelay&) = delete;
    MediaRelay& operator=(const MediaRelay&) = delete;

    // Listens on the listen address's `port` (0: a free one) with a service thread of its own.
    bool start(int port = 0, std::string* error = nullptr);
    // Safe to call twice.
    void stop();

    int port() const;
    // "ADDRESS:PORT", the IPv4 address of the host.
    std::string address() const;
    // A JSON object to merge into the client's configuration ("media.relayAddress").
    std::string clientConfigText() const;

    // Forgets a member without telling it, as a lost network would; the others hear it
    // dropped. The engine is expected to join again.
    void dropMember(const std::string& channel, std::uint32_t uid);
    // The members of a channel now, by media user id.
    std::vector<std::uint32_t> members(const std::string& channel) const;
    // Datagrams dropped as malformed, unbound, of a wrong session or out of sequence.
    std::uint64_t droppedCount() const;
    // Voice files written so far (every write counts).
    std::uint64_t recordingsWritten() const;
    // The voice file of a lesson ("" when recordings are off or the name is no lesson's).
    static std::string voicePath(const std::string& recordingsDirectory, const std::string& lesson);
    // Where a lesson's sound is kept while it is recorded ("<lesson>/voice.pcm", never served).
    static std::string spoolPath(const std::string& recordingsDirectory, const std::string& lesson);

    struct Impl;

private:
    explicit MediaRelay(MediaRelayOptions options);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kvr::sandbox
