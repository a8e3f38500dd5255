/*
 * Drives a search bar through simulated typing, return and taps, and compares what its delegate
 * was told, in order, with an expected list. A recorder turns delegate calls into strings, so one
 * vector comparison checks content and sequence together. The keyboard state is shared between
 * tests, so it is reset before and after each run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/SearchBar.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Window.h"

using ui::Rect;

namespace {

struct SearchBarRecorder : ui::SearchBarDelegate {
    std::vector<std::string> events;
    void searchBarTextDidBeginEditing(ui::SearchBar&) override { events.push_back("begin"); }
    void searchBarTextDidEndEditing(ui::SearchBar&) override { events.push_back("end"); }
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override { events.push_back("text:" + text); }
    void searchBarSearchButtonClicked(ui::SearchBar&) override { events.push_back("search"); }
    void searchBarCancelButtonClicked(ui::SearchBar&) override { events.push_back("cancel"); }
};

// The bar passes first responder on to its inner text field. Typing "ab" reports after each key,
// giving "text:a" and then "text:ab".
TEST(SearchBarTest, ReportsTypingSearchAndCancel) {
    pf::testing::VirtualClockScope clock;
    pf::testing::resetTextInput();
    auto window = ui::Window::create(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto bar = ui::SearchBar::create(Rect(0, 0, 320, 44));
    window->addSubview(bar);
    auto recorder = std::make_shared<SearchBarRecorder>();
    bar->setDelegate(recorder);
    bar->setPlaceholder("Search");
    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();

    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->searchTextField()->isFirstResponder());
    pf::testing::typeText("ab");
    pf::testing::pressReturn();
    EXPECT_TRUE(bar->searchTextField()->isFirstResponder());  // search keeps the keyboard up
    bar->setText("set");  // not reported
    // Cancel only reports. Editing ends with the explicit resign below, which is why "cancel"
    // comes before "end".
    pf::testing::tap(bar->cancelButton());
    bar->resignFirstResponder();
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"begin", "text:a", "text:ab", "search", "cancel", "end"}));
    EXPECT_EQ(bar->text(), "set");
    EXPECT_EQ(bar->placeholder(), "Search");
    EXPECT_LE(bar->searchTextField()->frame().maxX(), bar->cancelButton()->frame().minX());
    pf::testing::resetTextInput();
}

TEST(SearchBarTest, FieldAndButtonThatOutliveTheBarReportNothing) {
    pf::testing::VirtualClockScope clock;
    pf::testing::resetTextInput();
    auto window = ui::Window::create(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto recorder = std::make_shared<SearchBarRecorder>();
    auto bar = ui::SearchBar::create(Rect(0, 0, 320, 44));
    bar->setDelegate(recorder);
    bar->setShowsCancelButton(true);
    auto field = bar->searchTextField();
    auto cancel = bar->cancelButton();
    // From here only field, cancel and the recorder are held. The recorder is still alive, so an
    // empty event list means the parts no longer reach it through the bar.
    bar.reset();
    window->addSubview(field);
    window->addSubview(cancel);
    // Gives the button a known, non-empty area to tap, starting at y = 100.
    cancel->setFrame(Rect(0, 100, 60, 44));
    ASSERT_TRUE(field->becomeFirstResponder());
    pf::testing::typeText("a");
    pf::testing::tap(cancel);
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(recorder->events.empty());
    pf::testing::resetTextInput();
}

}  // namespace
