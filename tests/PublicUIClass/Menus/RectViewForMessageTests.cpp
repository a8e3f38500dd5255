/*
 * Lays out a panel of icon and caption columns at two heights, then drives it with taps and drags
 * and reads back which column it reports. Frames are found through the panel's tags and its
 * subview order, the separators by rendering the panel and reading pixels. Touches travel through
 * a window to the panel and from there to a delegate that stores the indices in order.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Menus/RectViewForMessage.h"

namespace {

using kvr::RectViewForMessage;

struct Presses : kvr::RectViewForMessageDelegate {
    std::vector<std::int32_t> columns;
    void pressIndex(RectViewForMessage&, std::int32_t i) override { columns.push_back(i); }
};

std::vector<RectViewForMessage::Entry> messageEntries() {
    return {{"作业", nullptr}, {"消息", nullptr}, {"课程", nullptr}};
}

TEST(RectViewForMessage, ColumnsOfIconsAndCaptions) {
    struct Case {
        ui::Float height, iconY, iconSide, captionY, captionH;
    };
    // Three entries across 300 points make columns 100 wide. At height 60 the icon is 30 wide, so
    // it starts at 100 * i + 35; at height 240 it is 100 wide and fills its column.
    for (const Case& c : {Case{60, 10, 30, 40, 20}, Case{240, 40, 100, 140, 80}}) {
        auto panel =
            RectViewForMessage::initWithFrameArShowSperaBg(ui::Rect(0, 0, 300, c.height), messageEntries(), true, "bg");
        for (long i = 0; i < 3; ++i) {
            auto icon = panel->viewWithTag(RectViewForMessage::kFirstIconTag + i);
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->frame(), ui::Rect(100.0 * i + (100 - c.iconSide) / 2, c.iconY, c.iconSide, c.iconSide));
        }
        // The caption of the last column has to be the last subview added, since it is looked up
        // by position and not by tag.
        auto caption = std::dynamic_pointer_cast<ui::Label>(panel->subviews().back());
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->frame(), ui::Rect(200, c.captionY, 99, c.captionH));
        EXPECT_EQ(caption->text(), "课程");
        EXPECT_TRUE(panel->viewWithTag(RectViewForMessage::kBackgroundTag));
    }
    // Separators at a third and two thirds, beneath the subviews.
    auto panel = RectViewForMessage::initWithFrameArShowSperaBg(ui::Rect(0, 0, 300, 60), messageEntries(), true, "");
    auto image = ui::renderToImage(*panel, 1);
    EXPECT_LT(image->rgbaAtPixel(100, 5)[0], 250);
    // Two white pixels would add up to 510, so the sum shows a line whether it darkens one of them
    // or is spread over both.
    EXPECT_LT(image->rgbaAtPixel(199, 5)[0] + image->rgbaAtPixel(200, 5)[0], 500);
    EXPECT_EQ(image->rgbaAtPixel(150, 5)[0], 255);
}

TEST(RectViewForMessage, ReportsTheColumnWhereTheTouchEnds) {
    auto window = ui::Window::create(ui::Rect(0, 0, 400, 480));
    window->makeKeyAndVisible();
    auto panel = RectViewForMessage::initWithFrameArShowSperaBg(ui::Rect(50, 0, 300, 240), messageEntries(), false, "");
    window->addSubview(panel);
    auto presses = std::make_shared<Presses>();
    panel->setDelegate(presses);
    pf::testing::tap(*panel, ui::Point{250, 100});
    for (ui::Float x : {310.0, -30.0}) {
        auto finger = pf::testing::touchDown(*panel, ui::Point{150, 100});
        pf::testing::touchMove(finger, ui::Point{x, 100});
        pf::testing::touchUp(finger);
    }
    // Points are relative to the panel. 250 / 100 gives column 2, and a finger lifted at 310 gives
    // 3, one more than the last entry index, so a delegate must expect an index equal to the entry
    // count. Lifting at -30 gives 0, not -1.
    EXPECT_EQ(presses->columns, (std::vector<std::int32_t>{2, 3, 0}));

    // Two lines split the width into three columns of 100 even when there are no entries.
    auto empty = RectViewForMessage::initWithFrameSumOfLine(ui::Rect(0, 0, 300, 60), 2);
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_EQ(empty->columnForX(50), 0);
    EXPECT_EQ(empty->columnForX(150), 1);
    EXPECT_EQ(empty->columnForX(299), 2);
    auto none = RectViewForMessage::initWithFrameArShowSperaBg(ui::Rect(0, 0, 300, 60), {}, true, "");
    EXPECT_EQ(none->columnForX(250), 0);
    EXPECT_EQ(none->subviews().size(), 1u);
}

}  // namespace
