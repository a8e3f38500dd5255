/*
 * Checks two thin separator views. The line view is rendered at scale 1 and its pixels are read
 * row by row, then two of them are drawn on a host for a gallery picture. The separator view is
 * checked for the hairline width it picks at each screen scale and for which of its constraints it
 * rewrites while being decoded.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/ALSeperatorP5View.h"
#include "PublicUIClass/RealLineView.h"

namespace {

using kvr::ALSeperatorP5View;
using kvr::RealLineView;
using ui::Rect;

// The rows (or columns) of the rendered view that carry the colour, at scale 1.
std::shared_ptr<ui::Image> drawn(const Rect& frame) {
    auto line = RealLineView::initWithFrameLineColor(frame, ui::Color::fromHex("f08300"));
    // With a clear background, an opaque pixel can come only from the line.
    EXPECT_EQ(line->backgroundColor(), ui::Color::clear());
    return ui::renderToImage(*line, 1);
}

TEST(RealLineView, FillsItsFrameAlongTheLongerSide) {
    struct Case {
        Rect frame;
        int colouredRows;  // from the top, across the whole width
    };
    // The two thin frames, 320 by 1 and 3 by 12, are filled completely. The thick ones are
    // coloured in their top five rows only, both at 10 by 10 and at 10 by 8.
    for (const Case& c : {Case{Rect(0, 0, 320, 1), 1}, Case{Rect(0, 0, 3, 12), 12}, Case{Rect(0, 0, 10, 10), 5},
                          Case{Rect(0, 0, 10, 8), 5}}) {
        auto image = drawn(c.frame);
        int w = image->pixelWidth(), h = image->pixelHeight();
        for (int y = 0; y < h; ++y) {
            bool expected = y < c.colouredRows;
            // Only full opacity counts as coloured, so a half-covered row would fail where colour
            // is expected. The first and last columns stand for the whole width.
            EXPECT_EQ(image->rgbaAtPixel(0, y)[3] == 255, expected) << c.frame.size.width << "x" << c.frame.size.height << " row " << y;
            EXPECT_EQ(image->rgbaAtPixel(w - 1, y)[3] == 255, expected);
        }
    }
    auto bar = drawn(Rect(0, 0, 3, 12));
    EXPECT_EQ(bar->rgbaAtPixel(1, 6), (std::array<std::uint8_t, 4>{0xf0, 0x83, 0x00, 255}));

    auto host = ui::View::create(Rect(0, 0, 120, 40));
    host->setBackgroundColor(ui::Color::white(1));
    host->addSubview(RealLineView::initWithFrameLineColor(Rect(0, 39, 120, 1), ui::Color::rgb255(234, 234, 234)));
    host->addSubview(RealLineView::initWithFrameLineColor(Rect(10, 14, 3, 12), ui::Color::fromHex("f08300")));
    EXPECT_TRUE(ui::render(host, pf::testing::outputDirectory() + "/line-views.png", 2));
}

TEST(ALSeperatorP5View, HairlineFollowsTheScreenScale) {
    auto& screen = ui::Screen::mainScreen();
    // The width is 0.5 at scale 3 as well as at scale 2, not one third.
    for (auto [scale, width] : {std::pair{1.0, 1.0}, {2.0, 0.5}, {3.0, 0.5}}) {
        screen.setScale(scale);
        EXPECT_EQ(ALSeperatorP5View::seperatorWidth(), width);
    }

    screen.setScale(2);
    auto other = ui::View::create();
    std::shared_ptr<ui::LayoutConstraint> height, thick, foreign;
    // The constraints are added by the callback during decoding, before the view adjusts them.
    // They are kept outside so their constants can be read afterwards.
    auto view = ALSeperatorP5View::initWithCoder([&](ALSeperatorP5View& v) {
        auto self = v.sharedAs<ui::View>();
        height = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            self, ui::LayoutAttribute::Height, ui::LayoutRelation::Equal, nullptr, ui::LayoutAttribute::NotAnAttribute,
            1, 1);
        thick = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            self, ui::LayoutAttribute::Width, ui::LayoutRelation::Equal, nullptr, ui::LayoutAttribute::NotAnAttribute,
            1, 2);
        foreign = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            other, ui::LayoutAttribute::Height, ui::LayoutRelation::Equal, nullptr,
            ui::LayoutAttribute::NotAnAttribute, 1, 1);
        v.addConstraints({height, thick, foreign});
    });
    ASSERT_TRUE(view);
    // Of the three, only the view's own height of 1 becomes the hairline. The width of 2 and the
    // height that belongs to another view keep their constants.
    EXPECT_EQ(height->constant(), 0.5);
    EXPECT_EQ(thick->constant(), 2);
    EXPECT_EQ(foreign->constant(), 1);
    // The main screen is shared by all tests in the process, so the scale set here must not stay
    // behind.
    screen.configureAsPhone();
}

}  // namespace
