// links: TAVCourse
// The lesson board as the classroom hosts it: a 500-point pen stroke drawn live, each
// touch move handled by the board's whiteboard and its invalidated region redrawn (goal:
// p99 under 1 ms), and the redraw of the whole board over a page holding 2,000 strokes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BaseDatas/Model/UserModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace {

constexpr double kBoardBenchW = 1024, kBoardBenchH = 768;

struct BoardBench {
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<kvr::CourseWareView> view;
    std::shared_ptr<ui::Window> window;

    BoardBench() {
        auto user = kvr::UserModel::create();
        user->setUid("10001");
        user->setRole(1);
        board->setCanTouch(true);
        view = kvr::CourseWareView::initCourseId("CR1004", {[user] { return user; }, board});
        const ui::Rect frame(0, 0, kBoardBenchW, kBoardBenchH);
        view->setFrame(frame);
        window = ui::Window::create(frame);
        window->addSubview(view);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        view->resetTeacherDataAndAssistantAndCamera({}, {}, {});  // a blank paper page
        view->setCanEdit(true);
        view->launchView()->removeFromSuperview();
        view->drawMainView()->selectlineWidthBiggest();
    }
    ~BoardBench() { board->setDoodleMainView(nullptr); }

    // One finger through the window, as the window shell delivers it.
    void deliver(const std::shared_ptr<ui::Touch>& touch) {
        event->addTouch(touch);
        event->setTimestamp(pf::Clock::monotonic());
        window->sendEvent(event.get());
        event->removeFinishedTouches();
    }
    ui::EventPtr event = ui::Event::create();

    // Received strokes on the shown page, as a long lesson leaves it.
    void addStrokes(int strokes, int points) {
        auto layer = view->drawMainView()->teaImageView();
        const std::int64_t colours[] = {64, 128, 256, 1024, 2048};
        for (int s = 0; s < strokes; ++s) {
            auto action = kvr::DoodleAction::create();
            action->setType(4 | colours[s % 5]);
            action->setWidth(0.004);
            action->setPageId(board->pageId());
            std::vector<kvr::PositionObject> pts;
            for (int p = 0; p < points; ++p)
                pts.push_back({-0.45 + 0.9 * p / points, 0.4 * std::sin(s * 0.37 + p * 0.2) + 0.05 * (s % 7) - 0.15});
            action->setPointsArr(std::move(pts));
            layer->drawViewProDoodleAction(action);
        }
    }
};

void BM_BoardLiveStroke500Points(benchmark::State& state) {
    BoardBench bench;
    bench.addStrokes(200, 20);
    auto main = bench.view->drawMainView();
    auto layer = main->teaImageView();
    auto ctx = ui::GraphicsContext::createBitmap({kBoardBenchW, kBoardBenchH}, 1);
    ui::Rect dirty;
    layer->setRedrawObserver([&](const ui::Rect& r) { dirty = r; });
    std::vector<double> micros;
    for (auto _ : state) {
        auto touch = ui::Touch::create(ui::Point{100, 300});
        bench.deliver(touch);
        for (int i = 1; i <= 500; ++i) {
            const ui::Point p{100 + i * 1.6, 300 + 120 * std::sin(i * 0.05)};
            const auto start = std::chrono::steady_clock::now();
            touch->moveTo(p);
            bench.deliver(touch);
            layer->drawRect(*ctx, dirty);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        touch->end();
        bench.deliver(touch);
        if (layer->shownStrokes().size() != 201) {
            state.SkipWithError("the stroke did not reach the board's layer");
            break;
        }
        state.PauseTiming();
        layer->clean();
        bench.addStrokes(200, 20);
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["moves"] = benchmark::Counter(500, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BoardLiveStroke500Points)->Unit(benchmark::kMillisecond);

// The whole board drawn again over a page of 2,000 strokes (a page turn back to it, or
// a window redraw).
void BM_BoardRedrawPage2000Strokes(benchmark::State& state) {
    BoardBench bench;
    bench.addStrokes(2000, 20);
    for (auto _ : state) {
        auto picture = ui::renderToImage(*bench.window, 1);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["strokes"] = 2000;
}
BENCHMARK(BM_BoardRedrawPage2000Strokes)->Unit(benchmark::kMillisecond);

}  // namespace
