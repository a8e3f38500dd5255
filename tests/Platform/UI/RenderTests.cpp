/*
 * Draws view trees into pictures and checks single pixels against colours worked out from the
 * geometry. Pictures come from `render`, which writes a file, from `renderToImage`, from the
 * current image context and from a layer drawn into a given context. Probe points sit on both
 * sides of an edge, so a wrong clip, transform or offset changes at least one of them. Transparent
 * pixels are recognised by an alpha of 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::View;
using RGBA = std::array<std::uint8_t, 4>;

using pf::testing::kBlue;
using pf::testing::kGreen;
using pf::testing::kRed;
using pf::testing::kWhite;

std::shared_ptr<View> filledView(Rect frame, Color color) {
    auto v = View::create(frame);
    v->setBackgroundColor(color);
    return v;
}

// Reads the colour at a point (in points) of a picture drawn at `scale` pixels a point.
RGBA atPoint(const ui::Image& img, double x, double y, double scale = 2) {
    // The cast cuts off the fraction after scaling: 10.5 points at scale 2 is pixel 21.
    return img.rgbaAtPixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

// Paints two crossing blue bars in a 20 x 20 view and leaves the four corners bare, so one probe
// can hit the drawing and another what lies behind it. It also keeps the rectangle that `drawRect`
// was given.
class Cross : public View {
public:
    explicit Cross(Rect f) : View(f) {}
    Rect drawnIn;
    void drawRect(ui::GraphicsContext& ctx, const Rect& rect) override {
        drawnIn = rect;
        ctx.setFillColor(Color::blue());
        ctx.fillRect(Rect(0, 8, 20, 4));
        ctx.fillRect(Rect(8, 0, 4, 20));
    }
};

TEST(Render, TreeToPngShowsLooksAndGeometry) {
    auto root = filledView(Rect(0, 0, 100, 100), Color::whiteColor());
    auto rounded = filledView(Rect(10, 10, 30, 30), Color::red());
    // The corner arc is centred at (20, 20). The probe at (10.5, 10.5) is about 13.4 points from
    // there, beyond the radius of 10, so the white root shows.
    rounded->layer()->setCornerRadius(10);
    auto bordered = filledView(Rect(50, 10, 40, 30), Color::blue());
    // The border lies inside the frame: it covers x from 50 to 54, so the probe at 51 is green and
    // the one at 70 is blue.
    bordered->layer()->setBorderWidth(4);
    bordered->layer()->setBorderColor(Color::green());
    auto faint = filledView(Rect(10, 50, 30, 30), Color::black());
    faint->setAlpha(0.5);
    auto hidden = filledView(Rect(50, 50, 8, 8), Color::red());
    hidden->setHidden(true);
    auto clip = filledView(Rect(60, 60, 20, 20), Color::yellow());
    clip->setClipsToBounds(true);
    // In root coordinates the child starts at (70, 70) and would reach 100, but its parent ends at
    // 80. That is why 75 is red and 85 is white.
    clip->addSubview(filledView(Rect(10, 10, 30, 30), Color::red()));
    auto turned = filledView(Rect(10, 85, 20, 10), Color::orange());
    // A quarter turn about the centre (20, 90) makes the 20 x 10 view cover x 15 to 25 and y 80 to
    // 100. It gains the point (20, 82) and gives up (12, 90).
    turned->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));
    auto drawn = ui::make<Cross>(Rect(45, 80, 20, 20));
    for (auto& v : std::initializer_list<std::shared_ptr<View>>{rounded, bordered, faint, hidden, clip, turned, drawn})
        root->addSubview(v);

    std::string path = (std::filesystem::path(pf::testing::outputDirectory()) / "render-tree.png").string();
    ASSERT_TRUE(ui::render(root, path));
    auto img = ui::Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(img);
    // 100 points at two pixels each, the same scale `atPoint` uses by default; another scale would
    // shift all the probes.
    EXPECT_EQ(img->pixelWidth(), 200);  // the screen's scale

    struct Probe {
        const char* what;
        double x, y;
        RGBA expected;
    } probes[] = {
        {"rounded centre", 25, 25, kRed},
        {"rounded corner is cut", 10.5, 10.5, kWhite},
        {"rounded edge middle", 10.5, 25, kRed},
        {"border", 51, 25, kGreen},
        {"inside border", 70, 25, kBlue},
        {"hidden view", 54, 54, kWhite},
        {"clipped child inside", 75, 75, kRed},
        {"clipped child outside", 85, 85, kWhite},
        {"clip background", 62, 62, {255, 255, 0, 255}},
        {"rotated covers", 20, 82, {255, 128, 0, 255}},
        {"rotated left the old place", 12, 90, kWhite},
        {"drawRect content", 55, 90, kBlue},
        {"drawRect background", 47, 82, kWhite},
    };
    for (const auto& p : probes) {
        RGBA c = atPoint(*img, p.x, p.y);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], p.expected[i], 2) << p.what << " channel " << i;
    }
    // 255 * 0.5 is 127.5, hence the tolerance. The alpha stays at 255 because the root behind it
    // is opaque.
    RGBA grey = atPoint(*img, 25, 65);  // half black over white
    EXPECT_NEAR(grey[0], 128, 2);
    EXPECT_EQ(grey[3], 255);
    // The view draws in its own coordinates, so the rectangle starts at zero and not at (45, 80).
    EXPECT_EQ(drawn->drawnIn, Rect(0, 0, 20, 20));
}

TEST(Render, RootIsDrawnInItsBoundsWithItsAlpha) {
    auto window = ui::Window::create(Rect(0, 0, 20, 10));  // hidden until made visible
    window->setBackgroundColor(Color::red());
    // The root's own transform is left out: the picture is 20 pixels wide, not 60, and its last
    // pixel is still red.
    window->setTransform(ui::AffineTransform::makeScale(3, 3));
    auto img = ui::renderToImage(*window, 1);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 20);
    EXPECT_EQ(img->rgbaAtPixel(19, 9), kRed);

    auto scrolled = filledView(Rect(0, 0, 10, 10), Color::clear());
    // The bounds start at y = 10, so the child at y 10 to 15 fills rows 0 to 4 of the picture. Row
    // 2 is blue and row 7 is empty.
    scrolled->setBounds(Rect(0, 10, 10, 10));
    scrolled->addSubview(filledView(Rect(0, 10, 10, 5), Color::blue()));
    scrolled->setAlpha(0.5);
    img = ui::renderToImage(*scrolled, 1);
    // The colour channel reads 255 although the alpha is about 128, so the pixel is returned with
    // its colour not multiplied by alpha.
    EXPECT_EQ(img->rgbaAtPixel(5, 2)[2], 255);
    EXPECT_NEAR(img->rgbaAtPixel(5, 2)[3], 128, 1);
    EXPECT_EQ(img->rgbaAtPixel(5, 7)[3], 0);

    // A view without width has no pixels to draw and gives a null image, so callers must check the
    // result.
    EXPECT_EQ(ui::renderToImage(*View::create(Rect(0, 0, 0, 10))), nullptr);
    // Missing parent folders are not created; the failed write is reported as false.
    EXPECT_FALSE(ui::render(filledView(Rect(0, 0, 4, 4), Color::red()), "no-such-dir/x/y.png"));
}

TEST(Render, PatternBackgroundAndImageViewContentModes) {
    auto ctx = ui::GraphicsContext::createBitmap({2, 2}, 1);
    ctx->setFillColor(Color::blue());
    // Only the top left pixel of the 2 x 2 tile is painted. Repeated every two points, it colours
    // (4, 4) but leaves (5, 4) clear.
    ctx->fillRect(Rect(0, 0, 1, 1));
    auto checker = ctx->makeImage();
    auto patterned = View::create(Rect(0, 0, 8, 8));
    patterned->setBackgroundPatternImage(checker);
    auto img = ui::renderToImage(*patterned, 1);
    EXPECT_EQ(img->rgbaAtPixel(4, 4), kBlue);
    EXPECT_EQ(img->rgbaAtPixel(5, 4)[3], 0);

    // A 20x10 red picture in a 40x40 view.
    auto pic = ui::GraphicsContext::createBitmap({20, 10}, 1);
    pic->setFillColor(Color::red());
    pic->fillRect(Rect(0, 0, 20, 10));
    auto picture = pic->makeImage();
    // The expected rectangles follow from a 20 x 10 picture in a 40 x 40 view. Aspect fit scales
    // by the smaller of 40 / 20 and 40 / 10, giving 40 x 20 with (40 - 20) / 2 = 10 points above.
    // Center keeps the size and leaves 10 points at the side and 15 above.
    struct Case {
        ui::ContentMode mode;
        Rect covered;  // where the picture lands
    } cases[] = {
        {ui::ContentMode::ScaleToFill, Rect(0, 0, 40, 40)}, {ui::ContentMode::ScaleAspectFit, Rect(0, 10, 40, 20)},
        {ui::ContentMode::Center, Rect(10, 15, 20, 10)},    {ui::ContentMode::TopLeft, Rect(0, 0, 20, 10)},
        {ui::ContentMode::BottomRight, Rect(20, 30, 20, 10)}, {ui::ContentMode::Top, Rect(10, 0, 20, 10)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::contentRectForMode(c.mode, picture->size(), Rect(0, 0, 40, 40)), c.covered);
        auto iv = ui::ImageView::create(Rect(0, 0, 40, 40));
        iv->setContentMode(c.mode);
        iv->setImage(picture);
        auto out = ui::renderToImage(*iv, 1);
        EXPECT_EQ(out->rgbaAtPixel(static_cast<int>(c.covered.midX()), static_cast<int>(c.covered.midY())), kRed);
        // One point inside the top left corner catches a picture that is shifted or too small,
        // which the middle alone would miss.
        EXPECT_EQ(out->rgbaAtPixel(static_cast<int>(c.covered.minX()) + 1, static_cast<int>(c.covered.minY()) + 1), kRed);
        // Looks two points above the picture if there is room, otherwise one point below it:
        // BottomRight probes row 28 and TopLeft row 11. ScaleToFill gives 41, outside the view, so
        // its check is skipped.
        int outsideY = c.covered.minY() >= 2 ? static_cast<int>(c.covered.minY()) - 2 : static_cast<int>(c.covered.maxY()) + 1;
        if (outsideY < 40) {
            EXPECT_EQ(out->rgbaAtPixel(static_cast<int>(c.covered.midX()), outsideY)[3], 0);
        }
    }
    // Aspect fill overflows the bounds unless the view clips.
    EXPECT_EQ(ui::contentRectForMode(ui::ContentMode::ScaleAspectFill, picture->size(), Rect(0, 0, 40, 40)),
              Rect(-20, 0, 80, 40));
}

TEST(Render, DrawViewHierarchyIntoTheCurrentContext) {
    auto v = filledView(Rect(0, 0, 10, 10), Color::green());
    // No image context is open yet, so there is nothing to draw into and the call says so.
    EXPECT_FALSE(v->drawViewHierarchyInRectAfterScreenUpdates(Rect(0, 0, 10, 10), true));
    ui::graphicsBeginImageContextWithOptions({20, 20}, false, 1);
    EXPECT_TRUE(v->drawViewHierarchyInRectAfterScreenUpdates(Rect(10, 10, 10, 10), true));
    // The image has to be fetched before the context is ended on the next line, which also keeps
    // it from staying current for later tests.
    auto img = ui::graphicsGetImageFromCurrentImageContext();
    ui::graphicsEndImageContext();
    EXPECT_EQ(img->rgbaAtPixel(15, 15), kGreen);
    EXPECT_EQ(img->rgbaAtPixel(5, 5)[3], 0);

    // A layer snapshot draws in the layer's own space.
    auto ctx = ui::GraphicsContext::createBitmap({10, 10}, 1);
    auto child = filledView(Rect(5, 5, 20, 20), Color::red());
    // The child's frame starts at (5, 5), yet pixel (1, 1) turns red: the position in the parent
    // plays no part here.
    child->layer()->renderInContext(*ctx);
    EXPECT_EQ(ctx->makeImage()->rgbaAtPixel(1, 1), kRed);
}

}  // namespace
