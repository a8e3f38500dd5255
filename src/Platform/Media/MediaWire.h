#pragma once
// The datagrams between the media engine and the media relay. Every datagram is a
// 16-byte header (magic "KM", version, type, the session the relay issued at join, the
// sender's sequence number; big-endian) and a payload whose form the type fixes. Parsing
// checks every size and count: a datagram that does not match its type exactly is none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pf {

enum class MediaPacketType : std::uint8_t {
    // Engine to relay.
    Join = 1,
    Leave = 2,
    Keepalive = 3,
    Media = 4,
    State = 5,
    // The service's recording of the channel's sound: start (recording) or stop, with the
    // recording key; repeated until its answer comes.
    Record = 6,
    // Relay to engine.
    JoinAccepted = 10,
    JoinRefused = 11,
    PeerJoined = 12,
    PeerLeft = 13,
    MediaFrom = 14,
    PeerState = 15,
    KeepaliveAck = 16,
    // The answer to Record: the state asked for, and 0 or why it was refused.
    RecordAnswer = 17,
};

enum class MediaKind : std::uint8_t { Video = 1, Audio = 2 };

// One fragment of an encoded video frame, or one whole audio frame.
struct MediaChunk {
    MediaKind kind = MediaKind::Video;
    bool keyFrame = false;
    std::uint32_t frameId = 0;
    std::uint16_t fragmentIndex = 0;
    std::uint16_t fragmentCount = 1;
    std::uint32_t timestampMs = 0;
    std::vector<std::uint8_t> data;
};

struct MediaPacket {
    MediaPacketType type = MediaPacketType::Keepalive;
    std::uint64_t session = 0;
    std::uint32_t sequence = 0;
    // Join: the joining uid; JoinAccepted: the own uid; Peer*, MediaFrom: the member the
    // relay says it is about (never taken from an engine's datagram).
    std::uint32_t uid = 0;
    std::string channel;  // Join
    std::string key;      // Join, Record
    bool audioMuted = false, videoMuted = false;  // State, PeerJoined, PeerState
    bool recording = false;                       // Record, RecordAnswer
    std::uint16_t code = 0;                       // JoinRefused, RecordAnswer
    std::uint8_t reason = 0;                      // PeerLeft
    MediaChunk chunk;                             // Media, MediaFrom
};

struct MediaWire {
    static constexpr std::size_t kHeaderBytes = 16;
    static constexpr std::size_t kMaxDatagramBytes = 1400;
    static constexpr std::size_t kMaxChunkBytes = 1200;
    static constexpr std::uint16_t kMaxFragments = 64;
    static constexpr std::size_t kMaxChannelBytes = 64;
    static constexpr std::size_t kMaxKeyBytes = 128;

    // Empty when the packet breaks a limit (it would not parse on the other side).
    static std::vector<std::uint8_t> encode(const MediaPacket& packet);
    static std::optional<MediaPacket> parse(const std::uint8_t* data, std::size_t size);
    static std::optional<MediaPacket> parse(const std::vector<std::uint8_t>& bytes) {
        return parse(bytes.data(), bytes.size());
    }
    // Channel names: 1..64 of letters, digits and "_-.:".
    static bool isValidChannelName(const std::string& name);
};

}  // namespace pf
