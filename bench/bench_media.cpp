// links: Sandbox PlatformMedia
// The media path: one 320x240 test-card frame through the VP8 encoder and decoder (against
// libvpx and libyuv called directly with the same settings, BM_VideoEncodeDecodeAnchor;
// counter vs_libvpx, goal <= 1.2), one Opus frame both ways, a datagram round trip through the loopback media relay, and four
// participants in one lesson through the relay, each decoding and drawing the other three.

#include <benchmark/benchmark.h>
#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <sqlite3.h>
#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Media/MediaWire.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/View.h"
#include "anchor.h"
#include "sandbox/lib/MediaRelay.h"

namespace {

// One second of the test card at 15 frames a second (times 0, 1/15 and on to 14/15), drawn ahead
// so that drawing stays out of the timings. The benchmarks go round these frames by index modulo
// 15.
std::vector<ui::Bitmap> videoBenchFrames() {
    std::vector<ui::Bitmap> frames;
    for (int i = 0; i < 15; ++i) frames.push_back(pf::mediaTestCard(320, 240, "小明", i / 15.0));
    return frames;
}

// The engine's coders: a frame in, its picture out.
struct VideoBenchCoders {
    // The size, the 15 frames a second and the 400 kbit/s are the same as in VideoBenchRawCoders;
    // the ratio between the two means something only while they agree.
    std::unique_ptr<pf::Vp8Encoder> encoder = pf::Vp8Encoder::create(320, 240, 15, 400);
    std::unique_ptr<pf::Vp8Decoder> decoder = pf::Vp8Decoder::create();
    std::size_t bytes = 0;
    void operator()(const ui::Bitmap& frame) {
        bool key = false;
        auto data = encoder->encode(frame, false, &key);
        // Summed over the run. At 400 kbit/s and 15 frames a second the target is about 3,333
        // bytes a frame.
        bytes += data.size();
        auto picture = decoder->decodePicture(data.data(), data.size());
        benchmark::DoNotOptimize(picture);
    }
};

// libvpx and libyuv called directly, with the engine's settings: real-time CBR at 400
// kbit/s, a key frame a second, speed 8, one thread.
struct VideoBenchRawCoders {
    vpx_codec_ctx_t encoder{}, decoder{};
    vpx_image_t image{};
    std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(320 * 240);
    vpx_codec_pts_t pts = 0;
    VideoBenchRawCoders() {
        vpx_codec_enc_cfg_t cfg;
        vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0);
        cfg.g_w = 320;
        cfg.g_h = 240;
        // One tick is one frame, so pts goes up by one per call with a duration of 1.
        cfg.g_timebase = {1, 15};
        cfg.rc_target_bitrate = 400;
        cfg.rc_end_usage = VPX_CBR;
        // No look-ahead: a frame's packet comes out right after the call that took it in. With a
        // lag the drain loop would find nothing for the first frames.
        cfg.g_lag_in_frames = 0;
        cfg.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
        cfg.g_threads = 1;
        cfg.kf_mode = VPX_KF_AUTO;
        // At most 15 frames between key frames, which is one second at this rate.
        cfg.kf_max_dist = 15;
        cfg.rc_dropframe_thresh = 0;
        vpx_codec_enc_init(&encoder, vpx_codec_vp8_cx(), &cfg, 0);
        vpx_codec_control(&encoder, VP8E_SET_CPUUSED, 8);
        vpx_img_alloc(&image, VPX_IMG_FMT_I420, 320, 240, 16);
        vpx_codec_dec_cfg_t dcfg{};
        dcfg.threads = 1;
        vpx_codec_dec_init(&decoder, vpx_codec_vp8_dx(), &dcfg, 0);
    }
    // The codec contexts and the image are owned here as plain C handles, so an instance must not
    // be copied; the benchmarks make one in place and call it by reference.
    ~VideoBenchRawCoders() {
        vpx_codec_destroy(&encoder);
        vpx_codec_destroy(&decoder);
        vpx_img_free(&image);
    }
    void operator()(const ui::Bitmap& frame) {
        // The encoder takes planar I420, so the 32-bit pixels are converted first. The row stride
        // of 320 * 4 = 1,280 bytes means that the bitmap must have no padding between rows.
        libyuv::ARGBToI420(reinterpret_cast<const std::uint8_t*>(frame.pixels.data()), 320 * 4, image.planes[0],
                           image.stride[0], image.planes[1], image.stride[1], image.planes[2], image.stride[2], 320,
                           240);
        vpx_codec_encode(&encoder, &image, pts++, 1, 0, VPX_DL_REALTIME);
        vpx_codec_iter_t iter = nullptr;
        // Empties the encoder after each frame. The iterator starts at null for each encode, and
        // packets other than coded frames are passed over.
        while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&encoder, &iter)) {
            if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
            vpx_codec_decode(&decoder, static_cast<const std::uint8_t*>(pkt->data.frame.buf),
                             static_cast<unsigned>(pkt->data.frame.sz), nullptr, 0);
            vpx_codec_iter_t out = nullptr;
            // The picture belongs to the decoder and lasts until its next decode, so it is
            // converted at once.
            while (vpx_image_t* img = vpx_codec_get_frame(&decoder, &out))
                libyuv::I420ToARGB(img->planes[0], img->stride[0], img->planes[1], img->stride[1], img->planes[2],
                                   img->stride[2], reinterpret_cast<std::uint8_t*>(picture.data()), 320 * 4, 320,
                                   240);
        }
        benchmark::DoNotOptimize(picture.data());
    }
};

