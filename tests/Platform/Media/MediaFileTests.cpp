// Media files over FFmpeg: a sample decodes in full, seeks land on their time, thumbnails,
// the remux of parts, and broken or hostile files end in a refusal, never a crash or hang.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "MediaSamples.h"
#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Media/MediaFile.h"

#define LLVMFuzzerTestOneInput fuzzMediaFileOneInput
#include "../../../fuzz/fuzz_media_file.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

using pf::MediaFileReader;
using kvr::testing::sampleVideo;
using kvr::testing::writeSample;

struct MediaFileCounts {
    int frames = 0;
    std::size_t samples = 0;
    double firstVideo = -1, lastVideo = -1;
    MediaFileReader::Step last = MediaFileReader::Step::End;
};

MediaFileCounts mediaFileDecodeAll(MediaFileReader& reader, int limit = 5000) {
    MediaFileCounts counts;
    pf::MediaVideoFrame frame;
    pf::MediaAudioChunk chunk;
    for (int i = 0; i < limit; ++i) {
        counts.last = reader.next(&frame, &chunk);
        if (counts.last == MediaFileReader::Step::Video) {
            if (counts.firstVideo < 0) counts.firstVideo = frame.time;
            counts.lastVideo = frame.time;
            ++counts.frames;
        } else if (counts.last == MediaFileReader::Step::Audio) {
            counts.samples += chunk.samples.size();
        } else {
            break;
        }
    }
    return counts;
}

TEST(MediaFile, SampleDecodesEveryFrameAndItsSound) {
    for (bool h264 : {true, false}) {
        const std::string dir = pf::testing::freshDirectory("MediaFile/decode");
        std::string error;
        auto reader = MediaFileReader::openFile(writeSample(dir, "a.mp4", sampleVideo(160, 120, 1, h264)), &error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->info().videoCodec, h264 ? "h264" : "mpeg4");
        EXPECT_EQ(reader->info().audioCodec, "aac");
        EXPECT_EQ(reader->info().width, 160);
        EXPECT_NEAR(reader->info().duration, 1.0, 0.1);
        const auto counts = mediaFileDecodeAll(*reader);
        EXPECT_EQ(counts.last, MediaFileReader::Step::End);
        EXPECT_EQ(counts.frames, 25);
        EXPECT_NEAR(static_cast<double>(counts.samples), 48000, 3000);
        EXPECT_NEAR(counts.lastVideo, 0.96, 0.01);
    }
}

TEST(MediaFile, SeekStartsAtTheAskedTime) {
    const std::string dir = pf::testing::freshDirectory("MediaFile/seek");
    auto reader = MediaFileReader::openFile(writeSample(dir, "a.mp4", sampleVideo(160, 120, 3)));
    ASSERT_TRUE(reader);
    for (double target : {2.2, 0.4, 0.0}) {
        ASSERT_TRUE(reader->seek(target));
        const auto counts = mediaFileDecodeAll(*reader, 3);
        EXPECT_GE(counts.firstVideo, target - 1e-3) << target;
        EXPECT_LT(counts.firstVideo, target + 0.05) << target;
    }
}

// A file's bytes as a source that counts what it gives, `most` bytes a read at most (a
// stream gives what has come).
class MediaCountingSource final : public pf::MediaByteSource {
public:
    MediaCountingSource(std::shared_ptr<pf::MediaByteSource> file, std::size_t most) : file_(std::move(file)), most_(most) {}
    std::int64_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        const std::int64_t n = file_->readAt(offset, out, std::min(size, most_));
        if (n > 0) given += static_cast<std::uint64_t>(n);
        return n;
    }
    std::int64_t length() override { return file_->length(); }
    std::uint64_t given = 0;

private:
    std::shared_ptr<pf::MediaByteSource> file_;
    std::size_t most_;
};

