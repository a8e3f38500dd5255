// links: PlatformUI PlatformFoundation
// The constraint solver on a grid of 100 views (about 500 constraints): the full solve,
// a resize through an edit variable, and a constant change (remove and re-add).
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/UI/Layout/Solver.h"

namespace {

using namespace ui::layout;

struct Grid {
    static constexpr int kRows = 10, kColumns = 10;
    struct Box {
        Variable x, y, w, h;
    };
    Variable width{"container.width"};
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
                constraints.push_back(left ? b.w == left->w : b.w >= 10);
                constraints.push_back(b.w >= 4);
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
        h = h == 30 ? 60 : 30;
        s.removeConstraint(current);
        current = (first.h == h).withStrength(strength::required);
        s.addConstraint(current);
        s.updateVariables();
        benchmark::DoNotOptimize(grid.boxes.back().y.value());
    }
}
BENCHMARK(BM_ChangeOneConstant)->Unit(benchmark::kMicrosecond);

}  // namespace
