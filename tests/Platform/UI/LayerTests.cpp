/*
 * Checks layer geometry, tree edits, masking, shape strokes and path maths, partly through plain
 * getters and partly by rendering to a bitmap and reading single pixels back. The pixel tests
 * build a layer, render it at scale 1 and look at points well inside or outside the expected
 * shape, so antialiased edges don't affect the result. Alpha 0 in a pixel means nothing was
 * painted there. The presentation hook is static state shared beyond a single layer, so the test
 * that sets it must also clear it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Platform/Testing/Pixels.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/View.h"

namespace {

using ui::BezierPath;
using ui::Color;
using ui::Layer;
using ui::Point;
using ui::Rect;
using RGBA = std::array<std::uint8_t, 4>;

using pf::testing::kBlue;
using pf::testing::kRed;

// Scale 1 makes one point equal one pixel, so tests can use layer coordinates as pixel
// coordinates.
std::shared_ptr<ui::Image> draw(const Layer& layer, ui::Size size) {
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    ui::renderLayer(*ctx, layer, true);
    return ctx->makeImage();
}

TEST(Layer, FrameComesFromPositionAnchorAndTransform) {
    auto layer = Layer::create();
    // The frame isn't independent state: with the default centred anchor, this stores position (10
    // + 40/2, 10 + 20/2) = (30, 20).
    layer->setFrame(Rect(10, 10, 40, 20));
    EXPECT_EQ(layer->position(), (Point{30, 20}));
    // Moving the anchor leaves the position at (30, 20), so the frame shifts instead: its origin
    // is now the position itself.
    layer->setAnchorPoint({0, 0});
    EXPECT_EQ(layer->frame(), Rect(30, 20, 40, 20));
    layer->setAffineTransform(ui::AffineTransform::makeScale(2, 2));
    EXPECT_EQ(layer->frame(), Rect(30, 20, 80, 40));  // grows from the anchor
    auto t3 = layer->transform();
    EXPECT_DOUBLE_EQ(t3.sx, 2);
    EXPECT_DOUBLE_EQ(t3.sy, 2);
    // Out-of-range opacity is clamped, so 3 reads back as 1.
    layer->setOpacity(3);
    EXPECT_EQ(layer->opacity(), 1);
}

TEST(Layer, SublayerTreeOperations) {
    auto root = Layer::create();
    auto a = Layer::create(), b = Layer::create(), c = Layer::create();
    a->setName("a"), b->setName("b"), c->setName("c");
    root->addSublayer(a);
    root->addSublayer(b);
    root->insertSublayerBelow(c, a.get());
    auto names = [&] {
        std::string s;
        for (auto& l : root->sublayers()) s += l->name();
        return s;
    };
    EXPECT_EQ(names(), "cab");
    // c is already a sublayer here; inserting it again moves it rather than listing it twice.
    root->insertSublayerAbove(c, b.get());
    EXPECT_EQ(names(), "abc");
    // The replacement takes b's slot, so the count stays 3 while b loses its superlayer.
    root->replaceSublayerWith(b.get(), Layer::create());
    EXPECT_EQ(b->superlayer(), nullptr);
    EXPECT_EQ(root->sublayers().size(), 3u);
    a->addSublayer(root);  // a cycle is refused
    EXPECT_EQ(root->superlayer(), nullptr);
    a->removeFromSuperlayer();
    EXPECT_EQ(a->superlayer(), nullptr);
    EXPECT_EQ(root->sublayers().size(), 2u);

    // Points convert through positions.
    auto child = Layer::create();
    // a no longer hangs under root, but conversion needs just the link between child and a: (1, 1)
    // plus the child's origin (5, 5) gives (6, 6).
    child->setFrame(Rect(5, 5, 10, 10));
    a->addSublayer(child);
    EXPECT_EQ(child->convertPointToLayer({1, 1}, a.get()), (Point{6, 6}));
    EXPECT_EQ(child->convertPointFromLayer({6, 6}, a.get()), (Point{1, 1}));
}

TEST(Layer, MaskCutsTheLayerAndItsSublayers) {
    auto layer = Layer::create();
    layer->setFrame(Rect(0, 0, 20, 20));
    layer->setBackgroundColor(Color::red());
    auto sub = Layer::create();
    sub->setFrame(Rect(10, 0, 10, 20));
    sub->setBackgroundColor(Color::blue());
    layer->addSublayer(sub);
    auto mask = Layer::create();
    // The mask contributes coverage, not colour: it is black, yet the pixels it keeps still come
    // out red and blue.
    mask->setFrame(Rect(0, 0, 20, 10));  // keep the top half only
    mask->setBackgroundColor(Color::black());
    layer->setMask(mask);
    auto img = draw(*layer, {20, 20});
    EXPECT_EQ(img->rgbaAtPixel(5, 5), kRed);
    EXPECT_EQ(img->rgbaAtPixel(15, 5), kBlue);
    EXPECT_EQ(img->rgbaAtPixel(5, 15)[3], 0);
    EXPECT_EQ(img->rgbaAtPixel(15, 15)[3], 0);
}

TEST(Layer, RoundedCornerMaskOfAView) {
    // The shape-layer mask screens use to round chosen corners only.
    auto view = ui::View::create(Rect(0, 0, 40, 40));
    view->setBackgroundColor(Color::red());
    auto mask = ui::ShapeLayer::create();
    mask->setFrame(view->bounds());
    // With radius 15 the top-left arc is centred at (15, 15). The middle of pixel (1, 1) lies
    // about 19 from it, so it is cut, and (38, 38) mirrors that. The two corners not named stay
    // square and red.
    mask->setPath(BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(
        view->bounds(), ui::RectCornerTopLeft | ui::RectCornerBottomRight, {15, 15}));
    view->layer()->setMask(mask);
    auto img = ui::renderToImage(*view, 1);
    EXPECT_EQ(img->rgbaAtPixel(1, 1)[3], 0);
    EXPECT_EQ(img->rgbaAtPixel(38, 38)[3], 0);
    EXPECT_EQ(img->rgbaAtPixel(38, 1), kRed);
    EXPECT_EQ(img->rgbaAtPixel(1, 38), kRed);
}

TEST(Layer, ShapeLayerFillsStrokesAndTrims) {
    auto shape = ui::ShapeLayer::create();
    shape->setFrame(Rect(0, 0, 40, 20));
    auto line = BezierPath::bezierPath();
    line->moveToPoint({0, 10});
    line->addLineToPoint({40, 10});
    shape->setPath(line);
    line->addLineToPoint({40, 0});  // the layer kept its own copy
    EXPECT_EQ(shape->path()->elements().size(), 2u);
    shape->setFillColor(Color::clear());
    shape->setStrokeColor(Color::blue());
    shape->setLineWidth(4);
    // Keeps the first half of the 40-point line, x 0 to 20, so x = 10 is painted and x = 30 is
    // empty. Width 4 covers y 8 to 12 around the line.
    shape->setStrokeEnd(0.5);
    auto img = draw(*shape, {40, 20});
    EXPECT_EQ(img->rgbaAtPixel(10, 10), kBlue);
    EXPECT_EQ(img->rgbaAtPixel(30, 10)[3], 0);

    // Now the second half remains, x 20 to 40. The dashes paint 20 to 25 and skip 25 to 30, which
    // is why 22 is blue and 27 is empty.
    shape->setStrokeStart(0.5);
    shape->setStrokeEnd(1);
    shape->setLineDashPattern({5, 5});
    img = draw(*shape, {40, 20});
    EXPECT_EQ(img->rgbaAtPixel(10, 10)[3], 0);
    EXPECT_EQ(img->rgbaAtPixel(22, 10), kBlue);
    EXPECT_EQ(img->rgbaAtPixel(27, 10)[3], 0);

    auto disc = ui::ShapeLayer::create();
    disc->setFrame(Rect(0, 0, 20, 20));
    disc->setPath(BezierPath::bezierPathWithOvalInRect(Rect(0, 0, 20, 20)));
    disc->setFillColor(Color::red());
    img = draw(*disc, {20, 20});
    EXPECT_EQ(img->rgbaAtPixel(10, 10), kRed);
    EXPECT_EQ(img->rgbaAtPixel(1, 1)[3], 0);
}

TEST(Layer, RendererDrawsThePresentationState) {
    auto layer = Layer::create();
    layer->setFrame(Rect(0, 0, 10, 10));
    layer->setBackgroundColor(Color::red());
    // The hook edits the state used for drawing, not the layer's own values, so the pixel turns
    // blue while backgroundColor() still reports red.
    Layer::setPresentationHook([](const Layer&, Layer::State& s) { s.backgroundColor = Color::blue(); });
    EXPECT_EQ(draw(*layer, {10, 10})->rgbaAtPixel(5, 5), kBlue);
    // Left in place, the hook would go on recolouring layers drawn by later tests in the same
    // process.
    Layer::setPresentationHook(nullptr);
    EXPECT_EQ(layer->backgroundColor(), Color::red());
}

TEST(Layer, BezierPathGeometry) {
    auto rounded = BezierPath::bezierPathWithRoundedRectCornerRadius(Rect(0, 0, 100, 50), 20);
    EXPECT_TRUE(rounded->containsPoint({50, 25}));
    EXPECT_TRUE(rounded->containsPoint({50, 1}));
    // The corner arc is centred at (20, 20) with radius 20; (2, 2) is about 25.5 away, so outside.
    EXPECT_FALSE(rounded->containsPoint({2, 2}));  // cut corner
    EXPECT_FALSE(rounded->containsPoint({101, 25}));
    Rect b = rounded->bounds();
    EXPECT_NEAR(b.origin.x, 0, 1e-9);
    EXPECT_NEAR(b.size.width, 100, 1e-9);
    EXPECT_NEAR(b.size.height, 50, 1e-9);

    // Radii larger than the rect are held to half its sides: a 10x10 rect becomes a circle.
    auto pill = BezierPath::bezierPathWithRoundedRectCornerRadius(Rect(0, 0, 10, 10), 50);
    // The circle has centre (5, 5) and radius 5: (0.8, 0.8) is about 5.9 away, while (5, 0.5) is
    // 4.5 away.
    EXPECT_FALSE(pill->containsPoint({0.8, 0.8}));
    EXPECT_TRUE(pill->containsPoint({5, 0.5}));

    // A quarter arc, clockwise in y-down space, runs from +x to +y.
    auto arc = BezierPath::bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise({0, 0}, 10, 0, M_PI / 2, true);
    Rect ab = arc->bounds();
    EXPECT_NEAR(ab.minX(), 0, 1e-6);
    EXPECT_NEAR(ab.maxY(), 10, 1e-6);
    EXPECT_NEAR(ab.minY(), 0, 1e-6);
    // The same end angles taken the other way sweep 270 degrees through (0, -10), hence the
    // negative minimum.
    auto longWay = BezierPath::bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise({0, 0}, 10, 0, M_PI / 2, false);
    EXPECT_NEAR(longWay->bounds().minY(), -10, 1e-6);

    // Even-odd leaves the inner ring empty.
    auto ring = BezierPath::bezierPathWithOvalInRect(Rect(0, 0, 40, 40));
    // Both ovals wind the same way, so the centre has winding number 2: inside under the non-zero
    // rule, outside under even-odd. (5, 20) is enclosed by the outer oval alone and stays inside
    // under both.
    ring->appendPath(*BezierPath::bezierPathWithOvalInRect(Rect(10, 10, 20, 20)));
    EXPECT_TRUE(ring->containsPoint({20, 20}));
    ring->setUsesEvenOddFillRule(true);
    EXPECT_FALSE(ring->containsPoint({20, 20}));
    EXPECT_TRUE(ring->containsPoint({5, 20}));

    // Corners from arc-to and a quad curve.
    auto p = BezierPath::bezierPath();
    p->moveToPoint({0, 0});
    // Rounds the corner at (20, 0): a line to (10, 0), then an arc around (10, 10) ending at (20,
    // 10). (19, 1) is about 12.7 from that centre, so it is cut off.
    p->addArcToPoint({20, 0}, {20, 20}, 10);
    // The curve's y is 10 + 40t - 30t², which tops out at 70/3, below the control point's 30.
    // Bounds must therefore follow the curve and not its control points. At x = 10 the curve is at
    // y = 22.5, just past the tested (10, 22).
    p->addQuadCurveToPointControlPoint({0, 20}, {10, 30});
    p->closePath();
    EXPECT_FALSE(p->containsPoint({19, 1}));
    EXPECT_TRUE(p->containsPoint({10, 22}));
    // The quad runs from the arc's end (20,10) to (0,20); it peaks at t = 2/3.
    EXPECT_NEAR(p->bounds().maxY(), 70.0 / 3, 1e-3);
    EXPECT_TRUE(BezierPath::bezierPath()->bounds().isNull());

    // Transforms the path in place, so the inside point (10, 22) is now found at (110, 22).
    p->applyTransform(ui::AffineTransform::makeTranslation(100, 0));
    EXPECT_TRUE(p->containsPoint({110, 22}));
}

}  // namespace
