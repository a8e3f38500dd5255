// links: CoupleBase Sandbox kvr::ffmpeg
// The merge of a lesson's ten recording parts (1280 x 720, 6 s, about 1.4 MB each) into one
// file by the recordings manager (each part checked, the remux, the merged file verified,
// its thumbnail taken, the parts deleted), against FFmpeg's own concat remux of the same
// parts, as its command line does it with `-f concat -c copy` (`vs_ffmpeg`, goal: within
// 1.0x), and against copying the same bytes into one file (`vs_copy`, reported: a merge that
// remuxes, decodes a thumbnail and checks its file cannot come near a copy); and the remux
// alone against the same copy.

extern "C" {
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../sandbox/lib/SampleVideos.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "CoupleBase/Views/VideoRecorder/ScreenRecorderManager.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaFile.h"
#include "anchor.h"
#include "scratch.h"

namespace {

constexpr int kMergeParts = 10;

struct MergeBench {
    std::string partBytes;
    std::string folder;  // the signed-in teacher's new recordings
    std::vector<std::string> parts;

    static MergeBench& shared() {
        static MergeBench bench = [] {
            MergeBench b;
            const auto home = std::filesystem::path(bench::scratchFolder("kvr-bench-merge"));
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
            shape.seconds = bench::scaled(6.0, 1.0);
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

// FFmpeg's concat demuxer over a list of the parts, each packet copied into one MPEG-4
// file as its command line does (`-f concat -safe 0 -i list -c copy out.mp4`): the
// streams probed, packets interleaved, the default muxer options.
bool mergeBenchFfmpegConcat(const MergeBench& bench, const std::string& out) {
    const std::string list = bench.folder + "concat.txt";
    {
        std::ofstream file(list);
        for (const auto& part : bench.parts) file << "file '" << part << "'\n";
    }
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* in = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "safe", "0", 0);
    const bool opened = avformat_open_input(&in, list.c_str(), av_find_input_format("concat"), &options) >= 0;
    av_dict_free(&options);
    if (!opened) return false;
    AVFormatContext* to = nullptr;
    bool ok = avformat_find_stream_info(in, nullptr) >= 0 &&
              avformat_alloc_output_context2(&to, nullptr, nullptr, out.c_str()) >= 0;
    for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(to, nullptr);
        ok = stream && avcodec_parameters_copy(stream->codecpar, in->streams[i]->codecpar) >= 0;
        if (ok) stream->codecpar->codec_tag = 0;
    }
    ok = ok && avio_open(&to->pb, out.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(to, nullptr) >= 0;
    AVPacket* packet = av_packet_alloc();
    while (ok && av_read_frame(in, packet) >= 0) {
        av_packet_rescale_ts(packet, in->streams[packet->stream_index]->time_base,
                             to->streams[packet->stream_index]->time_base);
        packet->pos = -1;
        ok = av_interleaved_write_frame(to, packet) >= 0;
    }
    av_packet_free(&packet);
    ok = ok && av_write_trailer(to) >= 0;
    if (to) {
        if (to->pb) avio_closep(&to->pb);
        avformat_free_context(to);
    }
    avformat_close_input(&in);
    return ok;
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
    // Each anchor writes a new file, as the merge does: the last round's is removed first.
    auto copy = [&]() -> double {
        std::filesystem::remove(bench.folder + "copy.mp4");
        bench.writeParts();
        const auto start = bench::Clock::now();
        mergeBenchCopy(bench, bench.folder + "copy.mp4");
        return bench::nanosSince(start);
    };
    auto ffmpeg = [&]() -> double {
        std::filesystem::remove(bench.folder + "concat.mp4");
        bench.writeParts();
        const auto start = bench::Clock::now();
        failed = !mergeBenchFfmpegConcat(bench, bench.folder + "concat.mp4") || failed;
        return bench::nanosSince(start);
    };
    // The three in turn, so that each meets the same load; medians over medians.
    std::vector<double> copyNanos, ffmpegNanos, mergeNanos;
    for (auto _ : state) {
        copyNanos.push_back(copy());
        ffmpegNanos.push_back(ffmpeg());
        mergeNanos.push_back(merge());
        state.SetIterationTime(mergeNanos.back() * 1e-9);
    }
    const double mergeMedian = bench::medianOf(mergeNanos);
    const double copyMedian = bench::medianOf(copyNanos), ffmpegMedian = bench::medianOf(ffmpegNanos);
    if (copyMedian > 0) state.counters["vs_copy"] = mergeMedian / copyMedian;
    if (ffmpegMedian > 0) state.counters["vs_ffmpeg"] = mergeMedian / ffmpegMedian;
    state.counters["anchor_us"] = copyMedian * 1e-3;
    state.counters["ffmpeg_us"] = ffmpegMedian * 1e-3;
    for (const char* name : {"copy.mp4", "concat.mp4", "concat.txt"}) std::filesystem::remove(bench.folder + name);
    if (failed) state.SkipWithError("a merge failed");
    state.counters["part_kb"] = double(bench.partBytes.size()) / 1024;
}
BENCHMARK(BM_RecordingMerge)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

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
BENCHMARK(BM_RecordingRemux)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

}  // namespace
