// Replays the saved model corpus through the fuzz entry point as an ordinary test.

#include <gtest/gtest.h>

#include "Platform/Foundation/BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The rename gives the entry point its own name in this test binary, so including the fuzz source
// does not define the symbol that libFuzzer's driver calls.
#define LLVMFuzzerTestOneInput fuzzModelsOneInput
#include "../../fuzz/fuzz_models.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

TEST(ModelFuzzCorpus, ModelsCorpus) {
    auto dir = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "models";
    int files = 0;
    // Subfolders are not entered, and a missing folder throws, which fails the test.
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzzModelsOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path();
    }
    // Without this count an empty folder would pass with nothing replayed.
    EXPECT_GT(files, 0);
}

}  // namespace
