/*
 * Checks how a split controller lays out its two columns and which lifecycle calls its children
 * receive. The child controllers write their calls to a shared log; take() hands back what was
 * logged since the last time, so each expected string covers just the step before it.
 */
#include <gtest/gtest.h>

#include "Platform/UI/SplitViewController.h"
#include "ViewControllerTestSupport.h"

namespace {

using namespace vctest;
using Mode = ui::SplitViewControllerDisplayMode;

class SplitTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The screen has to become a pad first, because the window copies its bounds on the next
        // line.
        ui::Screen::mainScreen().configureAsPad();
        window->setFrame(ui::Screen::mainScreen().bounds());  // 1024 x 768, landscape
        primary = vc("P");
        secondary = vc("S");
        split = ui::SplitViewController::create();
        // The third controller is surplus; only the first two are kept.
        split->setViewControllers({primary, secondary, vc("extra")});
        window->setRootViewController(split);
        take();
    }
    std::shared_ptr<LogVC> primary, secondary;
    std::shared_ptr<ui::SplitViewController> split;
};

TEST_F(SplitTest, ColumnsFollowTheDisplayModeAndWidth) {
    ASSERT_EQ(split->viewControllers().size(), 2u);
    EXPECT_EQ(primary->splitViewController(), split);
    EXPECT_EQ(split->displayMode(), Mode::AllVisible);
    EXPECT_EQ(primary->view()->frame(), ui::Rect(0, 0, 320, 768));
    EXPECT_EQ(secondary->view()->frame(), ui::Rect(320, 0, 704, 768));

    // Raising the limit widens the column from 320 to 400, so the limit was what held it at 320.
    split->setMaximumPrimaryColumnWidth(400);
    EXPECT_EQ(primary->view()->frame().size.width, 400);
    EXPECT_EQ(secondary->view()->frame().minX(), 400);
    take();

    split->setPreferredDisplayMode(Mode::PrimaryHidden);
    EXPECT_EQ(primary->view()->superview(), nullptr);
    EXPECT_EQ(secondary->view()->frame(), ui::Rect(0, 0, 1024, 768));
    EXPECT_EQ(take(), "P.willDisappear P.didDisappear S.willLayout S.didLayout");

    // An overlaid primary lies on top and takes no width, so the secondary keeps its frame and
    // logs no new layout.
    split->setPreferredDisplayMode(Mode::PrimaryOverlay);
    EXPECT_EQ(secondary->view()->frame().minX(), 0);
    EXPECT_EQ(split->view()->subviews().back(), primary->view());
    EXPECT_EQ(take(), "P.willAppear P.willLayout P.didLayout P.didAppear");

    // Automatic: both columns only while wider than high.
    split->setPreferredDisplayMode(Mode::Automatic);
    split->view()->setFrame(ui::Rect(0, 0, 768, 1024));
    split->view()->layoutIfNeeded();
    EXPECT_EQ(split->displayMode(), Mode::PrimaryHidden);
    EXPECT_EQ(primary->view()->superview(), nullptr);
}

TEST_F(SplitTest, ShowingADetailReplacesTheSecondary) {
    auto detail = vc("D");
    split->showDetailViewControllerSender(detail);
    EXPECT_EQ(split->secondaryViewController(), detail);
    EXPECT_EQ(secondary->parentViewController(), nullptr);
    // The old secondary leaves completely before the new one gets its parent, and the new view
    // loads only after that.
    EXPECT_EQ(take(), "S.willDisappear S.didDisappear S.willMove(nil) S.didMove(nil) D.willMove D.didMove D.load "
                      "D.willAppear D.willLayout D.didLayout D.didAppear");
}

}  // namespace
