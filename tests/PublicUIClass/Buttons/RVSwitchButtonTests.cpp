#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Buttons/UIRoundButton.h"
#include "PublicUIClass/Buttons/RVSwitchButton.h"
#include "PublicUIClass/Buttons/UICheckBox.h"

namespace {

using kvr::RVSwitchButton;
using kvr::UICheckBox;

struct Clicks : kvr::RVSwitchButtonDelegate, kvr::CheckBoxDelegate {
    std::vector<std::int32_t> indexes;
    int boxEvents = 0;
    void switchButtonClick(std::int32_t i) override { indexes.push_back(i); }
    void selectedEvent(UICheckBox&) override { ++boxEvents; }
};

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { window->makeKeyAndVisible(); }
    ui::Button& button(const RVSwitchButton& row, int i) { return static_cast<ui::Button&>(*row.subviews()[i]); }
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    std::shared_ptr<Clicks> clicks = std::make_shared<Clicks>();
};

TEST_F(ButtonsTest, SwitchRowSharesBordersAndSelectsOne) {
    auto row = RVSwitchButton::initWithFrame(ui::Rect(0, 0, 200, 30));
    window->addSubview(row);
    row->setDelegate(clicks);
    row->buttonTexts = {"日", "周"};
    row->initButtonWithBorderWidthBorderColor(1, ui::Color::gray());
    ASSERT_EQ(row->subviews().size(), 2u);
    EXPECT_EQ(row->subviews()[0]->frame(), ui::Rect(0, 0, 100.5, 30));
    EXPECT_EQ(row->subviews()[1]->frame(), ui::Rect(99.5, 0, 100.5, 30));
    EXPECT_TRUE(button(*row, 0).isSelected());
    EXPECT_EQ(button(*row, 0).backgroundColor(), ui::Color::rgb255(0, 147, 221));

    pf::testing::tap(button(*row, 0));
    EXPECT_TRUE(button(*row, 0).isSelected());
    pf::testing::tap(button(*row, 1));
    EXPECT_FALSE(button(*row, 0).isSelected());
    EXPECT_TRUE(button(*row, 1).isSelected());
    EXPECT_EQ(clicks->indexes, (std::vector<std::int32_t>{0, 1}));

    // A colour changed after the build shows only at the next repaint.
    row->selectedButtonBackgroundColor = ui::Color::red();
    EXPECT_EQ(button(*row, 1).backgroundColor(), ui::Color::rgb255(0, 147, 221));
    pf::testing::tap(button(*row, 0));
    EXPECT_EQ(button(*row, 0).backgroundColor(), ui::Color::red());

    // No texts: nothing is built (and nothing divides by zero).
    row->buttonTexts.clear();
    row->initButtonWithBorderWidthBorderColor(1, ui::Color::gray());
    EXPECT_TRUE(row->subviews().empty());
}

TEST_F(ButtonsTest, MultipleModeToggles) {
    auto row = RVSwitchButton::initWithFrame(ui::Rect(0, 0, 300, 30));
    window->addSubview(row);
    row->setDelegate(clicks);
    row->isMutil = true;
    row->buttonTexts = {"a", "b", "c"};
    row->initButtonWithBorderWidthBorderColor(1, ui::Color::gray());
    EXPECT_FALSE(button(*row, 0).isSelected());
    pf::testing::tap(button(*row, 2));
    pf::testing::tap(button(*row, 0));
    auto held = row->mutilSelectedIndex();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::int32_t>{0, 2}));
    pf::testing::tap(button(*row, 2));
    EXPECT_EQ(row->mutilSelectedIndex(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(clicks->indexes, (std::vector<std::int32_t>{2, 0, 2}));
}

TEST_F(ButtonsTest, CheckBoxImagesAndToggling) {
    auto single = UICheckBox::initWithFrameIconArray(ui::Rect(0, 0, 30, 30), {"choose_icon"});
    window->addSubview(single);
    single->setDelegate(clicks);
    EXPECT_EQ(single->iconArray(), (std::vector<std::string>{"choose_icon"}));
    auto defaults = UICheckBox::initWithFrame(ui::Rect(0, 0, 30, 30));
    EXPECT_EQ(single->imageForState(ui::ControlStateNormal), defaults->imageForState(ui::ControlStateNormal));
    EXPECT_TRUE(defaults->imageForState(ui::ControlStateSelected));
    pf::testing::tap(*single);
    EXPECT_TRUE(single->isSelected());
    pf::testing::tap(*single);
    EXPECT_FALSE(single->isSelected());
    EXPECT_EQ(clicks->boxEvents, 2);

    auto checked = UICheckBox::initWithFrameIsChecked(ui::Rect(0, 0, 30, 30), true);
    EXPECT_TRUE(checked->isSelected());
    EXPECT_EQ(checked->currentImage(), defaults->imageForState(ui::ControlStateSelected));

    // The box does not keep its observer.
    std::weak_ptr<Clicks> weak = clicks;
    clicks.reset();
    EXPECT_TRUE(weak.expired());
    pf::testing::tap(*single);
    EXPECT_TRUE(single->isSelected());
}

TEST_F(ButtonsTest, RoundButtonBorderFollowsSelection) {
    auto round = kvr::UIRoundButton::initWithFrameTitleColorSelectTitleColorBorderColorSelectedBColor(
        ui::Rect(0, 0, 80, 30), ui::Color::black(), ui::Color::red(), ui::Color::gray(), ui::Color::blue());
    EXPECT_EQ(round->layer()->cornerRadius(), 5);
    round->setSelected(true);
    round->layoutIfNeeded();
    EXPECT_EQ(round->layer()->borderColor(), ui::Color::blue());
    round->setSelected(false);
    round->setNeedsLayout();
    round->layoutIfNeeded();
    EXPECT_EQ(round->layer()->borderColor(), ui::Color::gray());
}

}  // namespace
