// Replays the saved fuzz corpora through the fuzz entry points as ordinary tests.

#include <gtest/gtest.h>

#include "Platform/Foundation/BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Both sources define the same entry function, so each is renamed while it is included; otherwise
// the two definitions would clash in this file.
#define LLVMFuzzerTestOneInput fuzzReplyOneInput
#include "../../fuzz/fuzz_reply.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput fuzzEnvelopeOneInput
#include "../../fuzz/fuzz_envelope.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

std::vector<std::filesystem::path> corpus(const std::string& name) {
    std::vector<std::filesystem::path> files;
    auto dir = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / name;
    // Throws when the directory is missing. The order of the files is unspecified, so no replay
    // may depend on another.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

void replay(const std::string& name, int (*entry)(const std::uint8_t*, std::size_t)) {
    auto files = corpus(name);
    // An empty corpus fails here, since the loop would otherwise pass without checking anything.
    ASSERT_FALSE(files.empty()) << name;
    for (auto& file : files) {
        // Binary mode keeps the saved bytes exact, with no line-end translation.
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << file;
    }
}

TEST(NetworkFuzzCorpus, ReplyCorpus) { replay("reply", fuzzReplyOneInput); }
TEST(NetworkFuzzCorpus, EnvelopeCorpus) { replay("envelope", fuzzEnvelopeOneInput); }

}  // namespace
