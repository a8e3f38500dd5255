// links: DataTransfer CourseHandle BaseDatas PlatformUI PlatformFoundation
// The whiteboard layer's drawing pass over 2000 received strokes, and the redraw of the
// small region a growing stroke invalidates at each finger move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "Platform/UI/GraphicsContext.h"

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

}  // namespace
