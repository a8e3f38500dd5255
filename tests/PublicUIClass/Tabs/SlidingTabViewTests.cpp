/*
 * Checks a row of tabs that divides its width between titles, marks one as selected and slides a
 * thin line under it. The fixture puts a 280 by 40 view in a window and records what the view
 * reports. Each test hands over a title array, which builds the buttons, then taps or changes
 * colours and reads the buttons and line back. Time comes from a virtual clock, so a slide moves
 * on when a test runs it forward.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Tabs/SlidingTabView.h"

namespace {

using kvr::SlidingTabView;

class TabRecorder : public kvr::SlidingTabViewDelegate {
public:
    std::vector<long> indexes;
    void selectedTabIndex(long index) override { indexes.push_back(index); }
};

// Makes a new shared array at each call, so two calls with equal strings still give two different
// arrays. The rebuild test depends on that.
SlidingTabView::Titles titles(std::vector<std::string> t) {
    return std::make_shared<const std::vector<std::string>>(std::move(t));
}

class SlidingTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 400, 200));
        window->makeKeyAndVisible();
        tabs = SlidingTabView::initWithFrame(ui::Rect(0, 0, 280, 40));
        window->addSubview(tabs);
        tabs->setDelegate(recorder);
    }
    // The extra second lets a running slide end before the application state is reset.
    void TearDown() override {
        pf::testing::runFor(1);
        ui::Application::shared().reset();
    }
    std::vector<bool> selection() {
        std::vector<bool> s;
        for (auto& b : tabs->buttonArray()) s.push_back(b->isSelected());
        return s;
    }

    // Declared first, so it is destroyed last and outlives the window and the tabs.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SlidingTabView> tabs;
    std::shared_ptr<TabRecorder> recorder = std::make_shared<TabRecorder>();
};

TEST_F(SlidingTabTest, BuildSelectsTheSecondTab) {
    tabs->setDataArray(titles({"初中", "高中"}));
    ASSERT_EQ(tabs->buttonArray().size(), 2u);
    // 25 points stay free at both ends: (280 - 50) / 2 = 115 per tab, so the second starts at 25 +
    // 115 = 140.
    EXPECT_EQ(tabs->buttonArray()[0]->frame(), ui::Rect(25, 0, 115, 40));
    EXPECT_EQ(tabs->buttonArray()[1]->frame(), ui::Rect(140, 0, 115, 40));
    // Tags count from 1, while the indexes given to the delegate count from 0.
    EXPECT_EQ(tabs->buttonArray()[1]->tag(), 2);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true}));
    ui::Rect line = tabs->lineImageView()->frame();
    // The line takes the middle third of its tab, 38.33 points wide from x 178.33, and sits on the
    // bottom edge: 40 - 2 = 38.
    EXPECT_NEAR(line.origin.x, 140 + 115.0 / 3, 1e-9);
    EXPECT_NEAR(line.size.width, 115.0 / 3, 1e-9);
    EXPECT_EQ(line.origin.y, 38);
    EXPECT_EQ(line.size.height, 2);
    EXPECT_EQ(tabs->buttonArray()[1]->currentTitleColor(), ui::Color::orange());
    EXPECT_EQ(tabs->buttonArray()[0]->currentTitleColor(), ui::Color::black());
}

TEST_F(SlidingTabTest, TapSlidesTheLineAndReportsEveryTap) {
    tabs->setDataArray(titles({"初中", "高中"}));
    pf::testing::tap(tabs->buttonArray()[0]);
    pf::testing::runFor(0.1);
    // Mid-way the line is drawn between the two places; the model value is final.
    EXPECT_NEAR(tabs->lineImageView()->frame().origin.x, 25 + 115.0 / 3, 1e-9);
    pf::testing::runFor(0.2);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false}));
    pf::testing::tap(tabs->buttonArray()[0]);
    // The second tap hit the tab that was already selected and was reported all the same.
    EXPECT_EQ(recorder->indexes, (std::vector<long>{0, 0}));
    // No observer: the selection still moves.
    recorder.reset();
    pf::testing::tap(tabs->buttonArray()[1]);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true}));
}

TEST_F(SlidingTabTest, RebuildsOnlyForAnotherArray) {
    auto first = titles({"初中", "高中"});
    tabs->setDataArray(first);
    pf::testing::tap(tabs->buttonArray()[0]);
    auto before = tabs->buttonArray()[0];
    tabs->setDataArray(first);
    // Passing the same array again keeps the old buttons and the user's selection; an equal but
    // new array replaces both.
    EXPECT_EQ(tabs->buttonArray()[0], before);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false}));
    tabs->setDataArray(titles({"初中", "高中"}));
    EXPECT_NE(tabs->buttonArray()[0], before);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true}));
    // Two buttons and the line: a rebuild must take the old views out first, or they would pile up
    // here.
    EXPECT_EQ(tabs->subviews().size(), 3u);

    // One title: nothing selected, line at x 0. None: an empty row.
    tabs->setDataArray(titles({"初中"}));
    EXPECT_EQ(selection(), (std::vector<bool>{false}));
    // A single tab gets the full 280 - 50 = 230 points, and the line a third of that.
    EXPECT_EQ(tabs->lineImageView()->frame(), ui::Rect(0, 38, 230.0 / 3, 2));
    tabs->setDataArray(titles({}));
    EXPECT_TRUE(tabs->buttonArray().empty());
    EXPECT_TRUE(tabs->subviews().empty());
    recorder->indexes.clear();
    tabs->tapTabAtIndex(0);
    EXPECT_TRUE(recorder->indexes.empty());
}

TEST_F(SlidingTabTest, ColoursAndFontApplyToBuiltTabs) {
    tabs->setDataArray(titles({"初中", "高中"}));
    tabs->setTextSelectedColor(ui::Color::red());
    EXPECT_EQ(tabs->buttonArray()[1]->currentTitleColor(), ui::Color::red());
    tabs->setLineColor(ui::Color::green());
    EXPECT_EQ(tabs->lineImageView()->backgroundColor(), ui::Color::green());
    auto font = tabs->buttonArray()[0]->titleLabel()->font();
    // Size 15 leaves the font equal to the one the tab was built with; size 20 then shows that the
    // setter reaches tabs already built.
    tabs->setTitleFont(15);
    EXPECT_EQ(tabs->buttonArray()[0]->titleLabel()->font(), font);
    tabs->setTitleFont(20);
    EXPECT_EQ(tabs->buttonArray()[0]->titleLabel()->font()->pointSize(), 20);
}

}  // namespace
