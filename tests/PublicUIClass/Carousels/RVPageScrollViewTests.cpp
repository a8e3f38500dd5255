/*
 * Checks a pager with a fixed number of pages, and the row of dots under it. Nothing is filled
 * when the pager is created: setting the first delegate makes it request each page and add the
 * dots. After that, a page change started in code or by a swipe moves the highlighted dot and is
 * reported to the delegate. The last test uses the dot row alone.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/ImageView.h"
#include "PublicUIClass/Carousels/RVDotView.h"
#include "PublicUIClass/Carousels/RVPageScrollView.h"

namespace {

using kvr::RVDotView;
using kvr::RVPageScrollView;

struct Observer : kvr::RVPageScrollViewDelegate {
    std::vector<std::int32_t> filled, changed;
    void pageViewForSelfViewWithPageViewWithIndex(RVPageScrollView&, ui::View&, std::int32_t i) override {
        filled.push_back(i);
    }
    void scrollViewDidEndDeceleratingCurrentIndex(RVPageScrollView&, std::int32_t i) override { changed.push_back(i); }
};

// Returns the position of the first highlighted dot, or -1 if there is none. The cast result is
// used unchecked, so the subviews must be image views.
long highlighted(const RVDotView& dots) {
    for (std::size_t i = 0; i < dots.subviews().size(); ++i)
        if (std::dynamic_pointer_cast<ui::ImageView>(dots.subviews()[i])->isHighlighted()) return static_cast<long>(i);
    return -1;
}

TEST(RVPageScrollView, BuildsPagesAndDotsOnceForTheFirstObserver) {
    auto pager = RVPageScrollView::initWithFrameWithCountHasDotView(ui::Rect(0, 0, 320, 150), 4, true);
    EXPECT_EQ(pager->scrollView()->contentSize(), (ui::Size{1280, 150}));
    EXPECT_FALSE(pager->dotView());
    auto observer = std::make_shared<Observer>();
    pager->setSelfDelegate(observer);
    EXPECT_EQ(observer->filled, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(observer->changed.empty());
    ASSERT_TRUE(pager->dotView());
    // The dots sit centred below the pages, x = (320 - 80) / 2 = 120, and the pager grows by their
    // height from 150 to 170.
    EXPECT_EQ(pager->dotView()->frame(), ui::Rect(120, 150, 80, 20));
    EXPECT_EQ(pager->frame().size.height, 170);
    const auto& dots = pager->dotView()->subviews();
    ASSERT_EQ(dots.size(), 4u);
    // Dots start at the left edge and step by 19 points; y is (20 - 5) / 2 = 7.5.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dots[i]->frame(), ui::Rect(19.0 * i, 7.5, 5, 5));
    EXPECT_EQ(highlighted(*pager->dotView()), 0);

    // A second observer once the first has gone builds nothing more.
    observer.reset();
    auto second = std::make_shared<Observer>();
    // The pages belong to the pager, not to the delegate that filled them. Building again would
    // give eight subviews and a height of 190.
    pager->setSelfDelegate(second);
    EXPECT_TRUE(second->filled.empty());
    EXPECT_EQ(pager->scrollView()->subviews().size(), 4u);
    EXPECT_EQ(pager->frame().size.height, 170);
}

TEST(RVPageScrollView, PageChangesBySwipeAndInCode) {
    pf::testing::VirtualClockScope clock;
    auto pager = RVPageScrollView::initWithFrameWithCountHasDotView(ui::Rect(0, 0, 320, 150), 3, true);
    auto observer = std::make_shared<Observer>();
    pager->setSelfDelegate(observer);
    pager->nextPage();
    // The page change is animated, so the offset is read only after the clock has run.
    pf::testing::runFor(1);
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 320);
    EXPECT_EQ(highlighted(*pager->dotView()), 1);

    pager->scrollView()->setContentOffset({640, 0});
    // Setting the offset does not count as the end of a swipe, so the callback is made by hand.
    // The page comes from the offset: 640 / 320 = 2.
    pager->scrollViewDidEndDecelerating(*pager->scrollView());
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(highlighted(*pager->dotView()), 2);
    pager->nextPage();  // the last page: nothing
    EXPECT_EQ(observer->changed, (std::vector<std::int32_t>{1, 2}));

    // A bounce past the left edge is page 0.
    pager->scrollView()->setContentOffset({-30, 0});
    pager->scrollViewDidEndDecelerating(*pager->scrollView());
    EXPECT_EQ(pager->currentPage(), 0);
}

TEST(RVDotView, OneDotAndOutOfRangeHighlights) {
    auto one = RVDotView::initWithFrame(ui::Rect(0, 0, 80, 20));
    one->setDotCount(1);
    ASSERT_EQ(one->subviews().size(), 1u);
    EXPECT_EQ(one->subviews()[0]->frame(), ui::Rect(0, 7.5, 5, 5));

    auto row = RVDotView::initWithFrame(ui::Rect(0, 0, 80, 20));
    row->setDotCount(3);
    row->setSelectedIndex(2);
    // Just below and just above the valid range 0 to 2. The index is stored as given, while the
    // highlight stays on the last valid dot.
    for (std::int32_t bad : {-1, 3}) {
        row->setSelectedIndex(bad);
        EXPECT_EQ(row->selectedIndex(), bad);
        EXPECT_EQ(highlighted(*row), 2);
    }
    // Setting the count again replaces the dots.
    row->setDotCount(2);
    EXPECT_EQ(row->subviews().size(), 2u);
}

}  // namespace
