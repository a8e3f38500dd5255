/*
 * Checks the pop-up card's size for short and long content, and which button closes it. The frame
 * is worked out at creation, so the size test never shows the card. The other test shows it, runs
 * the clock and taps: the confirm block returns whether the card may close, while cancel closes it
 * with or without a block.
 */
#include <gtest/gtest.h>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/TextView.h"
#include "PublicUIClass/Dialogs/RVPopView.h"

namespace {

using kvr::RVPopView;

class Presented : public kvr::RVPopViewDelegate {
public:
    int presented = 0;
    void popupControllerDidPresent(RVPopView&) override { ++presented; }
};

using PopViewTest = DialogTest;

TEST_F(PopViewTest, CardSizesFromTheContent) {
    struct Case {
        bool pad;
        std::string content;
        ui::Float box;  // content box height
    };
    const std::string tall(4000, 'w');
    // Short content takes a box of 60. Long content is capped at 520 on the pad and, following the
    // screen height, at 667 - 300 + 20 = 387 on the phone.
    for (const Case& c : std::vector<Case>{{false, "一行内容", 60}, {true, tall, 520}, {false, tall, 667 - 300 + 20}}) {
        if (c.pad) usePad();
        else useScreen(375, 667);
        auto pop = RVPopView::initWithTitleContentIsShowCancelButton("标题", c.content, false);
        const ui::Float w = c.pad ? 360 : 325;
        EXPECT_EQ(pop->contentHeight(), c.box);
        EXPECT_EQ(pop->contentTextView()->frame().size.height, c.box);
        // A box of 60 gives a card of 165, and one of 387 gives 492.
        const ui::Float h = 125 + c.box - 20;
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        EXPECT_EQ(pop->frame(), ui::Rect((screen.size.width - w) / 2, (screen.size.height - h) / 2, w, h));
        EXPECT_FALSE(pop->cancleButton());
        EXPECT_EQ(pop->confirmButton()->frame().origin.x, (w - 95) / 2);
    }
    // The loop ends on the phone, so the pad has to be set again. Two buttons of 95 on a card of
    // 360 leave 170, split into three gaps of 56.667: cancel starts after the first, confirm at 2
    // * 56.667 + 95 = 208.333.
    usePad();
    auto both = RVPopView::initWithTitleContentIsShowCancelButton("标题", "内容", true);
    EXPECT_NEAR(both->buttonPaddingLeft(), 170.0 / 3, 1e-9);
    EXPECT_NEAR(both->cancleButton()->frame().origin.x, 56.667, 1e-3);
    EXPECT_NEAR(both->confirmButton()->frame().origin.x, 208.333, 1e-3);
}

TEST_F(PopViewTest, ConfirmResultDecidesCancelAlwaysCloses) {
    auto pop = RVPopView::initWithTitleContentIsShowCancelButton("标题", "内容", true);
    auto presented = std::make_shared<Presented>();
    pop->setDelegate(presented);
    bool allow = false;
    int confirms = 0, cancels = 0;
    // allow is captured by reference, so changing it later changes the block's next answer without
    // setting a new block.
    pop->setConfirmBlock([&] {
        ++confirms;
        return allow;
    });
    pop->setCancelBlock([&] { ++cancels; });
    pop->show();
    pf::testing::runFor(0.3);
    EXPECT_EQ(presented->presented, 1);
    EXPECT_NEAR(pop->center().y, window->frame().size.height / 2, 0.01);
    // The grey layer takes taps and does nothing.
    tapAndSettle(pop->overlayView(), 0.3);
    EXPECT_TRUE(inWindow(pop));
    tapAndSettle(pop->confirmButton(), 0.3);
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(inWindow(pop));
    allow = true;
    tapAndSettle(pop->confirmButton(), 0.3);
    EXPECT_FALSE(inWindow(pop));
    EXPECT_FALSE(inWindow(pop->overlayView()));

    pop->show();
    pf::testing::runFor(0.3);
    tapAndSettle(pop->cancleButton(), 0.3);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(inWindow(pop));
    // Without a cancel callback the button still closes; without a confirm one nothing happens.
    auto bare = RVPopView::initWithTitleContentIsShowCancelButton("标题", "内容", true);
    bare->show();
    pf::testing::runFor(0.3);
    tapAndSettle(bare->confirmButton(), 0.3);
    EXPECT_TRUE(inWindow(bare));
    tapAndSettle(bare->cancleButton(), 0.3);
    EXPECT_FALSE(inWindow(bare));
}

}  // namespace