// Each fragment holds two seconds of pictures and then their sound, far apart; the demuxer
// hands their packets out in time order. The file is read about once for all that, also
// from a source that gives a few kilobytes a read.
TEST(MediaFile, AFragmentedFileIsReadAboutOnce) {
    kvr::sandbox::SampleVideoShape shape;
    shape.width = 960;
    shape.height = 540;
    shape.seconds = 4;
    shape.grain = true;
    shape.keyFrameInterval = 50;
    shape.fragmented = true;
    shape.bFrames = 2;
    const std::string bytes = kvr::testing::shapedSample(shape);
    const std::string path = writeSample(pf::testing::freshDirectory("MediaFile/fragmented"), "f.mp4", bytes);
    for (std::size_t most : {std::size_t{1} << 20, std::size_t{4096}}) {
        auto source = std::make_shared<MediaCountingSource>(pf::mediaFileByteSource(path), most);
        // The pictures are demuxed, not decoded: how the bytes are read is the same.
        pf::MediaFileReaderOptions options;
        options.decodeVideo = false;
        std::string error;
        auto reader = MediaFileReader::open(source, &error, options);
        ASSERT_TRUE(reader) << error;
        const auto counts = mediaFileDecodeAll(*reader);
        EXPECT_EQ(counts.last, MediaFileReader::Step::End) << most;
        EXPECT_NEAR(static_cast<double>(counts.samples), 4 * 48000, 3000) << most;
        EXPECT_LT(static_cast<double>(source->given), 1.5 * static_cast<double>(bytes.size()))
            << most << ": " << source->given << " bytes read of a file of " << bytes.size();
    }
}

// A frame or chunk as a key: its kind, time and a hash of its pixels or samples (the
// library's hash: a loop of our own per byte is most of this suite's time unoptimised).
std::string mediaStepKey(MediaFileReader::Step step, const pf::MediaVideoFrame& f, const pf::MediaAudioChunk& a) {
    auto hashOf = [](const void* p, std::size_t n) {
        return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(p), n));
    };
    if (step == MediaFileReader::Step::Video)
        return "v" + std::to_string(f.time) + ":" +
               std::to_string(hashOf(f.bitmap->pixels.data(), f.bitmap->pixels.size() * sizeof(std::uint32_t)));
    return "a" + std::to_string(a.time) + ":" +
           std::to_string(hashOf(a.samples.data(), a.samples.size() * sizeof(std::int16_t)));
}

// Bytes as the network gives them: reads cut short at random, and one read at or past
// `failAt` that fails (or says the end came) once, the next one at that place succeeding.
class MediaFlakyBytes final : public pf::MediaByteSource {
public:
    MediaFlakyBytes(std::string bytes, unsigned seed, std::size_t most, std::uint64_t failAt, bool asEnd)
        : bytes_(std::move(bytes)), seed_(seed), most_(most), failAt_(failAt), asEnd_(asEnd) {}
    std::int64_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        if (offset >= bytes_.size()) return 0;
        if (!failed_ && offset >= failAt_) {
            failed_ = true;
            return asEnd_ ? 0 : -1;
        }
        seed_ = seed_ * 1103515245u + 12345u;
        const std::size_t n = std::min({size, 1 + (seed_ >> 8) % most_, bytes_.size() - static_cast<std::size_t>(offset)});
        std::memcpy(out, bytes_.data() + offset, n);
        return static_cast<std::int64_t>(n);
    }
    std::int64_t length() override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::string bytes_;
    unsigned seed_;
    std::size_t most_;
    std::uint64_t failAt_;
    bool asEnd_;
    bool failed_ = false;
};

