// links: PlatformUI PlatformFoundation
// The constraint solver on a grid of 100 views (about 500 constraints): the full solve,
// a resize through an edit variable, a constant change (remove and re-add), and the same
// grid as real views laid out after a constant change and after nothing changed.
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Layout/Solver.h"
#include "Platform/UI/View.h"

namespace {

using namespace ui::layout;

// The grid as bare solver variables, with no views. The constructor makes 511 constraints: five
// for each of the 100 boxes, one for the right edge of each of the ten rows, and the lower bound
// on the container width. With the width at 320 a box is (320 - 11 * 8) / 10 = 23.2 wide.
struct Grid {
    static constexpr int kRows = 10, kColumns = 10;
    struct Box {
        Variable x, y, w, h;
    };
    Variable width{"container.width"};
    // Sized before the constructor body runs and not grown there, so the left and above pointers
    // stay valid.
    std::vector<Box> boxes = std::vector<Box>(kRows * kColumns);
    std::vector<Constraint> constraints;

    Grid() {
        const double gap = 8;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                Box& b = boxes[r * kColumns + c];
                Box* left = c > 0 ? &boxes[r * kColumns + c - 1] : nullptr;
                Box* above = r > 0 ? &boxes[(r - 1) * kColumns + c] : nullptr;
                constraints.push_back(left ? b.x == left->x + left->w + gap : b.x == gap);
                constraints.push_back(above ? b.y == above->y + above->h + gap : b.y == gap);
                // A box takes the width of its left neighbour, so a row shares one width, and the
                // right edge on the last column settles what it is.
                constraints.push_back(left ? b.w == left->w : b.w >= 10);
                constraints.push_back(b.w >= 4);
                // Weaker than required, so a required height on the same box can override it;
                // BM_ChangeOneConstant relies on that.
                constraints.push_back((b.h == 30).withStrength(strength::fromPriority(750)));
                if (c == kColumns - 1) constraints.push_back(b.x + b.w == width - gap);
            }
        }
        constraints.push_back(width >= 0);
    }

    void addAll(Solver& s) {
        for (auto& c : constraints) s.addConstraint(c);
    }
};

void BM_SolveGrid(benchmark::State& state) {
    Grid grid;
    for (auto _ : state) {
        // A fresh solver for each iteration, so the time covers adding all the constraints and not
        // just a re-solve.
        Solver s;
        grid.addAll(s);
        s.addEditVariable(grid.width, strength::strong);
        s.suggestValue(grid.width, 320);
        s.updateVariables();
        benchmark::DoNotOptimize(grid.boxes.back().x.value());
    }
    state.counters["constraints"] = static_cast<double>(grid.constraints.size());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(grid.constraints.size()));
}
BENCHMARK(BM_SolveGrid)->Unit(benchmark::kMicrosecond);

void BM_ResizeThroughEditVariable(benchmark::State& state) {
    Grid grid;
    Solver s;
    grid.addAll(s);
    s.addEditVariable(grid.width, strength::strong);
    double w = 320;
    for (auto _ : state) {
        // The first suggestion is 568, and the value changes on every iteration: the boxes go
        // between 48 and 23.2 wide.
        w = w == 320 ? 568 : 320;
        s.suggestValue(grid.width, w);
        s.updateVariables();
        benchmark::DoNotOptimize(grid.boxes.back().w.value());
    }
}
BENCHMARK(BM_ResizeThroughEditVariable)->Unit(benchmark::kMicrosecond);

