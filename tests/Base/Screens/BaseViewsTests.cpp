/*
 * Checks the base view's creation hooks, the selection style of table cells, the tap-to-dismiss
 * control and the shared orientation mask. Most tests build their object and read it straight
 * back; the control test needs the fixture's window and moves through the fade with runFor. The
 * mask lives in a process-wide instance, so the test that changes it also writes the starting
 * value back.
 */
#include <gtest/gtest.h>

#include "Base/BaseScreenTestSupport.h"
#include "Base/Lists/BaseTableViewCell.h"
#include "Base/Overlays/BaseControl.h"
#include "Base/Screens/BaseView.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Platform/Testing/TestingSupport.h"

namespace {

// A virtual call made inside the BaseView constructor could not reach these overrides, so names in
// calls prove that the hooks run after construction but before create returns.
class HookView : public kvr::BaseView {
public:
    static std::shared_ptr<HookView> create(const ui::Rect& frame) { return ui::make<HookView>(frame); }
    std::vector<std::string> calls;
    void createFields() override { calls.push_back("createFields"); }
    void createViews() override { calls.push_back("createViews"); }
    void createEvents() override { calls.push_back("createEvents"); }
    void loadDatas() override { calls.push_back("loadDatas"); }

protected:
    using BaseView::BaseView;
};

TEST(BaseViews, HooksRunOnceAtCreationEvenForAZeroFrame) {
    for (ui::Rect frame : {ui::Rect{}, ui::Rect{{5, 5}, {120, 40}}}) {
        auto view = HookView::create(frame);
        EXPECT_EQ(view->viewSize(), frame.size);
        EXPECT_EQ(view->calls, (std::vector<std::string>{"createFields", "createViews", "createEvents", "loadDatas"}));
    }
}

TEST(BaseViews, PlainCellHasNoSelectionStyleStyledCellKeepsTheDefault) {
    auto plain = kvr::BaseTableViewCell::create();
    EXPECT_EQ(plain->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_EQ(plain->viewSize(), plain->frame().size);
    auto styled = kvr::BaseTableViewCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "row");
    EXPECT_EQ(styled->selectionStyle(), ui::TableViewCellSelectionStyle::Default);
    EXPECT_EQ(styled->viewSize(), (ui::Size{0, 0}));
}

class BaseControlTest : public basetest::ScreenTest {};

TEST_F(BaseControlTest, TapFadesOutAndRemoves) {
    auto control = kvr::BaseControl::create();
    EXPECT_EQ(control->frame(), ui::Screen::mainScreen().bounds());
    control->show();
    ASSERT_EQ(control->superview(), window);
    pf::testing::tap(control);
    // The fade is bracketed by two checks: after 0.1 s the control is still attached, and 0.1 +
    // 0.3 = 0.4 s after the first tap it is gone.
    pf::testing::runFor(0.1);
    // A second tap during the fade changes nothing further.
    pf::testing::tap(control);
    EXPECT_EQ(control->superview(), window);
    pf::testing::runFor(0.3);
    EXPECT_EQ(control->superview(), nullptr);
    // Shown again, it stays transparent until the caller restores it.
    control->show();
    EXPECT_EQ(control->alpha(), 0);
}

TEST(InterfaceOrientations, PhoneStartsPortraitOnly) {
    auto& shared = kvr::SupportedInterfaceOrientations::sharedInstance();
    // Tests run as a phone unless they say otherwise.
    EXPECT_EQ(shared.orientationMask(), 2u);
    shared.setOrientationMask(24);
    EXPECT_EQ(kvr::SupportedInterfaceOrientations::sharedInstance().orientationMask(), 24u);
    // Without this the mask would stay 24 for later tests in the same process that expect to start
    // from 2.
    shared.setOrientationMask(2);
}

}  // namespace
