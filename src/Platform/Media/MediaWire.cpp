/*
 * Turns a MediaPacket into one datagram and back. encode writes the fixed header and then the
 * payload its type calls for; parse reads the same fields in the same order, so a change to one
 * has to be mirrored in the other. A byte writer and a bounds-checked reader do the big-endian
 * work, and both directions put media chunks through the same fitness test. A broken limit or
 * malformed input is answered by value: encode gives an empty vector, parse gives nullopt.
 */
#include "Platform/Media/MediaWire.h"

namespace pf {

namespace {

class MediaWireWriter {
public:
    void u8(std::uint8_t v) { out.push_back(v); }
    // High byte first: 0x1234 goes out as 0x12, 0x34. The wider writers are built on this one, so
    // the order holds for them too.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v >> 16));
        u16(static_cast<std::uint16_t>(v));
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    // One length byte, then the bytes, with no terminator. The length must fit in 8 bits; encode
    // checks names against 64 and keys against 128 before it calls this, so the cast loses
    // nothing.
    void text(const std::string& t) {
        u8(static_cast<std::uint8_t>(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    }
    std::vector<std::uint8_t> out;
};

// A cursor over bytes it does not own, so the data must outlive it. A failed read may already have
// used up part of its field (u16 with one byte left takes that byte), so after a false the reader
// is to be given up, as parse does.
class MediaWireReader {
public:
    MediaWireReader(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}
    bool u8(std::uint8_t& v) {
        if (left_ < 1) return false;
        v = *p_++;
        --left_;
        return true;
    }
    bool u16(std::uint16_t& v) {
        std::uint8_t a, b;
        if (!u8(a) || !u8(b)) return false;
        v = static_cast<std::uint16_t>(a << 8 | b);
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint16_t a, b;
        if (!u16(a) || !u16(b)) return false;
        // Widened before the shift: a 16-bit value would be promoted to int, and 0x8000 shifted
        // left by 16 does not fit in a 32-bit one.
        v = static_cast<std::uint32_t>(a) << 16 | b;
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::uint32_t a, b;
        if (!u32(a) || !u32(b)) return false;
        v = static_cast<std::uint64_t>(a) << 32 | b;
        return true;
    }
    // Only 0 and 1 are accepted, so a flag has exactly one form for each state; a byte of 2 fails
    // the whole datagram.
    bool flag(bool& v) {
        std::uint8_t b;
        if (!u8(b) || b > 1) return false;
        v = b == 1;
        return true;
    }
    // The length is checked against the field's limit and against the bytes left before anything
    // is copied. An empty text is refused, which is why parse needs no separate test for an empty
    // key.
    bool text(std::string& t, std::size_t maxBytes) {
        std::uint8_t n;
        if (!u8(n) || n == 0 || n > maxBytes || n > left_) return false;
        t.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        left_ -= n;
        return true;
    }
    // Takes everything left, so it can only serve the last field of a payload; done() is true
    // afterwards.
    void rest(std::vector<std::uint8_t>& v) {
        v.assign(p_, p_ + left_);
        p_ += left_;
        left_ = 0;
    }
    bool done() const { return left_ == 0; }

private:
    const std::uint8_t* p_;
    std::size_t left_;
};

// With fragmentCount 3 the indexes 0 to 2 pass and 3 does not. Audio is never split, so its count
// must be 1. The kind is tested too, because parse casts it from a raw byte.
bool mediaChunkFits(const MediaChunk& c) {
    return (c.kind == MediaKind::Video || c.kind == MediaKind::Audio) && !c.data.empty() &&
           c.data.size() <= MediaWire::kMaxChunkBytes && c.fragmentCount >= 1 &&
           c.fragmentCount <= MediaWire::kMaxFragments && c.fragmentIndex < c.fragmentCount &&
           (c.kind == MediaKind::Video || c.fragmentCount == 1);
}

}  // namespace

bool MediaWire::isValidChannelName(const std::string& name) {
    if (name.empty() || name.size() > kMaxChannelBytes) return false;
    for (unsigned char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

std::vector<std::uint8_t> MediaWire::encode(const MediaPacket& p) {
    MediaWireWriter w;
    w.u8('K');
    w.u8('M');
    w.u8(1);
    w.u8(static_cast<std::uint8_t>(p.type));
    w.u64(p.session);
    w.u32(p.sequence);
    // These fields take 14 bytes. With the 16-byte header, the uid of MediaFrom and a full
    // 1200-byte chunk the datagram comes to 1234 bytes, under the 1400 limit.
    auto chunk = [&](const MediaChunk& c) {
        w.u8(static_cast<std::uint8_t>(c.kind));
        w.u8(c.keyFrame ? 1 : 0);
        w.u32(c.frameId);
        w.u16(c.fragmentIndex);
        w.u16(c.fragmentCount);
        w.u32(c.timestampMs);
        w.out.insert(w.out.end(), c.data.begin(), c.data.end());
    };
    switch (p.type) {
        case MediaPacketType::Join:
            if (p.uid == 0 || !isValidChannelName(p.channel) || p.key.empty() || p.key.size() > kMaxKeyBytes)
                return {};
            w.u32(p.uid);
            w.text(p.channel);
            w.text(p.key);
            break;
        case MediaPacketType::Leave:
        case MediaPacketType::Keepalive:
        case MediaPacketType::KeepaliveAck:
            break;
        case MediaPacketType::Media:
            if (!mediaChunkFits(p.chunk)) return {};
            chunk(p.chunk);
            break;
        case MediaPacketType::MediaFrom:
            if (!mediaChunkFits(p.chunk)) return {};
            w.u32(p.uid);
            chunk(p.chunk);
            break;
        case MediaPacketType::State:
            w.u8(p.audioMuted);
            w.u8(p.videoMuted);
            break;
        case MediaPacketType::Record:
            if (p.key.empty() || p.key.size() > kMaxKeyBytes) return {};
            w.u8(p.recording);
            w.text(p.key);
            break;
        case MediaPacketType::RecordAnswer:
            w.u8(p.recording);
            w.u16(p.code);
            break;
        case MediaPacketType::JoinAccepted:
            w.u32(p.uid);
            break;
        case MediaPacketType::JoinRefused:
            w.u16(p.code);
            break;
        case MediaPacketType::PeerJoined:
        case MediaPacketType::PeerState:
            w.u32(p.uid);
            w.u8(p.audioMuted);
            w.u8(p.videoMuted);
            break;
        case MediaPacketType::PeerLeft:
            w.u32(p.uid);
            w.u8(p.reason);
            break;
        default:
            return {};
    }
    if (w.out.size() > kMaxDatagramBytes) return {};
    // The explicit move is needed: a member of a local object is not moved on return by itself,
    // and the buffer would be copied.
    return std::move(w.out);
}

std::optional<MediaPacket> MediaWire::parse(const std::uint8_t* data, std::size_t size) {
    if (!data || size < kHeaderBytes || size > kMaxDatagramBytes) return std::nullopt;
    MediaWireReader r(data, size);
    std::uint8_t m1, m2, version, type;
    MediaPacket p;
    // The short-circuit keeps the reads in wire order, and together they take exactly the 16 bytes
    // of the header.
    if (!r.u8(m1) || !r.u8(m2) || !r.u8(version) || !r.u8(type) || !r.u64(p.session) || !r.u32(p.sequence))
        return std::nullopt;
    if (m1 != 'K' || m2 != 'M' || version != 1) return std::nullopt;
    // An unknown number is kept as it is by the cast and ends in the default case of the switch
    // below.
    p.type = static_cast<MediaPacketType>(type);
    auto chunk = [&](MediaChunk& c) {
        std::uint8_t kind, flags;
        if (!r.u8(kind) || !r.u8(flags) || flags > 1 || !r.u32(c.frameId) || !r.u16(c.fragmentIndex) ||
            !r.u16(c.fragmentCount) || !r.u32(c.timestampMs))
            return false;
        c.kind = static_cast<MediaKind>(kind);
        c.keyFrame = flags == 1;
        r.rest(c.data);
        return mediaChunkFits(c);
    };
    bool ok = false;
    switch (p.type) {
        case MediaPacketType::Join:
            ok = r.u32(p.uid) && p.uid != 0 && r.text(p.channel, kMaxChannelBytes) &&
                 isValidChannelName(p.channel) && r.text(p.key, kMaxKeyBytes);
            break;
        case MediaPacketType::Leave:
        case MediaPacketType::Keepalive:
        case MediaPacketType::KeepaliveAck:
            // These types are the header alone; a stray payload byte is caught by done() at the
            // end.
            ok = true;
            break;
        case MediaPacketType::Media:
            ok = chunk(p.chunk);
            break;
        case MediaPacketType::MediaFrom:
            ok = r.u32(p.uid) && chunk(p.chunk);
            break;
        case MediaPacketType::State:
            ok = r.flag(p.audioMuted) && r.flag(p.videoMuted);
            break;
        case MediaPacketType::Record:
            ok = r.flag(p.recording) && r.text(p.key, kMaxKeyBytes);
            break;
        case MediaPacketType::RecordAnswer:
            ok = r.flag(p.recording) && r.u16(p.code);
            break;
        case MediaPacketType::JoinAccepted:
            ok = r.u32(p.uid);
            break;
        case MediaPacketType::JoinRefused:
            ok = r.u16(p.code);
            break;
        case MediaPacketType::PeerJoined:
        case MediaPacketType::PeerState:
            ok = r.u32(p.uid) && r.flag(p.audioMuted) && r.flag(p.videoMuted);
            break;
        case MediaPacketType::PeerLeft:
            ok = r.u32(p.uid) && r.u8(p.reason);
            break;
        default:
            ok = false;
    }
    // A payload that is too long is as invalid as one cut short: a JoinAccepted with five bytes
    // after the header reads its uid well and is still refused.
    if (!ok || !r.done()) return std::nullopt;
    return p;
}

}  // namespace pf
