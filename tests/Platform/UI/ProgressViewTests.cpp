/*
 * Checks how a progress view limits its value, animates its fill and colours its two parts. The
 * tests compare `progress()`, the value that was set, with `fillFrame()`, the part shown as
 * filled, because the two differ while an animation runs.
 */
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/Render.h"
#include "TouchTestSupport.h"

namespace {

TEST(ProgressView, ProgressIsClamped) {
    auto p = ui::ProgressView::create(ui::Rect(0, 0, 200, 2));
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.4f, 0.4f}, {1.7f, 1.0f}}) {
        p->setProgress(in);
        EXPECT_EQ(p->progress(), out);
        // The width follows the clamped value: 0.4 fills 80 of 200 points, and 1.7 fills 200, not
        // 340.
        EXPECT_NEAR(p->fillFrame().size.width, 200 * out, 1e-3);
    }
}

TEST(ProgressView, AnimatedProgressGrowsOnTheClock) {
    pf::testing::VirtualClockScope clock;
    auto window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto p = ui::ProgressView::create(ui::Rect(0, 0, 200, 2));
    window->addSubview(p);
    p->setProgressAnimated(1, true);
    // The value jumps to its target at once; only the filled frame lags behind.
    EXPECT_EQ(p->progress(), 1);
    pf::testing::runFor(0.1);
    ui::Float mid = p->fillFrame().size.width;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 200);
    pf::testing::runFor(0.5);
    EXPECT_EQ(p->fillFrame().size.width, 200);
    window.reset();
    ui::Application::shared().reset();
}

TEST(ProgressView, RendersFillAndTrackTints) {
    auto p = ui::ProgressView::create(ui::Rect(0, 0, 100, 2));
    p->setProgressTintColor(ui::Color::red());
    p->setTrackTintColor(ui::Color::blue());
    p->setProgress(0.5);
    p->layoutIfNeeded();
    auto img = ui::renderToImage(*p, 1);
    ASSERT_TRUE(img);
    using Rgba = std::array<std::uint8_t, 4>;
    // Half of 100 points is filled, so x = 10 lies in the fill and x = 90 in the bare track.
    EXPECT_EQ(img->rgbaAtPixel(10, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(img->rgbaAtPixel(90, 1), (Rgba{0, 0, 255, 255}));
    // The default style is always 2 points high.
    p->setFrame(ui::Rect(0, 0, 100, 40));
    EXPECT_EQ(p->frame().size.height, 2);
}

}  // namespace
