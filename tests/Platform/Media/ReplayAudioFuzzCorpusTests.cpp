// Replays the saved replay-audio inputs of the fuzz target as an ordinary test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Platform/Foundation/BuildPaths.h"

// Feeds each regular file of the replay-audio corpus, read as raw bytes, to the fuzz target
// compiled in below, whose entry point is renamed here so that it does not clash with another
// target's in the same program.
#define LLVMFuzzerTestOneInput fuzzReplayAudioOneInput
#include "../../../fuzz/fuzz_replay_audio.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

TEST(ReplayAudioFuzzCorpus, SavedInputsReplay) {
    auto dir = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "replay_audio";
    int replayed = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzzReplayAudioOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path().filename();
        ++replayed;
    }
    // Fails when the directory holds no regular file, since the loop would then check nothing.
    EXPECT_GT(replayed, 0);
}

}  // namespace
