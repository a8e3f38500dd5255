/*
 * Fills presenter structs with callbacks, calls them as a client would and checks the alert view
 * that appears in the window. The callbacks hand back no alert, so the tests search the window's
 * subviews for it, let it open, tap a button and check that the action ran and the alert left.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertPresenters.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace {

std::vector<std::shared_ptr<kvr::KVRAlertView>> alertsIn(const std::shared_ptr<ui::Window>& w) {
    std::vector<std::shared_ptr<kvr::KVRAlertView>> out;
    // Looks at direct subviews only; the cast drops other views, such as the dim behind an alert.
    for (auto& v : w->subviews())
        if (auto a = std::dynamic_pointer_cast<kvr::KVRAlertView>(v)) out.push_back(a);
    return out;
}

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override { window->makeKeyAndVisible(); }
    // Lets pending animations and timers finish while the clock and window still exist, as members
    // are destroyed after TearDown.
    void TearDown() override { pf::testing::runFor(3); }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(PresenterTest, StorageWarningBecomesAStandardAlert) {
    kvr::FreespaceAlertPresenter presenter;
    kvr::KVRAlertPresenters::fillFreespaceAlertPresenter(presenter);
    ASSERT_TRUE(presenter.showAlert && presenter.showProgress && presenter.showToast);
    // This callback stays empty after filling, so a caller must supply it before use.
    EXPECT_FALSE(presenter.clearImageDiskCache);
    int cleaned = 0;
    kvr::FreespaceAlert alertInfo;
    alertInfo.title = "存储空间不足";
    alertInfo.message = "请清理";
    alertInfo.width = 300;
    // The button flagged true becomes the cancel button, so one of the two is left in
    // otherButtons.
    alertInfo.buttons.push_back({"取消", true, "", nullptr});
    alertInfo.buttons.push_back({"清理", false, "e47f11", [&] { ++cleaned; }});
    presenter.showAlert(alertInfo);
    auto alerts = alertsIn(window);
    ASSERT_EQ(alerts.size(), 1u);
    auto alert = alerts[0];
    EXPECT_EQ(alert->frame().size.width, 300);
    EXPECT_EQ(alert->lblTitle()->text(), "存储空间不足");
    ASSERT_EQ(alert->otherButtons().size(), 1u);
    EXPECT_EQ(alert->otherButtons()[0]->titleForState(ui::ControlStateNormal), "清理");
    EXPECT_EQ(alert->otherBtnTextColor(), ui::Color::fromHex("e47f11"));
    pf::testing::runFor(0.3);
    pf::testing::tap(alert->otherButtons()[0]);
    // The action runs during the tap itself, before the closing animation has had time to pass.
    EXPECT_EQ(cleaned, 1);
    pf::testing::runFor(0.3);
    EXPECT_TRUE(alertsIn(window).empty());
}

TEST_F(PresenterTest, SignInAlertShowsOnceAndRunsItsButton) {
    kvr::NetworkPresenter presenter;
    kvr::KVRAlertPresenters::fillNetworkPresenter(presenter);
    int tapped = 0;
    presenter.showAlert("登录已失效", "重新登录", [&] { ++tapped; });
    // A second request while the first alert is up must not stack another one on it.
    presenter.showAlert("登录已失效", "重新登录", [&] { ++tapped; });
    auto alerts = alertsIn(window);
    ASSERT_EQ(alerts.size(), 1u);
    // The single button takes the cancel slot, so the action has to be wired to btnCancel.
    EXPECT_EQ(alerts[0]->btnCancel()->titleForState(ui::ControlStateNormal), "重新登录");
    pf::testing::runFor(0.3);
    pf::testing::tap(alerts[0]->btnCancel());
    EXPECT_EQ(tapped, 1);
    pf::testing::runFor(0.3);
    EXPECT_TRUE(alertsIn(window).empty());
}

}  // namespace
