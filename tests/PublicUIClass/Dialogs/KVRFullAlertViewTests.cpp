/*
 * Checks the fixed-width card alert: how its buttons are laid out, how its two-option row selects
 * and reports, and how it closes. Frames are ready as soon as the alert is built, so much of the
 * layout is checked before show. A button tap runs the item's action and then closes the card
 * without any clock run, while an option tap changes the selection, tells the delegate and leaves
 * the card open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"

namespace {

using kvr::KVRFullAlertView;
using kvr::KVRFullAlertViewCheckItem;
using kvr::KVRFullAlertViewItem;
using kvr::KVRFullAlertViewItemPtr;

class KVRFullAlertViewChooser : public kvr::KVRFullAlertViewDelegate {
public:
    // Option indexes in the order heard, including the one sent when the delegate is set.
    std::vector<long> values;
    void alertViewChangeSelectValue(long value) override { values.push_back(value); }
};

using FullAlertTest = DialogTest;

// The item writes its own text to the log, so the log must outlive it.
KVRFullAlertViewItemPtr item(const std::string& text, std::vector<std::string>* log) {
    return KVRFullAlertViewItem::initWithTextAndAction(text, [log, text] { log->push_back(text); });
}

TEST_F(FullAlertTest, ButtonLayoutsByItemCount) {
    struct Case {
        bool cancel;
        int others;
        bool pad;
    };
    for (Case c : std::vector<Case>{{true, 0, false}, {true, 0, true}, {true, 1, false}, {false, 2, true},
                                    {true, 2, false}, {true, 3, true}}) {
        SCOPED_TRACE(std::to_string(c.cancel) + "+" + std::to_string(c.others) + (c.pad ? " pad" : " phone"));
        if (c.pad) usePad();
        else useScreen(375, 667);
        std::vector<std::string> log;
        std::vector<KVRFullAlertViewItemPtr> others;
        for (int i = 0; i < c.others; ++i) others.push_back(item("其他" + std::to_string(i), &log));
        // The null ends the list; the item after it must get no button, which the size check on n
        // confirms.
        others.push_back(nullptr);
        others.push_back(item("不会出现", &log));  // after the end of the list
        auto alert = KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(
            "确定要离开教室吗？", c.cancel ? item("取消", &log) : nullptr, others);
        const auto& buttons = alert->buttonItems();
        // Buttons in total, with cancel counted; the layout depends on this number and not on
        // which kinds they are.
        const std::size_t n = (c.cancel ? 1 : 0) + c.others;
        ASSERT_EQ(buttons.size(), n);
        const ui::Float h = c.pad ? 44 : 38;
        const ui::Float p = c.pad ? 28 : 20;
        auto text = alert->labelText()->frame();
        EXPECT_EQ(text.origin.x, p);
        // The card is 270 wide, so the text gets 270 - 40 = 230 on a phone and 270 - 56 = 214 on a
        // pad.
        EXPECT_EQ(text.size.width, 270 - 2 * p);
        EXPECT_EQ(text.origin.y, p);
        const ui::Float top = text.maxY() + p;
        // Exactly two buttons stand side by side at 135 each, even when neither is a cancel item.
        // Other counts stack in full-width rows: four on a pad take 4 * 44 = 176 below the text.
        if (n == 2) {
            EXPECT_EQ(buttons[0]->frame(), ui::Rect(0, top, 135, h));
            EXPECT_EQ(buttons[1]->frame(), ui::Rect(135, top, 135, h));
            EXPECT_EQ(alert->buttonSeparators().size(), 3u);  // two tops and the line between
        } else {
            for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(buttons[i]->frame(), ui::Rect(0, top + i * h, 270, h));
            // In a stack there is one line per button. The lines add nothing to the height, unlike
            // gaps between rows would.
            EXPECT_EQ(alert->buttonSeparators().size(), n);
        }
        EXPECT_EQ(alert->frame().size.height, top + (n == 2 ? h : n * h));
        // The cancel item's button is the first (left, or the top row).
        EXPECT_EQ(buttons[0]->titleForState(ui::ControlStateNormal), c.cancel ? "取消" : "其他0");
        for (auto& line : alert->buttonSeparators()) {
            const auto f = line->frame();
            // Lines run across or down, so the smaller side is the thickness in both cases.
            EXPECT_EQ(std::min(f.size.width, f.size.height), 0.5);
        }

        alert->show();
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->frame().size.width, 270);
        EXPECT_NEAR(alert->center().x, window->bounds().midX(), 0.01);
        EXPECT_NEAR(alert->center().y, window->bounds().midY(), 0.01);
        // Taken while the card is shown, so that its removal can still be checked after the tap.
        auto dim = alert->buttonBg();
        EXPECT_TRUE(inWindow(dim));
        // The dim does nothing.
        pf::testing::tap(dim, ui::Point(5, 5));
        EXPECT_TRUE(alert->isVisible());
        // The last button runs its action, then closes the card.
        pf::testing::tap(buttons.back());
        EXPECT_EQ(log, std::vector<std::string>{buttons.back()->titleForState(ui::ControlStateNormal).value()});
        // No time is run after the tap, so the card and its dim must leave at once.
        EXPECT_FALSE(alert->isVisible());
        EXPECT_FALSE(inWindow(alert));
        EXPECT_FALSE(inWindow(dim));
    }
}

TEST_F(FullAlertTest, OptionsPreselectTheFirstAndReportEveryTap) {
    auto yes = KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected("是", "choose_no_icon", "choose_icon");
    auto no = KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected("否", "choose_no_icon", "choose_icon");
    std::vector<std::string> log;
    auto alert = KVRFullAlertView::initWithTextAndCheckItemsAndCancelItemAndOtherItems(
        "是否隐身进入教室？", std::vector{yes, no}, item("取消", &log), {item("进入", &log)});
    // The first option is chosen during construction, before a delegate is set or the card is
    // shown.
    EXPECT_TRUE(yes->selected());
    EXPECT_FALSE(no->selected());
    EXPECT_TRUE(yes->checkView()->isSelected());
    auto row = alert->checkBoxView()->frame();
    // The row is 42 high, 22 for the options and 20 of extra space, and the buttons start right
    // below it.
    EXPECT_EQ(row.size.height, 22 + 20);
    EXPECT_EQ(alert->buttonItems()[0]->frame().origin.y, row.maxY());
    EXPECT_EQ(yes->button()->frame(), ui::Rect(0, 0, row.size.width / 2, 22));
    EXPECT_EQ(no->button()->frame().maxX(), row.size.width);
    // The check view is 26 high, taller than the 22 of its option button.
    EXPECT_EQ(yes->checkView()->frame().size.height, 26);

    auto chooser = std::make_shared<KVRFullAlertViewChooser>();
    alert->setDelegate(chooser);
    // Setting the delegate reports the current choice straight away, so a client needs no separate
    // query.
    EXPECT_EQ(chooser->values, std::vector<long>{0});
    alert->show();
    pf::testing::tap(no->button());
    EXPECT_TRUE(no->selected());
    EXPECT_FALSE(yes->selected());
    pf::testing::tap(no->button());
    // The second tap on the same option changes nothing but is still reported, so a delegate must
    // accept repeats.
    EXPECT_EQ(chooser->values, (std::vector<long>{0, 1, 1}));
    EXPECT_TRUE(alert->isVisible());
    alert->dismiss();
}

TEST_F(FullAlertTest, OptionRowOnlyForExactlyTwoAndOtherEdges) {
    // The row needs exactly two options. With none, one or three it has no height and nothing is
    // preselected.
    for (std::size_t count : {0u, 1u, 3u}) {
        std::vector<std::shared_ptr<KVRFullAlertViewCheckItem>> checks;
        for (std::size_t i = 0; i < count; ++i)
            checks.push_back(KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected("项", "a", "b"));
        auto alert = KVRFullAlertView::initWithTextAndCheckItemsAndCancelItemAndOtherItems(
            "文本", checks, KVRFullAlertViewItem::initWithTextAndAction("好", nullptr), {});
        EXPECT_EQ(alert->checkBoxView()->frame().size.height, 0);
        for (auto& c : checks) EXPECT_FALSE(c->selected());
        // A delegate still hears 0 at once.
        auto chooser = std::make_shared<KVRFullAlertViewChooser>();
        alert->setDelegate(chooser);
        // The 0 arrives even though no option is selected, so it does not prove that a choice
        // exists.
        EXPECT_EQ(chooser->values, std::vector<long>{0});
    }
    // An item without an action only closes; dismiss before show only clears the flag.
    auto alert = KVRFullAlertView::initWithTextAndCancelItem("通知", KVRFullAlertViewItem::initWithTextAndAction("知道了", nullptr));
    alert->dismiss();
    EXPECT_FALSE(alert->isVisible());
    alert->show();
    pf::testing::tap(alert->buttonItems()[0]);
    EXPECT_FALSE(alert->isVisible());
    // Long text wraps at the card width less both paddings.
    auto wrapped = KVRFullAlertView::initWithTextAndCancelItem(
        std::string(30, 'w') + " 这是一段很长很长的提示文字，需要折成好几行来显示才能完整", nullptr);
    EXPECT_GT(wrapped->labelText()->frame().size.height, wrapped->labelText()->font()->lineHeight() * 2);
    // The phone padding gives 270 - 2 * 20 = 230, and long text must grow in height instead of
    // width.
    EXPECT_EQ(wrapped->labelText()->frame().size.width, 230);
}

}  // namespace