void BM_VideoEncodeDecode(benchmark::State& state) {
    const auto frames = videoBenchFrames();
    VideoBenchCoders coders;
    VideoBenchRawCoders raw;
    // Separate indexes, so both coders are given the same frames in the same order however the
    // calls are interleaved.
    std::size_t i = 0, j = 0;
    bench::loopInterleavedWithRatio(
        state, "vs_libvpx", [&] { raw(frames[j++ % frames.size()]); }, [&] { coders(frames[i++ % frames.size()]); });
    state.counters["bytes_per_frame"] = static_cast<double>(coders.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VideoEncodeDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2));

void BM_VideoEncodeDecodeAnchor(benchmark::State& state) {
    const auto frames = videoBenchFrames();
    VideoBenchRawCoders raw;
    std::size_t i = 0;
    for (auto _ : state) raw(frames[i++ % frames.size()]);
}
BENCHMARK(BM_VideoEncodeDecodeAnchor)->Unit(benchmark::kMillisecond);

void BM_MediaAudioEncodeDecode(benchmark::State& state) {
    auto encoder = pf::OpusVoiceEncoder::create();
    auto decoder = pf::OpusVoiceDecoder::create();
    std::vector<std::int16_t> tone(pf::kMediaAudioFrameSamples);
    // A sawtooth with a period of 109 samples, from -10,000 to 108 * 200 - 10,000 = 11,600, inside
    // the range of a 16-bit sample.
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
    // A file left by an earlier process with the same id would already hold the table and the key,
    // so it goes first.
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
    // The UDP socket is connected to the relay: send and recv then need no address, and datagrams
    // from other senders are not delivered.
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(relay->port()));
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Without a limit a lost datagram would block recv for good; with it recv gives up after one
    // second and returns -1.
    timeval timeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::uint32_t sequence = 1;
    pf::MediaPacket join;
    join.type = pf::MediaPacketType::Join;
    join.sequence = sequence;
    // The uid, channel and key repeat the row inserted above; change them together.
    join.uid = 640001;
    join.channel = "CR1004";
    join.key = "bench-key";
    auto bytes = pf::MediaWire::encode(join);
    ::send(fd, bytes.data(), bytes.size(), 0);
    std::uint8_t buffer[2048];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // No answer within the second and an answer that can't be parsed both end as an empty
    // optional, and the measurement is skipped.
    auto accepted = n > 0 ? pf::MediaWire::parse(buffer, static_cast<std::size_t>(n)) : std::nullopt;
    if (!accepted || accepted->type != pf::MediaPacketType::JoinAccepted) {
        state.SkipWithError("join refused");
    } else {
        for (auto _ : state) {
            pf::MediaPacket ping;
            ping.type = pf::MediaPacketType::Keepalive;
            ping.session = accepted->session;
            // The join used 1, so the first keep-alive carries 2; the session comes from the
            // relay's answer to the join.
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

// A key table for the relay: one key per participant of the lesson.
std::string mediaBenchKeyTable(const std::vector<std::uint64_t>& uids) {
    // The name differs from the file of BM_MediaRelayRoundTrip, as both can run in one process
    // with the same id.
    auto path = std::filesystem::temp_directory_path() / ("kvr-bench-media4-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql =
        "CREATE TABLE mediaKeys(channelKey TEXT PRIMARY KEY, channel TEXT, mediaUid INTEGER, expiresAt REAL);";
    // Uid 610001 gets the key bench-key-610001; the join in the benchmark builds the same string.
    for (auto uid : uids)
        sql += "INSERT INTO mediaKeys VALUES('bench-key-" + std::to_string(uid) + "', 'CR1004', " + std::to_string(uid) +
               ", 4102444800);";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path.string();
}

// One participant: its engine, a 480x120 screen for three 160x120 views, and the join state that
// its delegate callbacks record. The fields have no lock, so the callbacks must come on the thread
// that pumps the main loop. The pointers in shown are only compared, never dereferenced.
struct MediaBenchParticipant : pf::MediaEngineDelegate {
    void mediaEngineDidJoinChannel(const std::string&, std::uint64_t, std::int64_t) override { joined = true; }
    void mediaEngineDidJoinedOfUid(std::uint64_t, std::int64_t) override { ++peers; }
    std::shared_ptr<pf::MediaEngine> engine;
    std::shared_ptr<ui::View> screen = ui::View::create({0, 0, 480, 120});
    std::vector<std::shared_ptr<ui::View>> views;  // one per other participant
    std::vector<const ui::Image*> shown;           // the picture each view showed last
    bool joined = false;
    int peers = 0;
};

// Four participants' engines through the relay, each sending its 320x240 test card at 15
// frames a second and showing the other three in 160x120 views of its screen. One round
// is two seconds of the lesson: every main-queue turn that brought new pictures draws the
// screens that changed. The counters are the pictures decoded and shown per second, per
// stream (at most the senders' 15) and in all (12 streams), and the screens drawn.
void BM_MediaFourParticipantsDecodeAndDraw(benchmark::State& state) {
    const std::vector<std::uint64_t> uids = {610001, 640001, 640002, 640003};
    const std::string keys = mediaBenchKeyTable(uids);
    kvr::sandbox::MediaRelayOptions options;
    options.keyDatabase = keys;
    options.idleTimeout = 3600;
    auto relay = kvr::sandbox::MediaRelay::create(options);
    if (!relay->start()) {
        state.SkipWithError("relay did not start");
        return;
    }
    std::vector<std::shared_ptr<MediaBenchParticipant>> people;
    for (auto uid : uids) {
        auto p = std::make_shared<MediaBenchParticipant>();
        pf::MediaEngineOptions engineOptions;
        engineOptions.relayAddress = relay->address();
        engineOptions.source.displayName = "学生" + std::to_string(uid % 10);
        p->engine = pf::MediaEngine::create(engineOptions, p);
        p->engine->enableVideo();
        p->engine->startPreview();
        for (auto other : uids) {
            if (other == uid) continue;
            // The size of views is read before the new view is added, so the three views stand at
            // x 0, 160 and 320.
            auto view = ui::View::create({static_cast<ui::Float>(160 * p->views.size()), 0, 160, 120});
            p->screen->addSubview(view);
            p->engine->setupRemoteVideo({view, pf::kMediaRenderModeHidden, other});
            p->views.push_back(view);
            p->shown.push_back(nullptr);
        }
        // The join comes last, when the preview and the views for the other three are already set
        // up, so the first pictures have somewhere to go.
        p->engine->joinChannelByKey("bench-key-" + std::to_string(uid), "CR1004", "", uid, nullptr);
        people.push_back(p);
    }
    // Runs the main loop until done() holds or the time is up; the 5 ms wait keeps the checks
    // coming when no work arrives. The last done() call tells the two endings apart.
    auto pump = [](double seconds, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            pf::RunLoop::main().waitForWork(0.005);
            pf::RunLoop::main().runReady();
        }
        return done();
    };
    const bool ready = pump(10, [&] {
        for (auto& p : people)
            if (!p->joined || p->peers < 3) return false;
        return true;
    });
    std::int64_t pictures = 0, draws = 0;
    double seconds = 0;
    if (!ready) {
        state.SkipWithError("the four did not all join");
    } else {
        pump(1, [] { return false; });  // past the first key frames
        auto ctx = ui::GraphicsContext::createBitmap({480, 120}, 1, true);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const auto end = start + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < end) {
                pf::RunLoop::main().waitForWork(0.005);
                pf::RunLoop::main().runReady();
                for (auto& p : people) {
                    bool changed = false;
                    for (std::size_t i = 0; i < p->views.size(); ++i) {
                        // A new picture is known by a new image address in the view's layer.
                        // Several pictures for one view within a turn count as one, so the figures
                        // are pictures shown.
                        const ui::Image* now = p->views[i]->layer()->contents().get();
                        if (now && now != p->shown[i]) {
                            p->shown[i] = now;
                            ++pictures;
                            changed = true;
                        }
                    }
                    if (!changed) continue;
                    // One changed view redraws the whole screen, and three changed in one turn
                    // still cost one draw, so draws can't exceed pictures.
                    ui::renderLayer(*ctx, *p->screen->layer(), true);
                    ++draws;
                }
            }
            // The time is measured, not assumed, as the last turn may run past two seconds.
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    if (seconds > 0) {
        // Four participants show three others each, which makes 12 streams; at the full 15
        // pictures a second the total is 180.
        state.counters["fps_per_stream"] = static_cast<double>(pictures) / seconds / 12;
        state.counters["fps_all_streams"] = static_cast<double>(pictures) / seconds;
        state.counters["screens_drawn_per_s"] = static_cast<double>(draws) / seconds;
    }
    // The order matters: the engines leave while the relay still runs, are then let go, and the
    // main loop runs once more for work already queued; only after that does the relay stop and
    // its key file go.
    for (auto& p : people) p->engine->leaveChannel();
    people.clear();
    pf::RunLoop::main().runReady();
    relay->stop();
    std::filesystem::remove(keys);
}
BENCHMARK(BM_MediaFourParticipantsDecodeAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

}  // namespace
