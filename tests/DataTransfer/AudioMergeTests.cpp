// The audio merge over WAV files (content checked, bad inputs reported in the
// completion) and the mute facade over the lesson's command side.

#include "CommandFixture.h"

#include "DataTransfer/AudioMergeHandler.h"
#include "DataTransfer/BlockHandler.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"

namespace audiomergetest {
namespace {

// Writes the low `width` bytes of `value`, lowest byte first, and drops anything above them. 8000
// is 0x1F40, so mergeLe(8000, 4) gives 40 1F 00 00.
std::string mergeLe(std::uint64_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A PCM WAV file written by hand: `samples` 16-bit values; the header fields may be spoilt.
struct MergeWav {
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 8000;
    std::uint16_t channels = 1;
    // Bytes per frame: one channel of 16 bits makes 2. bytes() writes it as given and also derives
    // the byte rate from it.
    std::uint16_t blockAlign = 2;
    // Added only to the size the data chunk declares. The bytes written and the RIFF size stay
    // true, so a non-zero value makes the header lie about its data.
    std::int64_t dataSizeExtra = 0;
    std::string bytes() const {
        std::string data;
        for (auto s : samples) data += mergeLe(static_cast<std::uint16_t>(s), 2);
        std::string fmt = mergeLe(1, 2) + mergeLe(channels, 2) + mergeLe(rate, 4) + mergeLe(rate * blockAlign, 4) +
                          mergeLe(blockAlign, 2) + mergeLe(16, 2);
        // The LIST chunk declares 3 bytes, and the zero after "abc" pads it to an even length. A
        // reader must step over 4 bytes to land on "data". The zero is built as a std::string
        // because a "\0" literal would append nothing.
        std::string chunks = "fmt " + mergeLe(fmt.size(), 4) + fmt + "LIST" + mergeLe(3, 4) + "abc" + std::string(1, '\0') +
                             "data" + mergeLe(data.size() + dataSizeExtra, 4) + data;
        return "RIFF" + mergeLe(4 + chunks.size(), 4) + "WAVE" + chunks;
    }
};

class AudioMerge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory("DataTransfer/AudioMerge")));
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(pf::AppFolders::documents(), true));
        // The name ends in .m4a, yet mergedSamples() expects a WAV file there.
        out_ = pf::AppFolders::documents() + "/merged.m4a";
    }
    void TearDown() override { pf::RunLoop::main().reset(); }

    static std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = pf::AppFolders::documents() + "/" + name;
        EXPECT_TRUE(pf::FileManager::createFileAtPath(path, {bytes.begin(), bytes.end()}));
        return path;
    }
    // Turns the callback interface into a plain return value by running the loop until the
    // completion has stored a status. If none comes, the expectation fails and a default status is
    // returned.
    kvr::AudioMergeStatus merge(const std::vector<std::string>& paths) {
        std::vector<std::string> order;
        std::optional<kvr::AudioMergeStatus> status;
        kvr::AudioMergeHandler::audioMergeAndDataPathsStartCompletionFileOutPath(
            paths, [&] { order.push_back("start"); },
            [&](const kvr::AudioMergeStatus& s) {
                order.push_back("done");
                status = s;
            },
            out_);
        EXPECT_EQ(order, (std::vector<std::string>{"start"})) << "start at once, completion later";
        EXPECT_TRUE(pf::testing::runUntil([&] { return status.has_value(); }));
        EXPECT_EQ(order, (std::vector<std::string>{"start", "done"}));
        return status.value_or(kvr::AudioMergeStatus{});
    }
    // The samples of the merged file, read by hand.
    std::vector<std::int16_t> mergedSamples() const {
        auto bytes = pf::FileManager::contentsAtPath(out_).value_or(std::vector<std::uint8_t>{});
        std::string b(bytes.begin(), bytes.end());
        EXPECT_GE(b.size(), 44u);
        // EXPECT_GE doesn't stop the function, and substr throws when its offset lies past the
        // end. A missing output file reads as empty and leaves here too.
        if (b.size() < 44) return {};
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(b.substr(20, 4), mergeLe(1, 2) + mergeLe(1, 2)) << "PCM, mono";
        EXPECT_EQ(b.substr(24, 4), mergeLe(8000, 4));
        // 12 bytes of RIFF header and 24 of fmt chunk put "data" at 36, so the inputs' LIST chunks
        // must not be carried over.
        EXPECT_EQ(b.substr(36, 4), "data");
        std::vector<std::int16_t> out;
        // Each byte goes through uint8_t so that a low byte of 0x80 or more isn't sign-extended
        // over the high one.
        for (std::size_t i = 44; i + 1 < b.size(); i += 2)
            out.push_back(static_cast<std::int16_t>(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8));
        EXPECT_EQ(b.substr(40, 4), mergeLe(out.size() * 2, 4));
        // The RIFF size leaves out the first 8 bytes: ten samples make a 64-byte file that
        // declares 56.
        EXPECT_EQ(b.substr(4, 4), mergeLe(b.size() - 8, 4));
        return out;
    }

    std::string out_;
};