// Seeks back and forth in a fragmented file (and a plain one) read in short reads, one of
// which fails or ends early and is then read again. Whatever the reader gives is what the
// file holds: a read that failed is never passed on as bytes of the file (a header read
// over such a hole gave the wrong sound and pictures for the rest of the file).
TEST(MediaFile, AFlakySourceGivesTheFilesFramesOrAnError) {
    for (bool fragmented : {true, false}) {
        kvr::sandbox::SampleVideoShape shape;
        shape.width = 320;
        shape.height = 240;
        shape.seconds = 4;
        shape.grain = true;
        shape.fragmented = fragmented;
        shape.bFrames = 2;
        const std::string bytes = kvr::testing::shapedSample(shape);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        struct Case {
            double failAt;  // of the file's length
            std::size_t most;
            bool asEnd;
        };
        const Case cases[] = {{2.0, 4096, false}, {0.3, 1u << 20, false}, {0.6, 1u << 20, true},
                              {0.45, 30000, false}, {0.8, 977, true}, {0.95, 30000, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (fragmented ? "fragmented" : "plain") << ", failing at " << c.failAt
                                            << ", reads of at most " << c.most << (c.asEnd ? ", as an end" : ""));
            auto clean = MediaFileReader::open(std::make_shared<FuzzMediaBytes>(data, bytes.size()));
            ASSERT_TRUE(clean);
            auto reader = MediaFileReader::open(std::make_shared<MediaFlakyBytes>(
                bytes, 7, c.most, static_cast<std::uint64_t>(c.failAt * static_cast<double>(bytes.size())), c.asEnd));
            if (!reader) {
                EXPECT_LT(c.failAt, 1);
                continue;
            }
            int given = 0;
            pf::MediaVideoFrame frame;
            pf::MediaAudioChunk chunk;
            for (double t : {0.0, 2.5, 0.7, 3.1, 1.2}) {
                if (!reader->seek(t)) break;
                ASSERT_TRUE(clean->seek(t));
                for (int i = 0; i < 40; ++i) {
                    const auto step = reader->next(&frame, &chunk);
                    if (step == MediaFileReader::Step::End || step == MediaFileReader::Step::Error) break;
                    const std::string got = mediaStepKey(step, frame, chunk);
                    const auto wantStep = clean->next(&frame, &chunk);
                    ASSERT_TRUE(wantStep == MediaFileReader::Step::Video || wantStep == MediaFileReader::Step::Audio);
                    ASSERT_EQ(got, mediaStepKey(wantStep, frame, chunk)) << "seek to " << t << ", step " << i;
                    ++given;
                }
            }
            // Reads cut short, with no failure within the file, are all read.
            if (c.failAt > 1) EXPECT_EQ(given, 5 * 40);
        }
    }
}

TEST(MediaFile, ThumbnailIsTheFirstFrame) {
    const std::string dir = pf::testing::freshDirectory("MediaFile/thumb");
    const std::string path = writeSample(dir, "a.b.mp4", sampleVideo());
    auto image = pf::mediaThumbnailAtTime(path, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 160);
    EXPECT_EQ(image->pixelHeight(), 120);
    // The pattern's first bar is near white.
    EXPECT_GT(image->rgbaAtPixel(2, 2)[0], 200);
    EXPECT_FALSE(pf::mediaThumbnailAtTime(dir + "/missing.mp4", 0));
}

TEST(MediaFile, RemuxJoinsPartsAndKeepsWhatIsReadableOfACutOne) {
    const std::string dir = pf::testing::freshDirectory("MediaFile/remux");
    const std::string& one = sampleVideo(160, 120, 1);
    const std::string a = writeSample(dir, "part1.mp4", one);
    const std::string b = writeSample(dir, "part2.mp4", sampleVideo(160, 120, 3));
    auto joined = pf::mediaRemuxFiles({a, b}, dir + "/all.mp4");
    ASSERT_TRUE(joined.ok) << joined.error;
    EXPECT_FALSE(joined.inputsCut);
    EXPECT_NEAR(joined.duration, 4.0, 0.1);
    auto reader = MediaFileReader::openFile(dir + "/all.mp4");
    ASSERT_TRUE(reader);
    EXPECT_NEAR(reader->info().duration, 4.0, 0.15);
    EXPECT_EQ(mediaFileDecodeAll(*reader).frames, 100);
    EXPECT_FALSE(std::filesystem::exists(dir + "/all.mp4.part"));

    // A part without sound adds to the video track only.
    const std::string silent = writeSample(dir, "silent.mp4", sampleVideo(160, 120, 1, true, false));
    auto mixed = pf::mediaRemuxFiles({silent, a}, dir + "/mixed.mp4");
    ASSERT_TRUE(mixed.ok) << mixed.error;
    auto mixedReader = MediaFileReader::openFile(dir + "/mixed.mp4");
    ASSERT_TRUE(mixedReader);
    EXPECT_TRUE(mixedReader->info().hasAudio);
    EXPECT_EQ(mediaFileDecodeAll(*mixedReader).frames, 50);

}

// What a merged file holds, as decoded: its streams, each picture's time and size, and
// where its sound starts and ends.
struct MergedFacts {
    unsigned streams = 0;
    double duration = 0;
    int rotation = 0;
    std::vector<double> pictures;
    std::set<std::pair<int, int>> sizes;
    std::vector<std::pair<double, double>> sound;  // chunks: start, end
    MediaFileReader::Step last = MediaFileReader::Step::End;
};

