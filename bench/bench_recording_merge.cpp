// links: CoupleBase Sandbox
// The merge of a lesson's ten recording parts (1280 x 720, 6 s, about 1.4 MB each) into one
// file by the recordings manager (each part checked, the remux, the merged file verified,
// its thumbnail taken, the parts deleted), against copying the same bytes into one file
// (goal: within 1.5x); and the remux alone against the same copy.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../sandbox/lib/SampleVideos.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "CoupleBase/Views/VideoRecorder/ScreenRecorderManager.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaFile.h"
#include "anchor.h"

namespace {

constexpr int kMergeParts = 10;

struct MergeBench {
    std::string partBytes;
    std::string folder;  // the signed-in teacher's new recordings
    std::vector<std::string> parts;

    static MergeBench& shared() {
        static MergeBench bench = [] {
            MergeBench b;
            const auto home = std::filesystem::temp_directory_path() / ("kvr-bench-merge-" + std::to_string(::getpid()));
            std::filesystem::remove_all(home);
            pf::AppFolders::setHome(home.string());
            auto user = kvr::UserModel::create();
            user->setUid("90001");
            user->setRole(1);
            kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
            b.folder = kvr::ScreenRecorderManager::shareScreenRecorderManager()->folderPath();
            kvr::sandbox::SampleVideoShape shape;  // a part of a screen recording
            shape.width = 1280;
            shape.height = 720;
            shape.seconds = 6;
            shape.grain = true;
            b.partBytes = kvr::sandbox::makeSampleVideo(shape);
            for (int n = 0; n < kMergeParts; ++n) b.parts.push_back(b.folder + "B1_kvr_" + std::to_string(n) + ".mp4");
            return b;
        }();
        return bench;
    }
    void writeParts() const {
        for (const auto& part : parts) std::ofstream(part, std::ios::binary) << partBytes;
    }
};

// The ten parts' bytes, one after another, into one file.
void mergeBenchCopy(const MergeBench& bench, const std::string& out) {
    std::vector<char> buffer(1 << 20);
    std::FILE* to = std::fopen(out.c_str(), "wb");
    for (const auto& part : bench.parts) {
        std::FILE* from = std::fopen(part.c_str(), "rb");
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), from)) > 0;) std::fwrite(buffer.data(), 1, n, to);
        std::fclose(from);
    }
    std::fclose(to);
}

void mergeBenchPump(const bool& done) {
    while (!done) {
        pf::RunLoop::main().drain();
        if (!done) pf::RunLoop::main().waitForWork(0.0005);
    }
}

void BM_RecordingMergeAnchor(benchmark::State& state) {
    auto& bench = MergeBench::shared();
    bench.writeParts();
    const std::string out = bench.folder + "copy.mp4";
    for (auto _ : state) mergeBenchCopy(bench, out);
    std::filesystem::remove(out);
    state.SetBytesProcessed(state.iterations() * std::int64_t(bench.partBytes.size()) * kMergeParts);
}
BENCHMARK(BM_RecordingMergeAnchor)->Unit(benchmark::kMillisecond);

void BM_RecordingMerge(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    auto& bench = MergeBench::shared();
    auto manager = kvr::ScreenRecorderManager::shareScreenRecorderManager();
    const std::string out = manager->fileOutputWithName("B1");
    bool failed = false;
    // Writing the parts again is set-up: only the merge is timed.
    auto merge = [&]() -> double {
        std::filesystem::remove(out);
        bench.writeParts();
        bool done = false;
        const auto start = bench::Clock::now();
        manager->mergeVideoWithDataArrayAndFilePathStartAndFileInfoAndComplete(
            bench.parts, out, nullptr, [](const std::string&, const std::shared_ptr<ui::Image>&, std::int64_t) {},
            [&](bool success, const std::string&) {
                failed = failed || !success;
                done = true;
            });
        mergeBenchPump(done);
        return bench::nanosSince(start);
    };
    auto copy = [&]() -> double {
        bench.writeParts();
        const auto start = bench::Clock::now();
        mergeBenchCopy(bench, bench.folder + "copy.mp4");
        return bench::nanosSince(start);
    };
    bench::loopInterleavedWithRatio(state, "vs_copy", copy, merge);
    if (failed) state.SkipWithError("a merge failed");
    state.counters["part_kb"] = double(bench.partBytes.size()) / 1024;
}
BENCHMARK(BM_RecordingMerge)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The remux alone (no checks, no thumbnail, no deletions), against the same copy.
void BM_RecordingRemux(benchmark::State& state) {
    auto& bench = MergeBench::shared();
    bench.writeParts();
    const std::string out = bench.folder + "remux.mp4";
    bool failed = false;
    auto remux = [&] { failed = failed || !pf::mediaRemuxFiles(bench.parts, out).ok; };
    auto copy = [&] { mergeBenchCopy(bench, bench.folder + "copy.mp4"); };
    bench::loopInterleavedWithRatio(state, "vs_copy", copy, remux);
    if (failed) state.SkipWithError("a remux failed");
}
BENCHMARK(BM_RecordingRemux)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
