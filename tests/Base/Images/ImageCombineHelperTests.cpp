/*
 * Combines up to four visible pictures on a 200 by 200 canvas of 100-pixel cells, filled from left
 * to right and then downwards, first from images in hand and then from addresses. Each source has
 * a colour of its own, so sampling the middle of a cell tells which picture landed there. The
 * address version loads web and local pictures, drops those that fail and lays out the rest by the
 * same rules, answering through a callback the tests have to wait for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Base/Images/ImageCombineHelper.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

using kvr::ImageCombineHelper;

namespace {

using namespace pf::testing;

// The default side of 30 is smaller than a cell, so a filled cell also shows that the picture was
// scaled up.
std::shared_ptr<ui::Image> tile(const ui::Color& color, double side = 30) {
    return solidImage(color, ui::Size{side, side});
}

// The colour at the middle of each quadrant: top left, top right, bottom left, bottom right.
std::array<Rgba, 4> quadrants(const ui::Image& image) {
    // Holds only for a 200-pixel canvas at scale 1, where the cells' centres are at 50 and 150.
    // The order is the one in which cells are filled.
    return {image.rgbaAtPixel(50, 50), image.rgbaAtPixel(150, 50), image.rgbaAtPixel(50, 150),
            image.rgbaAtPixel(150, 150)};
}

// Uses a side of 10, which no combined canvas has, so a picture handed back untouched can be told
// by its size.
std::string pngOf(const ui::Color& color) {
    auto data = tile(color, 10)->pngData();
    return std::string(data.begin(), data.end());
}

}  // namespace

TEST(ImageCombine, FromPictures) {
    EXPECT_FALSE(ImageCombineHelper::drawImageWithImageArray({}));

    auto one = tile(ui::Color::red(), 37);
    // A single picture is returned as the same object, so it keeps its 37-point size and gets no
    // canvas.
    EXPECT_EQ(ImageCombineHelper::drawImageWithImageArray({one}), one);

    auto two = ImageCombineHelper::drawImageWithImageArray({tile(ui::Color::red()), tile(ui::Color::green())});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->size(), (ui::Size{200, 200}));
    EXPECT_EQ(two->scale(), 1);
    EXPECT_EQ(quadrants(*two), (std::array<Rgba, 4>{kRed, kGreen, kClear, kClear}));
    // Each picture fills its whole cell.
    EXPECT_EQ(two->rgbaAtPixel(0, 0), kRed);
    // The first cell covers pixels 0 to 99 and the next starts at 100, so these two samples pin
    // the border between them.
    EXPECT_EQ(two->rgbaAtPixel(99, 99), kRed);
    EXPECT_EQ(two->rgbaAtPixel(100, 0), kGreen);

    auto three = ImageCombineHelper::drawImageWithImageArray(
        {tile(ui::Color::red()), tile(ui::Color::green()), tile(ui::Color::blue())});
    EXPECT_EQ(quadrants(*three), (std::array<Rgba, 4>{kRed, kGreen, kBlue, kClear}));

    // A fifth picture lands below the canvas.
    auto five = ImageCombineHelper::drawImageWithImageArray({tile(ui::Color::red()), tile(ui::Color::green()),
                                                             tile(ui::Color::blue()), tile(ui::Color::whiteColor()),
                                                             tile(ui::Color::black())});
    EXPECT_EQ(five->size(), (ui::Size{200, 200}));
    EXPECT_EQ(quadrants(*five), (std::array<Rgba, 4>{kRed, kGreen, kBlue, kWhite}));

    EXPECT_EQ(ImageCombineHelper::shareInstance(), ImageCombineHelper::shareInstance());
}

TEST(ImageCombine, FromAddresses) {
    auto server = pf::HttpServer::create();
    server->get("/red.png", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
        res.setBody(pngOf(ui::Color::red()), "image/png");
    });
    server->get("/green.png", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
        res.setBody(pngOf(ui::Color::green()), "image/png");
    });
    server->get("/garbage.png", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
        // The request succeeds and claims to be a PNG, so this picture drops out at decoding,
        // whereas a missing one already fails at the request.
        res.setBody("not a picture", "image/png");
    });
    ASSERT_TRUE(server->start());
    const std::string base = server->baseUrl();

    // A local picture counts only inside the app's home.
    std::string root = pf::testing::freshDirectory("image-combine");
    // The home folder is set for the whole process, and it must be set before caches() is asked
    // for a path inside it.
    ASSERT_TRUE(pf::AppFolders::setHome(root + "/home"));
    std::string inside = pf::AppFolders::caches() + "/blue.png";
    ASSERT_TRUE(tile(ui::Color::blue(), 10)->writePNGToFile(inside));
    std::filesystem::create_directories(root + "/outside");
    std::string outside = root + "/outside/white.png";
    ASSERT_TRUE(tile(ui::Color::whiteColor(), 10)->writePNGToFile(outside));

    bool called = false;
    std::shared_ptr<ui::Image> result;
    // Of these seven only red, green and the blue file inside the home count. The last address
    // begins with the home folder's text but leads out through "..", so comparing prefixes alone
    // would wrongly accept it.
    ImageCombineHelper::drawImageWithURLArray(
        {base + "/red.png", base + "/missing.png", base + "/garbage.png", base + "/green.png", inside, outside,
         pf::AppFolders::home() + "/../outside/white.png"},
        [&](std::shared_ptr<ui::Image> image) {
            called = true;
            result = std::move(image);
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return called; }, 20));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), (ui::Size{200, 200}));
    // Arrival order is not fixed: the three good pictures fill three cells.
    auto q = quadrants(*result);
    // Sorting into a set allows for any arrival order. The clear fourth cell shows that the failed
    // addresses did not use up a place.
    EXPECT_EQ(std::set<Rgba>(q.begin(), q.begin() + 3), (std::set<Rgba>{kRed, kGreen, kBlue}));
    EXPECT_EQ(q[3], kClear);

    // Only failures: none.
    called = false;
    // Starts out non-null, so the empty result below can only have been set by the callback.
    result = tile(ui::Color::red());
    ImageCombineHelper::drawImageWithURLArray({base + "/missing.png", outside}, [&](std::shared_ptr<ui::Image> image) {
        called = true;
        result = std::move(image);
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return called; }, 20));
    EXPECT_FALSE(result);

    // One good picture comes back as it is.
    called = false;
    ImageCombineHelper::drawImageWithURLArray({base + "/green.png"}, [&](std::shared_ptr<ui::Image> image) {
        called = true;
        result = std::move(image);
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return called; }, 20));
    ASSERT_TRUE(result);
    // Ten by ten is the served picture's own size, so it was not drawn on the canvas.
    EXPECT_EQ(result->size(), (ui::Size{10, 10}));

    called = false;
    result = tile(ui::Color::red());
    // An empty list still gets its callback, with no image, so a caller waiting for it is not left
    // hanging.
    ImageCombineHelper::drawImageWithURLArray({}, [&](std::shared_ptr<ui::Image> image) {
        called = true;
        result = std::move(image);
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return called; }, 5));
    EXPECT_FALSE(result);
    server->stop();
}
