// links: DataTransfer CourseHandle BaseDatas PlatformUI PlatformFoundation kvr::cairo
// A seek in a lesson of N hours (the argument) of 20,000 strokes over 300 pages for three
// hours, in proportion for others (page turns, and a clear on every third page): the
// record reader finds the page current at the target time and the strokes since that
// page's last clear, and the board layer draws them into a kept frame. Each seek goes to
// another page, so the page's body file is read and parsed as a replay meets it; the first
// seek also reads the board index. Goal: the worst seek (`worst_ms`, the first one
// included) under 50 ms in one hour and in three.
// BM_ReplaySeekAnchor/N draws the same final page directly from its strokes, already
// parsed; BM_ReplaySeek/N reports `vs_draw` (seek / anchor) and `anchor_us`, and the
// seeks' CPU time (all threads), mean and worst (`cpu_ms`, `worst_cpu_ms`).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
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
#include "scratch.h"

namespace {

constexpr double kSeekW = 1024, kSeekH = 768;

// A lesson's shape for its length in hours.
struct SeekShape {
    int hours = 3;
    // A check run's lesson has a twentieth of the strokes and pages.
    int strokes() const { return bench::scaled(20000, 1000) * hours / 3; }
    int pages() const { return bench::scaled(100, 5) * hours; }
    std::uint64_t lessonMs() const { return static_cast<std::uint64_t>(hours) * 3600 * 1000; }
    std::string lesson() const { return "BENCH" + std::to_string(hours) + "H"; }
};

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
SeekLesson writeSeekLesson(const SeekShape& shape) {
    const int kSeekStrokes = shape.strokes(), kSeekPages = shape.pages();
    const std::uint64_t kSeekLessonMs = shape.lessonMs();
    SeekLesson lesson;
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(shape.lesson());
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

const SeekLesson& seekLesson(const SeekShape& shape) {
    static std::map<int, SeekLesson> lessons;
    static const bool homeMade = [] {
        const std::filesystem::path home = bench::scratchFolder("kvr-bench-replay-seek");
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        pf::AppFolders::setHome(home.string());
        return true;
    }();
    (void)homeMade;
    auto found = lessons.find(shape.hours);
    if (found == lessons.end()) found = lessons.emplace(shape.hours, writeSeekLesson(shape)).first;
    return found->second;
}

// What the replay screen has made by the time it can seek: the board's layer laid out with
// its kept picture made ahead, as the screen asks at its opening.
std::shared_ptr<kvr::DoodleDrawView> seekLayer(const std::shared_ptr<kvr::DoodleMainManager>& board) {
    auto layer = kvr::DoodleDrawView::create(ui::Rect(0, 0, kSeekW, kSeekH), board);
    layer->setBackgroundColor(ui::Color::clear());
    layer->prepareKeptPictureAtScale(2);
    layer->layoutIfNeeded();
    return layer;
}

// The window's frame, kept between frames: the open screen has shown its board in it.
std::unique_ptr<ui::GraphicsContext> seekFrame() {
    auto ctx = ui::GraphicsContext::createBitmap({kSeekW, kSeekH}, 2);
    ctx->setFillColor(ui::Color::whiteColor());
    ctx->fillRect(ui::Rect(0, 0, kSeekW, kSeekH));
    return ctx;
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

// The page of seek i: i * 97 modulo the pages (97 is prime to every count here).
std::size_t seekPage(const SeekShape& shape, std::int64_t i) { return static_cast<std::size_t>((i * 97) % shape.pages()); }

// The target of seek i: late on its page, after its clear.
std::uint64_t seekTarget(const SeekShape& shape, const SeekLesson& lesson, std::int64_t i) {
    const auto page = seekPage(shape, i);
    const std::uint64_t end = page + 1 < lesson.pageStart.size() ? lesson.pageStart[page + 1] : shape.lessonMs();
    return end - 1;
}

double seekAnchorNanos(const SeekShape& shape, const SeekLesson& lesson) {
    auto board = kvr::DoodleMainManager::create();
    auto layer = seekLayer(board);
    auto ctx = seekFrame();
    std::int64_t i = 0;
    return bench::nanosPerCall([&] {
        const auto page = seekPage(shape, i++);
        seekDraw(*layer, *board, *ctx, static_cast<std::int32_t>(page), lesson.finalStrokes[page]);
    });
}

void BM_ReplaySeekAnchor(benchmark::State& state) {
    const SeekShape shape{static_cast<int>(state.range(0))};
    const auto& lesson = seekLesson(shape);
    auto board = kvr::DoodleMainManager::create();
    auto layer = seekLayer(board);
    auto ctx = seekFrame();
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto page = seekPage(shape, i++);
        seekDraw(*layer, *board, *ctx, static_cast<std::int32_t>(page), lesson.finalStrokes[page]);
    }
}
BENCHMARK(BM_ReplaySeekAnchor)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReplaySeek(benchmark::State& state) {
    const SeekShape shape{static_cast<int>(state.range(0))};
    const auto& lesson = seekLesson(shape);
    const double anchor = seekAnchorNanos(shape, lesson);
    auto board = kvr::DoodleMainManager::create();
    auto layer = seekLayer(board);
    auto ctx = seekFrame();
    // A replay opens its reader once; the index is read at the first seek.
    auto reader = kvr::PlaybackManager::initWithCourseId(shape.lesson());
    std::int64_t i = 0;
    std::size_t drawn = 0;
    double total = 0, worst = 0, cpuTotal = 0, cpuWorst = 0;
    auto processCpuNanos = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
    };
    for (auto _ : state) {
        const double cpuStart = processCpuNanos();
        const auto start = bench::Clock::now();
        bool done = false;
        reader->asyncGetOnePageDoodleListSeekTsCompleteBlock(
            seekTarget(shape, lesson, i++), [&](const kvr::PlaybackManager::Strokes& strokes, std::uint64_t page) {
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
        // The CPU time of the seek (reader and board, all threads): what a busy machine
        // stretches the wall time of.
        const double cpu = processCpuNanos() - cpuStart;
        cpuTotal += cpu;
        cpuWorst = std::max(cpuWorst, cpu);
    }
    const double mean = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["strokes_drawn"] = static_cast<double>(drawn);
    state.counters["anchor_us"] = anchor / 1000;
    state.counters["worst_ms"] = worst / 1e6;
    state.counters["worst_cpu_ms"] = cpuWorst / 1e6;
    if (state.iterations() > 0) state.counters["cpu_ms"] = cpuTotal / static_cast<double>(state.iterations()) / 1e6;
    if (anchor > 0) state.counters["vs_draw"] = mean / anchor;
}
BENCHMARK(BM_ReplaySeek)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
