/*
 * Checks a page control's tap handling, clamping, sizing and drawing. The fixture records the
 * current page at each value-changed event, so an empty list proves that no event was sent. Sizing
 * needs no window, and the drawing test reads pixels from a rendered image.
 */
#include "Platform/UI/Image.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Render.h"
#include "TouchTestSupport.h"

namespace {

class PageControlTest : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        pc = ui::PageControl::create(ui::Rect(0, 400, 320, 37));
        window->addSubview(pc);
        pc->addTargetActionForControlEvents([this](ui::Control&) { pages.push_back(pc->currentPage()); },
                                            ui::ControlEventValueChanged);
    }
    std::shared_ptr<ui::PageControl> pc;
    std::vector<long> pages;
};

TEST_F(PageControlTest, TapsEitherSideStepOnePageWithinTheRange) {
    pc->setNumberOfPages(3);
    // The control is 320 wide, so these points lie on either side of its centre at 160.
    ui::Point right(300, 18), left(20, 18);
    for (auto p : {right, right, right, left, left, left})
        pf::testing::tap(pc, p);
    // The taps past either end change nothing and say nothing.
    EXPECT_EQ(pages, (std::vector<long>{1, 2, 1, 0}));
}

TEST_F(PageControlTest, CurrentPageStaysWithinThePages) {
    pc->setNumberOfPages(4);
    pc->setCurrentPage(9);
    // Four pages end at index 3, so 9 becomes 3; cutting the count to 2 then pulls it down to 1.
    EXPECT_EQ(pc->currentPage(), 3);
    pc->setNumberOfPages(2);
    EXPECT_EQ(pc->currentPage(), 1);
    pc->setNumberOfPages(-1);
    EXPECT_EQ(pc->numberOfPages(), 0);
    EXPECT_EQ(pc->currentPage(), 0);
    // Changes made from code, clamping included, send no event.
    EXPECT_TRUE(pages.empty());
}

TEST_F(PageControlTest, SinglePageCanHideAndThenIgnoresTaps) {
    pc->setNumberOfPages(1);
    EXPECT_TRUE(pc->showsIndicators());
    pc->setHidesForSinglePage(true);
    EXPECT_FALSE(pc->showsIndicators());
    pf::testing::tap(pc, ui::Point(300, 18));
    EXPECT_TRUE(pages.empty());
}

TEST(PageControlSize, DotsAndGaps) {
    auto pc = ui::PageControl::create();
    EXPECT_EQ(pc->sizeForNumberOfPages(0), ui::Size(0, 37));
    EXPECT_EQ(pc->sizeForNumberOfPages(1), ui::Size(7, 37));
    EXPECT_EQ(pc->sizeForNumberOfPages(3), ui::Size(3 * 7 + 2 * 9, 37));
}

}  // namespace

namespace {

TEST_F(PageControlTest, RendersTheCurrentDotInItsOwnTint) {
    // 39 is the natural width of three dots, 3 * 7 + 2 * 9, so the first dot starts at x 0.
    pc->setFrame(ui::Rect(0, 400, 39, 37));
    pc->setNumberOfPages(3);
    pc->setCurrentPage(1);
    pc->setPageIndicatorTintColor(ui::Color::blue());
    pc->setCurrentPageIndicatorTintColor(ui::Color::red());
    auto img = ui::renderToImage(*pc, 1);
    ASSERT_TRUE(img);
    using Rgba = std::array<std::uint8_t, 4>;
    // Dots at x 0, 16 and 32, each 7 wide, centred at y 18.
    EXPECT_EQ(img->rgbaAtPixel(3, 18), (Rgba{0, 0, 255, 255}));
    // Each sample is 3 pixels into its dot, near the middle and away from blended edges: 16 + 3 =
    // 19.
    EXPECT_EQ(img->rgbaAtPixel(19, 18), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(img->rgbaAtPixel(35, 18), (Rgba{0, 0, 255, 255}));
}

}  // namespace
