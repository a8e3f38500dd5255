/*
 * Drives a toolbar picker panel through layout and simulated taps, inside a 320 by 568 window and
 * a host of the same size. The fixture builds both before each test and resets the application
 * afterwards. Two delegates listen: one records toolbar indexes and background taps and also feeds
 * the picker its rows, the other implements the button message alone. Each test creates a panel,
 * shows it in the host and then checks frames, the superview or what the delegate recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Pickers/RVToolbarPickerView.h"

namespace {

using kvr::RVToolbarPickerView;

// Serves as panel delegate and picker data source at once; dismissOnItem decides whether a button
// press also closes the panel.
class PickerObserver : public kvr::RVToolbarPickerViewDelegate, public ui::PickerViewDataSource {
public:
    std::vector<long> items;
    int backgroundTaps = 0;
    bool dismissOnItem = true;
    void toolbarItemClickedToolbarPickerViewPickerView(long index, RVToolbarPickerView& panel,
                                                       ui::PickerView&) override {
        items.push_back(index);
        // The panel is closed while its own message is still being delivered, so dismissal from
        // inside the callback is covered too.
        if (dismissOnItem) panel.disMiss();
    }
    void toolbarPickerViewClickedPickerView(RVToolbarPickerView&, ui::PickerView&) override { ++backgroundTaps; }
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long) override { return 3; }
};

// Implements only the toolbar buttons: taps above the toolbar fall on the panel's default.
class ButtonsOnly : public kvr::RVToolbarPickerViewDelegate {
public:
    int items = 0;
    void toolbarItemClickedToolbarPickerViewPickerView(long, RVToolbarPickerView&, ui::PickerView&) override { ++items; }
};

class ToolbarPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        host = ui::View::create(ui::Rect(0, 0, 320, 568));
        window->addSubview(host);
    }
    void TearDown() override { ui::Application::shared().reset(); }
    // Declared first, so the virtual clock is in place before SetUp builds the window and outlives
    // both view pointers.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;
};

TEST_F(ToolbarPickerTest, LayoutOverTheHost) {
    auto panel = RVToolbarPickerView::initWithShowToolbar(true);
    // The right button is 100 wide until the first layout.
    EXPECT_EQ(panel->rightItem()->frame().size.width, 100);
    EXPECT_EQ(panel->subviews().size(), 3u);
    // The order of the subviews is part of the check: toolbar first, picker last.
    EXPECT_EQ(panel->subviews()[0], panel->toolbar());
    EXPECT_EQ(panel->subviews()[2], panel->pickerView());
    panel->showInView(host);
    EXPECT_EQ(host->subviews().back(), panel);
    EXPECT_EQ(panel->frame(), ui::Rect(0, 0, 320, 568));
    // Heights stack up from the bottom: the picker starts at 568 - 216 = 352, the toolbar at 352 -
    // 44 = 308, and the background button takes the 308 above.
    EXPECT_EQ(panel->backgroundBtn()->frame(), ui::Rect(0, 0, 320, 308));
    EXPECT_EQ(panel->toolbar()->frame(), ui::Rect(0, 308, 320, 44));
    EXPECT_EQ(panel->pickerView()->frame(), ui::Rect(0, 352, 320, 216));
    // Both buttons start half a point below the toolbar's top and end at its bottom, 0.5 + 43.5 =
    // 44; the right one begins at 320 - 60 = 260.
    EXPECT_EQ(panel->leftItem()->frame(), ui::Rect(0, 0.5, 60, 43.5));
    EXPECT_EQ(panel->rightItem()->frame(), ui::Rect(260, 0.5, 60, 43.5));
    EXPECT_EQ(panel->leftItem()->titleForState(ui::ControlStateNormal), "取消");
    EXPECT_EQ(panel->rightItem()->titleForState(ui::ControlStateNormal), "确定");

    // Shown again in another host, it moves there laid out for the new bounds.
    auto other = ui::View::create(ui::Rect(0, 0, 300, 400));
    window->addSubview(other);
    panel->showInView(other);
    EXPECT_EQ(panel->superview(), other);
    // The same stacking in a host 400 high: 400 - 216 - 44 = 140.
    EXPECT_EQ(panel->toolbar()->frame(), ui::Rect(0, 140, 300, 44));
    // No disMiss came between the two calls, so showing the panel again must itself take it out of
    // the first host.
    EXPECT_TRUE(host->subviews().size() == 0);
}

TEST_F(ToolbarPickerTest, TapsReachTheObserverOnlyForSetTexts) {
    auto observer = std::make_shared<PickerObserver>();
    auto panel = RVToolbarPickerView::initWithShowToolbar(true);
    panel->setDelegate(observer);
    panel->pickerView()->setDataSource(observer);
    panel->reload();
    panel->showInView(host);
    // Layout is forced here so that the taps meet the buttons at their final frames.
    window->layoutIfNeeded();
    // The default titles are not set texts.
    pf::testing::tap(panel->leftItem());
    pf::testing::tap(panel->rightItem());
    EXPECT_TRUE(observer->items.empty());
    pf::testing::tap(panel->backgroundBtn());
    EXPECT_EQ(observer->backgroundTaps, 1);
    // A background tap is only reported. The panel stays up unless the delegate closes it.
    EXPECT_EQ(panel->superview(), host);

    // This is the same wording as the default title, so it is the act of setting a text, not its
    // content, that makes the button report.
    panel->setLeftItemText("取消");
    panel->setRightItemText("完成");
    EXPECT_EQ(panel->rightItem()->titleForState(ui::ControlStateNormal), "完成");
    // With dismissal off, the left tap leaves the panel up for the right tap, which then closes
    // it. Left reports index 0, right index 1.
    observer->dismissOnItem = false;
    pf::testing::tap(panel->leftItem());
    observer->dismissOnItem = true;
    pf::testing::tap(panel->rightItem());
    EXPECT_EQ(observer->items, (std::vector<long>{0, 1}));
    EXPECT_FALSE(panel->superview());
}

TEST_F(ToolbarPickerTest, PanelWithoutToolbarKeepsItsBand) {
    auto buttons = std::make_shared<ButtonsOnly>();
    auto panel = RVToolbarPickerView::initWithShowToolbar(false);
    panel->setDelegate(buttons);
    panel->showInView(host);
    // The toolbar object exists even when it is not wanted; it just has no superview.
    EXPECT_FALSE(panel->toolbar()->superview());
    // The band above the picker belongs to the panel: it takes the touch itself.
    auto hit = window->hitTestWithEvent({100, 330}, nullptr);
    // y = 330 lies between 308 and 352, the strip the toolbar would have filled.
    EXPECT_EQ(hit, panel);
    // Above the band: the background button, which reaches nothing here.
    pf::testing::tap(panel->backgroundBtn());
    EXPECT_EQ(buttons->items, 0);
    // ButtonsOnly does not override the background message, so the inherited default runs, and it
    // leaves the panel where it is.
    EXPECT_EQ(panel->superview(), host);
}

}  // namespace
