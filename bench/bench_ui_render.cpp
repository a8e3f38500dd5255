// links: PlatformUI PlatformFoundation
// Layout and rendering of a screen-sized tree of 200 views.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/View.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::View;

// 20 rows of cards, each card with 9 children (a mix of looks the screens use).
class Card : public View {
public:
    explicit Card(const Rect& f) : View(f) {}
    int passes = 0;
    void layoutSubviews() override {
        View::layoutSubviews();
        ++passes;
        ui::Float x = 8;
        for (auto& sub : subviews()) {
            // Child n sits at x = 8 + 36n, so the ninth spans 296 to 324, inside even the narrower
            // card. A card 32 high gives children 24 high.
            sub->setFrame(Rect(x, 4, 28, bounds().size.height - 8));
            x += 36;
        }
    }
};

// Builds the root, 20 cards and 180 children; the 200 items counted below leave out the root.
// Cards are 32 high at a pitch of 33, so the last ends at 659 of 667.
std::shared_ptr<View> makeTree() {
    auto root = View::create(Rect(0, 0, 375, 667));
    root->setBackgroundColor(Color::whiteColor());
    for (int row = 0; row < 20; ++row) {
        auto card = ui::make<Card>(Rect(0, row * 33, 375, 32));
        card->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
        card->setBackgroundColor(Color::white(0.95));
        card->layer()->setCornerRadius(4);
        for (int i = 0; i < 9; ++i) {
            // Children start without a frame and get one from the card's layoutSubviews, so
            // callers lay the tree out before they draw or hit-test it.
            auto v = View::create();
            v->setBackgroundColor(Color::rgba(i / 9.0, 0.4, 1 - i / 9.0));
            // Children 0, 3 and 6 are rounded, 1, 4 and 7 bordered, and 2, 5 and 8 plain, the last
            // one half transparent.
            if (i % 3 == 0) v->layer()->setCornerRadius(8);
            if (i % 3 == 1) {
                v->layer()->setBorderWidth(1);
                v->layer()->setBorderColor(Color::gray());
            }
            if (i == 8) v->setAlpha(0.5);
            card->addSubview(v);
        }
        root->addSubview(card);
    }
    return root;
}

void BM_LayoutTree(benchmark::State& state) {
    auto root = makeTree();
    root->layoutIfNeeded();
    bool wide = false;
    for (auto _ : state) {
        // A width change reaches every card through autoresizing, then one pass lays them out.
        wide = !wide;
        // Alternating 414 and 375 makes every iteration a real width change. The tree is built at
        // 375, so the first goes to 414.
        root->setFrame(Rect(0, 0, wide ? 414 : 375, 667));
        root->layoutIfNeeded();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutTree);

void BM_RenderTree(benchmark::State& state) {
    auto root = makeTree();
    root->layoutIfNeeded();
    for (auto _ : state) {
        auto image = ui::renderToImage(*root, 2);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_RenderTree)->Unit(benchmark::kMillisecond);

void BM_RenderTreeToPng(benchmark::State& state) {
    auto root = makeTree();
    root->layoutIfNeeded();
    for (auto _ : state) {
        // Times drawing and PNG encoding together; the difference from BM_RenderTree is the
        // encoding.
        auto png = ui::renderToImage(*root, 2)->pngData();
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_RenderTreeToPng)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
    auto root = makeTree();
    root->layoutIfNeeded();
    int i = 0;
    for (auto _ : state) {
        // The steps spread the points over the cards and the gaps between them, with 16500
        // different points before the first repeats. For i = 10 the point is (370, 530).
        auto hit = root->hitTestWithEvent({static_cast<double>((i * 37) % 375), static_cast<double>((i * 53) % 660)}, nullptr);
        benchmark::DoNotOptimize(hit);
        ++i;
    }
}
BENCHMARK(BM_HitTest);

}  // namespace
