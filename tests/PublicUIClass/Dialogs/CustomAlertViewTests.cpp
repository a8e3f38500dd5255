/*
 * Checks how the custom alert arranges its title, message and buttons, and what its buttons do.
 * Text heights are read back from the labels and the other figures are added to them, so the
 * layout tests hold for whatever font is used. The mixed cases test only rules that hold for each
 * combination: parts follow one another downwards and the box ends at the last. The final test
 * shows the alert and taps its buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/CustomAlertView.h"

namespace {

using kvr::CustomAlertView;

class CustomAlertViewRecorder : public kvr::CustomAlertViewDelegate {
public:
    std::vector<std::int64_t> taps;
    void customerAlertViewClickedButtonAtIndex(CustomAlertView&, std::int64_t index) override { taps.push_back(index); }
};

using CustomAlertTest = DialogTest;

// Makes the attributed title from the plain one, so the two agree, and leaves both empty when
// there is no title.
std::shared_ptr<CustomAlertView> makeCustomAlert(std::optional<std::string> title, std::optional<std::string> message,
                                                 std::optional<std::string> cancel, std::vector<std::string> others) {
    std::optional<ui::AttributedString> attributed;
    if (title) attributed = ui::AttributedString(*title);
    return CustomAlertView::initCustomAlertViewWithTitleTitleAttibutedStringMessageCancelButtonTitleOtherButtonTitles(
        title, attributed, message, cancel, others);
}

TEST_F(CustomAlertTest, TwoButtonRowByScreenWidth) {
    struct Case {
        ui::Float width, alertWidth, buttonWidth;
    };
    // A button is half the alert's width without the fraction: 322 gives 161, while 275 gives 137
    // and not 137.5.
    for (const Case& c : std::vector<Case>{{375, 322, 161}, {320, 275, 137}}) {
        SCOPED_TRACE(c.width);
        useScreen(c.width, 667);
        auto alert = makeCustomAlert("提示", "确定要删除这条记录吗？", "取消", {"删除"});
        EXPECT_EQ(CustomAlertView::alertWidth(), c.alertWidth);
        const ui::Float ht = alert->titleLabel()->frame().size.height;
        const ui::Float hm = alert->messageLabel()->frame().size.height;
        EXPECT_GT(ht, 0);
        // The 30 covers the space above the title and the gap below it together.
        EXPECT_EQ(alert->messageLabel()->frame().origin.y, ht + 30);
        // 84 is the 40 points of spacing above the button row plus the row's own 44.
        EXPECT_EQ(alert->frame(), ui::Rect(0, 0, c.alertWidth, ht + hm + 84));
        EXPECT_EQ(alert->cancelButton()->frame(), ui::Rect(0, ht + hm + 40, c.buttonWidth, 44));
        ASSERT_EQ(alert->otherButtons().size(), 1u);
        EXPECT_EQ(alert->otherButtons()[0]->frame(), ui::Rect(c.buttonWidth, ht + hm + 40, c.buttonWidth, 44));
        // The separator above the row and the one between the buttons.
        ASSERT_EQ(alert->separators().size(), 2u);
        EXPECT_EQ(alert->separators()[1]->frame().origin.x, c.buttonWidth - 0.5);
    }
}

TEST_F(CustomAlertTest, EveryMixOfPartsGetsAHeightAndItsButtons) {
    struct Case {
        std::optional<std::string> title, message, cancel;
        std::vector<std::string> others;
        std::size_t otherButtons;
        bool cancelButton;
    };
    // No case here has cancel with exactly one other button. Those two would share a row, and the
    // check that each part starts below the one before would fail for them.
    for (const Case& c : std::vector<Case>{{"标题", std::nullopt, "取消", {}, 0, true},
                                           {std::nullopt, "消息", "取消", {"一", "二"}, 2, true},
                                           {std::nullopt, "消息", std::nullopt, {"一"}, 1, false},
                                           {"标题", "消息", std::nullopt, {}, 0, false},
                                           {"   \n ", "消息", "好", {}, 0, true}}) {
        auto alert = makeCustomAlert(c.title, c.message, c.cancel, c.others);
        ASSERT_EQ(alert->otherButtons().size(), c.otherButtons);
        EXPECT_EQ(alert->cancelButton() != nullptr, c.cancelButton);
        // Parts are stacked without overlap and the box ends at the last one.
        ui::Float bottom = 0;
        std::vector<std::shared_ptr<ui::View>> parts;
        if (alert->titleLabel()) parts.push_back(alert->titleLabel());
        if (alert->messageLabel()) parts.push_back(alert->messageLabel());
        // The other buttons come before cancel because cancel is stacked underneath them; the
        // order of this list must match the order on screen.
        for (auto& b : alert->otherButtons()) parts.push_back(b);
        if (alert->cancelButton()) parts.push_back(alert->cancelButton());
        for (auto& p : parts) {
            EXPECT_GE(p->frame().origin.y, bottom);
            bottom = p->frame().maxY();
        }
        // Cancel with one other button makes a single row; otherwise each button has its own.
        // Cancel with two others gives 3, and no buttons at all gives 0.
        const std::size_t rows = (c.cancel && c.others.size() == 1) ? 1 : c.others.size() + (c.cancel ? 1 : 0);
        EXPECT_GE(alert->frame().size.height, bottom);
        // Without buttons the box may end up to 10 below the last text; with buttons it must end
        // exactly at the last one, as checked next.
        EXPECT_LE(alert->frame().size.height, bottom + 10);
        if (rows > 0) {
            EXPECT_EQ(alert->frame().size.height, bottom);
        }
    }
    // A title of only spaces measures 0: the message starts 30 pt down.
    auto spaces = makeCustomAlert("   ", "消息", "好", {});
    EXPECT_EQ(spaces->titleLabel()->frame().size.height, 0);
    EXPECT_EQ(spaces->messageLabel()->frame().origin.y, 30);
    EXPECT_EQ(CustomAlertView::getSizeStringFontContentWidthContentHight(" \n ", ui::Font::systemFontOfSize(14), 0, 0),
              ui::Size(0, 0));
}

TEST_F(CustomAlertTest, FurtherButtonReportsAndStaysCancelCloses) {
    auto recorder = std::make_shared<CustomAlertViewRecorder>();
    auto alert = makeCustomAlert("标题", "消息", "取消", {"一", "二"});
    alert->setDelegate(recorder);
    alert->showAlert();
    pf::testing::runFor(0.4);
    EXPECT_TRUE(inWindow(alert));
    EXPECT_NEAR(alert->center().y, window->bounds().midY(), 0.5);
    // Tapped in reverse order, so the recorded 1, 0 shows that the index belongs to the button and
    // not to the count of taps. The first tap must leave the alert up for the second to work.
    pf::testing::tap(alert->otherButtons()[1]);
    pf::testing::tap(alert->otherButtons()[0]);
    EXPECT_EQ(recorder->taps, (std::vector<std::int64_t>{1, 0}));
    EXPECT_TRUE(inWindow(alert));
    tapAndSettle(alert->cancelButton(), 0.4);
    // Still two: cancel closes the alert without reporting to this delegate method.
    EXPECT_EQ(recorder->taps.size(), 2u);
    EXPECT_FALSE(inWindow(alert));
    // The view behind the alert has to go as well, or it would stay over the window.
    EXPECT_FALSE(inWindow(alert->baseView()));
}

}  // namespace
