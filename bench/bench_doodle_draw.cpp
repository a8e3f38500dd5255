// links: DataTransfer CourseHandle BaseDatas PlatformUI PlatformFoundation kvr::cairo
// The whiteboard layer's drawing pass over 2000 received strokes, and the redraw of the
// small region a growing stroke invalidates at each finger move. On a 1024x768 board at
// scale 2 with a 4-point pen:
// - BM_StrokeMove: each move of a 500-point stroke over a page of 100 strokes (the point
//   added, the region asked for, the frame drawn into the window's kept surface over the
//   page's picture, as the window shell draws it), p50 and p99,
//   against BM_StrokeMoveAnchor (Cairo stroking only the new segment, clipped to its region,
//   on a kept surface) timed move by move alongside: vs_cairo_p99 (goal <= 3) and _p50.
// - BM_StrokeFirstMove/N: the touch that starts a stroke and its first move on a page of N
//   strokes already shown (goal under 2 ms at any N, 1 ms at 10,000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "Platform/UI/GraphicsContext.h"
#include "anchor.h"
#include "stroke_frames.h"

namespace {

constexpr double kBenchW = 1024, kBenchH = 768;

std::shared_ptr<kvr::DoodleDrawView> benchLayerWithStrokes(int strokes, int points) {
    auto board = kvr::DoodleMainManager::create();
    auto layer = kvr::DoodleDrawView::create(ui::Rect(0, 0, kBenchW, kBenchH), board);
    layer->setBackgroundColor(ui::Color::clear());
    layer->layoutIfNeeded();
    const std::int64_t colours[] = {64, 128, 256, 1024, 2048};
    for (int s = 0; s < strokes; ++s) {
        auto action = kvr::DoodleAction::create();
        action->setType(4 | colours[s % 5]);
        action->setWidth(0.004);
        std::vector<kvr::PositionObject> pts;
        for (int p = 0; p < points; ++p)
            pts.push_back({-0.45 + 0.9 * p / points, 0.4 * std::sin(s * 0.37 + p * 0.2) + 0.05 * (s % 7) - 0.15});
        action->setPointsArr(std::move(pts));
        layer->drawViewProDoodleAction(action);
    }
    return layer;
}

void BM_DoodleDrawPass2000Strokes(benchmark::State& state) {
    auto layer = benchLayerWithStrokes(2000, 20);
    auto ctx = ui::GraphicsContext::createBitmap({kBenchW, kBenchH}, 1);
    const ui::Rect all(0, 0, kBenchW, kBenchH);
    for (auto _ : state) {
        ctx->clearRect(all);
        layer->drawRect(*ctx, all);
    }
    state.counters["strokes"] = 2000;
}
BENCHMARK(BM_DoodleDrawPass2000Strokes)->Unit(benchmark::kMillisecond);

// A pen stroke of 200 moves over 200 shown strokes: each move redraws only its region.
void BM_DoodleDirtyRectWhileGrowing(benchmark::State& state) {
    auto layer = benchLayerWithStrokes(200, 20);
    auto ctx = ui::GraphicsContext::createBitmap({kBenchW, kBenchH}, 1);
    ui::Rect dirty;
    layer->setRedrawObserver([&](const ui::Rect& r) { dirty = r; });
    for (auto _ : state) {
        auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint({100, 100});
        stroke->setDrawType(4 | 64);
        stroke->setLineWidth(4);
        stroke->setPageId(0);
        layer->addShownStroke(stroke);
        for (int i = 1; i <= 200; ++i) {
            const ui::Point p{100 + i * 4.0, 100 + 50 * std::sin(i * 0.1)};
            stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
            layer->moveDrawWithPointAndPointList(p, stroke);
            layer->drawRect(*ctx, dirty);
        }
        state.PauseTiming();
        layer->clean();
        layer = benchLayerWithStrokes(200, 20);
        layer->setRedrawObserver([&](const ui::Rect& r) { dirty = r; });
        state.ResumeTiming();
    }
    state.counters["moves"] = benchmark::Counter(200, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DoodleDirtyRectWhileGrowing)->Unit(benchmark::kMillisecond);

constexpr double kStrokeBenchScale = 2;
constexpr double kStrokeBenchPen = 4.096;  // the default brush, 4/1000 of the board's width

ui::Point strokeBenchPoint(int i) { return {200 + i * 1.2, 380 + 120 * std::sin(i * 0.02)}; }

std::shared_ptr<kvr::DrawPointModelList> strokeBenchStart(kvr::DoodleDrawView& layer, ui::Point start) {
    auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint(start);
    stroke->setDrawType(4);
    stroke->setLineWidth(kStrokeBenchPen);
    stroke->setLineColor(ui::Color::fromRGB(0xFF0000));
    stroke->setPageId(0);
    layer.addShownStroke(stroke);
    return stroke;
}

// The board as shown: the page's picture under the drawing layer, drawn into the window's
// kept frame by the frame renderer, as the window shell draws each frame.
struct StrokeBenchBoard : bench::PictureUnderLayer<kvr::DoodleDrawView> {
    StrokeBenchBoard()
        : PictureUnderLayer({kBenchW, kBenchH}, kStrokeBenchScale, ui::Color::whiteColor(),
                            bench::ruledPagePicture({kBenchW, kBenchH, kStrokeBenchScale, ui::Color::whiteColor(),
                                                     ui::Color::fromRGB(0x3366AA), 2, 40, 32, 24}),
                            benchLayerWithStrokes(100, 20)) {
        frame();
    }
};

// One move as the window has it: the point added, the region asked for, the frame drawn
// (apart, so that a profiler can count it alone).
__attribute__((noinline)) void strokeBenchMove(StrokeBenchBoard& board,
                                               const std::shared_ptr<kvr::DrawPointModelList>& stroke, ui::Point p) {
    stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
    board.layer->moveDrawWithPointAndPointList(p, stroke);
    board.frame();
}

void BM_StrokeMove(benchmark::State& state) {
    std::vector<double> moves, anchors;
    bench::SegmentAnchor cairo({kBenchW, kBenchH}, kStrokeBenchScale, kStrokeBenchPen, ui::Color::fromRGB(0xFF0000));
    double drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StrokeBenchBoard board;
        auto stroke = strokeBenchStart(*board.layer, strokeBenchPoint(0));
        board.layer->beginDrawWithPointAndPointList(strokeBenchPoint(0), stroke);
        board.frame();
        board.drawnPixels = 0;
        state.ResumeTiming();
        bench::timeStrokeMoves(500, strokeBenchPoint, cairo, anchors,
                               {{[&](ui::Point p) { strokeBenchMove(board, stroke, p); }, &moves}});
        drawn += board.drawnPixels;
    }
    const double p50 = bench::percentileOf(moves, 0.5), p99 = bench::percentileOf(moves, 0.99);
    const double a50 = bench::percentileOf(anchors, 0.5), a99 = bench::percentileOf(anchors, 0.99);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["anchor_p50_us"] = a50;
    state.counters["anchor_p99_us"] = a99;
    if (a50 > 0) state.counters["vs_cairo_p50"] = p50 / a50;
    if (a99 > 0) state.counters["vs_cairo_p99"] = p99 / a99;
    if (!moves.empty()) state.counters["pixels_per_move"] = drawn / static_cast<double>(moves.size());
}
BENCHMARK(BM_StrokeMove)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(4));

