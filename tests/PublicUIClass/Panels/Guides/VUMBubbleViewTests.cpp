/*
 * Checks how the tip bubble places itself around a spot and how taps lead through a list of tips.
 * The bubble picks its side from the spot's position, and its frame, label and arrow all follow
 * from that choice. With several tips each tap loads the next text and places the bubble anew, and
 * the tap after the last one runs the finish block and removes both the bubble and its tap
 * catcher.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Panels/Guides/VUMBubbleView.h"

namespace {

using kvr::VUMBubbleTip;
using kvr::VUMBubbleView;

using BubbleTest = DialogTest;

TEST_F(BubbleTest, OpensToTheSideThatStaysOnScreen) {
    struct Case {
        ui::Point spot;
        bool left, top;
    };
    // The bubble is 200 pt wide. From x 40 it ends at 240 and fits the 375 pt phone; from x 225 it
    // would end at 425, so it opens to the left and starts at x 25. The same holds downwards: a
    // spot at y 600 leaves too little room below, so the bubble goes above it.
    for (const Case& c : std::vector<Case>{{{40, 100}, false, false},
                                           {{225, 100}, true, false},
                                           {{40, 600}, false, true},
                                           {{300, 620}, true, true}}) {
        SCOPED_TRACE(std::to_string(c.spot.x) + "," + std::to_string(c.spot.y));
        auto bubble = VUMBubbleView::initWithDataArray({{ui::Rect(c.spot.x, c.spot.y, 0, 0), "点这里开始上课"}});
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->isLeft(), c.left);
        EXPECT_EQ(bubble->isTop(), c.top);
        const auto f = bubble->frame();
        // The bubble is the text height plus 30 pt, and the label starts 8 pt lower when the arrow
        // is on the upper edge.
        const ui::Float h = VUMBubbleView::getHeightWithContent("点这里开始上课") + 30;
        EXPECT_EQ(f, ui::Rect(c.left ? c.spot.x - 200 : c.spot.x, c.top ? c.spot.y - h : c.spot.y, 200, h));
        EXPECT_EQ(bubble->contentLabel()->frame().origin.y, c.top ? 10 : 18);
        // The arrow's tip is 30 pt in from the bubble's end on the spot's side, at the spot's edge.
        const auto box = bubble->bubblePath()->bounds();
        EXPECT_NEAR(c.top ? box.maxY() : box.minY(), c.top ? h - 1 : 0, 0.01);
    }
    // Text made of blanks and line breaks alone counts as no height, which leaves the fixed 30 pt.
    auto blank = VUMBubbleView::initWithDataArray({{ui::Rect(10, 10, 0, 0), "  \n "}});
    EXPECT_EQ(blank->frame().size.height, 30);
    // An empty list gives no bubble at all, so callers must check the result for null.
    EXPECT_FALSE(VUMBubbleView::initWithDataArray({}));
}

TEST_F(BubbleTest, TapsStepThroughTheTipsThenFinishOnce) {
    auto host = ui::View::create(window->bounds());
    window->addSubview(host);
    auto bubble = VUMBubbleView::initWithDataArray({{ui::Rect(20, 100, 0, 0), "第一条"},
                                                    {ui::Rect(300, 200, 0, 0), "第二条"},
                                                    {ui::Rect(20, 640, 0, 0), "第三条"}});
    int finished = 0;
    bubble->setFinishBlock([&] { ++finished; });
    bubble->showInViewAndShowBg(host, true);
    ASSERT_TRUE(bubble->backgroundButton());
    EXPECT_EQ(bubble->superview(), host);
    // The catcher lies above the host, so a tap on the bubble itself moves on.
    pf::testing::tap(bubble);
    EXPECT_EQ(bubble->content(), "第二条");
    // The side is worked out again for each tip: x 300 turns the bubble to the left, and y 640 in
    // the third tip puts it above the spot.
    EXPECT_TRUE(bubble->isLeft());
    pf::testing::tap(bubble->backgroundButton(), ui::Point(5, 5));
    EXPECT_EQ(bubble->content(), "第三条");
    EXPECT_TRUE(bubble->isTop());
    // Reaching the last tip is not the end; it takes one more tap to finish.
    EXPECT_EQ(finished, 0);
    pf::testing::tap(bubble->backgroundButton(), ui::Point(5, 5));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(bubble->superview());
    // The catcher has to go with the bubble, or it would go on taking the taps meant for the
    // screen below.
    EXPECT_FALSE(inWindow(bubble->backgroundButton()));

    // Made from one frame alone it never shows.
    auto single = VUMBubbleView::initWithFrameAndContent(ui::Rect(20, 20, 0, 0), "单独");
    // The host is valid and the background is asked for, so it is the missing tip list that keeps
    // this bubble off the screen.
    single->showInViewAndShowBg(host, true);
    EXPECT_FALSE(single->superview());
}

}  // namespace
