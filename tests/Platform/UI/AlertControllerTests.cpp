/*
 * Drives alerts and action sheets as a user would: a root controller presents one, tapAlertAction
 * presses a button by its title, and the tests look at what ran and what is still presented.
 * Layout is checked either on a presented controller or on one whose view is loaded and laid out
 * by hand. The log of the root's appearance calls, read with take(), shows whether presenting
 * disturbed the controller underneath.
 */
#include <gtest/gtest.h>

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TextField.h"
#include "ViewControllerTestSupport.h"

namespace {

using namespace vctest;
using ui::AlertAction;
using ui::AlertActionStyle;
using ui::AlertController;
using ui::AlertControllerStyle;

class AlertTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        root = vc("R");
        window->setRootViewController(root);
        // Empties the log of what showing the root wrote, so that a later take() holds only what
        // the test itself caused.
        take();
    }
    std::shared_ptr<LogVC> root;
};

TEST_F(AlertTest, ActionDismissesThenRunsItsHandler) {
    auto alert = AlertController::alertControllerWithTitleMessagePreferredStyle("Leave?", "The lesson is running",
                                                                               AlertControllerStyle::Alert);
    std::vector<std::string> ran;
    // Starts as a non-null controller on purpose: the nullptr expected at the end can then only
    // come from the handler, which ran when the root no longer presented anything.
    std::shared_ptr<ui::ViewController> presentedWhenRun = root;
    alert->addAction(AlertAction::actionWithTitleStyleHandler("Stay", AlertActionStyle::Cancel,
                                                              [&](AlertAction& a) { ran.push_back(a.title()); }));
    alert->addAction(AlertAction::actionWithTitleStyleHandler("Leave", AlertActionStyle::Destructive,
                                                              [&](AlertAction& a) {
                                                                  ran.push_back(a.title());
                                                                  presentedWhenRun = root->presentedViewController();
                                                              }));
    root->presentViewControllerAnimatedCompletion(alert, true);
    // The presentation is animated, so time has to pass before the frame and the buttons are
    // looked at.
    pf::testing::runFor(1);
    EXPECT_EQ(take(), "");  // the presenter stays on screen
    EXPECT_EQ(alert->view()->frame(), window->bounds());
    root->view()->setBackgroundColor(ui::Color::whiteColor());
    ASSERT_TRUE(ui::render(window, pf::testing::outputDirectory() + "/alert.png", 1));

    // A title that no action has makes the tap report false and leaves the alert up, as the
    // successful tap after it shows.
    EXPECT_FALSE(pf::testing::tapAlertAction("Nope"));
    ASSERT_TRUE(pf::testing::tapAlertAction("Leave"));
    EXPECT_EQ(ran, std::vector<std::string>{"Leave"});
    EXPECT_EQ(presentedWhenRun, nullptr);
    EXPECT_EQ(alert->viewIfLoaded()->superview(), nullptr);
    // The alert is gone after the first action, so its other button can no longer be reached and
    // "Stay" never joins the list.
    EXPECT_FALSE(pf::testing::tapAlertAction("Stay"));
}

TEST_F(AlertTest, LayoutOrderStylesAndRefusals) {
    auto alert = AlertController::alertControllerWithTitleMessagePreferredStyle("T", "M", AlertControllerStyle::Alert);
    auto ok = AlertAction::actionWithTitleStyleHandler("OK", AlertActionStyle::Default);
    auto cancel = AlertAction::actionWithTitleStyleHandler("Cancel", AlertActionStyle::Cancel);
    EXPECT_TRUE(alert->addAction(ok));
    EXPECT_TRUE(alert->addAction(cancel));
    // An alert takes one cancel action at most, and the same action object only once. Both
    // refusals leave the two earlier actions in place.
    EXPECT_FALSE(alert->addAction(AlertAction::actionWithTitleStyleHandler("Again", AlertActionStyle::Cancel)));
    EXPECT_FALSE(alert->addAction(ok));
    // Two actions side by side, cancel on the left.
    alert->loadViewIfNeeded();
    // This alert is never presented, so its view is loaded and laid out by hand; without that the
    // buttons would have no frames to compare.
    alert->view()->layoutIfNeeded();
    auto okB = alert->buttonForAction(ok), cancelB = alert->buttonForAction(cancel);
    ASSERT_TRUE(okB && cancelB);
    EXPECT_LT(cancelB->frame().minX(), okB->frame().minX());
    EXPECT_EQ(cancelB->frame().minY(), okB->frame().minY());

    // Three stack with the cancel one last; destructive ones are red.
    auto del = AlertAction::actionWithTitleStyleHandler("Delete", AlertActionStyle::Destructive);
    alert->addAction(del);
    // Cancel was added second and Delete third, yet the display order puts Cancel at the end.
    // Order of adding and order of showing are separate things.
    auto shown = alert->displayedActions();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), cancel);
    alert->view()->layoutIfNeeded();
    EXPECT_GT(alert->buttonForAction(cancel)->frame().minY(), alert->buttonForAction(del)->frame().minY());
    EXPECT_GT(alert->buttonForAction(del)->currentTitleColor().r, 0.9);

    // Disabled actions do nothing.
    ok->setEnabled(false);
    EXPECT_FALSE(alert->performAction(ok));

    auto sheet =
        AlertController::alertControllerWithTitleMessagePreferredStyle("", "", AlertControllerStyle::ActionSheet);
    // Text fields belong to alerts: the sheet refuses one, while the alert accepts it and places
    // it inside its content box.
    EXPECT_FALSE(sheet->addTextFieldWithConfigurationHandler());
    EXPECT_TRUE(alert->addTextFieldWithConfigurationHandler([](ui::TextField& f) { f.setSecureTextEntry(true); }));
    ASSERT_EQ(alert->textFields().size(), 1u);
    EXPECT_EQ(alert->textFields()[0]->superview(), alert->contentBox());
}

TEST_F(AlertTest, ActionSheetSitsAtTheBottom) {
    auto sheet =
        AlertController::alertControllerWithTitleMessagePreferredStyle("", "", AlertControllerStyle::ActionSheet);
    sheet->addAction(AlertAction::actionWithTitleStyleHandler("Camera", AlertActionStyle::Default));
    sheet->addAction(AlertAction::actionWithTitleStyleHandler("Cancel", AlertActionStyle::Cancel));
    // Presented without animation, so the box has its final frame at once.
    root->presentViewControllerAnimatedCompletion(sheet, false);
    auto box = sheet->contentBox()->frame();
    // In a window of 375 by 667 the box keeps 10 points from the bottom and from each side: its
    // lower edge lies at 657 and its width is 355.
    EXPECT_NEAR(box.maxY(), 667 - 10, 0.01);
    EXPECT_NEAR(box.size.width, 375 - 20, 0.01);
    ASSERT_TRUE(pf::testing::tapAlertAction("Cancel"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
