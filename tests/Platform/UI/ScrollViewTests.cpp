// Scroll view: offsets and their limits, drags from touches, rubber banding, flings and
// paging on the virtual clock, animated offsets, zooming (nested included).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/UI/ScrollView.h"
#include "TouchTestSupport.h"

namespace {

using ui::Float;
using ui::Point;
using ui::Rect;
using ui::ScrollView;
using ui::Size;

// Writes delegate calls down by name, so a test can compare their order as one string. Scroll
// callbacks are only counted, because their number depends on how many steps a drag or animation
// takes.
struct ScrollLog : ui::ScrollViewDelegate {
    std::vector<std::string> events;
    int scrolls = 0;
    // Stays true once a scroll was seen while dragging, so it can be read after the finger has
    // lifted.
    bool draggingDuringScroll = false;
    // The answer to which view zooms; left null, the scroll view has nothing to zoom.
    std::shared_ptr<ui::View> zoomView;
    void scrollViewDidScroll(ScrollView& s) override {
        ++scrolls;
        draggingDuringScroll = draggingDuringScroll || s.isDragging();
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool d) override {
        events.push_back(d ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
    void scrollViewDidZoom(ScrollView&) override { events.push_back("didZoom"); }
    std::string joined() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

class Scroll : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        scroll = ScrollView::create(Rect(0, 0, 320, 480));
        // 2000 points of content in a 480 point view let the offset run from 0 to 1520, with no
        // sideways travel.
        scroll->setContentSize({320, 2000});
        log = std::make_shared<ScrollLog>();
        scroll->setDelegate(log);
        window->addSubview(scroll);
    }
    // Window coordinates: the scroll view's own move under the finger.
    void dragWindow(Point from, Point to, int steps = 10, double duration = 0.2) {
        pf::testing::drag(*window, from, to, steps, duration);
    }
    // Two fingers about a window point: the views under them may move while they do.
    void windowPinch(Point c, double scale) {
        // The fingers start 40 points either side of the centre and move apart evenly in ten
        // steps. For a scale of 2 they are 60 points out at step 5 and 80 at step 10, so their
        // distance has doubled.
        const double half = 40;
        auto a = pf::testing::touchDown(*window, Point{c.x - half, c.y});
        auto z = pf::testing::touchDown(*window, Point{c.x + half, c.y});
        for (int i = 1; i <= 10; ++i) {
            // Time advances before each move, so the steps are spread over the virtual clock and
            // do not fall on one instant.
            pf::testing::runFor(0.03);
            double d = half * (1 + (scale - 1) * i / 10.0);
            pf::testing::touchesMove({{a, {c.x - d, c.y}}, {z, {c.x + d, c.y}}});
        }
        pf::testing::touchesUp({a, z});
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<ScrollLog> log;
};

TEST_F(Scroll, OffsetLimitsFollowContentSizeAndInsets) {
    scroll->setContentInset({64, 0, 49, 0});
    // Insets widen the range at both ends: the top one allows -64, the bottom one moves the end
    // from 1520 to 1569.
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -64}));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 2000 + 49 - 480}));
    scroll->setContentSize({100, 100});
    // Content smaller than the view rests at the top.
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, -64}));

    // Counted only now, so that scrolls caused by the inset and size changes above do not matter.
    int before = log->scrolls;
    scroll->setContentOffset({0, 30});
    EXPECT_EQ(scroll->bounds().origin, (Point{0, 30}));
    scroll->setContentOffset({0, 30});
    EXPECT_EQ(log->scrolls, before + 1) << "an unchanged offset is no scroll";
}