TEST_F(AudioMerge, TwoFilesPlayInListOrder) {
    auto paths = kvr::AudioMergeHandler::localAudioPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], pf::AppFolders::documents() + "/12345678902.aac");
    EXPECT_EQ(paths[1], pf::AppFolders::documents() + "/12345678903.aac");
    // WAV content under an .aac name: the merge has to go by the bytes, not the extension. The
    // samples include both 16-bit extremes, which must come through unscaled.
    write("12345678902.aac", MergeWav{{1, -2, 300, -32768}}.bytes());
    write("12345678903.aac", MergeWav{{7, 8, 32767, 0, -1, 5}}.bytes());

    auto asset = kvr::AudioMergeHandler::getAVAssetWithPath(paths[1]);
    ASSERT_TRUE(asset);
    EXPECT_DOUBLE_EQ(asset->duration(), 6.0 / 8000);

    auto status = merge(paths);
    EXPECT_TRUE(status.exported) << status.error;
    EXPECT_TRUE(status.skippedPaths.empty());
    EXPECT_EQ(mergedSamples(), (std::vector<std::int16_t>{1, -2, 300, -32768, 7, 8, 32767, 0, -1, 5}));
}

TEST_F(AudioMerge, BadInputsAreSkippedAndReported) {
    const std::string good = write("good.wav", MergeWav{{1, 2, 3}}.bytes());
    MergeWav pastEnd{{4, 5}};
    // Two samples are 4 bytes, but the header now declares 1004.
    pastEnd.dataSizeExtra = 1000;
    MergeWav badAlign{{4, 5}};
    badAlign.blockAlign = 3;
    MergeWav otherRate{{4, 5}};
    otherRate.rate = 16000;
    MergeWav huge{{4, 5}};
    // The declared size becomes 4 + 0xFFFFFFF0 - 4 = 0xFFFFFFF0. It still fits the 32-bit field,
    // but adding the chunk's offset in 32 bits could wrap round and pass a bounds check.
    huge.dataSizeExtra = 0xFFFFFFF0ll - 4;
    const std::vector<std::string> bad = {
        write("text.wav", "not audio at all"),
        write("past_end.wav", pastEnd.bytes()),
        write("huge_size.wav", huge.bytes()),
        write("bad_align.wav", badAlign.bytes()),
        write("other_rate.wav", otherRate.bytes()),
        write("truncated.wav", MergeWav{{4, 5}}.bytes().substr(0, 30)),
        write("empty.wav", ""),
        pf::AppFolders::documents() + "/missing.wav",
    };
    // The good file stands at both ends, so a skipped input must not end the merge, and a path
    // listed twice is played twice.
    std::vector<std::string> inputs = {good};
    inputs.insert(inputs.end(), bad.begin(), bad.end());
    inputs.push_back(good);
    auto status = merge(inputs);
    EXPECT_TRUE(status.exported) << status.error;
    EXPECT_EQ(status.skippedPaths, bad);
    EXPECT_EQ(mergedSamples(), (std::vector<std::int16_t>{1, 2, 3, 1, 2, 3}));
}

TEST_F(AudioMerge, NothingToWriteIsAFailure) {
    auto none = merge({});
    EXPECT_FALSE(none.exported);
    EXPECT_FALSE(none.error.empty());
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(out_));

    // Both tags are in place, but no chunk follows them.
    auto onlyBad = merge({write("text.wav", "RIFF....WAVE")});
    EXPECT_FALSE(onlyBad.exported);
    EXPECT_EQ(onlyBad.skippedPaths.size(), 1u);

    // A file already at the output path is left alone.
    write("merged.m4a", "keep me");
    // The input is valid, so the failure has to come from the occupied output path.
    auto taken = merge({write("a.wav", MergeWav{{1}}.bytes())});
    EXPECT_FALSE(taken.exported);
    auto kept = pf::FileManager::contentsAtPath(out_).value_or(std::vector<std::uint8_t>{});
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
}

using MuteFacade = commandtest::CommandTest;

TEST_F(MuteFacade, PassesTheMutesToTheCommandSide) {
    auto handler = kvr::BlockHandler::createWithSession(commands_);
    kvr::BlockInterface& mutes = *handler;
    mutes.blockAllUserWithCourseIdIsBlock("CR1004", true);
    mutes.blockUserWithCourseIdUserId("CR1004", "40001_4");
    mutes.unblockUserWithCourseIdUserId("CR1004", "40001_4");
    auto all = sent(3);
    ASSERT_EQ(all.size(), 3u);
    for (auto& [target, envelope] : all) {
        EXPECT_EQ(target, "CR1004");
        // The empty default makes an envelope without the key fail the comparison instead of
        // throwing.
        EXPECT_EQ(envelope.value("ActionTypeKey", ""), "send_mute");
    }
    // The calls name the course first, the stored lines the user first, with "all" for the whole
    // course. The lines must keep the order of the calls.
    EXPECT_EQ(stored_, (std::vector<std::string>{"all CR1004 on", "40001_4 CR1004 on", "40001_4 CR1004 off"}));

}

}  // namespace
}  // namespace audiomergetest
