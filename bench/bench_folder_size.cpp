// links: RVUtils PlatformFoundation
// Measuring a replay-sized folder tree: the lstat walk against the enumerating sum.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Foundation/FileManager.h"
#include "RVUtils/RVFileHelper.h"
#include "scratch.h"

namespace {

// 20 lesson folders of 50 files each, made once per process.
const std::string& replayTree() {
    // The static initializer builds the tree on first use, and both benchmarks then measure the
    // same files.
    static const std::string root = [] {
        std::string dir = bench::scratchFolder("kvr-bench-folder-size");
        // Clears what an earlier run left, so stale files cannot add to the total.
        pf::FileManager::removeItemAtPath(dir);
        // Each file holds 4,096 bytes, so the 1,000 files carry 4,096,000 bytes of content.
        std::vector<std::uint8_t> body(4096, 7);
        for (int lesson = 0; lesson < 20; ++lesson) {
            std::string folder = dir + "/lesson" + std::to_string(lesson);
            pf::FileManager::createDirectoryAtPath(folder, true);
            for (int f = 0; f < 50; ++f) pf::FileManager::createFileAtPath(folder + "/part" + std::to_string(f), body);
        }
        return dir;
    }();
    return root;
}

void BM_FolderSizeByC(benchmark::State& state) {
    const std::string& root = replayTree();
    for (auto _ : state) benchmark::DoNotOptimize(kvr::RVFileHelper::getFolderSizeWithFullPathByC(root));
    // Counts 1,020 items per pass: 1,000 files plus the 20 lesson folders, leaving out the root.
    // It must change along with the loops in replayTree.
    state.SetItemsProcessed(state.iterations() * 1020);
}
BENCHMARK(BM_FolderSizeByC);

void BM_FolderSizeEnumerated(benchmark::State& state) {
    const std::string& root = replayTree();
    for (auto _ : state) benchmark::DoNotOptimize(kvr::RVFileHelper::getFolderSizeWithPath(root));
    state.SetItemsProcessed(state.iterations() * 1020);
}
BENCHMARK(BM_FolderSizeEnumerated);

}  // namespace
