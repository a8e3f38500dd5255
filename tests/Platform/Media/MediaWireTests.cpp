// The relay's datagrams: every type survives a round trip, and malformed ones are none.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Media/MediaWire.h"

// Checks the datagram codec from both sides. Packets sent through encode and parse must come back
// equal, while valid datagrams spoiled one defect at a time must be refused by parse. A packet
// over a limit must already fail in encode, which then returns no bytes. The last test runs saved
// files through the fuzz target, whose source is compiled in here; the define gives its entry
// point a name of its own, so that it can share a test program with other fuzz targets.
#define LLVMFuzzerTestOneInput fuzzMediaDatagramOneInput
#include "../../../fuzz/fuzz_media_datagram.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

using pf::MediaPacket;
using pf::MediaPacketType;
using pf::MediaWire;

// Checks nothing itself, so callers can also ask for a fragment that breaks a limit. The eight
// bytes of the session all differ, so one lost or moved by only one of encode and parse changes
// the value.
MediaPacket mediaWireVideo(std::uint16_t index, std::uint16_t count, std::size_t bytes) {
    MediaPacket p;
    p.type = MediaPacketType::Media;
    p.session = 0x0102030405060708ull;
    p.sequence = 77;
    p.chunk.kind = pf::MediaKind::Video;
    p.chunk.keyFrame = true;
    p.chunk.frameId = 9;
    p.chunk.fragmentIndex = index;
    p.chunk.fragmentCount = count;
    p.chunk.timestampMs = 1234;
    p.chunk.data.assign(bytes, 0x5a);
    return p;
}

TEST(MediaWire, RoundTrips) {
    std::vector<MediaPacket> packets;
    MediaPacket join;
    join.type = MediaPacketType::Join;
    join.uid = 640001;
    join.channel = "CR1004";
    join.key = std::string(MediaWire::kMaxKeyBytes, 'k');
    packets.push_back(join);
    // The upper edge: the last zero-based index of the highest count accepted, with a full chunk.
    // A count of 65 is refused in the tests below. The next packet is the lower edge, one fragment
    // of one byte.
    packets.push_back(mediaWireVideo(63, 64, MediaWire::kMaxChunkBytes));
    MediaPacket from = mediaWireVideo(0, 1, 1);
    from.type = MediaPacketType::MediaFrom;
    from.uid = 610001;
    packets.push_back(from);
    MediaPacket state;
    state.type = MediaPacketType::PeerState;
    state.uid = 7;
    state.videoMuted = true;
    packets.push_back(state);
    MediaPacket left;
    left.type = MediaPacketType::PeerLeft;
    left.uid = 7;
    left.reason = 1;
    packets.push_back(left);
    MediaPacket refused;
    refused.type = MediaPacketType::JoinRefused;
    refused.code = 109;
    packets.push_back(refused);
    MediaPacket record;
    record.type = MediaPacketType::Record;
    record.recording = true;
    record.key = "r3c0rd";
    packets.push_back(record);
    MediaPacket answer;
    answer.type = MediaPacketType::RecordAnswer;
    answer.code = 110;
    packets.push_back(answer);
    for (const auto& p : packets) {
        auto bytes = MediaWire::encode(p);
        ASSERT_FALSE(bytes.empty()) << static_cast<int>(p.type);
        auto back = MediaWire::parse(bytes);
        ASSERT_TRUE(back) << static_cast<int>(p.type);
        EXPECT_EQ(back->type, p.type);
        EXPECT_EQ(back->session, p.session);
        EXPECT_EQ(back->sequence, p.sequence);
        EXPECT_EQ(back->uid, p.uid);
        EXPECT_EQ(back->channel, p.channel);
        EXPECT_EQ(back->key, p.key);
        EXPECT_EQ(back->videoMuted, p.videoMuted);
        EXPECT_EQ(back->recording, p.recording);
        EXPECT_EQ(back->code, p.code);
        EXPECT_EQ(back->reason, p.reason);
        EXPECT_EQ(back->chunk.data, p.chunk.data);
        EXPECT_EQ(back->chunk.fragmentIndex, p.chunk.fragmentIndex);
        // Encoding the parsed packet again also covers encoded fields not compared above, such as
        // the kind, key frame flag, frame id and time stamp.
        EXPECT_EQ(MediaWire::encode(*back), bytes);
    }
}

