/*
 * Checks a switch's fixed size, its response to touches, its thumb animation and its drawn
 * colours. The fixture records the on state at each value-changed event, which separates user
 * changes from those made in code. Time moves only when a test advances the clock, so an animation
 * can be inspected midway.
 */
#include <filesystem>

#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Switch.h"
#include "TouchTestSupport.h"

namespace {

class SwitchTest : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        // The requested 200 x 100 is ignored in favour of 51 x 31; only the origin is taken over.
        sw = ui::Switch::create(ui::Rect(20, 20, 200, 100));
        window->addSubview(sw);
        sw->addTargetActionForControlEvents([this](ui::Control&) { changes.push_back(sw->isOn()); },
                                            ui::ControlEventValueChanged);
    }
    std::shared_ptr<ui::Switch> sw;
    std::vector<bool> changes;
};

TEST_F(SwitchTest, KeepsItsOwnSize) {
    EXPECT_EQ(sw->frame(), ui::Rect(20, 20, 51, 31));
    sw->setFrame(ui::Rect(5, 6, 10, 10));
    EXPECT_EQ(sw->frame(), ui::Rect(5, 6, 51, 31));
}

TEST_F(SwitchTest, TapsFlipAndReportEachChange) {
    pf::testing::tap(sw);
    pf::testing::tap(sw);
    pf::testing::tap(sw);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(sw->isOn());
}

TEST_F(SwitchTest, ReleasingFarOutsideLeavesItAlone) {
    auto t = pf::testing::touchDown(sw);
    pf::testing::touchMove(t, ui::Point(400, 400));
    pf::testing::touchUp(t);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(sw->isOn());
}

TEST_F(SwitchTest, DisabledSwitchIgnoresTaps) {
    sw->setEnabled(false);
    pf::testing::tap(sw);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(sw->isOn());
}

TEST_F(SwitchTest, SettingInCodeSendsNothingAndAnimatesTheThumbOnTheClock) {
    sw->setOn(true);
    EXPECT_EQ(sw->thumbPosition(), 1);
    // The state flips at once while the thumb lags behind: still at 1 now, between the ends after
    // 0.1 s, and at 0 by 0.4 s.
    sw->setOnAnimated(false, true);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(sw->thumbPosition(), 1);  // nothing moved yet
    pf::testing::runFor(0.1);
    EXPECT_GT(sw->thumbPosition(), 0);
    EXPECT_LT(sw->thumbPosition(), 1);
    pf::testing::runFor(0.3);
    EXPECT_EQ(sw->thumbPosition(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SwitchTest, RendersOnColourOnlyWhenOn) {
    sw->setOnTintColor(ui::Color::red());
    auto dir = pf::testing::outputDirectory();
    // The off picture has to be taken before the switch is turned on, since both come from the
    // same object.
    auto off = ui::renderToImage(*sw, 1);
    sw->setOn(true);
    auto on = ui::renderToImage(*sw, 1);
    ASSERT_TRUE(off && on);
    // A point on the track left of the thumb.
    using Rgba = std::array<std::uint8_t, 4>;
    // Half way down the 31-point height and 6 points in, which the thumb leaves free when it sits
    // at the right.
    EXPECT_EQ(on->rgbaAtPixel(6, 15), (Rgba{255, 0, 0, 255}));
    EXPECT_NE(off->rgbaAtPixel(6, 15), (Rgba{255, 0, 0, 255}));
    ui::render(*sw, dir + "/switch_on.png");
}

}  // namespace
