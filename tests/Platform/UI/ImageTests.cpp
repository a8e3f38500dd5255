#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"

namespace {

using ui::Color;
using ui::Image;
using ui::Rect;
using RGBA = std::array<std::uint8_t, 4>;

// A 4x2 picture: red, green, blue, half-transparent white on the top row; black below.
std::shared_ptr<Image> sample(ui::Float scale = 1) {
    auto ctx = ui::GraphicsContext::createBitmap({4, 2}, 1);
    const Color top[] = {Color::red(), Color::green(), Color::blue(), Color::white(1, 0.5)};
    for (int x = 0; x < 4; ++x) {
        ctx->setFillColor(top[x]);
        ctx->fillRect(Rect(x, 0, 1, 1));
    }
    ctx->setFillColor(Color::black());
    ctx->fillRect(Rect(0, 1, 4, 1));
    return ctx->makeImage()->withScale(scale);
}

void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& data) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

TEST(Image, PngRoundTripKeepsPixelsAndAlpha) {
    auto png = sample()->pngData();
    ASSERT_FALSE(png.empty());
    auto back = Image::imageWithData(png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 4);
    EXPECT_EQ(back->size(), (ui::Size{2, 1}));
    EXPECT_EQ(back->rgbaAtPixel(0, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(back->rgbaAtPixel(2, 0), (RGBA{0, 0, 255, 255}));
    RGBA half = back->rgbaAtPixel(3, 0);  // stored premultiplied, read back plain
    EXPECT_NEAR(half[0], 255, 1);
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_EQ(back->rgbaAtPixel(1, 1), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(back->rgbaAtPixel(4, 0), (RGBA{0, 0, 0, 0}));  // outside
    EXPECT_TRUE(back->hasAlpha());
}

TEST(Image, OpaquePngWithoutAlphaChannelReadsOpaque) {
    // A PNG of colour type RGB, as picture tools write opaque artwork (the guide's pages).
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 2, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> png;
    cairo_surface_write_to_png_stream(
        rgb,
        [](void* out, const unsigned char* data, unsigned int length) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(rgb);
    ASSERT_GT(png.size(), 26u);
    ASSERT_EQ(png[25], 2) << "colour type RGB";
    auto back = Image::imageWithData(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgbaAtPixel(0, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(back->rgbaAtPixel(2, 1), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(back->rgbaAtPixel(1, 0), (RGBA{0, 0, 0, 255}));
    EXPECT_FALSE(back->hasAlpha());
}

TEST(Image, JpegRoundTripIsClose) {
    auto ctx = ui::GraphicsContext::createBitmap({32, 32}, 1);
    ctx->setFillColor(Color::rgb255(200, 40, 90));
    ctx->fillRect(Rect(0, 0, 32, 16));
    ctx->setFillColor(Color::rgb255(20, 160, 220));
    ctx->fillRect(Rect(0, 16, 32, 16));
    auto image = ctx->makeImage();
    auto high = image->jpegData(0.95), low = image->jpegData(0.1);
    ASSERT_FALSE(high.empty());
    EXPECT_LT(low.size(), high.size());
    auto back = Image::imageWithData(high);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 32);
    EXPECT_FALSE(back->hasAlpha());
    auto p = back->rgbaAtPixel(8, 4), q = back->rgbaAtPixel(8, 28);
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(q[2], 220, 6);
}

TEST(Image, BadDataGivesNothing) {
    EXPECT_EQ(Image::imageWithData(std::string("not an image")), nullptr);
    EXPECT_EQ(Image::imageWithData(std::vector<std::uint8_t>{}), nullptr);
    auto png = sample()->pngData();
    png.resize(png.size() / 2);  // cut short
    EXPECT_EQ(Image::imageWithData(png), nullptr);
    auto jpg = sample()->jpegData(0.8);
    jpg.resize(20);
    EXPECT_EQ(Image::imageWithData(jpg), nullptr);
    EXPECT_EQ(Image::imageWithContentsOfFile("no-such-file.png"), nullptr);
    EXPECT_EQ(sample()->withScale(0), nullptr);
}

TEST(Image, CropAndScale) {
    auto image = sample();
    auto crop = image->croppedToPixelRect(Rect(1, 0, 2, 2));
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->pixelWidth(), 2);
    EXPECT_EQ(crop->rgbaAtPixel(0, 0), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(crop->rgbaAtPixel(1, 1), (RGBA{0, 0, 0, 255}));
    for (Rect bad : {Rect(3, 0, 2, 1), Rect(0, 1, 1, 2), Rect(-1, 0, 2, 1), Rect(0, 0, 0, 1)})
        EXPECT_EQ(image->croppedToPixelRect(bad), nullptr);

    auto big = image->scaledToSize({40, 20}, 2);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->pixelWidth(), 80);
    EXPECT_EQ(big->scale(), 2);
    EXPECT_EQ(big->rgbaAtPixel(5, 5), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(big->rgbaAtPixel(70, 35), (RGBA{0, 0, 0, 255}));
}

TEST(Image, NamedImagesComeFromBundlesWithScaleSuffixes) {
    namespace fs = std::filesystem;
    fs::path root = pf::testing::freshDirectory("image-named");
    auto png2 = sample()->pngData();
    auto png1 = sample()->croppedToPixelRect(Rect(0, 0, 2, 2))->pngData();
    writeFile(root / "Theme.bundle" / "default.theme" / "logo@2x.png", png2);
    writeFile(root / "Theme.bundle" / "default.theme" / "logo.png", png1);
    writeFile(root / "Icons.bundle" / "star@3x.png", png2);
    writeFile(root / "plain.png", png1);
    Image::setResourcesRoot(root.string());
    ui::Screen::mainScreen().setScale(2);

    auto logo = Image::imageNamed("Theme.bundle/default.theme/logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->scale(), 2);
    EXPECT_EQ(logo->size(), (ui::Size{2, 1}));
    EXPECT_EQ(Image::imageNamed("Theme.bundle/default.theme/logo"), logo);  // cached

    auto star = Image::imageNamed("star");  // found inside a bundle, at another scale
    ASSERT_TRUE(star);
    EXPECT_EQ(star->scale(), 3);
    auto plain = Image::imageNamed("plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(Image::imageNamed("missing"), nullptr);
    EXPECT_EQ(Image::imageNamed(""), nullptr);

    ui::Screen::mainScreen().setScale(1);
    Image::setResourcesRoot(root.string());  // empties the cache
    EXPECT_EQ(Image::imageNamed("Theme.bundle/default.theme/logo")->scale(), 1);
    ui::Screen::mainScreen().configureAsPhone();

    auto fromFile = Image::imageWithContentsOfFile((root / "Icons.bundle" / "star@3x.png").string());
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->scale(), 3);
    Image::setResourcesRoot("");
}

TEST(Image, ANamedImageAskedForOnManyThreadsAtOnceIsReadOnce) {
    namespace fs = std::filesystem;
    fs::path root = pf::testing::freshDirectory("image-named-threads");
    writeFile(root / "big.png", ui::GraphicsContext::createBitmap({600, 400}, 1)->makeImage()->pngData());
    Image::setResourcesRoot(root.string());
    ui::Screen::mainScreen().setScale(1);
    for (const char* name : {"big", "missing"}) {
        std::vector<std::shared_ptr<Image>> got(6);
        std::vector<std::thread> threads;
        for (auto& g : got) threads.emplace_back([&g, name] { g = Image::imageNamed(name); });
        for (auto& t : threads) t.join();
        for (const auto& g : got) EXPECT_EQ(g, got.front()) << name;  // one picture, shared
        // Nothing is left waiting: the next ask answers as the first did.
        EXPECT_EQ(Image::imageNamed(name), got.front()) << name;
    }
    EXPECT_TRUE(Image::imageNamed("big"));
    ui::Screen::mainScreen().configureAsPhone();
    Image::setResourcesRoot("");
}

TEST(Image, AScreenSizedNamedPictureLivesAsLongAsItsUsers) {
    namespace fs = std::filesystem;
    fs::path root = pf::testing::freshDirectory("image-named-large");
    writeFile(root / "launch.png", ui::GraphicsContext::createBitmap({640, 480}, 1)->makeImage()->pngData());
    writeFile(root / "icon.png", sample()->pngData());
    Image::setResourcesRoot(root.string());
    ui::Screen::mainScreen().setScale(1);

    // Read ahead, as a launch's warm-up reads it: kept until its first use.
    std::weak_ptr<Image> ahead = Image::imageNamed("launch");
    ASSERT_FALSE(ahead.expired());
    auto shown = Image::imageNamed("launch");
    EXPECT_EQ(shown, ahead.lock());
    EXPECT_EQ(Image::imageNamed("launch"), shown);  // one picture while it is in use
    shown.reset();
    EXPECT_TRUE(ahead.expired());  // its pixels went with its last user
    auto again = Image::imageNamed("launch");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelWidth(), 640);

    // A small picture stays in the cache for good.
    std::weak_ptr<Image> icon = Image::imageNamed("icon");
    Image::imageNamed("icon");
    EXPECT_FALSE(icon.expired());

    ui::Screen::mainScreen().configureAsPhone();
    Image::setResourcesRoot("");
}

TEST(Image, ResizableImageKeepsItsCorners) {
    // 9x9 points: red 3-point corners, blue edges, green centre.
    auto ctx = ui::GraphicsContext::createBitmap({9, 9}, 1);
    ctx->setFillColor(Color::blue());
    ctx->fillRect(Rect(0, 0, 9, 9));
    ctx->setFillColor(Color::red());
    for (auto [x, y] : {std::pair{0, 0}, {6, 0}, {0, 6}, {6, 6}}) ctx->fillRect(Rect(x, y, 3, 3));
    ctx->setFillColor(Color::green());
    ctx->fillRect(Rect(3, 3, 3, 3));
    auto nine = ctx->makeImage()->resizableImageWithCapInsets({3, 3, 3, 3}, ui::ImageResizingMode::Stretch);
    EXPECT_TRUE(nine->isResizable());

    auto out = ui::GraphicsContext::createBitmap({30, 20}, 1);
    out->drawImageInRect(*nine, Rect(0, 0, 30, 20));
    auto img = out->makeImage();
    EXPECT_EQ(img->rgbaAtPixel(1, 1), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(img->rgbaAtPixel(28, 18), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(img->rgbaAtPixel(4, 1), (RGBA{0, 0, 255, 255}));    // plain stretch would be red here
    EXPECT_EQ(img->rgbaAtPixel(15, 1), (RGBA{0, 0, 255, 255}));   // top edge
    EXPECT_EQ(img->rgbaAtPixel(15, 10), (RGBA{0, 255, 0, 255}));  // centre
    EXPECT_EQ(img->rgbaAtPixel(1, 10), (RGBA{0, 0, 255, 255}));   // left edge

    // Tiling repeats the middle at its own size; with a one-colour middle it looks the same.
    auto tiled = ctx->makeImage()->resizableImageWithCapInsets({3, 3, 3, 3});
    auto out2 = ui::GraphicsContext::createBitmap({30, 20}, 1);
    out2->drawImageInRect(*tiled, Rect(0, 0, 30, 20));
    EXPECT_EQ(out2->makeImage()->rgbaAtPixel(15, 10), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(out2->makeImage()->rgbaAtPixel(28, 1), (RGBA{255, 0, 0, 255}));

    // The old form: caps from the left and top, one stretchable point.
    auto old = ctx->makeImage()->stretchableImageWithLeftCapWidthTopCapHeight(4, 4);
    EXPECT_EQ(old->capInsets(), (ui::EdgeInsets{4, 4, 4, 4}));
}

TEST(Image, TemplateTintPaintsTheShape) {
    auto shape = sample()->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(shape->renderingMode(), ui::ImageRenderingMode::AlwaysTemplate);
    auto ctx = ui::GraphicsContext::createBitmap({4, 2}, 1);
    ctx->drawImageInRect(*shape, Rect(0, 0, 4, 2), Color::green());
    auto img = ctx->makeImage();
    EXPECT_EQ(img->rgbaAtPixel(0, 0), (RGBA{0, 255, 0, 255}));
    EXPECT_NEAR(img->rgbaAtPixel(3, 0)[3], 128, 1);  // the source's alpha shapes the tint
}

TEST(Image, DrawingThroughTheCurrentContext) {
    ui::graphicsBeginImageContextWithOptions({8, 4}, false, 1);
    sample()->drawInRect(Rect(0, 0, 8, 4));
    ui::graphicsGetCurrentContext()->clearRect(Rect(4, 2, 4, 2));
    sample()->drawAtPoint({4, 2});  // at its own size, pixel for pixel
    auto img = ui::graphicsGetImageFromCurrentImageContext();
    ui::graphicsEndImageContext();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->rgbaAtPixel(0, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(img->rgbaAtPixel(4, 2), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(img->rgbaAtPixel(6, 2), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(img->rgbaAtPixel(5, 3), (RGBA{0, 0, 0, 255}));
}

TEST(Image, AssociatedValues) {
    auto image = sample();
    EXPECT_EQ(image->associatedValue("path"), nullptr);
    image->setAssociatedValue("path", std::string("a/b.png"));
    ASSERT_NE(image->associatedValue("path"), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(*image->associatedValue("path")), "a/b.png");
}

}  // namespace