void BM_ChangeOneConstant(benchmark::State& state) {
    Grid grid;
    Solver s;
    grid.addAll(s);
    s.addConstraint(grid.width == 320);
    // The first view's height, as a constant change on an existing view would do.
    Grid::Box& first = grid.boxes.front();
    Constraint current = (first.h == 30).withStrength(strength::required);
    s.addConstraint(current);
    double h = 30;
    for (auto _ : state) {
        // Only column 0 hangs from this height: at 60 the box in row 1 moves from y 46 to 76,
        // while the other columns keep their places.
        h = h == 30 ? 60 : 30;
        // Removed while current still holds the constraint that was added; after the assignment
        // below, the old one could no longer be named to the solver.
        s.removeConstraint(current);
        current = (first.h == h).withStrength(strength::required);
        s.addConstraint(current);
        s.updateVariables();
        benchmark::DoNotOptimize(grid.boxes.back().y.value());
    }
}
BENCHMARK(BM_ChangeOneConstant)->Unit(benchmark::kMicrosecond);

// 100 views in a root, each pinned to its neighbours: about 400 constraints.
struct ViewGrid {
    std::shared_ptr<ui::View> root = ui::View::create(ui::Rect(0, 0, 320, 480));
    std::shared_ptr<ui::LayoutConstraint> firstHeight;

    ViewGrid() {
        using ui::LayoutAnchor;
        std::vector<std::shared_ptr<ui::View>> cells;
        std::vector<std::shared_ptr<ui::LayoutConstraint>> cs;
        for (int i = 0; i < 100; ++i) {
            auto v = ui::View::create();
            // The cells are placed by constraints alone. As in UIKit, the autoresizing mask would
            // otherwise add constraints of its own.
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
            root->addSubview(v);
            cells.push_back(v);
            int r = i / 10, c = i % 10;
            // Cell 23 is row 2, column 3: it is pinned to cell 22 on its left and to cell 13
            // above. Column 0 and row 0 are pinned to the root.
            auto left = c ? LayoutAnchor::leftAnchor(v).constraintEqualToAnchorConstant(LayoutAnchor::rightAnchor(cells[i - 1]), 8)
                          : LayoutAnchor::leftAnchor(v).constraintEqualToAnchorConstant(LayoutAnchor::leftAnchor(root), 8);
            auto top = r ? LayoutAnchor::topAnchor(v).constraintEqualToAnchorConstant(LayoutAnchor::bottomAnchor(cells[i - 10]), 8)
                         : LayoutAnchor::topAnchor(v).constraintEqualToAnchorConstant(LayoutAnchor::topAnchor(root), 8);
            cs.push_back(left);
            cs.push_back(top);
            cs.push_back(c ? LayoutAnchor::widthAnchor(v).constraintEqualToAnchor(LayoutAnchor::widthAnchor(cells[i - 1]))
                           : LayoutAnchor::widthAnchor(v).constraintGreaterThanOrEqualToConstant(4));
            auto height = LayoutAnchor::heightAnchor(v).constraintEqualToConstant(30);
            if (i == 0) firstHeight = height;
            cs.push_back(height);
            if (c == 9)
                cs.push_back(LayoutAnchor::rightAnchor(v).constraintEqualToAnchorConstant(LayoutAnchor::rightAnchor(root), -8));
        }
        // The root holds all the constraints, being the common ancestor of the cells. The first
        // layout is done here, so the benchmarks time only later passes.
        root->addConstraints(cs);
        root->layoutIfNeeded();
    }
};

void BM_LayoutViewsAfterConstantChange(benchmark::State& state) {
    ViewGrid grid;
    double h = 30;
    for (auto _ : state) {
        h = h == 30 ? 40 : 30;
        grid.firstHeight->setConstant(h);
        grid.root->layoutIfNeeded();
        benchmark::DoNotOptimize(grid.root->subviews().back()->frame());
    }
}
BENCHMARK(BM_LayoutViewsAfterConstantChange)->Unit(benchmark::kMicrosecond);

void BM_LayoutViewsUnchanged(benchmark::State& state) {
    ViewGrid grid;
    for (auto _ : state) {
        // With no constant changed, this mark is what gives layoutIfNeeded a pass to do.
        grid.root->setNeedsLayout();
        grid.root->layoutIfNeeded();
        benchmark::DoNotOptimize(grid.root->subviews().back()->frame());
    }
}
BENCHMARK(BM_LayoutViewsUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