void BM_StrokeMoveAnchor(benchmark::State& state) {
    std::vector<double> anchors;
    bench::SegmentAnchor cairo({kBenchW, kBenchH}, kStrokeBenchScale, kStrokeBenchPen, ui::Color::fromRGB(0xFF0000));
    for (auto _ : state) bench::timeAnchorMoves(500, strokeBenchPoint, cairo, anchors);
    state.counters["p50_us"] = bench::percentileOf(anchors, 0.5);
    state.counters["p99_us"] = bench::percentileOf(anchors, 0.99);
}
BENCHMARK(BM_StrokeMoveAnchor)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(4));

void BM_StrokeFirstMove(benchmark::State& state) {
    auto layer = benchLayerWithStrokes(static_cast<int>(state.range(0)), 20);
    auto screen = ui::GraphicsContext::createBitmap({kBenchW, kBenchH}, kStrokeBenchScale);
    layer->drawRect(*screen, layer->bounds());  // the page as shown before the touch
    ui::Rect dirty;
    layer->setRedrawObserver([&](const ui::Rect& r) { dirty = r; });
    std::vector<double> firsts;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto stroke = strokeBenchStart(*layer, strokeBenchPoint(0));
        layer->beginDrawWithPointAndPointList(strokeBenchPoint(0), stroke);
        layer->drawRect(*screen, dirty);
        const ui::Point p = strokeBenchPoint(1);
        stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
        layer->moveDrawWithPointAndPointList(p, stroke);
        layer->drawRect(*screen, dirty);
        firsts.push_back(bench::microsSince(start));
        state.PauseTiming();
        layer->allPoints()->startPoints().pop_back();  // the page as it was
        state.ResumeTiming();
    }
    state.counters["p50_us"] = bench::percentileOf(firsts, 0.5);
    state.counters["worst_us"] = bench::percentileOf(firsts, 1.0);
}
BENCHMARK(BM_StrokeFirstMove)->Arg(100)->Arg(1000)->Arg(bench::scaled(10000, 2000))->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

}  // namespace
