/*
 * Drives the alert view through its whole life on a virtual clock: building it from titles or
 * button items, showing it in a chosen window, tapping buttons and waiting for the close. Taps
 * reach either a delegate, as an index, or the action of the tapped item. Opening and closing are
 * animated, so a test runs the clock after show or a tap before it checks the settled state.
 * Screen setup is shared by the tests, which is why pad cases put the phone setup back before the
 * next case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace {

using kvr::KVRAlertButtonItem;
using kvr::KVRAlertView;

class KVRAlertViewRecorder : public kvr::KVRAlertViewDelegate {
public:
    // Indexes in the order reported, with 0 for cancel and 1 upward for the other buttons.
    std::vector<long> taps;
    void alertViewClickedButtonAtIndex(KVRAlertView&, long index) override { taps.push_back(index); }
};

class AlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen is set up first because the window is created without a frame of its own.
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::testing::runFor(1);
        // A test may end in pad mode, and the screen object outlives the fixture, so the phone
        // setup is restored for the next test.
        ui::Screen::mainScreen().configureAsPhone();
    }
    void usePad() {
        ui::Screen::mainScreen().configureAsPad();
        // The window already exists at phone size, so it has to be resized by hand once the screen
        // changes.
        window->setFrame(ui::Screen::mainScreen().bounds());
    }
    // Closes the alert with a tap on the button and lets the closing animation end.
    void tapAndSettle(const std::shared_ptr<ui::View>& button) {
        pf::testing::tap(button);
        // Closing takes 0.2 seconds, so 0.25 is just past its end.
        pf::testing::runFor(0.25);
    }
    bool inWindow(const std::shared_ptr<ui::View>& v, const std::shared_ptr<ui::Window>& w) {
        // The null check matters because an alert has no bgView once it is closed.
        return v && v->superview() == w;
    }

    // Declared before the window so that it is created first and destroyed last.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

// Makes items that write their own label to the log when run. The actions keep the raw log
// pointer, so the log must outlive the alerts that use them.
std::vector<kvr::KVRAlertButtonItemPtr> buttonItems(std::vector<std::string> labels, std::vector<std::string>* log) {
    std::vector<kvr::KVRAlertButtonItemPtr> out;
    for (auto& l : labels) out.push_back(KVRAlertButtonItem::itemWithLabelAction(l, [log, l] { log->push_back(l); }));
    return out;
}

TEST_F(AlertTest, ButtonArrangementsAndTheIndexesTheyReport) {
    struct Case {
        int others;
        bool pad;
    };
    for (Case c : std::vector<Case>{{0, false}, {1, false}, {3, false}, {0, true}, {1, true}, {3, true}}) {
        SCOPED_TRACE(std::to_string(c.others) + (c.pad ? " pad" : " phone"));
        if (c.pad) usePad();
        // Button height depends on the device, and the expected areas below are built from it.
        const ui::Float h = c.pad ? 44 : 38;
        std::vector<std::string> titles;
        for (int i = 1; i <= c.others; ++i) titles.push_back("按钮" + std::to_string(i));
        auto recorder = std::make_shared<KVRAlertViewRecorder>();
        auto alert = KVRAlertView::initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitles(
            "提示", "确定要退出当前账号吗？", recorder, "取消", titles);
        ASSERT_TRUE(alert);
        alert->show();
        pf::testing::runFor(0.3);
        EXPECT_EQ(alert->frame().size.width, c.pad ? 300 : 260);
        auto area = alert->vBtnsArea()->bounds();
        auto cancel = alert->btnCancel()->frame();
        EXPECT_EQ(alert->btnCancel()->tag(), 1000);
        EXPECT_EQ(cancel.size.height, h);
        // The number of lines equals the number of other buttons: none for a lone cancel, one
        // upright line for a pair, and one between neighbouring rows in a stack, so four rows have
        // three.
        EXPECT_EQ(alert->btnsSeperator().size(), std::size_t(c.others == 0 ? 0 : c.others == 1 ? 1 : c.others));
        if (c.others == 0) {
            EXPECT_EQ(cancel, area);
        } else if (c.others == 1) {
            auto other = alert->otherButtons()[0]->frame();
            auto sep = alert->btnsSeperator()[0]->frame();
            EXPECT_EQ(cancel.minX(), 0);
            // The two buttons share the row equally, with the 0.5 line starting where cancel ends.
            EXPECT_DOUBLE_EQ(cancel.size.width, other.size.width);
            EXPECT_DOUBLE_EQ(sep.minX(), cancel.maxX());
            EXPECT_DOUBLE_EQ(sep.size.width, 0.5);
            EXPECT_DOUBLE_EQ(other.maxX(), area.maxX());
            EXPECT_EQ(area.size.height, h);
        } else {
            // More than one other button switches to a stack with cancel at the bottom. On a phone
            // with three others the tops are 0, 38.5 and 77, cancel starts at 115.5 and the area
            // is 4 * 38 + 3 * 0.5 = 153.5 high.
            ui::Float y = 0;
            for (int i = 0; i < c.others; ++i) {
                auto b = alert->otherButtons()[i]->frame();
                EXPECT_DOUBLE_EQ(b.minY(), y);
                EXPECT_EQ(b.size.width, area.size.width);
                // The tag is 1000 plus the index reported to the delegate, so the third button has
                // 1003 and reports 3.
                EXPECT_EQ(alert->otherButtons()[i]->tag(), 1000 + i + 1);
                EXPECT_EQ(alert->otherButtons()[i]->titleForState(ui::ControlStateNormal), titles[i]);
                y = b.maxY() + 0.5;
            }
            EXPECT_DOUBLE_EQ(cancel.minY(), y);
            EXPECT_DOUBLE_EQ(area.size.height, (c.others + 1) * h + c.others * 0.5);
        }
        // The alert sits in the middle of the window.
        EXPECT_NEAR(alert->center().x, window->bounds().midX(), 0.01);
        EXPECT_NEAR(alert->center().y, window->bounds().midY(), 0.01);

        // The last other button (top row first) reports its index; cancel reports 0.
        if (c.others > 0) {
            tapAndSettle(alert->otherButtons().back());
            EXPECT_FALSE(alert->isVisible());
            // The same alert is shown again after closing, so its buttons and delegate must
            // survive a close.
            alert->show();
            pf::testing::runFor(0.3);
        }
        tapAndSettle(alert->btnCancel());
        std::vector<long> expected;
        if (c.others > 0) expected.push_back(c.others);
        expected.push_back(0);
        // With three others the recorder holds {3, 0}; with none, just {0}.
        EXPECT_EQ(recorder->taps, expected);

        std::string name = "alert_" + std::to_string(c.others) + (c.pad ? "_pad" : "_phone") + ".png";
        alert->show();
        pf::testing::runFor(0.3);
        ASSERT_TRUE(ui::render(window, pf::testing::outputDirectory() + "/" + name, 1));
        alert->dismiss();
        pf::testing::runFor(0.3);
        // Phone cases don't set the screen themselves, so the pad setup must not leak into the
        // next case.
        ui::Screen::mainScreen().configureAsPhone();
        window->setFrame(ui::Screen::mainScreen().bounds());
    }
}

TEST_F(AlertTest, RenderShowsTheDimAndTheButtonHairline) {
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        "提示", "网络连接失败，请检查网络设置", KVRAlertButtonItem::itemWithLabel("取消"),
        {KVRAlertButtonItem::itemWithLabel("重试")});
    alert->show();
    pf::testing::runFor(0.3);
    // Layout points are used below directly as pixel coordinates of this image.
    auto image = ui::renderToImage(*window, 1, true);
    ASSERT_TRUE(image);
    // White window under black at 30 %: 0.7 white.
    ui::Color dim = image->colorAtPixel(5, 5);
    EXPECT_NEAR(dim.r, 0.7, 0.02);
    EXPECT_NEAR(dim.g, 0.7, 0.02);
    // The hairline between the two buttons, in the middle of the buttons row.
    ui::Rect sep = alert->btnsSeperator()[0]->convertRectToView(alert->btnsSeperator()[0]->bounds(), window.get());
    ui::Rect cancel = alert->btnCancel()->convertRectToView(alert->btnCancel()->bounds(), window.get());
    EXPECT_NEAR(sep.minX(), window->bounds().midX(), 0.5);
    ui::Color line = image->colorAtPixel(static_cast<int>(sep.minX()), static_cast<int>(sep.midY()));
    // Sampled near the button's corner to stay clear of its title text.
    ui::Color beside = image->colorAtPixel(static_cast<int>(cancel.minX() + 4), static_cast<int>(cancel.minY() + 3));
    // The line is only 0.5 wide and may blend with its surroundings in the pixel, so a small drop
    // in brightness is enough.
    EXPECT_LT(line.r, beside.r - 0.02);
}

TEST_F(AlertTest, NoTitleTakesNoHeightAndShortMessageIsOneRow) {
    // A missing title and an empty one must behave alike, both before show and after it has
    // measured the texts.
    for (std::optional<std::string> title : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
            title, "", KVRAlertButtonItem::itemWithLabel("好的"));
        EXPECT_EQ(alert->titleHeight()->constant(), 0);
        EXPECT_EQ(alert->titleMsgGap()->constant(), 0);
        alert->show();
        EXPECT_EQ(alert->titleHeight()->constant(), 0);
        EXPECT_EQ(alert->titleMsgGap()->constant(), 0);
        // One row of 21 is the least height of the message, even when the text is empty.
        EXPECT_EQ(alert->msgHeight()->constant(), 21);
        EXPECT_EQ(alert->lblTitle()->frame().size.height, 0);
        EXPECT_EQ(alert->lblMsg()->frame().size.height, 21);
        alert->dismiss();
        pf::testing::runFor(0.3);
    }
    auto titled = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        "标题", "短", KVRAlertButtonItem::itemWithLabel("好的"));
    titled->show();
    EXPECT_GE(titled->titleHeight()->constant(), 21);
    EXPECT_GT(titled->titleMsgGap()->constant(), 0);
    // A long message wraps and grows its row.
    auto longer = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        std::string(10, 'x') + "当前网络不可用，请检查您的网络设置后重新尝试连接，或者稍后再试一次", "好的");
    longer->show();
    EXPECT_GT(longer->msgHeight()->constant(), 21);
    // The long message outweighs the title row: this alert has no title and is still taller than
    // the titled one.
    EXPECT_GT(longer->frame().size.height, titled->frame().size.height);
}

TEST_F(AlertTest, WidthAndMeasuringWidthFollowTheDevice) {
    const std::string msg = "当前网络不可用，请检查您的网络设置后重新尝试连接，或者稍后再试一次吧";
    struct Case {
        bool pad;
        ui::Float showWidth;
        ui::Float width;
        ui::Float padding;
    };
    // A showWidth of 0 means the device's own width, 260 or 300; another value replaces the width
    // but leaves the padding to the device.
    for (Case c : std::vector<Case>{{false, 0, 260, 20}, {true, 0, 300, 28}, {false, 200, 200, 20}, {true, 400, 400, 28}}) {
        SCOPED_TRACE(c.width);
        if (c.pad) usePad();
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(msg, "好的");
        alert->setShowWidth(c.showWidth);
        alert->show();
        EXPECT_EQ(alert->frame().size.width, c.width);
        EXPECT_EQ(KVRAlertView::defaultPadding(), c.padding);
        for (auto& p : alert->arrPading()) EXPECT_EQ(p->constant(), c.padding);
        // A fresh label with the same font and text measures the height independently of the
        // alert. The text width is the card less both paddings: 260 - 40 = 220 on a phone, 300 -
        // 56 = 244 on a pad. The height of 1e7 acts as no limit.
        auto probe = ui::Label::create();
        probe->setNumberOfLines(0);
        probe->setFont(alert->msgTextFont());
        probe->setText(msg);
        ui::Float expected = probe->sizeThatFits({c.width - 2 * c.padding, 1e7}).height;
        // The alert must measure at the width it is shown with; measuring at the default would
        // give a wrong height for the 200 and 400 cases.
        EXPECT_EQ(alert->msgHeight()->constant(), std::max<ui::Float>(21, expected));
        EXPECT_EQ(alert->lblMsg()->frame().size.width, c.width - 2 * c.padding);
        alert->dismiss();
        pf::testing::runFor(0.3);
        ui::Screen::mainScreen().configureAsPhone();
        window->setFrame(ui::Screen::mainScreen().bounds());
    }
}

TEST_F(AlertTest, ItemActionsRunForTheirButtonsOnly) {
    std::vector<std::string> log;
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        "提示", "选择", buttonItems({"取消"}, &log)[0], buttonItems({"一", "二", "三"}, &log));
    // The cancel item is stored at 0 and the others follow, so list positions match the reported
    // indexes.
    ASSERT_EQ(alert->kvrAlertButtonItems().size(), 4u);
    alert->show();
    // The second of the other buttons is item 2 in that list, which is why "二" runs.
    tapAndSettle(alert->otherButtons()[1]);
    EXPECT_EQ(log, std::vector<std::string>{"二"});
    alert->show();
    tapAndSettle(alert->btnCancel());
    EXPECT_EQ(log, (std::vector<std::string>{"二", "取消"}));

    // A null item ends the list; items without action and a text cancel only close.
    auto partial = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        "", "m", KVRAlertButtonItem::itemWithLabel("取消"),
        {KVRAlertButtonItem::itemWithLabel("甲"), nullptr, KVRAlertButtonItem::itemWithLabel("乙")});
    // The null cuts the list after "甲", so "乙" gets no button.
    EXPECT_EQ(partial->otherButtons().size(), 1u);
    partial->show();
    tapAndSettle(partial->otherButtons()[0]);
    EXPECT_FALSE(partial->isVisible());

    // A text cancel keeps a placeholder at 0, so the items still run for their buttons.
    log.clear();
    auto mixed = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems("", "m", std::string("关闭"),
                                                                                  buttonItems({"甲", "乙"}, &log));
    ASSERT_EQ(mixed->kvrAlertButtonItems().size(), 3u);
    EXPECT_FALSE(mixed->kvrAlertButtonItems()[0]);
    mixed->show();
    tapAndSettle(mixed->otherButtons()[1]);
    mixed->show();
    tapAndSettle(mixed->btnCancel());
    // The cancel tap adds nothing, since its placeholder has no action. Without the placeholder
    // the items would shift by one and the tap on the second button would not find "乙".
    EXPECT_EQ(log, std::vector<std::string>{"乙"});

    auto notice = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("已保存", "知道了");
    // A text cancel with no other buttons still leaves its null placeholder in the list.
    EXPECT_EQ(notice->kvrAlertButtonItems(), std::vector<kvr::KVRAlertButtonItemPtr>{nullptr});
    EXPECT_EQ(notice->btnCancel()->titleForState(ui::ControlStateNormal), "知道了");
    EXPECT_TRUE(notice->otherButtons().empty());
    notice->show();
    tapAndSettle(notice->btnCancel());
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(AlertTest, ActionThatThrowsIsCaught) {
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "m", KVRAlertButtonItem::itemWithLabelAction("取消", [] { throw std::runtime_error("boom"); }));
    alert->show();
    // The exception starts inside the tap. It must not reach the caller, and the alert must still
    // close as after a normal action.
    EXPECT_NO_THROW(tapAndSettle(alert->btnCancel()));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertTest, ClosingTakesTwoTenthsAndIgnoresFurtherTaps) {
    int taps = 0;
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "m", KVRAlertButtonItem::itemWithLabelAction("取消", [&] { ++taps; }));
    alert->show();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(inWindow(alert->bgView(), window));
    pf::testing::runFor(0.1);
    // Half way through the opening the alert is partly faded in.
    double opacity = std::get<double>(alert->layer()->presentationValue("opacity"));
    EXPECT_GT(opacity, 0.05);
    EXPECT_LT(opacity, 0.95);
    // Brings the total to 0.25 seconds, past the opening, before the first tap.
    pf::testing::runFor(0.15);

    pf::testing::tap(alert->btnCancel());
    EXPECT_EQ(taps, 1);
    // The action has already run, but the alert counts as visible until the closing animation
    // ends. Interaction is switched off meanwhile, so the second tap can't run the action again.
    EXPECT_TRUE(alert->isVisible());
    EXPECT_FALSE(alert->isUserInteractionEnabled());
    pf::testing::tap(alert->btnCancel());
    EXPECT_EQ(taps, 1);
    pf::testing::runFor(0.15);
    // At 0.15 seconds the close is still running; at 0.25 it is over, which brackets the 0.2
    // duration.
    EXPECT_TRUE(alert->isVisible());
    pf::testing::runFor(0.1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->bgView(), nullptr);
    // Both the card and its dim view must be gone, as a dim left behind would still cover the
    // window.
    EXPECT_EQ(window->subviews().size(), 0u);
}

TEST_F(AlertTest, DimAreaTapDoesNothingAndDismissThenShowWorksAgain) {
    auto recorder = std::make_shared<KVRAlertViewRecorder>();
    auto alert = KVRAlertView::initWithMessageDelegateCancelButtonTitleOtherButtonTitles("m", recorder, "取消");
    alert->dismiss();  // not shown: nothing
    EXPECT_FALSE(alert->isVisible());
    alert->show();
    pf::testing::runFor(0.3);
    pf::testing::tap(alert->bgView(), ui::Point{5, 5});
    pf::testing::runFor(0.3);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(recorder->taps.empty());

    alert->dismiss();
    pf::testing::runFor(0.3);
    EXPECT_FALSE(alert->isVisible());
    alert->show();
    // Kept in a local because the alert drops its own bgView when it closes, and the old view is
    // checked afterwards.
    auto secondDim = alert->bgView();
    EXPECT_TRUE(inWindow(secondDim, window));
    pf::testing::runFor(0.3);
    tapAndSettle(alert->btnCancel());
    // The earlier dismiss added no entry, so closing from code is not reported as a cancel.
    EXPECT_EQ(recorder->taps, std::vector<long>{0});
    EXPECT_EQ(secondDim->superview(), nullptr);

    // Showing twice leaves no dim view behind.
    alert->show();
    alert->show();
    pf::testing::runFor(0.3);
    alert->dismiss();
    pf::testing::runFor(0.3);
    EXPECT_EQ(window->subviews().size(), 0u);
}

TEST_F(AlertTest, WindowChoiceUnderAKeyboardWindow) {
    auto keyboard = ui::Window::create();
    // This window lies above the normal level. It is made visible without becoming the key window.
    keyboard->setWindowLevel(ui::WindowLevelStatusBar + 1);
    keyboard->setHidden(false);
    for (bool upon : {false, true}) {
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("m", "好的");
        alert->setCanShowUponKeyboard(upon);
        alert->show();
        // By default the alert skips the higher window and uses the normal one; with the flag set,
        // the card and its dim both move to the upper window.
        EXPECT_TRUE(inWindow(alert, upon ? keyboard : window));
        EXPECT_TRUE(inWindow(alert->bgView(), upon ? keyboard : window));
        alert->dismiss();
        pf::testing::runFor(0.3);
    }
    // With no window of normal level the topmost one is used.
    window.reset();
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("m", "好的");
    alert->show();
    EXPECT_TRUE(inWindow(alert, keyboard));
    alert->dismiss();
    pf::testing::runFor(0.3);
}

TEST_F(AlertTest, StylesReadNoneUntilSetAndApplyAtOnce) {
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        "t", "m", KVRAlertButtonItem::itemWithLabel("取消"),
        {KVRAlertButtonItem::itemWithLabel("a"), KVRAlertButtonItem::itemWithLabel("b")});
    // The getters tell what a caller has set, not what is drawn: they are empty here although the
    // buttons already have colours.
    EXPECT_FALSE(alert->bgColor());
    EXPECT_FALSE(alert->titleTextColor());
    EXPECT_FALSE(alert->msgTextColor());
    EXPECT_FALSE(alert->cancelBtnTextColor());
    EXPECT_FALSE(alert->otherBtnTextColor());
    EXPECT_FALSE(alert->btnsTextFont());
    EXPECT_FALSE(alert->btnsAreaBgColor());
    EXPECT_FALSE(alert->seperatorColor());
    ASSERT_TRUE(alert->titleTextFont());
    EXPECT_TRUE(alert->titleTextFont()->isBold());
    EXPECT_EQ(alert->msgTextFont()->pointSize(), 15);
    // Construction colours: grey cancel, theme accent for the others.
    EXPECT_EQ(alert->btnCancel()->titleColorForState(ui::ControlStateNormal), ui::Color::rgb255(136, 136, 136));
    EXPECT_EQ(alert->otherButtons()[0]->titleColorForState(ui::ControlStateNormal),
              kvr::ThemeColorHelper::currentThemeColor());

    // The setters must reach buttons and lines that already exist, since nothing is shown or laid
    // out between setting and checking.
    alert->setCancelBtnTextColor(ui::Color::red());
    alert->setOtherBtnTextColor(ui::Color::blue());
    alert->setSeperatorColor(ui::Color::green());
    alert->setBtnsTextFont(ui::Font::systemFontOfSize(12));
    EXPECT_EQ(alert->btnCancel()->titleColorForState(ui::ControlStateNormal), ui::Color::red());
    for (auto& b : alert->otherButtons()) {
        EXPECT_EQ(b->titleColorForState(ui::ControlStateNormal), ui::Color::blue());
        EXPECT_EQ(b->titleLabel()->font()->pointSize(), 12);
    }
    EXPECT_EQ(alert->seperator()->backgroundColor(), ui::Color::green());
    for (auto& s : alert->btnsSeperator()) EXPECT_EQ(s->backgroundColor(), ui::Color::green());
}

TEST_F(AlertTest, ReleasedAfterRemovalWhenNobodyKeepsIt) {
    std::weak_ptr<KVRAlertView> weak;
    {
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("m", "好的");
        weak = alert;
        alert->show();
    }
    pf::testing::runFor(0.3);
    // The local pointer is gone, so it is the window's view tree that keeps a shown alert alive.
    ASSERT_FALSE(weak.expired());
    // The temporary from lock holds the alert until this statement ends, so its release can be
    // checked only afterwards.
    tapAndSettle(weak.lock()->btnCancel());
    pf::testing::runFor(0.1);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
