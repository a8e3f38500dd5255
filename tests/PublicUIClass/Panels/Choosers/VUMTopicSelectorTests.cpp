/*
 * Checks a panel of tag buttons: first its layout for several tag counts, then its behaviour when
 * shown, used and shown again. A tap on a tag runs the callback with the tag's index, marks the
 * button in the theme colour and closes panel and overlay. The overlay and the close button lead
 * to the same closing without the callback. Showing and closing are animated, so each step runs
 * the clock before it looks at the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Theme/ThemeColorHelper.h"
#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "PublicUIClass/Panels/Choosers/VUMTopicSelector.h"

namespace {

using kvr::VUMTopicSelector;

using TopicSelectorTest = DialogTest;

// Titles count from 1 while the callback reports indices from 0, so the fifth title belongs to
// index 4.
std::vector<std::string> tags(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("标签" + std::to_string(i + 1));
    return out;
}

TEST_F(TopicSelectorTest, GridAndPanelHeight) {
    struct Case {
        int count;
        ui::Float height;
        std::vector<ui::Point> origins;
    };
    // Four tags fit in a row. Tag i sits at x = 10 + 65 * (i % 4) and y = 50 + 40 * (i / 4), so
    // the fifth is at (10, 90). The height is 50 + 40 for each row: 50, 90 and 130.
    for (const Case& c : std::vector<Case>{{0, 50, {}},
                                           {4, 90, {{10, 50}, {75, 50}, {140, 50}, {205, 50}}},
                                           {5, 130, {{10, 50}, {75, 50}, {140, 50}, {205, 50}, {10, 90}}}}) {
        auto panel = VUMTopicSelector::initWithItemsArrayWithSelectBlock(tags(c.count), nullptr);
        EXPECT_EQ(panel->frame().size, ui::Size(355, c.height));
        ASSERT_EQ(panel->tagButtons().size(), c.origins.size());
        for (std::size_t i = 0; i < c.origins.size(); ++i) {
            EXPECT_EQ(panel->tagButtons()[i]->frame().origin, c.origins[i]);
            EXPECT_EQ(panel->tagButtons()[i]->frame().size, ui::Size(60, 30));
        }
        // The close button overhangs the panel by 10 at the top and at the right: 325 + 40 = 365
        // against a width of 355.
        EXPECT_EQ(panel->closeButton()->frame(), ui::Rect(325, -10, 40, 40));
    }
}

TEST_F(TopicSelectorTest, ChoosingReportsMarksAndCloses) {
    std::vector<long> chosen;
    // The callback holds a reference to the list, which is declared before the panel and so
    // outlives it.
    auto panel = VUMTopicSelector::initWithItemsArrayWithSelectBlock(tags(5), [&](long i) { chosen.push_back(i); });
    panel->show();
    pf::testing::runFor(0.4);
    EXPECT_NEAR(panel->center().y, window->bounds().midY(), 0.01);
    tapAndSettle(panel->tagButtons()[4], 0.3);
    EXPECT_EQ(chosen, std::vector<long>{4});
    EXPECT_EQ(panel->tagButtons()[4]->backgroundColor(), kvr::ThemeColorHelper::currentThemeColor());
    EXPECT_FALSE(inWindow(panel));
    EXPECT_FALSE(inWindow(panel->overlay()));

    // Shown again: the overlay and the close button close without a choice.
    panel->show();
    pf::testing::runFor(0.4);
    pf::testing::tap(panel->overlay(), ui::Point(5, 5));
    pf::testing::runFor(0.3);
    EXPECT_FALSE(inWindow(panel));
    panel->show();
    pf::testing::runFor(0.4);
    tapAndSettle(panel->closeButton(), 0.3);
    EXPECT_FALSE(inWindow(panel));
    // Still the one choice from the first showing.
    EXPECT_EQ(chosen.size(), 1u);

    // No callback: a tag still marks and closes.
    auto silent = VUMTopicSelector::initWithItemsArrayWithSelectBlock(tags(2), nullptr);
    silent->show();
    pf::testing::runFor(0.4);
    tapAndSettle(silent->tagButtons()[0], 0.3);
    EXPECT_EQ(silent->tagButtons()[0]->backgroundColor(), kvr::ThemeColorHelper::currentThemeColor());
    EXPECT_FALSE(inWindow(silent));
}

}  // namespace