TEST_F(Scroll, ShrinkingContentOrGrowingViewPullsTheOffsetBackInside) {
    struct Case {
        const char* what;
        Size content;
        Rect frame;
        Point offset;
    };
    // Each case starts from offset (1000, 1500), and each axis is limited on its own. Content of
    // 320 x 600 leaves x = 0 and y = 600 - 480 = 120; a view 1900 high leaves 2000 - 1900 = 100.
    // Longer content keeps y at 1500.
    for (const Case& c : {Case{"shorter content", {320, 600}, Rect(0, 0, 320, 480), {0, 120}},
                          Case{"content shorter than the view", {320, 100}, Rect(0, 0, 320, 480), {0, 0}},
                          Case{"narrower content", {400, 2000}, Rect(0, 0, 320, 480), {80, 1500}},
                          Case{"taller view", {320, 2000}, Rect(0, 0, 320, 1900), {0, 100}},
                          Case{"longer content", {320, 4000}, Rect(0, 0, 320, 480), {0, 1500}}}) {
        SCOPED_TRACE(c.what);
        // The frame and the large content are restored before the offset is set, since the
        // previous case may have left too little room for it.
        scroll->setFrame(Rect(0, 0, 320, 480));
        scroll->setContentSize({2000, 2000});
        scroll->setContentOffset({1000, 1500});
        int before = log->scrolls;
        scroll->setContentSize(c.content);
        scroll->setFrame(c.frame);
        EXPECT_EQ(scroll->contentOffset(), c.offset);
        EXPECT_EQ(log->scrolls, before) << "following the content is no scroll";
    }
    scroll->setFrame(Rect(0, 0, 320, 480));

    // An offset animation heading past the new end stops at it.
    scroll->setContentSize({320, 2000});
    scroll->setContentOffset({0, 0});
    scroll->setContentOffsetAnimated({0, 1500}, true);
    pf::testing::runFor(0.1);
    // The animation is still under way and aims at 1500, but the end of the content is now 800 -
    // 480 = 320.
    scroll->setContentSize({320, 800});
    pf::testing::runFor(0.5);
    EXPECT_EQ(scroll->contentOffset().y, 320);

    // A finger on the content keeps it where it is: the release springs it back.
    scroll->setContentSize({320, 2000});
    scroll->setContentOffset({0, 1500});
    auto touch = pf::testing::touchDown(*window, Point{160, 400});
    for (int i = 1; i <= 5; ++i) {
        pf::testing::runFor(0.05);
        pf::testing::touchMove(touch, {160, 400 - 10.0 * i});
    }
    // The finger is still down here. The offset may stay past the new end of 320 until the touch
    // is released and the spring has had time to run.
    scroll->setContentSize({320, 800});
    EXPECT_GT(scroll->contentOffset().y, 320);
    pf::testing::runFor(0.3);
    pf::testing::touchUp(touch);
    pf::testing::runFor(3);
    EXPECT_EQ(scroll->contentOffset().y, 320);
}

TEST_F(Scroll, SlowDragMovesWithTheFingerAndEndsWithoutDeceleration) {
    // Slow and then still: the release carries no speed.
    auto touch = pf::testing::touchDown(*window, Point{160, 400});
    // Ten moves of 15 points take the finger from 400 to 250, so the content should move by 150.
    for (int i = 1; i <= 10; ++i) {
        pf::testing::runFor(0.05);
        pf::testing::touchMove(touch, {160, 400 - 15.0 * i});
    }
    EXPECT_TRUE(scroll->isDragging());
    // The pause, followed by a move to the same place, leaves no recent speed for the release to
    // turn into a fling.
    pf::testing::runFor(0.3);
    pf::testing::touchMove(touch, {160, 250});
    pf::testing::touchUp(touch);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_NEAR(scroll->contentOffset().y, 150, 0.5);
    EXPECT_EQ(log->joined(), "willBeginDragging didEndDragging");
    EXPECT_TRUE(log->draggingDuringScroll);
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(Scroll, FlingDeceleratesOnTheClockAndStopsInsideTheContent) {
    // 300 points in 0.1 seconds is 3000 points a second, fast enough to go on after the release.
    dragWindow({160, 400}, {160, 100}, 10, 0.1);
    EXPECT_EQ(log->joined(), "willBeginDragging didEndDragging(decelerate)");
    EXPECT_TRUE(scroll->isDecelerating());
    Float released = scroll->contentOffset().y;
    pf::testing::runFor(0.2);
    EXPECT_GT(scroll->contentOffset().y, released + 50) << "keeps moving after the finger lifts";
    EXPECT_TRUE(scroll->isDecelerating());
    // Ten virtual seconds let the deceleration run out; the end event must arrive once and only
    // after the stop.
    pf::testing::runFor(10);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(log->joined(), "willBeginDragging didEndDragging(decelerate) didEndDecelerating");
    EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y);
    EXPECT_GE(scroll->contentOffset().y, scroll->minimumContentOffset().y);
}

