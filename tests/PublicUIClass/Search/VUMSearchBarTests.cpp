/*
 * Exercises the search bar inside a real window on a virtual clock. The fixture places the bar in
 * a screen that also acts as the content controller for the search overlay, and a stub data source
 * counts how often the results table asks for its rows. Tests then either act as a user, by focus,
 * typed text and taps, or switch the search display on and off directly. They check the cancel
 * title, the overlay and table visibility, the delayed end-search callback and who keeps whom
 * alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Search/VUMSearchBar.h"

using kvr::VUMSearchBar;

namespace {

// A raised count shows that the results table really consulted this object, which the visibility
// of the table alone would not prove.
struct Results : kvr::VUMSearchTableViewDelegate {
    std::vector<std::string> rows{"张老师", "李老师"};
    long asked = 0;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        ++asked;
        return static_cast<long>(rows.size());
    }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "r");
    }
};

struct Target {
    int ended = 0;
};

class SearchBarTest : public ::testing::Test {
protected:
    // The content controller and the delegate are set before the first layout here; the last test
    // in this file covers the opposite order.
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        screen = ui::ViewController::create();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        bar = VUMSearchBar::initWithFrame({0, 0, 375, 44});
        bar->setSearchDisplayContentViewController(screen);
        bar->setSearchTableViewDelegate(results);
        screen->view()->addSubview(bar);
        bar->layoutIfNeeded();
    }
    // One virtual second lets delayed work run while the fixture's objects still exist, since
    // members are destroyed after TearDown.
    void TearDown() override {
        pf::testing::resetTextInput();
        pf::testing::runFor(1);
    }
    // A missing title becomes an empty string, so the comparison fails with a readable message
    // instead of dereferencing null.
    std::string cancelTitle() const {
        auto t = bar->cancelButton()->attributedTitleForState(ui::ControlStateNormal);
        return t ? t->string() : "";
    }

    // Declared first, so it is constructed before the window and bar and destroyed after them.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<VUMSearchBar> bar;
    std::shared_ptr<Results> results = std::make_shared<Results>();
};

}  // namespace

TEST_F(SearchBarTest, SearchingShowsTheOverlayAndTheCancelTitle) {
    ASSERT_TRUE(bar->searchDisplay());
    EXPECT_EQ(bar->placeholder(), "搜索");
    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_EQ(cancelTitle(), "完成");
    auto display = bar->searchDisplay();
    EXPECT_TRUE(display->isActive());
    EXPECT_FALSE(display->overlay()->isHidden());
    EXPECT_TRUE(display->searchResultsTableView()->isHidden());
    // Typing makes the difference between the two states: with focus but no text the overlay shows
    // and the table stays hidden.
    pf::testing::typeText("老师");
    EXPECT_FALSE(display->searchResultsTableView()->isHidden());
    EXPECT_GT(results->asked, 0);

    bar->setTsearchBarStyle(1);
    bar->changeCancelButtonText();
    EXPECT_EQ(cancelTitle(), "取消");
    // Cancelling must take the overlay out of the view tree, not just hide it, hence the check on
    // its superview.
    pf::testing::tap(bar->cancelButton());
    EXPECT_FALSE(display->isActive());
    EXPECT_FALSE(display->overlay()->superview());
}

TEST_F(SearchBarTest, EndSearchActionRunsAfterTheNoticeAndOnlyWithATarget) {
    auto display = bar->searchDisplay();
    // Neither a target alone nor an action alone is called.
    auto lone = std::make_shared<Target>();
    bar->addEndSearchTargetAction(lone, nullptr);
    display->setActive(true);
    // A full on-off cycle plus the delay has to pass without calling the empty action.
    display->setActive(false);
    pf::testing::runFor(0.1);

    auto target = std::make_shared<Target>();
    // The action captures a raw pointer, so it does not own its target; the local shared pointer
    // keeps the target alive until the last check.
    bar->addEndSearchTargetAction(target, [t = target.get()] { ++t->ended; });
    display->setActive(true);
    display->setActive(false);
    // Still 0 straight after deactivation and 1 after 0.1 virtual seconds: the action is deferred,
    // and one cycle runs it once.
    EXPECT_EQ(target->ended, 0);
    pf::testing::runFor(0.1);
    EXPECT_EQ(target->ended, 1);

    // A target gone by then is not called.
    auto gone = std::make_shared<Target>();
    int calls = 0;
    bar->addEndSearchTargetAction(gone, [&calls] { ++calls; });
    // This drops the test's last strong reference. The counter lives outside the target so that it
    // can still be read afterwards.
    gone.reset();
    display->setActive(true);
    display->setActive(false);
    pf::testing::runFor(0.1);
    EXPECT_EQ(calls, 0);
}

TEST_F(SearchBarTest, TheBarDoesNotKeepItsScreenAlive) {
    std::weak_ptr<ui::ViewController> weakScreen = screen;
    std::weak_ptr<VUMSearchBar> weakBar = bar;
    // The screen holds the bar through its view, while the bar knows the screen both as content
    // controller and as target. A strong reference in either role would form a cycle, and both
    // weak pointers would stay alive.
    bar->addEndSearchTargetAction(screen, [] {});
    window->setRootViewController(nullptr);
    screen.reset();
    bar.reset();
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(weakBar.expired());
}

TEST_F(SearchBarTest, PropertiesSetAfterTheFirstLayoutStillReachTheOverlay) {
    auto late = VUMSearchBar::initWithFrame({0, 50, 375, 44});
    screen->view()->addSubview(late);
    late->layoutIfNeeded();
    // The layout has already created the search display, so the two setters below must pass their
    // values on to an existing object.
    ASSERT_TRUE(late->searchDisplay());
    late->setSearchDisplayContentViewController(screen);
    late->setSearchTableViewDelegate(results);
    ASSERT_TRUE(late->becomeFirstResponder());
    EXPECT_EQ(late->searchDisplay()->overlay()->superview().get(), screen->view().get());
    pf::testing::typeText("张");
    EXPECT_GT(results->asked, 0);
}
