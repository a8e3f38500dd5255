/*
 * Checks the coloured-button alert in its three forms: titles with a delegate, confirm and cancel
 * callbacks, and save, no-save and cancel callbacks. Layout is read straight from the built alert
 * without showing it, while the tap tests show it, run the clock for the fade, tap and run the
 * clock again. A button's position in buttons() is its tag and the index the delegate receives,
 * and in the save form it matches the order of the callbacks. The last test covers the overlay,
 * the message width and the choice of window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/RVAlertView.h"

namespace {

using kvr::ButtonTitleColor;
using kvr::RVAlertView;

// Keeps the indexes in order, so a single tap has to leave exactly one element.
class AlertPicker : public kvr::RVAlertViewDelegate {
public:
    std::vector<long> picked;
    void alertViewDidSelectedIndex(RVAlertView&, long index) override { picked.push_back(index); }
};

using ColouredAlertTest = DialogTest;

// Makes n titles counted from 按钮0, all in the same colour. Only n matters to the layout test, as
// it decides whether the buttons fit.
std::vector<ButtonTitleColor> entries(int n) {
    std::vector<ButtonTitleColor> out;
    for (int i = 0; i < n; ++i) out.push_back({"按钮" + std::to_string(i), ui::Color::rgb255(24, 177, 130)});
    return out;
}

TEST_F(ColouredAlertTest, ButtonPlacesByScreenWidth) {
    struct Case {
        ui::Float width;
        int form;  // 1 / 2 / 4 entries of the delegate form; 3 the save form
        std::vector<ui::Float> xs;
    };
    // On a 320 screen the card is 270 wide and a button 60: two leave 45 at each end and 60
    // between them, three leave 20 at each end and 25 between. A single one on a 375 screen is
    // centred at (325 - 60) / 2 = 132.5. Four get no buttons at all.
    for (const Case& c : std::vector<Case>{{320, 2, {45, 165}},
                                           {375, 2, {72.5, 197.65625}},
                                           {320, 3, {20, 105, 190}},
                                           {375, 1, {132.5}},
                                           {375, 4, {}}}) {
        SCOPED_TRACE(std::to_string(c.width) + " form " + std::to_string(c.form));
        // The width has to be set before the alert is built, because the frames are worked out at
        // creation and read here without show().
        useScreen(c.width, 568);
        // Form 3 passes null for the button hook and all three actions, which is enough when only
        // the layout is read.
        auto alert = c.form == 3 ? RVAlertView::initWithTitleMessageButtonSavebackSaveNosaveCancel(
                                       std::nullopt, "要保存吗", nullptr, nullptr, nullptr, nullptr)
                                 : RVAlertView::initWithTitleMessageDelegateButtonTitlesColors(
                                       std::nullopt, "消息", {}, entries(c.form));
        EXPECT_EQ(alert->frame().size.width, c.width - 50);
        ASSERT_EQ(alert->buttons().size(), c.xs.size());
        const auto msg = alert->messageLabel()->frame();
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_DOUBLE_EQ(alert->buttons()[i]->frame().origin.x, c.xs[i]);
            EXPECT_EQ(alert->buttons()[i]->frame().size, ui::Size(60, 35));
            EXPECT_EQ(alert->buttons()[i]->frame().origin.y, msg.maxY() + 20);
            EXPECT_EQ(alert->buttons()[i]->tag(), static_cast<long>(i));
        }
        // The 55 pt band is counted even when no buttons fit.
        EXPECT_EQ(alert->frame().size.height, 20 + msg.size.height + 20 + 55);
    }
    auto titled = RVAlertView::initWithTitleMessageDelegateButtonTitlesColors("标题", "消息", {}, entries(1));
    // A title adds 40 to the height; the other terms are the same as without one.
    EXPECT_EQ(titled->frame().size.height, 20 + 40 + titled->messageLabel()->frame().size.height + 20 + 55);
}

TEST_F(ColouredAlertTest, TapsReportRunActionsAndFadeOut) {
    std::vector<std::string> log;
    std::shared_ptr<ui::Button> first, second;
    // The button hook hands over both buttons while the alert is being created, so they are set
    // before show(). Confirm comes first and cancel second. The lambdas capture locals by
    // reference, so these must live as long as the alert can call them.
    auto alert = RVAlertView::initWithTitleMessageButtonCallbackConfirmCancel(
        "提示", "确定删除吗", [&](auto a, auto b) { first = a, second = b; }, [&] { log.push_back("confirm"); },
        [&] { log.push_back("cancel"); });
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->titleForState(ui::ControlStateNormal), "确定");
    alert->show();
    pf::testing::runFor(0.4);
    EXPECT_TRUE(inWindow(alert));
    EXPECT_DOUBLE_EQ(alert->alpha(), 1);
    tapAndSettle(second, 0.3);
    ASSERT_EQ(log, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(inWindow(alert));
    EXPECT_FALSE(inWindow(alert->overlayView()));

    // The delegate form reports and runs nothing.
    auto picker = std::make_shared<AlertPicker>();
    auto reported = RVAlertView::initWithTitleMessageDelegateButtonTitlesColors(std::nullopt, "消息", picker, entries(2));
    reported->show();
    pf::testing::runFor(0.4);
    tapAndSettle(reported->buttons()[1], 0.3);
    EXPECT_EQ(picker->picked, std::vector<long>{1});
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});

    // The save form: index 1 is "不保存".
    auto saver = RVAlertView::initWithTitleMessageButtonSavebackSaveNosaveCancel(
        std::nullopt, "保存修改？", nullptr, [&] { log.push_back("save"); }, [&] { log.push_back("nosave"); },
        [&] { log.push_back("cancel"); });
    saver->show();
    pf::testing::runFor(0.4);
    tapAndSettle(saver->buttons()[1], 0.3);
    // The log still holds "cancel" from the first alert, so only its newest entry is compared.
    EXPECT_EQ(log.back(), "nosave");
}

TEST_F(ColouredAlertTest, OverlayClosesOnlyWhenAllowedAndShortMessagesCentre) {
    auto alert = RVAlertView::initWithTitleMessageDelegateButtonTitlesColors(std::nullopt, "短", {}, entries(1));
    alert->show();
    pf::testing::runFor(0.4);
    const auto msg = alert->messageLabel()->frame();
    EXPECT_NEAR(msg.midX(), alert->bounds().midX(), 0.01);
    EXPECT_LT(msg.size.width, 100);
    tapAndSettle(alert->overlayView(), 0.3);
    EXPECT_TRUE(inWindow(alert));
    // Until this is set, a tap on the overlay leaves the alert open. The next tap goes to (5, 5),
    // near the corner and away from the card.
    alert->setCanCancelTouch(true);
    pf::testing::tap(alert->overlayView(), ui::Point(5, 5));
    pf::testing::runFor(0.3);
    EXPECT_FALSE(inWindow(alert));

    // A long message wraps at W - 90, left-aligned.
    auto longer = RVAlertView::initWithTitleMessageDelegateButtonTitlesColors(
        std::nullopt, std::string(200, 'x'), {}, entries(1));
    // 200 characters without a space still have to break at 375 - 90 = 285, which shows as a fixed
    // width and a height above 30.
    EXPECT_EQ(longer->messageLabel()->frame().size.width, 375 - 90);
    EXPECT_GT(longer->messageLabel()->frame().size.height, 30);

    // show takes the last window of the list, whatever its level, but not a hidden one.
    auto hidden = ui::Window::create();
    hidden->setWindowLevel(ui::WindowLevelAlert + 10);
    hidden->setHidden(true);
    auto top = ui::Window::create();
    // Its level is below that of the hidden window, Alert against Alert + 10, yet it is the one
    // that gets the alert.
    top->setWindowLevel(ui::WindowLevelAlert);
    top->setHidden(false);
    auto again = RVAlertView::initWithTitleMessageDelegateButtonTitlesColors(std::nullopt, "消息", {}, entries(1));
    again->show();
    EXPECT_EQ(again->superview(), top);
    again->dismiss();
    pf::testing::runFor(0.3);
}

}  // namespace
