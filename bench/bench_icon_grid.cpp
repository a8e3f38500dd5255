// links: PublicUIClass
// Laying out a long paged strip of icons: the page arithmetic for every item, then the
// cells of the page in view.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "PublicUIClass/IconGrid/RVIconCollectionView.h"

namespace {

void BM_IconGridLayout(benchmark::State& state) {
    auto strip = kvr::RVIconCollectionView::initWithFrameIsHorizontal(ui::Rect(0, 0, 320, 100), true);
    auto list = std::make_shared<kvr::RVIconCollectionView::ItemList>();
    for (long i = 0; i < state.range(0); ++i) {
        auto item = kvr::RVCollectionCellModel::create();
        item->titleName = "课程" + std::to_string(i);
        list->push_back(item);
    }
    strip->setDataSource(list);
    auto cv = strip->iconCollectionView();
    for (auto _ : state) {
        cv->collectionViewLayout()->invalidateLayout();
        cv->layoutIfNeeded();
        benchmark::DoNotOptimize(cv->contentSize());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IconGridLayout)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