MergedFacts mergedFacts(const std::string& path) {
    MergedFacts facts;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) == 0) {
        facts.streams = format->nb_streams;
        avformat_close_input(&format);
    }
    auto reader = MediaFileReader::openFile(path);
    EXPECT_TRUE(reader) << path;
    if (!reader) return facts;
    facts.duration = reader->info().duration;
    facts.rotation = reader->info().rotation;
    pf::MediaVideoFrame frame;
    pf::MediaAudioChunk chunk;
    for (int i = 0; i < 5000; ++i) {
        facts.last = reader->next(&frame, &chunk);
        if (facts.last == MediaFileReader::Step::Video) {
            facts.pictures.push_back(frame.time);
            facts.sizes.insert({frame.bitmap->width, frame.bitmap->height});
        } else if (facts.last == MediaFileReader::Step::Audio) {
            facts.sound.push_back({chunk.time, chunk.time + static_cast<double>(chunk.samples.size()) / 48000});
        } else {
            break;
        }
    }
    return facts;
}

// The first picture at or after `t`, and the first sound chunk starting at or after it.
double mergedPictureFrom(const MergedFacts& f, double t) {
    for (double p : f.pictures)
        if (p >= t - 1e-3) return p;
    return -1;
}
double mergedSoundFrom(const MergedFacts& f, double t) {
    for (const auto& c : f.sound)
        if (c.first >= t - 1e-3) return c.first;
    return -1;
}

kvr::sandbox::SampleVideoShape mediaShape(int width, int height, double seconds, bool video = true, bool audio = true) {
    auto shape = kvr::testing::sampleShape(width, height, seconds, true, audio);
    shape.video = video;
    return shape;
}

