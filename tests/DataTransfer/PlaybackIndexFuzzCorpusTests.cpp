// Replays the saved recording index inputs of the fuzz target as an ordinary test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Platform/Foundation/BuildPaths.h"

// Renames the fuzz target's entry point while its source is included, so it becomes an ordinary
// function that the test can call by its own name.
#define LLVMFuzzerTestOneInput fuzzPlaybackIndexOneInput
#include "../../fuzz/fuzz_playback_index.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

TEST(PlaybackIndexFuzzCorpus, SavedInputsReplay) {
    auto dir = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "playback_index";
    int replayed = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzzPlaybackIndexOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path().filename();
        ++replayed;
    }
    // An empty corpus folder would otherwise pass without replaying anything.
    EXPECT_GT(replayed, 0);
}

}  // namespace
