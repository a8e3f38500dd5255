// links: PlatformUI PlatformFoundation
// Scrolling a 10,000-row table with cell reuse: one frame is an offset step, the layout
// pass that re-tiles the rows and a render of the screen.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
