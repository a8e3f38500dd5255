// links: Sandbox PlatformMedia
// The media path: one 320x240 test-card frame through the VP8 encoder and decoder, one
// Opus frame both ways, and a datagram round trip through the loopback media relay.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Media/MediaWire.h"
#include "sandbox/lib/MediaRelay.h"

namespace {

void BM_MediaVideoEncodeDecode(benchmark::State& state) {
    auto encoder = pf::Vp8Encoder::create(320, 240, 15, 400);
    auto decoder = pf::Vp8Decoder::create();
    std::vector<ui::Bitmap> frames;
    for (int i = 0; i < 15; ++i) frames.push_back(pf::mediaTestCard(320, 240, "小明", i / 15.0));
    std::size_t i = 0, bytes = 0;
    for (auto _ : state) {
        bool key = false;
        auto data = encoder->encode(frames[i++ % frames.size()], false, &key);
        bytes += data.size();
        auto picture = decoder->decode(data.data(), data.size());
        benchmark::DoNotOptimize(picture);
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MediaVideoEncodeDecode)->Unit(benchmark::kMillisecond);

void BM_MediaAudioEncodeDecode(benchmark::State& state) {
    auto encoder = pf::OpusVoiceEncoder::create();
    auto decoder = pf::OpusVoiceDecoder::create();
    std::vector<std::int16_t> tone(pf::kMediaAudioFrameSamples);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i % 109) * 200 - 10000);
    for (auto _ : state) {
        auto data = encoder->encode(tone.data());
        auto samples = decoder->decode(data.data(), data.size());
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_MediaAudioEncodeDecode)->Unit(benchmark::kMicrosecond);

// A keep-alive and its answer through the relay, from a member it let in.
void BM_MediaRelayRoundTrip(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / ("kvr-bench-media-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE mediaKeys(channelKey TEXT PRIMARY KEY, channel TEXT, mediaUid INTEGER, expiresAt REAL);"
                 "INSERT INTO mediaKeys VALUES('bench-key', 'CR1004', 640001, 4102444800);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    kvr::sandbox::MediaRelayOptions options;
    options.keyDatabase = path.string();
    options.idleTimeout = 3600;
    auto relay = kvr::sandbox::MediaRelay::create(options);
    if (!relay->start()) {
        state.SkipWithError("relay did not start");
        return;
    }
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(relay->port()));
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    timeval timeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::uint32_t sequence = 1;
    pf::MediaPacket join;
    join.type = pf::MediaPacketType::Join;
    join.sequence = sequence;
    join.uid = 640001;
    join.channel = "CR1004";
    join.key = "bench-key";
    auto bytes = pf::MediaWire::encode(join);
    ::send(fd, bytes.data(), bytes.size(), 0);
    std::uint8_t buffer[2048];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    auto accepted = n > 0 ? pf::MediaWire::parse(buffer, static_cast<std::size_t>(n)) : std::nullopt;
    if (!accepted || accepted->type != pf::MediaPacketType::JoinAccepted) {
        state.SkipWithError("join refused");
    } else {
        for (auto _ : state) {
            pf::MediaPacket ping;
            ping.type = pf::MediaPacketType::Keepalive;
            ping.session = accepted->session;
            ping.sequence = ++sequence;
            auto out = pf::MediaWire::encode(ping);
            ::send(fd, out.data(), out.size(), 0);
            n = ::recv(fd, buffer, sizeof buffer, 0);
            benchmark::DoNotOptimize(n);
        }
    }
    ::close(fd);
    relay->stop();
    std::filesystem::remove(path);
}
BENCHMARK(BM_MediaRelayRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