TEST(MediaFile, RemuxOfPartsThatDifferEncodesThemToTheFirstPartsShape) {
    struct Case {
        const char* name;
        std::vector<kvr::sandbox::SampleVideoShape> parts;
        std::pair<int, int> size;  // of every merged picture
        double duration;
        // Where a join's picture and sound must both start, after a part with both.
        std::vector<double> joins;
        double soundStarts = 0;
    };
    auto mpeg4 = mediaShape(160, 120, 1);
    mpeg4.h264 = false;
    auto turned = mediaShape(160, 120, 1);
    turned.rotation = 90;
    std::vector<Case> cases = {
        {"two sizes", {mediaShape(160, 120, 1), mediaShape(320, 240, 2)}, {160, 120}, 3, {1}},
        {"larger first, and a wider part padded", {mediaShape(320, 240, 1), mediaShape(160, 90, 1)}, {320, 240}, 2, {1}},
        {"another codec", {mediaShape(160, 120, 1), mpeg4}, {160, 120}, 2, {1}},
        {"a turned part among upright ones", {mediaShape(160, 120, 1), turned, mediaShape(160, 120, 1)}, {160, 120}, 3,
         {1, 2}},
        // A silent part, then one of another size: its sound starts with its picture.
        {"silent first", {mediaShape(160, 120, 1, true, false), mediaShape(320, 240, 1)}, {160, 120}, 2, {}, 1},
        // A part of sound alone between two sizes: the next picture comes where it ended.
        {"sound only between", {mediaShape(160, 120, 1), mediaShape(0, 0, 1, false), mediaShape(240, 180, 1)},
         {160, 120}, 3, {}},
        // The first part is turned: the merged pictures stand upright at its shown size.
        {"turned first", {turned, mediaShape(320, 240, 1)}, {120, 160}, 2, {1}},
        // Sound alone first (it ends with its last whole frame, at 0.982 s): the pictures
        // begin where it ended, in the first picture's size.
        {"sound only first", {mediaShape(0, 0, 1, false), mediaShape(160, 120, 1), mediaShape(320, 240, 1)},
         {160, 120}, 2.982, {0.982, 1.982}},
    };
    // A part whose sound is of a low rate (8 kHz: its last AAC frame's padding past the
    // part's end is up to 128 ms), between parts of 48 kHz and last: cut at its own end,
    // so the next part's sound stays with its pictures and the sound ends with them.
    {
        auto low = mediaShape(160, 120, 1.04);
        low.audioRate = 8000;
        low.soundToTheEnd = true;
        auto turnedLow = low;
        turnedLow.rotation = 90;
        cases.push_back({"a low-rate part between", {mediaShape(160, 120, 1), low, mediaShape(160, 120, 1)}, {160, 120},
                         3.04, {1, 2.04}});
        cases.push_back({"a low-rate part last", {mediaShape(160, 120, 1), turnedLow}, {160, 120}, 2.04, {1}});
    }
    // Many parts of changing sizes: every join in step, and the short stretch without sound
    // at each part's end does not add up to sound ahead of the pictures.
    {
        Case many{"many parts", {}, {160, 120}, 6, {}};
        const std::pair<int, int> sizes[] = {{160, 120}, {320, 240}, {240, 180}};
        for (int i = 0; i < 6; ++i) {
            many.parts.push_back(mediaShape(sizes[i % 3].first, sizes[i % 3].second, 1));
            if (i > 0) many.joins.push_back(i);
        }
        cases.push_back(many);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = pf::testing::freshDirectory("MediaFile/remuxDiffer");
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < c.parts.size(); ++i)
            paths.push_back(writeSample(dir, "p" + std::to_string(i) + ".mp4", kvr::testing::shapedSample(c.parts[i])));
        const auto merged = pf::mediaRemuxFiles(paths, dir + "/all.mp4");
        ASSERT_TRUE(merged.ok) << merged.error;
        EXPECT_TRUE(merged.reencoded);
        EXPECT_NEAR(merged.duration, c.duration, 0.05);
        const auto f = mergedFacts(dir + "/all.mp4");
        EXPECT_EQ(f.last, MediaFileReader::Step::End);
        EXPECT_EQ(f.streams, 2u);
        EXPECT_EQ(f.rotation, 0);
        EXPECT_NEAR(f.duration, c.duration, 0.1);
        EXPECT_EQ(f.sizes, (std::set<std::pair<int, int>>{c.size}));
        ASSERT_FALSE(f.pictures.empty());
        ASSERT_FALSE(f.sound.empty());
        EXPECT_NEAR(f.sound.front().first, c.soundStarts, 0.03);
        EXPECT_NEAR(f.sound.back().second, c.duration, std::string(c.name).find("low-rate") == std::string::npos ? 0.08 : 0.02);
        EXPECT_NEAR(f.pictures.back(), c.duration - 0.04, 0.045);
        for (double join : c.joins) {
            EXPECT_NEAR(mergedPictureFrom(f, join), join, 0.021) << join;
            EXPECT_NEAR(mergedSoundFrom(f, join - 0.01), join, 0.03) << join;
        }
        if (std::string(c.name) == "sound only between") EXPECT_NEAR(mergedPictureFrom(f, 1.5), 2.0, 0.021);
    }

    // The padding is black and the picture is whole: a 16:9 part on a 4:3 picture.
    const std::string dir = pf::testing::freshDirectory("MediaFile/remuxPad");
    const auto first = writeSample(dir, "a.mp4", kvr::testing::shapedSample(mediaShape(160, 120, 1)));
    const auto wide = writeSample(dir, "b.mp4", kvr::testing::shapedSample(mediaShape(320, 180, 1)));
    ASSERT_TRUE(pf::mediaRemuxFiles({first, wide}, dir + "/all.mp4").ok);
    auto image = pf::mediaThumbnailAtTime(dir + "/all.mp4", 1.5);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 160);
    for (int y : {2, 117}) EXPECT_LT(image->rgbaAtPixel(80, y)[0], 24) << y;  // above and below: black
    EXPECT_GT(image->rgbaAtPixel(80, 60)[0] + image->rgbaAtPixel(80, 60)[1], 60);  // the picture
}

