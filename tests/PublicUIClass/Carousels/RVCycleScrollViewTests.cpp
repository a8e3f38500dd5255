/*
 * Drives an endlessly wrapping pager by setting scroll offsets and by running a virtual clock. The
 * scroll view holds three pages, previous, current and next, so a move to x = 640 steps forward, a
 * move to x = 0 steps back, and the view then returns to x = 320. Each test sets the page factory
 * first and the page count second, since setting the count is what fetches the pages. The checks
 * then compare the current index, the tags of the three held views, the dots and the timer.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "PublicUIClass/Carousels/RVCycleScrollView.h"

namespace {

using kvr::RVCycleScrollView;

// Pages tagged with their index; every fetch is a new view.
struct Pages {
    // Indexes in the order the view asked for them, repeats included, so a test can check both the
    // range and the number of fetches.
    std::vector<std::int64_t> asked;
    // The returned closure holds a plain pointer to this object, so the object must stay in place
    // for as long as the view may still fetch.
    RVCycleScrollView::FetchContentView fetch() {
        return [this](std::int64_t i) {
            asked.push_back(i);
            auto v = ui::View::create(ui::Rect(0, 0, 320, 150));
            v->setTag(static_cast<long>(i));
            return v;
        };
    }
};

// Reads the held pages as tags from left to right: {4, 0, 1} means page 0 is showing with page 4
// before it and page 1 after it.
std::vector<long> window(const RVCycleScrollView& view) {
    std::vector<long> tags;
    for (const auto& v : view.contentViews()) tags.push_back(v->tag());
    return tags;
}

TEST(RVCycleScrollView, KeepsThreePagesAndWrapsBothWays) {
    auto view = RVCycleScrollView::initWithFrame(ui::Rect(0, 0, 320, 150));
    Pages pages;
    view->setFetchContentViewAtIndex(pages.fetch());
    view->setTotalPagesCount([] { return std::int64_t{5}; });
    EXPECT_EQ(window(*view), (std::vector<long>{4, 0, 1}));
    auto sv = view->scrollView();
    // Each assignment to 640 is one full step, because the view goes back to 320 in between. Four
    // steps lead from page 0 to page 4, the last of five.
    for (int i = 0; i < 4; ++i) sv->setContentOffset({640, 0});
    EXPECT_EQ(view->currentPageIndex(), 4);
    EXPECT_EQ(window(*view), (std::vector<long>{3, 4, 0}));
    sv->setContentOffset({640, 0});
    EXPECT_EQ(view->currentPageIndex(), 0);
    EXPECT_EQ(window(*view), (std::vector<long>{4, 0, 1}));
    EXPECT_EQ(sv->contentOffset().x, 320);
    EXPECT_EQ(sv->subviews().size(), 3u);
    // The left edge means one step back, and from page 0 that wraps to page 4.
    sv->setContentOffset({0, 0});
    EXPECT_EQ(view->currentPageIndex(), 4);
    ASSERT_TRUE(view->dotView());
    // Five dots take 55 points, 11 a page, and end 20 points before the right edge: x = 320 - 55 -
    // 20 = 245.
    EXPECT_EQ(view->dotView()->frame(), ui::Rect(320 - 55 - 20, 150 - 16, 55, 6));

    std::vector<std::int64_t> taps;
    view->setTapActionBlock([&](std::int64_t i) { taps.push_back(i); });
    view->contentViewTapAction();
    EXPECT_EQ(taps, (std::vector<std::int64_t>{4}));
}

TEST(RVCycleScrollView, TwoPagesFetchTheOtherTwice) {
    auto view = RVCycleScrollView::initWithFrame(ui::Rect(0, 0, 320, 150));
    Pages pages;
    view->setFetchContentViewAtIndex(pages.fetch());
    view->setTotalPagesCount([] { return std::int64_t{2}; });
    // With page 0 showing, page 1 is both the previous and the next one. A view can have only one
    // superview, so the two sides need two separate views of page 1.
    EXPECT_EQ(pages.asked, (std::vector<std::int64_t>{1, 0, 1}));
    ASSERT_EQ(view->contentViews().size(), 3u);
    EXPECT_NE(view->contentViews()[0], view->contentViews()[2]);
}

TEST(RVCycleScrollView, FewerPagesWhileOnALaterOneStayWithinTheNewCount) {
    pf::testing::VirtualClockScope clock;
    auto view = RVCycleScrollView::initWithFrameAnimationDuration(ui::Rect(0, 0, 320, 150), 2);
    Pages pages;
    view->setFetchContentViewAtIndex(pages.fetch());
    view->setTotalPagesCount([] { return std::int64_t{5}; });
    auto sv = view->scrollView();
    for (int i = 0; i < 4; ++i) sv->setContentOffset({640, 0});
    ASSERT_EQ(view->currentPageIndex(), 4);
    std::vector<std::int64_t> taps;
    view->setTapActionBlock([&](std::int64_t i) { taps.push_back(i); });

    pages.asked.clear();
    // Page 4 no longer exists once the count is 2. The index has to return to 0 before the
    // neighbours are worked out, or the factory would be asked for pages outside 0 and 1.
    view->setTotalPagesCount([] { return std::int64_t{2}; });
    for (auto asked : pages.asked) EXPECT_TRUE(asked >= 0 && asked < 2) << asked;
    EXPECT_EQ(view->currentPageIndex(), 0);
    EXPECT_EQ(window(*view), (std::vector<long>{1, 0, 1}));
    view->contentViewTapAction();
    EXPECT_EQ(taps, (std::vector<std::int64_t>{0}));
    ASSERT_TRUE(view->dotView());
    EXPECT_EQ(view->dotView()->subviews().size(), 2u) << "one dot a page";
    EXPECT_EQ(view->dotView()->frame(), ui::Rect(320 - 22 - 20, 150 - 16, 22, 6));

    // Down to one page: no dots, and the running timer does not turn into empty space.
    view->setTotalPagesCount([] { return std::int64_t{1}; });
    EXPECT_FALSE(view->dotView());
    // Ten seconds would be five turns of the 2 second timer, yet a single page must stay at offset
    // 0.
    pf::testing::runFor(10);
    EXPECT_EQ(sv->contentOffset().x, 0);
    EXPECT_EQ(view->currentPageIndex(), 0);
    // And back to three pages: the strip pages again.
    view->setTotalPagesCount([] { return std::int64_t{3}; });
    EXPECT_EQ(sv->contentSize(), (ui::Size{960, 150}));
    EXPECT_EQ(sv->contentOffset().x, 320);
    // Long enough for one 2 second turn and its scroll, too short for a second turn.
    pf::testing::runFor(2.5);
    EXPECT_EQ(view->currentPageIndex(), 1);
}

TEST(RVCycleScrollView, TimerRunsOnlyWithTwoPagesOrMore) {
    pf::testing::VirtualClockScope clock;
    struct Case {
        std::int64_t count;
        bool advances;
    };
    for (const Case& c : {Case{1, false}, Case{0, false}, Case{3, true}}) {
        auto view = RVCycleScrollView::initWithFrameAnimationDuration(ui::Rect(0, 0, 320, 150), 2);
        Pages pages;
        view->setFetchContentViewAtIndex(pages.fetch());
        view->setTotalPagesCount([&] { return c.count; });
        // Stops just before the first turn at 2 seconds. The next run ends at 3.4, after the first
        // turn but before the one at 4, so the index can rise by one at most.
        pf::testing::runFor(1.9);
        EXPECT_EQ(view->currentPageIndex(), 0);
        pf::testing::runFor(1.5);
        EXPECT_EQ(view->currentPageIndex(), c.advances ? 1 : 0) << c.count;
        if (c.count == 1) {
            EXPECT_EQ(view->scrollView()->contentSize(), (ui::Size{320, 150}));
            EXPECT_EQ(view->scrollView()->contentOffset().x, 0);
            EXPECT_FALSE(view->dotView());
        }
        if (c.count == 0) {
            EXPECT_TRUE(view->contentViews().empty());
        }
    }
}

TEST(RVCycleScrollView, DragPausesAndTheTimerLetsGoOfTheView) {
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<pf::Timer> timer;
    {
        auto view = RVCycleScrollView::initWithFrameAnimationDuration(ui::Rect(0, 0, 320, 150), 2);
        Pages pages;
        view->setFetchContentViewAtIndex(pages.fetch());
        view->setTotalPagesCount([] { return std::int64_t{3}; });
        // The delegate callbacks are called by hand in place of a real drag. No page turns in the
        // 10 seconds between them, and ending without deceleration is enough to start the timer
        // again.
        view->scrollViewWillBeginDragging(*view->scrollView());
        pf::testing::runFor(10);
        EXPECT_EQ(view->currentPageIndex(), 0);
        view->scrollViewDidEndDraggingWillDecelerate(*view->scrollView(), false);
        pf::testing::runFor(2.5);
        EXPECT_EQ(view->currentPageIndex(), 1);
        // This reference keeps the timer object readable after the view's scope has closed. An
        // invalid timer there shows that the view was released and stopped it on the way out.
        timer = view->animationTimer();
    }
    EXPECT_FALSE(timer->isValid());
    // A page the owner cannot make becomes an empty page.
    auto view = RVCycleScrollView::initWithFrame(ui::Rect(0, 0, 320, 150));
    view->setFetchContentViewAtIndex([](std::int64_t) { return std::shared_ptr<ui::View>(); });
    view->setTotalPagesCount([] { return std::int64_t{3}; });
    EXPECT_EQ(view->contentViews().size(), 3u);
}

}  // namespace
