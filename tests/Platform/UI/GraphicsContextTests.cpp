/*
 * Draws into small off-screen bitmaps and compares single pixels with expected colours. Each
 * bitmap test makes its own context, sets state, draws, and reads back through `at`, which takes a
 * new image, so a check sees everything drawn up to that moment. Opaque colours are compared
 * exactly, while half alpha gets a tolerance of one level for rounding. The last test uses the
 * global stack of image contexts instead, and needs it to be empty at its start and leaves it
 * empty at its end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Platform/Testing/Pixels.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace {

using ui::Color;
using ui::GraphicsContext;
using ui::Rect;
using RGBA = std::array<std::uint8_t, 4>;

// Takes pixels, not points: in a context of scale 2, the point (1, 1) starts at pixel (2, 2).
RGBA at(const GraphicsContext& ctx, int x, int y) { return ctx.makeImage()->rgbaAtPixel(x, y); }

using pf::testing::kBlue;
using pf::testing::kClear;
using pf::testing::kRed;

TEST(GraphicsContext, BitmapHasScaledPixels) {
    auto ctx = GraphicsContext::createBitmap({10, 5}, 2);
    EXPECT_EQ(ctx->pixelWidth(), 20);
    EXPECT_EQ(ctx->pixelHeight(), 10);
    ctx->setFillColor(Color::red());
    ctx->fillRect(Rect(0, 0, 1, 1));  // one point = 2x2 pixels
    EXPECT_EQ(at(*ctx, 1, 1), kRed);
    EXPECT_EQ(at(*ctx, 2, 2), kClear);
    auto image = ctx->makeImage();
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->size(), (ui::Size{10, 5}));
}

TEST(GraphicsContext, FillRulesDifferForNestedShapes) {
    // Two squares wound the same way: non-zero fills the hole, even-odd leaves it.
    for (auto rule : {ui::FillRule::NonZero, ui::FillRule::EvenOdd}) {
        auto ctx = GraphicsContext::createBitmap({20, 20}, 1);
        ctx->setFillColor(Color::blue());
        ctx->addRect(Rect(0, 0, 20, 20));
        ctx->addRect(Rect(5, 5, 10, 10));
        ctx->fillPath(rule);
        EXPECT_EQ(at(*ctx, 2, 2), kBlue);
        // Both squares cover (10, 10), so its winding count is 2: not zero, hence filled, but
        // even, hence a hole. At (2, 2) the count is 1 and both rules fill.
        EXPECT_EQ(at(*ctx, 10, 10), rule == ui::FillRule::NonZero ? kBlue : kClear);
        EXPECT_TRUE(ctx->isPathEmpty());  // filling consumes the path
    }
}

TEST(GraphicsContext, StateIsSavedAndRestored) {
    auto ctx = GraphicsContext::createBitmap({20, 20}, 1);
    ctx->setFillColor(Color::red());
    ctx->saveGState();
    ctx->setFillColor(Color::blue());
    ctx->translateCTM(10, 10);
    // The clip is read in the translated coordinates. Set before the translation it would cover
    // pixels 0..5, and the blue fill, which starts at 10, would vanish.
    ctx->clipToRect(Rect(0, 0, 5, 5));
    ctx->fillRect(Rect(0, 0, 10, 10));  // clipped to (10..15)
    ctx->restoreGState();
    ctx->restoreGState();  // unbalanced: ignored
    // This one fill tests all three restored values: a leftover colour would make it blue, a
    // leftover translation would move it to (10, 10), and a leftover clip would cut it away.
    ctx->fillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(at(*ctx, 12, 12), kBlue);
    EXPECT_EQ(at(*ctx, 17, 17), kClear);
    EXPECT_EQ(at(*ctx, 1, 1), kRed);
    EXPECT_EQ(ctx->fillColor(), Color::red());
}

TEST(GraphicsContext, TransformsMoveDrawing) {
    auto ctx = GraphicsContext::createBitmap({40, 40}, 1);
    ctx->setFillColor(Color::red());
    // The call made last acts on a point first. The corner (5, 2) is scaled to (10, 2), turned to
    // (-2, 10) and moved to (18, 30), so the fill covers x 18..20 and y 20..30. Without the
    // rotation it would cover (25, 21).
    ctx->translateCTM(20, 20);
    ctx->rotateCTM(M_PI / 2);
    ctx->scaleCTM(2, 1);
    ctx->fillRect(Rect(0, 0, 5, 2));  // 10 wide along x, turned to run down y
    EXPECT_EQ(at(*ctx, 19, 25), kRed);
    EXPECT_EQ(at(*ctx, 25, 21), kClear);
    ctx->scaleCTM(0, 1);  // singular: refused, context stays usable
    ctx->setFillColor(Color::blue());
    // Drawn with the matrix from before the refused call: the unit square lands on x 19..20 and y
    // 20..22.
    ctx->fillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(at(*ctx, 19, 21), kBlue);
}

TEST(GraphicsContext, StrokeDashAndClear) {
    auto ctx = GraphicsContext::createBitmap({40, 10}, 1);
    ctx->setStrokeColor(Color::blue());
    ctx->setLineWidth(4);
    // Ten on, ten off from phase 0 paints x 0..10 and 20..30, so 5 and 25 hit dashes and 15 hits a
    // gap.
    ctx->setLineDash(0, {10, 10});
    ctx->moveToPoint(0, 5);
    ctx->addLineToPoint(40, 5);
    ctx->strokePath();
    EXPECT_EQ(at(*ctx, 5, 5), kBlue);
    EXPECT_EQ(at(*ctx, 15, 5), kClear);
    EXPECT_EQ(at(*ctx, 25, 5), kBlue);
    EXPECT_EQ(at(*ctx, 5, 0), kClear);  // 4 wide: rows 3..6

    ctx->clearRect(Rect(20, 0, 20, 10));
    EXPECT_EQ(at(*ctx, 25, 5), kClear);

    // A broken pattern draws a solid line instead of failing.
    ctx->setLineDash(0, {0, 0});
    ctx->moveToPoint(0, 5);
    ctx->addLineToPoint(40, 5);
    ctx->strokePath();
    // The dashed stroke left x = 15 empty, so blue here can come only from the second stroke.
    EXPECT_EQ(at(*ctx, 15, 5), kBlue);
}

TEST(GraphicsContext, BlendModesAndAlpha) {
    auto ctx = GraphicsContext::createBitmap({10, 10}, 1);
    ctx->setFillColor(Color::red());
    ctx->fillRect(Rect(0, 0, 10, 10));
    ctx->setBlendMode(ui::BlendMode::Clear);
    ctx->fillRect(Rect(0, 0, 5, 10));
    EXPECT_EQ(at(*ctx, 2, 2), kClear);
    EXPECT_EQ(at(*ctx, 7, 2), kRed);

    ctx->setBlendMode(ui::BlendMode::Normal);
    ctx->setAlpha(0.5);
    ctx->setFillColor(Color::blue());
    ctx->fillRect(Rect(0, 0, 5, 5));
    RGBA half = at(*ctx, 2, 2);
    EXPECT_NEAR(half[3], 128, 1);
    // Pixels are read back with colour not multiplied by alpha; otherwise blue would be about 128.
    // The area was cleared first, since over the opaque red the alpha would stay 255.
    EXPECT_EQ(half[2], 255);
}

TEST(GraphicsContext, TransparencyLayerCompositesAsOne) {
    // Two overlapping half-alpha fills: without a layer the overlap is darker; with one it is even.
    auto draw = [](bool layer) {
        auto ctx = GraphicsContext::createBitmap({30, 10}, 1);
        ctx->setAlpha(0.5);
        // The alpha is set before the layer begins and must count once, for the layer as a whole.
        // Applied to the fills as well, it would leave a single fill near 64 instead of 128.
        if (layer) ctx->beginTransparencyLayer();
        ctx->setFillColor(Color::blue());
        ctx->fillRect(Rect(0, 0, 20, 10));
        ctx->fillRect(Rect(10, 0, 20, 10));
        if (layer) ctx->endTransparencyLayer();
        return std::make_pair(at(*ctx, 5, 5)[3], at(*ctx, 15, 5)[3]);
    };
    auto [plainSingle, plainOverlap] = draw(false);
    // Half over half gives 0.5 + 0.5 * 0.5 = 0.75, about 191 against 128, so a margin of 40 leaves
    // room for rounding.
    EXPECT_GT(plainOverlap, plainSingle + 40);
    auto [layerSingle, layerOverlap] = draw(true);
    EXPECT_NEAR(layerSingle, 128, 1);
    EXPECT_EQ(layerSingle, layerOverlap);
}

TEST(GraphicsContext, ArcsAndCurvesFill) {
    auto ctx = GraphicsContext::createBitmap({40, 40}, 1);
    ctx->setFillColor(Color::red());
    // A half disc below the centre line; `clockwise` false runs 0 -> pi through +y (down).
    ctx->moveToPoint(20, 20);
    // A line joins the centre to the arc's start at (35, 20); the arc ends at (5, 20) after
    // passing (20, 35).
    ctx->addArc(20, 20, 15, 0, M_PI, false);
    ctx->closePath();
    ctx->fillPath();
    EXPECT_EQ(at(*ctx, 20, 30), kRed);
    EXPECT_EQ(at(*ctx, 20, 10), kClear);

    auto round = GraphicsContext::createBitmap({20, 20}, 1);
    round->setFillColor(Color::blue());
    round->moveToPoint(0, 0);
    // The arc touches both edges 10 away from the corner: it leaves the top edge at (10, 0) and
    // meets the right edge at (20, 10).
    round->addArcToPoint(20, 0, 20, 20, 10);
    round->addLineToPoint(20, 20);
    round->addLineToPoint(0, 20);
    round->closePath();
    round->fillPath();
    EXPECT_EQ(at(*round, 19, 0), kClear);  // the rounded corner
    EXPECT_EQ(at(*round, 10, 10), kBlue);
}

TEST(GraphicsContext, ImageContextStack) {
    EXPECT_EQ(ui::graphicsGetCurrentContext(), nullptr);
    ui::graphicsBeginImageContextWithOptions({4, 4}, false, 3);
    auto* outer = ui::graphicsGetCurrentContext();
    ASSERT_NE(outer, nullptr);
    outer->setFillColor(Color::red());
    outer->fillRect(Rect(0, 0, 4, 4));
    // The short form takes scale 1 and does not inherit the 3 of the context below it.
    ui::graphicsBeginImageContext({2, 2});
    EXPECT_NE(ui::graphicsGetCurrentContext(), outer);
    auto inner = ui::graphicsGetImageFromCurrentImageContext();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->scale(), 1);
    EXPECT_EQ(inner->rgbaAtPixel(0, 0), kClear);
    ui::graphicsEndImageContext();
    EXPECT_EQ(ui::graphicsGetCurrentContext(), outer);
    // Taking the image does not pop the context, so it has to happen before the matching end call;
    // the image stays valid afterwards.
    auto image = ui::graphicsGetImageFromCurrentImageContext();
    ui::graphicsEndImageContext();
    EXPECT_EQ(ui::graphicsGetCurrentContext(), nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 12);
    EXPECT_EQ(image->rgbaAtPixel(11, 11), kRed);
    EXPECT_EQ(ui::graphicsGetImageFromCurrentImageContext(), nullptr);
}

}  // namespace