TEST_F(Scroll, PullPastTheTopRubberBandsAndSpringsBack) {
    struct Case {
        bool bounces;
        bool expectPastTop;
    } cases[] = {{true, true}, {false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.bounces);
        scroll->setBounces(c.bounces);
        scroll->setContentOffset({0, 0});
        Float lowest = 0;
        // Keeps the smallest offset seen during the pull, because by the time the test looks again
        // the content has sprung back. It replaces the counting in the base class and needs
        // `lowest` set before the first scroll.
        struct Watch : ScrollLog {
            Float* lowest;
            void scrollViewDidScroll(ScrollView& s) override { *lowest = std::min(*lowest, s.contentOffset().y); }
        };
        auto watch = std::make_shared<Watch>();
        watch->lowest = &lowest;
        scroll->setDelegate(watch);
        pf::testing::pullToRefresh(*scroll, 160, 0.3);
        // The finger is pulled 160 points, half of which is 80, so the lowest offset has to fall
        // between -81 and -75.
        if (c.expectPastTop) {
            // Half the finger's travel past the edge.
            EXPECT_LT(lowest, -75);
            EXPECT_GT(lowest, -81);
        } else {
            // With bouncing off, even a passing negative offset would show up here.
            EXPECT_EQ(lowest, 0);
        }
        pf::testing::runFor(3);
        EXPECT_EQ(scroll->contentOffset().y, 0) << "rests at the top";
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

TEST_F(Scroll, PullToRefreshShowsTheDragStatesTheRefreshReads) {
    scroll->setContentSize({320, 100});  // short content still pulls when bouncing vertically
    scroll->setAlwaysBounceVertical(true);
    // Reads the scroll view's state inside the callbacks, the only time it can be seen: when the
    // pull helper returns, the finger is already up.
    struct Reader : ScrollLog {
        Float offsetAtRelease = 0;
        bool draggingSeenPastThreshold = false;
        void scrollViewDidScroll(ScrollView& s) override {
            if (s.isDragging() && s.contentOffset().y < -60) draggingSeenPastThreshold = true;
        }
        void scrollViewDidEndDraggingWillDecelerate(ScrollView& s, bool d) override {
            offsetAtRelease = s.contentOffset().y;
            // Passed on to the base class so that the event still reaches the log compared below.
            ScrollLog::scrollViewDidEndDraggingWillDecelerate(s, d);
        }
    };
    auto reader = std::make_shared<Reader>();
    scroll->setDelegate(reader);
    pf::testing::pullToRefresh(*scroll);
    EXPECT_TRUE(reader->draggingSeenPastThreshold);
    EXPECT_LT(reader->offsetAtRelease, -60);
    // Past the edge the release always springs back.
    EXPECT_EQ(reader->joined(), "willBeginDragging didEndDragging(decelerate)");
    pf::testing::runFor(3);
    EXPECT_EQ(scroll->contentOffset().y, 0);

    // Without always-bounce, content shorter than the view does not pull at all.
    scroll->setAlwaysBounceVertical(false);
    // Cleared so that an empty list speaks for the second pull alone.
    reader->events.clear();
    pf::testing::pullToRefresh(*scroll);
    EXPECT_TRUE(reader->events.empty());
}

TEST_F(Scroll, PagingSettlesOnAPage) {
    // Three pages of 320 points side by side; the height equals the view's, so there is no
    // vertical travel.
    scroll->setContentSize({320 * 3, 480});
    scroll->setPagingEnabled(true);
    struct Case {
        // Negative travel moves the finger left and the offset right. 200 points is past half a
        // page (160) and settles on 320, while a slow 60 falls back to 0. 40 points in 0.05
        // seconds is 800 points a second, and the speed turns the page where the distance would
        // not.
        Float fingerTravel;
        double duration;
        Float page;
        double hold = 0;  // the finger rests this long before it lifts
    } cases[] = {
        {-60, 1.0, 0},    // a slow short drag falls back
        {-200, 1.0, 320}, // past half a page
        {-40, 0.05, 320}, // a quick flick turns one page
        {-40, 0.05, 320, 0.02},
        {-40, 0.05, 0, 0.5},  // a flick that came to rest is no flick
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.fingerTravel);
        SCOPED_TRACE(c.hold);
        scroll->setContentOffset({0, 0});
        log->events.clear();
        auto touch = pf::testing::touchDown(*window, Point{250, 240});
        for (int i = 1; i <= 10; ++i) {
            pf::testing::runFor(c.duration / 10);
            pf::testing::touchMove(touch, Point{250 + c.fingerTravel * i / 10, 240});
        }
        // Time passes with no touch event at all, so the speed has to fade by the clock: 0.02
        // seconds still counts as a flick, 0.5 does not.
        pf::testing::runFor(c.hold);
        pf::testing::touchUp(touch);
        pf::testing::runFor(1);
        EXPECT_EQ(scroll->contentOffset().x, c.page);
        EXPECT_FALSE(scroll->isDecelerating());
    }
    // The last case returns to page 0, and settling there is also reported as a deceleration that
    // ended.
    EXPECT_EQ(log->events.back(), "didEndDecelerating");
}

TEST_F(Scroll, AnimatedOffsetEndsOnTheClock) {
    scroll->setContentOffsetAnimated({0, 300}, true);
    // Starting the animation moves nothing by itself; the offset changes only as the clock runs.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    pf::testing::runFor(0.15);
    EXPECT_GT(scroll->contentOffset().y, 0);
    EXPECT_LT(scroll->contentOffset().y, 300);
    // Scrolls are under way but are only counted, so the list stays empty until the animation has
    // finished.
    EXPECT_TRUE(log->events.empty());
    pf::testing::runFor(0.5);
    EXPECT_EQ(scroll->contentOffset().y, 300);
    EXPECT_EQ(log->joined(), "didEndScrollingAnimation");

    // Without animation the offset is in place when the call returns, with no clock time needed.
    scroll->setContentOffsetAnimated({0, 10}, false);
    EXPECT_EQ(scroll->contentOffset().y, 10);
}

TEST_F(Scroll, DisabledScrollingIgnoresDrags) {
    scroll->setScrollEnabled(false);
    dragWindow({160, 400}, {160, 100});
    pf::testing::runFor(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(Scroll, ZoomScalesTheZoomingViewWithinItsLimits) {
    auto content = ui::View::create(Rect(0, 0, 320, 480));
    scroll->addSubview(content);
    scroll->setContentSize({320, 480});
    // The delegate must name the zooming view before the scale is set, since that is the view the
    // scale is applied to.
    log->zoomView = content;
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(3);

    // The middle of the view shows content point (160, 240), which lies at (320, 480) after
    // doubling. Taking off half the view, (160, 240), gives the offset expected below.
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), (Size{640, 960}));
    EXPECT_EQ(content->frame(), Rect(0, 0, 640, 960));
    // The middle of the view stays in the middle.
    EXPECT_EQ(scroll->contentOffset(), (Point{160, 240}));
    EXPECT_EQ(log->joined(), "didZoom");

    // Scales outside the limits are brought to the nearest one: 10 becomes 3 and 0.1 becomes 0.5.
    scroll->setZoomScale(10);
    EXPECT_EQ(scroll->zoomScale(), 3);
    scroll->setZoomScale(0.1);
    EXPECT_EQ(scroll->zoomScale(), 0.5);

    // Back to 1 first, so that a pinch by 2 ends near 2 and stays under the maximum of 3.
    scroll->setZoomScale(1);
    pf::testing::pinch(*scroll, 2);
    EXPECT_NEAR(scroll->zoomScale(), 2, 0.05);
}

TEST_F(Scroll, NestedZoomingViewsEachTakeTheirOwnPinch) {
    auto outerContent = ui::View::create(Rect(0, 0, 320, 480));
    scroll->addSubview(outerContent);
    scroll->setContentSize({320, 480});
    log->zoomView = outerContent;
    scroll->setMaximumZoomScale(4);

    // The inner view covers x 60 to 260 and y 140 to 340, so its centre is the pinch point (160,
    // 240). The fingers start at x 120 and 200 and end at 80 and 240, inside it all the way.
    auto inner = ScrollView::create(Rect(60, 140, 200, 200));
    auto innerContent = ui::View::create(Rect(0, 0, 200, 200));
    inner->addSubview(innerContent);
    inner->setContentSize({200, 200});
    auto innerLog = std::make_shared<ScrollLog>();
    innerLog->zoomView = innerContent;
    inner->setDelegate(innerLog);
    inner->setMaximumZoomScale(4);
    // The inner view sits within the outer zooming view, so the same touches could serve either of
    // them.
    outerContent->addSubview(inner);

    windowPinch({160, 240}, 2);
    EXPECT_NEAR(inner->zoomScale(), 2, 0.05);
    // Exactly 1: the outer view must not take even a small share of the inner one's pinch.
    EXPECT_EQ(scroll->zoomScale(), 1);

    // Without a zooming view the inner one leaves the pinch to the outer.
    innerLog->zoomView = nullptr;
    // The fingers start in the same places as before; what differs is the inner delegate's answer,
    // so the outer scale now goes from 1 to 1.5.
    windowPinch({160, 240}, 1.5);
    EXPECT_NEAR(scroll->zoomScale(), 1.5, 0.05);
}

}  // namespace
