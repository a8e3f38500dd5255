// Media files over FFmpeg: a sample decodes in full, seeks land on their time, thumbnails,
// the remux of parts, and broken or hostile files end in a refusal, never a crash or hang.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

    // A part of another codec or size is refused and nothing is written.
    for (const std::string& other : {sampleVideo(160, 120, 1, false), sampleVideo(320, 240, 1)}) {
        const std::string odd = writeSample(dir, "odd.mp4", other);
        auto refused = pf::mediaRemuxFiles({a, odd}, dir + "/refused.mp4");
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(std::filesystem::exists(dir + "/refused.mp4"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/refused.mp4.part"));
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
