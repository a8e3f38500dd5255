/*
 * Checks the banner module's picture helpers against results worked out by other means. The blur
 * is compared pixel by pixel with a slow reference kernel. The size probe is given raw header
 * bytes first, then runs against local servers, one that honours a byte range and one that ignores
 * it, so that both the short path and the fall-back to the whole file are taken. The last test
 * goes through the remaining picture, bundle path and view layout helpers with small sums.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "KVRAdvBanner/View/AdvBaseHelper.h"
#include "KVRAdvBanner/View/UIImageAdvExtension.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/RawReplyServer.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace {

using kvr::UIImageAdv;

// A straight two-dimensional Gaussian over the padded picture, in doubles.
std::vector<double> referenceBlur(const ui::Bitmap& src, double sigma, int reach, int channel) {
    // The blur spills over the edges, so the result grows by reach on each side: 9 by 7 with reach
    // 3 becomes 15 by 13.
    const int W = src.width + 2 * reach, H = src.height + 2 * reach;
    std::vector<double> kernel;
    double sum = 0;
    // The weights are divided by their sum, so a flat area keeps its level.
    for (int i = -reach; i <= reach; ++i) sum += std::exp(-double(i * i) / (2 * sigma * sigma));
    for (int i = -reach; i <= reach; ++i) kernel.push_back(std::exp(-double(i * i) / (2 * sigma * sigma)) / sum);
    std::vector<double> out(static_cast<std::size_t>(W) * H, 0);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            double v = 0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    // Output pixel X stands for source column X - reach. Places outside the source
                    // are skipped and add 0, as if transparent, and the weights are not scaled up
                    // to make good for them, so the edges fade out.
                    int x = X - reach + dx, y = Y - reach + dy;
                    if (x < 0 || y < 0 || x >= src.width || y >= src.height) continue;
                    std::uint32_t p = src.pixels[static_cast<std::size_t>(y) * src.width + x];
                    // Channel 0 is the top byte, alpha, and channel 3 the lowest, blue: the shifts
                    // are 24, 16, 8 and 0.
                    v += kernel[dx + reach] * kernel[dy + reach] * double((p >> (24 - 8 * channel)) & 255);
                }
            out[static_cast<std::size_t>(Y) * W + X] = v;
        }
    return out;
}

TEST(AdvGaussianBlurTest, MatchesAReferenceKernelOverTheWholeReach) {
    ui::Bitmap bitmap;
    bitmap.width = 9;
    bitmap.height = 7;
    // The fixed seed gives the same picture in each run.
    std::mt19937 random(7);
    for (int i = 0; i < bitmap.width * bitmap.height; ++i) {
        // The colours are premultiplied, so none may exceed alpha: with a = 100 the remainder by
        // 101 keeps r, g and b within 0 to 100.
        std::uint32_t a = random() % 256, r = random() % (a + 1), g = random() % (a + 1), b = random() % (a + 1);
        bitmap.pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
    }
    auto image = ui::Image::imageWithBitmap(bitmap, 2);
    for (double sigma : {0.8, 2.0}) {
        auto blurred = UIImageAdv::Adv_filterGaussianBlur(image, sigma);
        ASSERT_TRUE(blurred);
        const int reach = UIImageAdv::gaussianReach(sigma);
        // Sigma 0.8 gives ceil(2.4) = 3 and sigma 2.0 gives 6, so the results are 15 by 13 and 21
        // by 19 pixels.
        EXPECT_EQ(reach, int(std::ceil(3 * sigma)));
        ASSERT_EQ(blurred->pixelWidth(), 9 + 2 * reach);
        ASSERT_EQ(blurred->pixelHeight(), 7 + 2 * reach);
        // The source has scale 2, but the blurred picture comes back at scale 1, so its size in
        // points equals its size in pixels.
        EXPECT_EQ(blurred->scale(), 1);
        for (int channel = 0; channel < 4; ++channel) {
            auto want = referenceBlur(bitmap, sigma, reach, channel);
            for (std::size_t i = 0; i < want.size(); ++i) {
                std::uint32_t p = blurred->bitmap().pixels[i];
                double got = double((p >> (24 - 8 * channel)) & 255);
                // The reference stays in doubles while the picture holds whole bytes, so a
                // difference of one level is allowed for rounding.
                ASSERT_NEAR(got, want[i], 1.0) << "sigma " << sigma << " channel " << channel << " at " << i;
            }
        }
    }
    // Nothing to blur: the picture as it is.
    EXPECT_EQ(UIImageAdv::Adv_filterGaussianBlur(image, 0)->pixelWidth(), 9);
    EXPECT_FALSE(UIImageAdv::Adv_filterGaussianBlur(nullptr, 2));
}

TEST(AdvImageTest, SwatchesAndFittingSizes) {
    auto swatch = UIImageAdv::Adv_imageWithColor(ui::Color::rgb255(227, 227, 227));
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->pixelWidth(), 1);
    EXPECT_EQ(swatch->rgbaAtPixel(0, 0), (std::array<std::uint8_t, 4>{227, 227, 227, 255}));
    EXPECT_EQ(UIImageAdv::Adv_getShowSizeWithAreaSizeImgSize({100, 100}, {50, 200}), (ui::Size{50, 50}));
    // A picture without width gives a zero size, though its height is 200.
    EXPECT_EQ(UIImageAdv::Adv_getShowSizeWithAreaSizeImgSize({100, 100}, {0, 200}), (ui::Size{0, 0}));
}

TEST(AdvImageSizeProbeTest, ReadsTheHeaderBytesOnly) {
    // GIF stores width, then height, low byte first: 0x0140 = 320 and 0x00F0 = 240. The explicit
    // length matters, since the literal contains a zero byte that would otherwise end the string.
    // One byte fewer gives a zero size.
    EXPECT_EQ(UIImageAdv::gifSizeFromRange(std::string("\x40\x01\xF0\x00", 4)), (ui::Size{320, 240}));
    EXPECT_EQ(UIImageAdv::gifSizeFromRange(std::string("\x40\x01\xF0", 3)), (ui::Size{0, 0}));
    std::string jpeg(150, '\0');
    // Here the high byte comes first and height precedes width: 0x012C = 300, 0x0258 = 600. The
    // returned size has them the other way round, width first.
    jpeg[94] = 0x01, jpeg[95] = 0x2C, jpeg[96] = 0x02, jpeg[97] = 0x58;  // 300 high, 600 wide
    EXPECT_EQ(UIImageAdv::jpgSizeFromRange(jpeg), (ui::Size{600, 300}));
    EXPECT_EQ(UIImageAdv::jpgSizeFromRange(std::string(210, '\0')), (ui::Size{0, 0}));
    // Too short to hold the size bytes: nothing is read past the reply.
    EXPECT_EQ(UIImageAdv::jpgSizeFromRange(std::string(92, '\0')), (ui::Size{0, 0}));
    // The argument is a std::any, and a value that is no kind of address yields a zero size.
    EXPECT_EQ(UIImageAdv::Adv_downloadImageSizeWithURL(std::any(42)), (ui::Size{0, 0}));
}

TEST(AdvImageSizeProbeTest, AsksForARangeAndFallsBackToTheWholeFile) {
    pf::testing::freshDirectory("adv-cache");
    // The sides differ, so a swap of width and height would show.
    auto ctx = ui::GraphicsContext::createBitmap({37, 21}, 1);
    ctx->setFillColor(ui::Color::red());
    ctx->fillRect({0, 0, 37, 21});
    auto png = ctx->makeImage()->pngData();
    const std::string file(png.begin(), png.end());
    std::vector<std::string> ranges;
    auto server = pf::HttpServer::create();
    // The handler holds file and ranges by reference; both are declared before the server and so
    // outlive it. The upper-case extension must still be recognised as PNG.
    server->get("/a/PIC.PNG", [&](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
        ranges.push_back(req.header("Range"));
        res.setBody(file, "image/png");  // the server answers the asked bytes
    });
    ASSERT_TRUE(server->start());
    EXPECT_EQ(UIImageAdv::Adv_downloadImageSizeWithURL(std::any(server->baseUrl() + "/a/PIC.PNG")),
              (ui::Size{37, 21}));
    // A PNG opens with an 8-byte signature, then the 4-byte length and 4-byte type of its first
    // chunk, so width and height fill bytes 16 to 23. The single entry shows that no second
    // request followed.
    EXPECT_EQ(ranges, std::vector<std::string>{"bytes=16-23"});

    // A server that ignores the range sends the whole file: the probe does not count it,
    // the whole file is fetched and cached, and the next call asks nobody.
    pf::testing::RawReplyServer ignoring("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                         std::to_string(file.size()) + "\r\nConnection: close\r\n\r\n" + file);
    const std::string whole = ignoring.baseUrl() + "/b/whole.png";
    // A picture cached under this key would spare the requests counted below, so it is dropped
    // first.
    ui::ImageCache::sharedImageCache().removeImageForKey(whole);
    EXPECT_EQ(UIImageAdv::Adv_downloadImageSizeWithURL(std::any(whole)), (ui::Size{37, 21}));
    // One connection for the probe and one for the whole file; the count stays at 2 after the next
    // call because the cache answers it.
    EXPECT_EQ(ignoring.connections(), 2);
    EXPECT_EQ(UIImageAdv::Adv_downloadImageSizeWithURL(std::any(whole)), (ui::Size{37, 21}));
    EXPECT_EQ(ignoring.connections(), 2);
}

}  // namespace

namespace {

// The module's names lead to the app's picture and view operations, with the results the
// module's callers expect of them.
TEST(AdvModuleHelpers, TheModulesNamesServeTheAppsOperations) {
    ui::Screen::mainScreen().configureAsPhone();
    // Stacking: heights 10, 20 and 30 overlap by a point each.
    std::vector<std::shared_ptr<ui::Image>> parts;
    for (ui::Float h : {10, 20, 30}) parts.push_back(UIImageAdv::Adv_imageWithColorFrame(ui::Color::red(), {0, 0, 8, h}));
    auto stacked = UIImageAdv::Adv_combVerticalImages(parts);
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->size().height, 60);
    EXPECT_FALSE(UIImageAdv::Adv_combVerticalImages({}));
    // A ring of border 4 round a 100-point picture.
    auto ringed = UIImageAdv::Adv_imageWithImageBorderBorderColor(
        UIImageAdv::Adv_imageWithColorFrame(ui::Color::red(), {0, 0, 100, 100}), 4, ui::Color::blue());
    ASSERT_TRUE(ringed);
    // The border is added on both sides: 100 + 2 * 4 = 108.
    EXPECT_EQ(ringed->size().width, 108);
    // A 40-point disc at scale 2 is 80 pixels across, at scale 1.
    ui::Screen::mainScreen().setScale(2);
    auto disc = UIImageAdv::Adv_createRoundedRectImageSizeRadius(UIImageAdv::Adv_imageWithColor(ui::Color::red()),
                                                                 {40, 40}, 20);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->pixelWidth(), 80);
    // The pixels are scaled by the screen but the picture is marked scale 1, so its width in
    // points is 80, not 40.
    EXPECT_EQ(disc->size().width, 80);
    // The tint of no colour is the picture itself; the remembered path travels with it.
    EXPECT_EQ(UIImageAdv::Adv_changeImageColor(disc, std::nullopt), disc);
    UIImageAdv::setAdv_pathForResource(*disc, std::string("a/b.png"));
    EXPECT_EQ(UIImageAdv::Adv_pathForResource(*disc).value_or(""), "a/b.png");
    // A name that names its density gets none added.
    const std::string path = kvr::AdvBaseHelper::relativeBundlePathName("KVRAdvBanner", "notice_close@2x");
    // rfind with position 0 tests for a prefix only, so whatever follows the name is left open.
    EXPECT_EQ(path.rfind("KVRAdvBanner.bundle/default.theme/notice_close@2x", 0), 0u) << path;
    EXPECT_FALSE(kvr::AdvBaseHelper::themeImageWithBundleNameImageName("KVRAdvBanner", ""));

    auto host = ui::View::create({0, 0, 320, 200});
    auto view = ui::View::create({100, 10, 50, 40});
    host->addSubview(view);
    // The x for a view 30 wide that ends 10 points before this one: 100 - 30 - 10 = 60. The next
    // line gives the x after its right edge: 100 + 50 + 5 = 155.
    EXPECT_EQ(kvr::UIViewAdv::Adv_getXWithTargetViewWidthExtraX(*view, 30, 10), 60);
    EXPECT_EQ(kvr::UIViewAdv::Adv_getEndXwith(*view, 5), 155);
    // Centres the view vertically in its superview, which is why it was added to host: (200 - 40)
    // / 2 = 80.
    kvr::UIViewAdv::Adv_setUIViewMiddle(*view);
    EXPECT_EQ(view->frame().origin.y, 80);
}

}  // namespace
