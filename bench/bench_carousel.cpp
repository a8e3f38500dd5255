// links: PublicUIClass
// One frame of a banner carousel while it cycles: the clock moves a sixtieth of a second
// (ticks, the paging animation, re-centring) and the carousel is drawn.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Carousels/ADScrollView.h"

namespace {

// A frame on the virtual clock: time moves on, then what fell due runs.
void advanceFrame() {
    pf::Clock::advance(1.0 / 60);
    while (pf::RunLoop::main().runReady() > 0) {
    }
}

void BM_CarouselFrameWhileCycling(benchmark::State& state) {
    pf::Clock::useVirtual(1797328800.0);
    std::vector<std::string> list;
    for (int i = 0; i < 5; ++i) list.push_back("banner" + std::to_string(i) + ",第" + std::to_string(i) + "期");
    auto view = kvr::ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, 375, 180), 0.5, list);
    view->setIsShowTitle(true);
    for (auto _ : state) {
        advanceFrame();
        auto image = ui::renderToImage(*view, 2);
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["page"] = static_cast<double>(view->currentPageIndex());
    pf::Clock::useReal();
}
BENCHMARK(BM_CarouselFrameWhileCycling)->Unit(benchmark::kMillisecond);

}  // namespace