// A part whose picture size changes mid-way (a screen turned while it was recorded): its
// pictures at `first` for one second, then at `second` for one more, in one H.264 track
// whose set-up comes with its pictures. Pictures only. Empty when no H.264 encoder.
std::string mediaFileResizedPart(const std::string& path, std::pair<int, int> first, std::pair<int, int> second) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    AVFormatContext* out = nullptr;
    if (!codec || avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0) return {};
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = stream && packet && frame && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    bool headerWritten = false;
    std::int64_t pts = 0;
    for (const auto& [w, h] : {first, second}) {
        AVCodecContext* enc = ok ? avcodec_alloc_context3(codec) : nullptr;
        ok = enc != nullptr;
        if (ok) {
            enc->width = w;
            enc->height = h;
            enc->pix_fmt = AV_PIX_FMT_YUV420P;
            enc->time_base = AVRational{1, 25};
            enc->framerate = AVRational{25, 1};
            enc->gop_size = 25;
            enc->max_b_frames = 0;
            AVDictionary* opts = nullptr;
            av_dict_set(&opts, "preset", "ultrafast", 0);
            ok = avcodec_open2(enc, codec, &opts) >= 0;
            av_dict_free(&opts);
        }
        if (ok && !headerWritten) {
            ok = avcodec_parameters_from_context(stream->codecpar, enc) >= 0;
            stream->time_base = AVRational{1, 25};
            ok = ok && avformat_write_header(out, nullptr) >= 0;
            headerWritten = ok;
        }
        av_frame_unref(frame);
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = w;
        frame->height = h;
        ok = ok && av_frame_get_buffer(frame, 0) >= 0;
        for (int i = 0; ok && i <= 25; ++i) {
            if (i < 25) {
                ok = av_frame_make_writable(frame) >= 0;
                for (int plane = 0; ok && plane < 3; ++plane)
                    for (int y = 0; y < (plane ? h / 2 : h); ++y)
                        std::memset(frame->data[plane] + y * frame->linesize[plane], plane ? 128 : 40 + 4 * i,
                                    static_cast<std::size_t>(plane ? w / 2 : w));
                frame->pts = pts++;
            }
            ok = ok && avcodec_send_frame(enc, i < 25 ? frame : nullptr) >= 0;
            while (ok && avcodec_receive_packet(enc, packet) == 0) {
                av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
                packet->duration = 1;
                packet->stream_index = 0;
                ok = av_interleaved_write_frame(out, packet) >= 0;
            }
        }
        avcodec_free_context(&enc);
    }
    ok = ok && headerWritten && av_write_trailer(out) >= 0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok ? path : std::string();
}

TEST(MediaFile, RemuxOfAPartWhoseSizeChangesGivesOnePictureSize) {
    const std::string dir = pf::testing::freshDirectory("MediaFile/remuxResized");
    const std::string resized = mediaFileResizedPart(dir + "/resized.mp4", {160, 120}, {320, 240});
    ASSERT_FALSE(resized.empty());
    const auto alone = mergedFacts(resized);
    ASSERT_EQ(alone.sizes.size(), 2u) << "the sample changes its size";
    const std::string upright = writeSample(dir, "b.mp4", kvr::testing::shapedSample(mediaShape(160, 120, 1, true, false)));
    // Alone (the repair of one recording), twice, and before a part of the first size.
    for (const auto& parts : std::vector<std::vector<std::string>>{{resized}, {resized, resized}, {resized, upright}}) {
        SCOPED_TRACE(parts.size());
        const auto merged = pf::mediaRemuxFiles(parts, dir + "/all.mp4");
        ASSERT_TRUE(merged.ok) << merged.error;
        const auto f = mergedFacts(dir + "/all.mp4");
        EXPECT_EQ(f.last, MediaFileReader::Step::End);
        EXPECT_EQ(f.sizes, (std::set<std::pair<int, int>>{{160, 120}}));
        EXPECT_EQ(f.pictures.size(), 50u * parts.size() - (parts.back() == upright ? 25 : 0));
    }
}

