// links: Base PlatformUI PlatformFoundation
// Scrolling a 10,000-row table with cell reuse: one frame is an offset step, the layout
// pass that re-tiles the rows and a render of the screen; once for the platform's table
// alone and once for a list screen of the base classes (refresh ends installed) inside a
// navigation stack. BM_TableScreenScrollFrame is that list screen's frame as the window
// shell draws it (into its kept frame, where the screen changed; goal under 2 ms), against
// BM_TableScreenScrollFrameAnchor: the same screen drawn whole into a kept context.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "anchor.h"

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TableView.h"

namespace {

using ui::IndexPath;
using ui::Rect;
using ui::TableView;

struct Rows : ui::TableViewDataSource {
    long made = 0;
    long tableViewNumberOfRowsInSection(TableView&, long) override { return 10000; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "row");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            ++made;
        }
        cell->textLabel()->setText("Lesson " + std::to_string(ip.row));
        cell->detailTextLabel()->setText("Row detail text");
        return cell;
    }
};

struct Fixture {
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = TableView::create(Rect(0, 0, 375, 667));
    ui::Float y = 0;
    Fixture() {
        table->setDataSource(rows);
        table->setRowHeight(60);
        table->layoutIfNeeded();
    }
    // 12 points a frame: a brisk scroll, wrapping at the end.
    void step() {
        y += 12;
        if (y > table->maximumContentOffset().y) y = 0;
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
    }
};

void BM_TableScrollLayout(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.step();
    state.counters["cells_created"] = static_cast<double>(f.rows->made);
    state.counters["visible_cells"] = static_cast<double>(f.table->visibleCells().size());
}
BENCHMARK(BM_TableScrollLayout);

void BM_TableScrollLayoutAndRender(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.step();
        auto image = ui::renderToImage(*f.table, 2);
        benchmark::DoNotOptimize(image);
    }
    state.counters["cells_created"] = static_cast<double>(f.rows->made);
}
BENCHMARK(BM_TableScrollLayoutAndRender)->Unit(benchmark::kMillisecond);

// A list screen as the feature screens build them: its own table, both refresh ends.
class ListScreen : public kvr::BaseTableViewLogicViewController {
public:
    static std::shared_ptr<ListScreen> create() { return ui::make<ListScreen>(); }
    KVR_CLASS_NAME(ListScreen)
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    void createViews() override {
        auto table = TableView::create({{0, 0}, screenSize()});
        table->setDataSource(rows);
        table->setRowHeight(60);
        setTableView(table);
        view()->addSubview(table);
    }
    void createEvents() override {
        initDownPullRefreshWithBlock([] {});
        initUpPullRefreshWithBlock([] {});
    }
};

struct ScreenFixture {
    std::shared_ptr<ListScreen> screen = ListScreen::create();
    std::shared_ptr<kvr::BaseNavigationController> nav = kvr::BaseNavigationController::initWithRootViewController(screen);
    ui::Float y = 0;
    ScreenFixture() {
        nav->view()->setFrame(Rect(0, 0, 375, 667));
        nav->layoutViewNow();
        screen->tableView()->layoutIfNeeded();
    }
    void step() {
        auto& table = *screen->tableView();
        y += 12;
        if (y > table.maximumContentOffset().y) y = 0;
        table.setContentOffset({0, y});
        table.layoutIfNeeded();
    }
};

void BM_BaseListScreenScrollLayoutAndRender(benchmark::State& state) {
    ScreenFixture f;
    for (auto _ : state) {
        f.step();
        auto image = ui::renderToImage(*f.nav->view(), 2);
        benchmark::DoNotOptimize(image);
    }
    state.counters["cells_created"] = static_cast<double>(f.screen->rows->made);
    state.counters["visible_cells"] = static_cast<double>(f.screen->tableView()->visibleCells().size());
}
BENCHMARK(BM_BaseListScreenScrollLayoutAndRender)->Unit(benchmark::kMillisecond);

void BM_TableScreenScrollFrame(benchmark::State& state) {
    ScreenFixture f;
    ui::FrameRenderer renderer;
    const std::vector<const ui::Layer*> roots = {f.nav->view()->layer().get()};
    const Rect screen(0, 0, 375, 667);
    renderer.drawFrame(roots, screen, 2);
    auto kept = ui::GraphicsContext::createBitmap(screen.size, 2, true);
    const double anchor = bench::nanosPerCall([&] {
        kept->clearRect(screen);
        ui::renderLayer(*kept, *f.nav->view()->layer(), true);
    });
    bench::loopWithRatio(state, "vs_kept_context", anchor, [&] {
        f.step();
        f.nav->view()->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.drawFrame(roots, screen, 2).data());
    });
}
BENCHMARK(BM_TableScreenScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TableScreenScrollFrameAnchor(benchmark::State& state) {
    ScreenFixture f;
    const Rect screen(0, 0, 375, 667);
    auto kept = ui::GraphicsContext::createBitmap(screen.size, 2, true);
    for (auto _ : state) {
        kept->clearRect(screen);
        ui::renderLayer(*kept, *f.nav->view()->layer(), true);
    }
}
BENCHMARK(BM_TableScreenScrollFrameAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