TEST(MediaWire, MalformedDatagramsAreNone) {
    auto video = MediaWire::encode(mediaWireVideo(0, 2, 10));
    // Each edit works on a fresh copy of the 40 valid bytes (16 header, 14 chunk fields, 10 data),
    // so a refusal comes from that edit alone.
    auto bad = [&](auto edit) {
        auto bytes = video;
        edit(bytes);
        return bytes;
    };
    // Offsets: header 16, then kind, flags, frame id (4), index (2), count (2), time (4).
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"header only, short", std::vector<std::uint8_t>(video.begin(), video.begin() + 15)},
        {"chunk cut short", std::vector<std::uint8_t>(video.begin(), video.begin() + 25)},
        {"no chunk data", std::vector<std::uint8_t>(video.begin(), video.begin() + 30)},
        {"wrong magic", bad([](auto& b) { b[0] = 'X'; })},
        {"wrong version", bad([](auto& b) { b[2] = 2; })},
        {"unknown type", bad([](auto& b) { b[3] = 99; })},
        {"unknown kind", bad([](auto& b) { b[16] = 3; })},
        {"flag not 0 or 1", bad([](auto& b) { b[17] = 2; })},
        {"index past count", bad([](auto& b) { b[23] = 2; })},
        {"count zero", bad([](auto& b) { b[24] = 0; b[25] = 0; b[23] = 0; })},
        {"count over the limit", bad([](auto& b) { b[24] = 0; b[25] = 65; })},
        {"oversize", bad([](auto& b) { b.resize(MediaWire::kMaxDatagramBytes + 1, 0); })},
    };
    // The edits rely on the high byte coming first: setting byte 23 to 2 makes the index 2, which
    // a count of 2 refuses because indexes run from 0 to 1. Cutting at 30 keeps all the chunk
    // fields but no data.
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(MediaWire::parse(bytes)) << name;

    MediaPacket join;
    join.type = MediaPacketType::Join;
    join.uid = 640001;
    join.channel = "CR1004";
    join.key = "key";
    auto joinBytes = MediaWire::encode(join);
    auto joinBad = [&](auto edit) {
        auto bytes = joinBytes;
        edit(bytes);
        return bytes;
    };
    // After the header a join holds the uid in bytes 16 to 19, the channel's length in byte 20 and
    // its text from 21. One byte more or less at the end is refused, so the key must fill the
    // datagram exactly.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> joins = {
        {"uid zero", joinBad([](auto& b) { b[16] = b[17] = b[18] = b[19] = 0; })},
        {"channel longer than the datagram", joinBad([](auto& b) { b[20] = 200; })},
        {"channel of no bytes", joinBad([](auto& b) { b[20] = 0; })},
        {"channel with a slash", joinBad([](auto& b) { b[21] = '/'; })},
        {"trailing byte", joinBad([](auto& b) { b.push_back(0); })},
        {"key cut short", std::vector<std::uint8_t>(joinBytes.begin(), joinBytes.end() - 1)},
    };
    for (const auto& [name, bytes] : joins) EXPECT_FALSE(MediaWire::parse(bytes)) << name;

    // What breaks a limit is not encoded at all.
    EXPECT_TRUE(MediaWire::encode(mediaWireVideo(0, 65, 10)).empty());
    EXPECT_TRUE(MediaWire::encode(mediaWireVideo(0, 1, MediaWire::kMaxChunkBytes + 1)).empty());
    // The uid and key stay valid, leaving the channel's length as the only cause of refusal.
    join.channel = std::string(MediaWire::kMaxChannelBytes + 1, 'a');
    EXPECT_TRUE(MediaWire::encode(join).empty());
}

TEST(MediaWire, SavedFuzzInputsReplay) {
    auto dir = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "media_datagram";
    int replayed = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzzMediaDatagramOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path().filename();
        ++replayed;
    }
    // An empty directory would otherwise pass without testing anything.
    EXPECT_GT(replayed, 0);
}

}  // namespace
