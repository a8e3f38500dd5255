// links: DataTransfer CourseHandle BaseDatas PlatformUI PlatformFoundation kvr::cairo
// A seek in a three-hour lesson of 20,000 strokes over 300 pages (page turns, and a clear
// on every third page): the record reader finds the page current at the target time and
// the strokes since that page's last clear, and the board layer draws them into a kept
// frame. Each seek goes to another page, so the page's body file is read and parsed as a
// replay meets it. Goal: under 100 ms whatever the target.
// BM_ReplaySeekAnchor draws the same final page directly from its strokes, already parsed;
// BM_ReplaySeek reports `vs_draw` (seek / anchor) and `anchor_us`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/PlaybackManager.h"
#include "DataTransfer/PlaybackRecordFormat.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/GraphicsContext.h"
#include "anchor.h"

namespace {

constexpr int kSeekStrokes = 20000;
constexpr int kSeekPages = 300;
constexpr std::uint64_t kSeekLessonMs = 3ull * 3600 * 1000;
constexpr double kSeekW = 1024, kSeekH = 768;
constexpr const char* kSeekLesson = "BENCH3H";

nlohmann::json seekStroke(int page, int s) {
    nlohmann::json points = nlohmann::json::array();
    for (int p = 0; p < 20; ++p)
        points.push_back({{"x", -0.45 + 0.045 * p}, {"y", 0.4 * std::sin(s * 0.37 + p * 0.2) * 0.9}});
    return {{"ActionTypeKey", "data_name_action"},
            {"data", {{"actionType", 0}, {"width", 0.004}, {"pageId", page}, {"type", 4 | 64}, {"pointsArr", points}}}};
}

struct SeekLesson {
    // The first ms of every page, and each page's strokes after its last clear.
    std::vector<std::uint64_t> pageStart;
    std::vector<std::vector<std::shared_ptr<kvr::DoodleAction>>> finalStrokes;
};

// Writes the lesson's board files as the recorder lays them out.
SeekLesson writeSeekLesson() {
    SeekLesson lesson;
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(kSeekLesson);
    std::filesystem::create_directories(paths->playbackFolderPath());
    kvr::PlaybackRecordFormat::Bytes index;
    std::vector<std::vector<std::uint8_t>> bodies(kSeekPages);
    const int perPage = kSeekStrokes / kSeekPages;
    const std::uint64_t step = kSeekLessonMs / (kSeekStrokes + 2 * kSeekPages);
    std::uint64_t ts = 0;
    lesson.finalStrokes.resize(kSeekPages);
    auto add = [&](int page, int kind, const nlohmann::json& envelope) {
        const std::string text = envelope.dump();
        kvr::PlaybackDoodleIndexRecord r;
        r.ts = ts;
        r.offset = bodies[static_cast<std::size_t>(page)].size();
        r.size = text.size();
        r.pageId = static_cast<std::uint16_t>(page);
        r.cmdType = static_cast<std::uint16_t>(kind);
        bodies[static_cast<std::size_t>(page)].insert(bodies[static_cast<std::size_t>(page)].end(), text.begin(), text.end());
        auto bytes = kvr::PlaybackRecordFormat::encodeDoodleIndex(r);
        index.insert(index.end(), bytes.begin(), bytes.end());
        ts += step;
    };
    int stroke = 0;
    for (int page = 0; page < kSeekPages; ++page) {
        lesson.pageStart.push_back(ts);
        add(page, 3, {{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", page}}}});
        for (int i = 0; i < perPage + (page < kSeekStrokes % kSeekPages ? 1 : 0); ++i, ++stroke) {
            if (page % 3 == 0 && i == perPage / 2) {
                add(page, 2, {{"ActionTypeKey", "data_name_clean"}, {"data", {{"PageIdKey", page}}}});
                lesson.finalStrokes[static_cast<std::size_t>(page)].clear();
            }
            const auto envelope = seekStroke(page, stroke);
            add(page, 1, envelope);
            lesson.finalStrokes[static_cast<std::size_t>(page)].push_back(
                kvr::DoodleAction::initWithDictionary(envelope["data"]));
        }
    }
    pf::FileManager::writeAtomically(paths->doodelIndexFilePath(), index);
    for (int page = 0; page < kSeekPages; ++page)
        pf::FileManager::writeAtomically(paths->getDoodleBodyPathWithPageId(static_cast<std::uint64_t>(page)),
                                         bodies[static_cast<std::size_t>(page)]);
    return lesson;
}

const SeekLesson& seekLesson() {
    static const SeekLesson lesson = [] {
        const auto home = std::filesystem::temp_directory_path() / "kvr-bench-replay-seek";
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        pf::AppFolders::setHome(home.string());
        return writeSeekLesson();
    }();
    return lesson;
}

std::shared_ptr<kvr::DoodleDrawView> seekLayer(const std::shared_ptr<kvr::DoodleMainManager>& board) {
    auto layer = kvr::DoodleDrawView::create(ui::Rect(0, 0, kSeekW, kSeekH), board);
    layer->setBackgroundColor(ui::Color::clear());
    layer->layoutIfNeeded();
    return layer;
}

// Draws `strokes` of `page` on a cleared layer into the kept frame.
void seekDraw(kvr::DoodleDrawView& layer, kvr::DoodleMainManager& board, ui::GraphicsContext& ctx, std::int32_t page,
              const std::vector<std::shared_ptr<kvr::DoodleAction>>& strokes) {
    layer.clean();
    board.setPageId(page);
    layer.playBackDrawWithModel(strokes);
    const ui::Rect all(0, 0, kSeekW, kSeekH);
    ctx.clearRect(all);
    layer.drawRect(ctx, all);
}

// The target of seek i: late on page i * 97 % 300, after its clear.
std::uint64_t seekTarget(const SeekLesson& lesson, std::int64_t i) {
    const auto page = static_cast<std::size_t>((i * 97) % kSeekPages);
    const std::uint64_t end = page + 1 < lesson.pageStart.size() ? lesson.pageStart[page + 1] : kSeekLessonMs;
    return end - 1;
}

double seekAnchorNanos(const SeekLesson& lesson) {
    auto board = kvr::DoodleMainManager::create();
    auto layer = seekLayer(board);
    auto ctx = ui::GraphicsContext::createBitmap({kSeekW, kSeekH}, 2);
    std::int64_t i = 0;
    return bench::nanosPerCall([&] {
        const auto page = static_cast<std::size_t>((i++ * 97) % kSeekPages);
        seekDraw(*layer, *board, *ctx, static_cast<std::int32_t>(page), lesson.finalStrokes[page]);
    });
}

void BM_ReplaySeekAnchor(benchmark::State& state) {
    const auto& lesson = seekLesson();
    auto board = kvr::DoodleMainManager::create();
    auto layer = seekLayer(board);
    auto ctx = ui::GraphicsContext::createBitmap({kSeekW, kSeekH}, 2);
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto page = static_cast<std::size_t>((i++ * 97) % kSeekPages);
        seekDraw(*layer, *board, *ctx, static_cast<std::int32_t>(page), lesson.finalStrokes[page]);
    }
}
BENCHMARK(BM_ReplaySeekAnchor)->Unit(benchmark::kMillisecond);

void BM_ReplaySeek(benchmark::State& state) {
    const auto& lesson = seekLesson();
    const double anchor = seekAnchorNanos(lesson);
    auto board = kvr::DoodleMainManager::create();
    auto layer = seekLayer(board);
    auto ctx = ui::GraphicsContext::createBitmap({kSeekW, kSeekH}, 2);
    // A replay opens its reader once; the index is read at the first seek.
    auto reader = kvr::PlaybackManager::initWithCourseId(kSeekLesson);
    std::int64_t i = 0;
    std::size_t drawn = 0;
    double total = 0, worst = 0;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        bool done = false;
        reader->asyncGetOnePageDoodleListSeekTsCompleteBlock(
            seekTarget(lesson, i++), [&](const kvr::PlaybackManager::Strokes& strokes, std::uint64_t page) {
                seekDraw(*layer, *board, *ctx, static_cast<std::int32_t>(page), strokes);
                drawn = strokes.size();
                done = true;
            });
        while (!done) {
            reader->doodleReadQueue()->sync([] {});
            pf::RunLoop::main().drain();
        }
        const double nanos = bench::nanosSince(start);
        total += nanos;
        worst = std::max(worst, nanos);
    }
    const double mean = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["strokes_drawn"] = static_cast<double>(drawn);
    state.counters["anchor_us"] = anchor / 1000;
    state.counters["worst_ms"] = worst / 1e6;
    if (anchor > 0) state.counters["vs_draw"] = mean / anchor;
}
BENCHMARK(BM_ReplaySeek)->Unit(benchmark::kMillisecond);

}  // namespace
