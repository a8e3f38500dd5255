/*
 * Exercises a slider by dragging its thumb and by setting values in code. The fixture logs the
 * value at each value-changed event, and the tests compare that log with the final value to see
 * when reports are sent. Drags start from the thumb's centre, computed anew from the current
 * value.
 */
#include "Platform/UI/Slider.h"
#include "TouchTestSupport.h"

namespace {

// A 200-point track with the 28-point thumb leaves 172 points of travel.
class SliderTest : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        slider = ui::Slider::create(ui::Rect(10, 100, 200, 31));
        window->addSubview(slider);
        slider->addTargetActionForControlEvents([this](ui::Control&) { values.push_back(slider->value()); },
                                                ui::ControlEventValueChanged);
    }
    // Asks the slider for its own thumb rectangle, so drags still hit the thumb after the value or
    // the limits change.
    ui::Point thumbCentre() const {
        auto r = slider->thumbRectForBoundsTrackRectValue(slider->bounds(), slider->trackRectForBounds(slider->bounds()),
                                                          slider->value());
        return {r.midX(), r.midY()};
    }
    std::shared_ptr<ui::Slider> slider;
    std::vector<float> values;
};

TEST_F(SliderTest, ValueIsClampedAndLimitsStayOrdered) {
    slider->setValue(3);
    EXPECT_EQ(slider->value(), 1);
    slider->setMaximumValue(0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    slider->setMinimumValue(2);
    EXPECT_EQ(slider->maximumValue(), 2);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_TRUE(values.empty());
}

TEST_F(SliderTest, DraggingTheThumbFollowsTheFingerAndReportsContinuously) {
    // With 172 points of travel this makes one point equal one unit, so a drag of 86 gives 86.
    slider->setMaximumValue(172);
    ui::Point from = thumbCentre();
    pf::testing::drag(slider, from, ui::Point(from.x + 86, from.y), 4);
    EXPECT_NEAR(slider->value(), 86, 0.01);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_LT(values.front(), values.back());
    // Far past the end stops at the maximum.
    pf::testing::drag(slider, thumbCentre(), ui::Point(600, from.y), 3);
    EXPECT_EQ(slider->value(), 172);
}

TEST_F(SliderTest, NonContinuousReportsOnceWhenTheFingerLifts) {
    slider->setContinuous(false);
    ui::Point from = thumbCentre();
    pf::testing::drag(slider, from, ui::Point(from.x + 43, from.y), 5);
    ASSERT_EQ(values.size(), 1u);
    // 43 of 172 points is a quarter of the default range.
    EXPECT_NEAR(values[0], 0.25, 0.01);
    // A drag that changes nothing reports nothing.
    slider->setValue(0);
    pf::testing::drag(slider, thumbCentre(), ui::Point(-100, from.y), 3);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(SliderTest, TouchesAwayFromTheThumbDoNotMoveIt) {
    // At value 0 the thumb spans x 0 to 28, so a press at x = 150 misses it.
    pf::testing::drag(slider, ui::Point(150, 15), ui::Point(190, 15), 3);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_TRUE(values.empty());
}

TEST_F(SliderTest, StateImagesFallBackToNormal) {
    ui::Bitmap b;
    b.width = b.height = 10;
    b.pixels.assign(100, 0xFF00FF00);
    auto img = ui::Image::imageWithBitmap(b);
    slider->setThumbImageForState(img, ui::ControlStateNormal);
    EXPECT_EQ(slider->thumbImageForState(ui::ControlStateHighlighted), img);
    EXPECT_EQ(slider->currentThumbImage(), img);
    // The thumb's size follows its image.
    auto r = slider->thumbRectForBoundsTrackRectValue(slider->bounds(), slider->trackRectForBounds(slider->bounds()), 1);
    EXPECT_EQ(r.size, ui::Size(10, 10));
    // At the maximum the thumb's right edge meets the end of the 200-point track.
    EXPECT_EQ(r.maxX(), 200);
}

}  // namespace
