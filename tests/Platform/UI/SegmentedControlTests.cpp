/*
 * Checks a three-segment control by tapping at segment centres and by editing it in code. The
 * fixture puts the control in a window and notes the selected index at each value-changed event,
 * so a test can tell a reported change from a silent one. Geometry, title attributes and a
 * rendered image are read back from the control itself.
 */
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/SegmentedControl.h"
#include "TouchTestSupport.h"

namespace {

using ui::SegmentedControl;

class SegmentedTest : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        seg = SegmentedControl::initWithItems({std::string("Day"), std::string("Week"), std::string("Month")});
        seg->setFrame(ui::Rect(10, 10, 300, 30));
        window->addSubview(seg);
        // The index is read inside the callback, so picks holds the selection as a listener sees
        // it at that moment.
        seg->addTargetActionForControlEvents([this](ui::Control&) { picks.push_back(seg->selectedSegmentIndex()); },
                                             ui::ControlEventValueChanged);
    }
    // Segment rectangles are in the control's own coordinates. With 300 points over three
    // segments, segment 1 is tapped at (150, 15), wherever the control lies in the window.
    void tapSegment(long i) {
        auto r = seg->rectForSegmentAtIndex(i);
        pf::testing::tap(seg, ui::Point(r.midX(), r.midY()));
    }
    std::shared_ptr<SegmentedControl> seg;
    std::vector<long> picks;
};

TEST_F(SegmentedTest, TapSelectsAndReportsOnlyChanges) {
    EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControlNoSegment);
    tapSegment(1);
    tapSegment(1);
    tapSegment(2);
    EXPECT_EQ(picks, (std::vector<long>{1, 2}));
    EXPECT_EQ(seg->selectedSegmentIndex(), 2);
}

// In momentary mode the index is valid only during the callback: picks receives 0 twice, yet the
// selection reads as none afterwards.
TEST_F(SegmentedTest, MomentaryReportsEveryTapAndKeepsNoSelection) {
    seg->setMomentary(true);
    tapSegment(0);
    tapSegment(0);
    EXPECT_EQ(picks, (std::vector<long>{0, 0}));
    EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControlNoSegment);
}

TEST_F(SegmentedTest, DisabledSegmentCannotBeChosen) {
    seg->setEnabledForSegmentAtIndex(false, 1);
    tapSegment(1);
    EXPECT_TRUE(picks.empty());
    // Lifting over another segment than the one pressed chooses neither.
    auto a = seg->rectForSegmentAtIndex(0), b = seg->rectForSegmentAtIndex(2);
    // Pressed at (50, 15) in segment 0 and lifted at (250, 15) in segment 2.
    auto t = pf::testing::touchDown(seg, ui::Point(a.midX(), a.midY()));
    pf::testing::touchMove(t, ui::Point(b.midX(), b.midY()));
    pf::testing::touchUp(t);
    EXPECT_TRUE(picks.empty());
}

// The selection belongs to the segment, not to the number. Inserting "Year" before "Day" moves
// "Week" from 1 to 2, and removing "Week" leaves nothing selected.
TEST_F(SegmentedTest, EditingSegmentsKeepsTheSelectionOnItsSegment) {
    seg->setSelectedSegmentIndex(1);
    seg->insertSegmentWithTitleAtIndexAnimated("Year", 0, false);
    EXPECT_EQ(seg->selectedSegmentIndex(), 2);
    EXPECT_EQ(seg->titleForSegmentAtIndex(2).value_or(""), "Week");
    seg->removeSegmentAtIndexAnimated(2, false);
    EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControlNoSegment);
    // An index past the end appends: three segments remain, so "End" lands at 3.
    seg->insertSegmentWithTitleAtIndexAnimated("End", 99, false);
    EXPECT_EQ(seg->titleForSegmentAtIndex(3).value_or(""), "End");
    seg->setSelectedSegmentIndex(7);
    EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControlNoSegment);
    EXPECT_TRUE(picks.empty());
}

// The fixed 100 points come off first; the remaining 200 are split between the other two segments.
TEST_F(SegmentedTest, FixedWidthsAndSharedRest) {
    seg->setWidthForSegmentAtIndex(100, 0);
    EXPECT_EQ(seg->rectForSegmentAtIndex(0), ui::Rect(0, 0, 100, 30));
    EXPECT_EQ(seg->rectForSegmentAtIndex(1), ui::Rect(100, 0, 100, 30));
    EXPECT_EQ(seg->rectForSegmentAtIndex(2), ui::Rect(200, 0, 100, 30));
}

TEST_F(SegmentedTest, TitleAttributesPerStateFallBackToNormal) {
    ui::TextAttributes normal;
    normal.foregroundColor = ui::Color::gray();
    normal.font = ui::Font::systemFontOfSize(11);
    // No font is set for the selected state, so the lookup has to fall back per attribute and not
    // per whole set.
    ui::TextAttributes selected;
    selected.foregroundColor = ui::Color::red();
    seg->setTitleTextAttributesForState(normal, ui::ControlStateNormal);
    seg->setTitleTextAttributesForState(selected, ui::ControlStateSelected);
    tapSegment(0);
    auto shown = [&](long i) { return seg->labelForSegmentAtIndex(i)->attributedText()->attributesAtIndexEffectiveRange(0); };
    EXPECT_EQ(shown(0).foregroundColor, ui::Color::red());
    EXPECT_EQ(shown(0).font->pointSize(), 11);  // from the normal state
    EXPECT_EQ(shown(1).foregroundColor, ui::Color::gray());
}

}  // namespace

namespace {

TEST_F(SegmentedTest, RendersTheSelectedSegmentFilledWithTheTint) {
    seg->setTintColor(ui::Color::red());
    seg->setSelectedSegmentIndex(2);
    seg->layoutIfNeeded();
    auto img = ui::renderToImage(*seg, 1);
    ASSERT_TRUE(img);
    using Rgba = std::array<std::uint8_t, 4>;
    // At scale 1 segment 2 covers x 200 to 300, so x = 295 lies in it and x = 5 in segment 0. Both
    // points keep close to the edges, away from the centred titles.
    EXPECT_EQ(img->rgbaAtPixel(295, 4), (Rgba{255, 0, 0, 255}));
    EXPECT_NE(img->rgbaAtPixel(5, 4), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(ui::render(*seg, pf::testing::outputDirectory() + "/segmented.png"));
}

}  // namespace
