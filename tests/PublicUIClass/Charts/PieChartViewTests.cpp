/*
 * Draws a ring chart into an image and checks it by angles, caption order, texts and single
 * pixels. Drawing is the step that fills in the diameter, the start and end angles and the centre
 * label, so the tests render before they read those. Angles run clockwise from the top, and each
 * slice starts where the one before it ends.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Charts/PieChartView.h"

namespace {

using kvr::PieChartView;
using kvr::PieComponent;

// The three values add up to 1, so each one is also its share, and every slice carries the head
// count of 40 for its caption.
std::shared_ptr<PieChartView> classOf40(ui::Rect frame = ui::Rect(0, 0, 320, 200)) {
    auto chart = PieChartView::initWithFrame(frame);
    for (auto [title, value, colour] : {std::tuple{"A", 0.5f, ui::Color::fromHex("e47f11")},
                                        {"B", 0.3f, ui::Color::fromHex("4a90e2")},
                                        {"C", 0.2f, ui::Color::fromHex("7ed321")}}) {
        auto c = PieComponent::initWithTitleValueTotalCount(title, value, 40);
        c->colour = colour;
        chart->components.push_back(c);
    }
    return chart;
}

TEST(PieChartView, WedgesCaptionsAndShares) {
    auto chart = classOf40();
    auto image = ui::renderToImage(*chart, 1);
    // The shorter side, 200, less 30.
    EXPECT_EQ(chart->diameter, 170);
    const auto& c = chart->components;
    EXPECT_FLOAT_EQ(c[0]->startDeg, 0);
    EXPECT_FLOAT_EQ(c[0]->endDeg, 180);
    // 180 + 0.3 * 360 = 288. The angles are running float sums, hence the tolerance.
    EXPECT_NEAR(c[1]->endDeg, 288, 1e-3);
    EXPECT_NEAR(c[2]->endDeg, 360, 1e-3);
    auto order = chart->captionOrder();
    // The middle of A is at 90 degrees, on the right. On the left, C is centred at 324 degrees and
    // B at 234, so C stands above B and comes before it.
    EXPECT_EQ((std::vector<std::string>{order[0]->title, order[1]->title, order[2]->title}),
              (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(PieChartView::shareText(*c[0], 1), "20人占比50%");
    EXPECT_EQ(PieChartView::shareText(*c[1], 1), "12人占比30%");
    EXPECT_EQ(PieChartView::shareText(*c[2], 1), "8人占比20%");
    ASSERT_TRUE(chart->centreLabel());
    EXPECT_EQ(chart->centreLabel()->text(), "全班40人\n参与统计");
    EXPECT_EQ(chart->centreLabel()->frame(), ui::Rect(130, 70, 60, 60));

    // Centre (160, 100), radius 80, hole 56: A fills the right half, B the lower left.
    EXPECT_EQ(image->rgbaAtPixel(160 + 68, 100), (std::array<std::uint8_t, 4>{0xe4, 0x7f, 0x11, 255}));
    EXPECT_EQ(image->rgbaAtPixel(160 - 50, 100 + 40), (std::array<std::uint8_t, 4>{0x4a, 0x90, 0xe2, 255}));
    EXPECT_EQ(image->rgbaAtPixel(160 - 20, 100 - 68), (std::array<std::uint8_t, 4>{0x7e, 0xd3, 0x21, 255}));
    // The hole shows the background grey.
    EXPECT_EQ(image->rgbaAtPixel(160 + 20, 100 + 10)[0], 242);

    // A second draw keeps one centre label; a resize keeps the diameter.
    chart->setFrame(ui::Rect(0, 0, 400, 300));
    ui::renderToImage(*chart, 1);
    // The diameter is set by the first draw; worked out afresh for 400 by 300 it would be 270.
    EXPECT_EQ(chart->diameter, 170);
    long labels = 0;
    for (const auto& v : chart->subviews()) labels += std::dynamic_pointer_cast<ui::Label>(v) != nullptr;
    EXPECT_EQ(labels, 1);
}

TEST(PieChartView, NothingToDrawShowsTheBackgroundOnly) {
    struct Case {
        ui::Rect frame;
        float value;
    };
    // Three ways to have nothing to draw: values that sum to zero, which would also mean a
    // division by zero, a frame too narrow, and a frame too low once 30 points are taken off.
    for (const Case& c : {Case{ui::Rect(0, 0, 320, 200), 0}, Case{ui::Rect(0, 0, 29, 200), 1},
                          Case{ui::Rect(0, 0, 320, 30), 1}}) {
        auto chart = PieChartView::initWithFrame(c.frame);
        chart->components = {PieComponent::initWithTitleValue("A", c.value), PieComponent::initWithTitleValue("B", c.value)};
        chart->showArrow = true;
        auto image = ui::renderToImage(*chart, 1);
        ASSERT_TRUE(image);
        int w = image->pixelWidth(), h = image->pixelHeight();
        EXPECT_EQ(image->rgbaAtPixel(w / 2, h / 2)[0], 242) << c.frame.size.width << " " << c.value;
        // A label that was never made and one that is hidden both pass.
        EXPECT_FALSE(chart->centreLabel() && !chart->centreLabel()->isHidden());
    }
}

TEST(PieChartView, SingleSliceAndSideRules) {
    auto one = PieChartView::initWithFrame(ui::Rect(0, 0, 320, 200));
    one->components = {PieComponent::initWithTitleValue("全部", 3)};
    ui::renderToImage(*one, 1);
    EXPECT_FLOAT_EQ(one->components[0]->endDeg, 360);
    EXPECT_EQ(PieComponent::initWithTitleValue("x", 1.5f)->description(), "title: x\nvalue: 1.500000\n");
    // Half to even for the people count.
    auto half = PieComponent::initWithTitleValueTotalCount("h", 0.5f, 5);
    // 0.5 * 5 = 2.5 becomes 2 here, where rounding halves up would give 3.
    EXPECT_EQ(PieChartView::shareText(*half, 1), "2人占比50%");
}

}  // namespace
