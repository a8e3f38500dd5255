/*
 * Checks an alert that takes a scroll view as its body and is shown in a window of its own. make()
 * builds one whose buttons write to a log, and the tests then read the box's layout, tap buttons
 * and follow the alert window as alerts are shown, replaced and dismissed. That window is reached
 * through a static accessor and passes from one alert to the next, so timing and cleanup between
 * them matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ScrollView.h"
#include "PublicUIClass/Dialogs/RVScrollviewAlertView.h"

namespace {

using kvr::KVRAlertButtonItem;
using kvr::RVScrollviewAlertView;

class ScrollAlertTest : public DialogTest {
protected:
    // Dismisses alerts that a test left open, before the base teardown. The loop walks a copy of
    // the subviews, because dismissing can take views out of the list. With no alert window the
    // accessor gives null and there is nothing to do.
    void TearDown() override {
        if (auto w = RVScrollviewAlertView::scrollviewAlertView())
            for (auto& v : std::vector<std::shared_ptr<ui::View>>(w->subviews()))
                if (auto alert = std::dynamic_pointer_cast<RVScrollviewAlertView>(v)) alert->dismiss();
        DialogTest::TearDown();
    }
    // The actions keep the raw log pointer, so the caller's vector must live as long as the
    // buttons can be tapped. Cancel comes first in buttons(), so buttons()[1] logs "0".
    std::shared_ptr<RVScrollviewAlertView> make(std::optional<std::string> title, int others,
                                                std::vector<std::string>* log) {
        auto body = ui::ScrollView::create(ui::Rect(0, 0, 315, 120));
        std::vector<kvr::KVRAlertButtonItemPtr> items;
        for (int i = 0; i < others; ++i)
            items.push_back(KVRAlertButtonItem::itemWithLabelAction("按钮" + std::to_string(i),
                                                                    [log, i] { log->push_back(std::to_string(i)); }));
        return RVScrollviewAlertView::initWithTitleContentViewCancelButtonItemOtherButtonItems(
            title, body, KVRAlertButtonItem::itemWithLabelAction("取消", [log] { log->push_back("cancel"); }), items);
    }
};

TEST_F(ScrollAlertTest, BoxHeightFollowsTheContentAndTitle) {
    std::vector<std::string> log;
    auto plain = make(std::nullopt, 0, &log);
    // The height is 172 without a title: the bottom view starts 1 pt below the 120 pt body, at
    // 121, and holds a button 50 high.
    EXPECT_EQ(plain->containerView()->frame().size, ui::Size(315, 120 + 52));
    EXPECT_EQ(plain->contentView()->frame().origin.y, 0);
    EXPECT_EQ(plain->bottomView()->frame().origin.y, 121);
    ASSERT_EQ(plain->buttons().size(), 1u);
    EXPECT_EQ(plain->buttons()[0]->frame(), ui::Rect(0, 0, 315, 50));
    EXPECT_TRUE(plain->buttonLines().empty());
    EXPECT_NEAR(plain->containerView()->center().y, plain->bounds().midY(), 0.01);

    auto titled = make("说明", 3, &log);
    // A title pushes the body down by 51, and 52 + 51 = 103. Three items and cancel make four
    // buttons of 78.75 with three lines between them.
    EXPECT_EQ(titled->containerView()->frame().size.height, 120 + 103);
    EXPECT_EQ(titled->contentView()->frame().origin.y, 51);
    ASSERT_EQ(titled->buttons().size(), 4u);
    EXPECT_EQ(titled->buttonLines().size(), 3u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(titled->buttons()[i]->frame().size.width, 315.0 / 4);

    // A taller body: the box grows on updateLayout.
    auto f = titled->contentView()->frame();
    titled->contentView()->setFrame(ui::Rect(f.origin.x, f.origin.y, f.size.width, 200));
    titled->updateLayout();
    EXPECT_EQ(titled->containerView()->frame().size.height, 200 + 103);
}

TEST_F(ScrollAlertTest, OwnWindowButtonsAndManualDismissal) {
    std::vector<std::string> log;
    auto alert = make("说明", 1, &log);
    alert->show();
    pf::testing::runFor(0.4);
    auto alertWindow = RVScrollviewAlertView::scrollviewAlertView();
    ASSERT_TRUE(alertWindow);
    EXPECT_EQ(alertWindow->windowLevel(), ui::WindowLevelAlert + 1);
    EXPECT_EQ(ui::Application::shared().keyWindow(), alertWindow);
    EXPECT_EQ(alert->tag(), RVScrollviewAlertView::kAlertTag);

    // With manual dismissal on, the tap still runs its action but the alert stays. Once it is off,
    // the cancel tap closes the alert, the accessor turns null and the fixture's window is key
    // again.
    alert->setManualDisMiss(true);
    pf::testing::tap(alert->buttons()[1]);
    pf::testing::runFor(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"0"});
    EXPECT_EQ(alert->superview(), alertWindow);

    alert->setManualDisMiss(false);
    pf::testing::tap(alert->buttons()[0]);
    pf::testing::runFor(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "cancel"}));
    EXPECT_FALSE(RVScrollviewAlertView::scrollviewAlertView());
    EXPECT_EQ(ui::Application::shared().keyWindow(), window);
}

TEST_F(ScrollAlertTest, ASecondAlertTakesOverTheWindow) {
    std::vector<std::string> log;
    auto first = make("一", 0, &log);
    auto second = make("二", 0, &log);
    first->show();
    pf::testing::runFor(0.4);
    auto alertWindow = RVScrollviewAlertView::scrollviewAlertView();
    second->show();
    // The first alert is taken out at once, with no time run and none of its button actions
    // called.
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(second->superview(), alertWindow);
    EXPECT_TRUE(log.empty());
    pf::testing::runFor(0.4);

    // Dismissed and another shown within 0.4 s: the window stays up for the new one.
    second->dismiss();
    // The first alert returns 0.1 s after the dismissal, and the clock then runs on to 0.7 s, well
    // past the 0.4 s mark.
    pf::testing::runFor(0.1);
    first->show();
    pf::testing::runFor(0.6);
    EXPECT_EQ(RVScrollviewAlertView::scrollviewAlertView(), alertWindow);
    EXPECT_EQ(first->superview(), alertWindow);
}

}  // namespace