TEST(MediaFile, RemuxOfPartsWithOddStartTimesKeepsEachPartInStep) {
    struct Case {
        const char* name;
        double videoStart, audioStart;
        int bFrames;
        int rotation;
    };
    const std::vector<Case> cases = {
        {"both start late", 0.5, 0.5, 0, 0},
        {"sound before the picture", 0.4, 0.2, 0, 0},
        {"picture before the sound", 0.2, 0.4, 0, 0},
        {"decode times before 0", 0, 0, 2, 0},
        {"turned, late, with B-frames", 0.3, 0.3, 2, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = mediaShape(160, 120, 1);
        shape.videoStartSeconds = c.videoStart;
        shape.audioStartSeconds = c.audioStart;
        shape.bFrames = c.bFrames;
        shape.rotation = c.rotation;
        const std::string dir = pf::testing::freshDirectory("MediaFile/remuxOdd");
        const std::string bytes = kvr::testing::shapedSample(shape);
        const std::string a = writeSample(dir, "a.mp4", bytes), b = writeSample(dir, "b.mp4", bytes);
        const auto merged = pf::mediaRemuxFiles({a, b, a}, dir + "/all.mp4");
        ASSERT_TRUE(merged.ok) << merged.error;
        EXPECT_FALSE(merged.reencoded);
        // Each part as it is alone: from its first track's start to its end.
        const auto alone = mergedFacts(a);
        ASSERT_FALSE(alone.pictures.empty());
        ASSERT_FALSE(alone.sound.empty());
        const double part = std::max(alone.pictures.back() + 0.04, alone.sound.back().second);
        EXPECT_NEAR(part, 1 + std::abs(c.videoStart - c.audioStart), 0.05);
        const auto f = mergedFacts(dir + "/all.mp4");
        EXPECT_EQ(f.last, MediaFileReader::Step::End);
        EXPECT_EQ(f.rotation, c.rotation);
        EXPECT_EQ(f.pictures.size(), 75u);
        EXPECT_NEAR(merged.duration, 3 * part, 0.03);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mergedPictureFrom(f, k * part), k * part + alone.pictures.front(), 0.021) << k;
            EXPECT_NEAR(mergedSoundFrom(f, k * part + alone.sound.front().first - 0.01),
                        k * part + alone.sound.front().first, 0.03)
                << k;
        }
        // Each picture once, in order.
        EXPECT_TRUE(std::is_sorted(f.pictures.begin(), f.pictures.end()));
        EXPECT_EQ(std::adjacent_find(f.pictures.begin(), f.pictures.end()), f.pictures.end());

        // The thumbnail of such a part is its first picture, turned as shown.
        auto image = pf::mediaThumbnailAtTime(a, 1.0 / 60);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.rotation == 90 ? 120 : 160);
    }
}

// Broken and hostile variants of a sample, each refused at open or ended by the decoder.
std::string mediaFilePatched(std::string bytes, const std::string& box, std::size_t at, const std::string& with) {
    // Inside the index (the file type's brands name "avc1" too).
    const auto found = bytes.find(box, bytes.find("moov"));
    if (found == std::string::npos) return {};
    bytes.replace(found + at, with.size(), with);
    return bytes;
}

// The four size bytes in front of a box's name.
std::string mediaFileBoxSizePatched(std::string bytes, const std::string& box, const std::string& size) {
    const auto found = bytes.find(box, bytes.find("moov"));
    if (found == std::string::npos || found < 4) return {};
    bytes.replace(found - 4, 4, size);
    return bytes;
}

TEST(MediaFile, BrokenFilesEndInARefusalOrAnEnd) {
    const std::string& good = sampleVideo();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string huge("\xff\xff\xff\xf0", 4);
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not a video", std::string(5000, 'x')},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut after the header", good.substr(0, 2000)},
        {"wrong codec", mediaFilePatched(good, "avc1", 0, "png ")},
        {"absurd dimensions", mediaFilePatched(good, "avc1", 28, "\xff\xff\xff\xff")},
        {"lying sample sizes", mediaFilePatched(good, "stsz", 12, huge + huge)},
        {"lying box size", mediaFileBoxSizePatched(good, "trak", huge)},
        {"box past the end", mediaFileBoxSizePatched(good, "mdat", huge)},
        {"lying chunk offsets", mediaFilePatched(good, "stco", 12, huge + huge + huge)},
        {"lying duration", mediaFilePatched(good, "mvhd", 20, huge + huge)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = MediaFileReader::open(std::make_shared<FuzzMediaBytes>(
            reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()));
        if (!reader) continue;
        const auto counts = mediaFileDecodeAll(*reader);
        EXPECT_NE(counts.last, MediaFileReader::Step::Video);
        EXPECT_NE(counts.last, MediaFileReader::Step::Audio);
    }
    // The plain cases are refused outright.
    for (const auto* name : {"empty", "not a video", "wrong codec"}) {
        const auto& c = *std::find_if(cases.begin(), cases.end(), [&](const Case& k) { return std::string(k.name) == name; });
        EXPECT_FALSE(MediaFileReader::open(std::make_shared<FuzzMediaBytes>(
            reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size())))
            << name;
    }
}

TEST(MediaFileFuzzCorpus, SavedFilesReplay) {
    auto dir = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "media_file";
    int replayed = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzzMediaFileOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path().filename();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
