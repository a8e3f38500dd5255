/*
 * Checks the spinner view's looks, its stepping on a virtual clock, its hiding when stopped and
 * its lifetime while its timer runs. Time moves only through runFor under a VirtualClockScope, so
 * step counts are exact.
 */
#include "Platform/UI/ActivityIndicatorView.h"
#include "TouchTestSupport.h"

namespace {

using ui::ActivityIndicatorView;
using ui::ActivityIndicatorViewStyle;

TEST(ActivityIndicator, StylesGiveSizeAndColour) {
    struct Case {
        ActivityIndicatorViewStyle style;
        ui::Size size;
        ui::Color color;
    };
    for (auto c : {Case{ActivityIndicatorViewStyle::WhiteLarge, {37, 37}, ui::Color::whiteColor()},
                   Case{ActivityIndicatorViewStyle::White, {20, 20}, ui::Color::whiteColor()},
                   Case{ActivityIndicatorViewStyle::Gray, {20, 20}, ui::Color::gray()}}) {
        auto v = ActivityIndicatorView::initWithActivityIndicatorStyle(c.style);
        EXPECT_EQ(v->frame().size, c.size);
        EXPECT_EQ(v->color(), c.color);
    }
}

TEST(ActivityIndicator, SpinsOnTheClockOnlyWhileAnimating) {
    pf::testing::VirtualClockScope clock;
    // A new view is hidden before it was ever started, since hiding when stopped is the default.
    auto v = ActivityIndicatorView::initWithActivityIndicatorStyle(ActivityIndicatorViewStyle::Gray);
    EXPECT_TRUE(v->isHidden());
    v->startAnimating();
    EXPECT_TRUE(v->isAnimating());
    EXPECT_FALSE(v->isHidden());
    pf::testing::runFor(0.5);
    // Half a second gives 6 steps, a rate of twelve a second. The count is read again after the
    // stop: a timer still running would have moved it during the further second.
    EXPECT_EQ(v->step(), 6);
    v->stopAnimating();
    EXPECT_TRUE(v->isHidden());
    pf::testing::runFor(1);
    EXPECT_EQ(v->step(), 6);
}

TEST(ActivityIndicator, StaysVisibleWhenAskedTo) {
    pf::testing::VirtualClockScope clock;
    auto v = ActivityIndicatorView::create();
    v->setHidesWhenStopped(false);
    EXPECT_FALSE(v->isHidden());
    v->startAnimating();
    v->stopAnimating();
    EXPECT_FALSE(v->isHidden());
    EXPECT_FALSE(v->isAnimating());
}

TEST(ActivityIndicator, ATimerDoesNotKeepTheViewAlive) {
    pf::testing::VirtualClockScope clock;
    std::weak_ptr<ActivityIndicatorView> weak;
    {
        auto v = ActivityIndicatorView::create();
        v->startAnimating();
        weak = v;
    }
    EXPECT_TRUE(weak.expired());
    // The clock runs on after the view is gone, so a tick left behind would fire here and must not
    // touch the dead view.
    pf::testing::runFor(0.5);
}

}  // namespace
