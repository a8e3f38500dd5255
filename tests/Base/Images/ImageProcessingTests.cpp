/*
 * Checks how pictures are drawn, cached and measured, mostly by sampling pixels of small
 * one-colour sources. The caching helpers build their key from a path tag attached to the source,
 * so those tests set the tag first and take the same pointer coming back as a cache hit. Sizes are
 * given in points but samples in pixels, and the fixture fixes the screen at two pixels per point.
 * The later tests ask a local server for a picture's size and record the Range headers, which show
 * how much of the file was requested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Images/UIImagePickerControllerCategory.h"
#include "Base/Images/UIImageUtilityRoundedCorner.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/Screen.h"

namespace {

using kvr::RVImageHelper;
using kvr::UIImageCategory;
using kvr::UIImageUtilityRoundedCorner;
using ui::Color;
using ui::Size;
using namespace pf::testing;

// The screen is shared by the process and its scale decides how many pixels are drawn, so it is
// set before each test and put back after it.
class ImageProcessing : public ::testing::Test {
protected:
    void SetUp() override { ui::Screen::mainScreen().configureAsPhone(); }  // scale 2
    void TearDown() override { ui::Screen::mainScreen().configureAsPhone(); }
};

TEST_F(ImageProcessing, RoundedImagesAreCachedBySizeAndRadius) {
    auto source = solidImage(Color::red());
    // The tag stands for the picture in the cache key. The lookup below builds the same key from
    // this text, the size and the radius.
    UIImageCategory::setPathForResource(*source, std::string("avatar-key-test"));
    auto small = UIImageCategory::createRoundedRectImageSizeRadius(source, Size{40, 40}, 20);
    ASSERT_TRUE(small);
    // 40 points at screen scale 2 make 80 pixels, but the result is marked as scale 1, so its own
    // size reads as 80 and not 40.
    EXPECT_EQ(small->pixelWidth(), 80);
    EXPECT_EQ(small->scale(), 1);
    EXPECT_EQ(UIImageCategory::createRoundedRectImageSizeRadius(source, Size{40, 40}, 20), small) << "cached";
    EXPECT_TRUE(ui::ImageCache::sharedImageCache().imageFromMemoryCacheForKey(
        UIImageCategory::roundedRectImageKey("avatar-key-test", Size{40, 40}, 20)));

    // Another size or radius never gets the cached picture.
    auto large = UIImageCategory::createRoundedRectImageSizeRadius(source, Size{80, 80}, 40);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->pixelWidth(), 160);
    auto square = UIImageCategory::createRoundedRectImageSizeRadius(source, Size{40, 40}, 0);
    EXPECT_NE(square, small);
    EXPECT_EQ(square->rgbaAtPixel(0, 0), kRed) << "radius 0 is the plain rectangle";
    // The circle has its centre at pixel 40 and a radius of 40 pixels, and (2, 2) is about 53 away
    // from that centre.
    EXPECT_EQ(small->rgbaAtPixel(2, 2), kClear) << "half the width gives a circle";
    EXPECT_EQ(small->rgbaAtPixel(40, 40), kRed);

    // Nothing drawable: the input comes back; no image: a transparent one.
    EXPECT_EQ(UIImageCategory::createRoundedRectImageSizeRadius(source, Size{0, 10}, 2), source);
    auto none = UIImageCategory::createRoundedRectImageSizeRadius(nullptr, Size{5, 5}, 1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rgbaAtPixel(5, 5), kClear);
}

TEST_F(ImageProcessing, RedDiscIsCachedUnderItsTag) {
    auto disc = kvr::BaseHelper::getRoundRedColorImg();
    ASSERT_TRUE(disc);
    // The radius is half the side, which makes a full disc. The key must be built from exactly
    // these three values or the lookup misses.
    std::string key = UIImageCategory::roundedRectImageKey("redImg24x24", Size{24, 24}, 12);
    EXPECT_TRUE(key.starts_with("redImg24x24_RoundedRectImage"));
    EXPECT_EQ(ui::ImageCache::sharedImageCache().imageFromMemoryCacheForKey(key), disc);
    EXPECT_EQ(kvr::BaseHelper::getRoundRedColorImg(), disc);
}

TEST_F(ImageProcessing, CornerMasks) {
    auto image = solidImage(Color::red(), Size{40, 40});
    struct Case {
        // Bit 1 rounds all four corners, whatever else is set. Bit 2 is the top left, 8 the bottom
        // right, and 4 with 16 the top right and bottom left. 0 rounds none.
        int mask;
        bool topLeft, topRight, bottomRight, bottomLeft;  // rounded (transparent tip)
    };
    for (const Case& c : {Case{1, true, true, true, true}, Case{1 | 2, true, true, true, true},
                          Case{2, true, false, false, false}, Case{4 | 16, false, true, false, true},
                          Case{8, false, false, true, false}, Case{0, false, false, false, false}}) {
        auto out = UIImageUtilityRoundedCorner::roundedRectWithImageSizeCornerMask(image, 10, Size{40, 40}, c.mask);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), (Size{40, 40}));
        // Pixel (1, 1) is about 12 from the corner circle's centre at (10, 10), so a radius of 10
        // leaves it clear. The other three samples mirror it in the 40-pixel square.
        EXPECT_EQ(out->rgbaAtPixel(1, 1)[3] == 0, c.topLeft) << c.mask;
        EXPECT_EQ(out->rgbaAtPixel(38, 1)[3] == 0, c.topRight) << c.mask;
        EXPECT_EQ(out->rgbaAtPixel(38, 38)[3] == 0, c.bottomRight) << c.mask;
        EXPECT_EQ(out->rgbaAtPixel(1, 38)[3] == 0, c.bottomLeft) << c.mask;
        EXPECT_EQ(out->rgbaAtPixel(20, 20), kRed);
    }
}

TEST_F(ImageProcessing, BubbleTailSideAndCache) {
    auto image = solidImage(Color::blue(), Size{60, 60});
    UIImageCategory::setPathForResource(*image, std::string("bubble-test"));
    auto left = UIImageCategory::imageByBubbleWithImageSizeIsLeft(image, Size{60, 60}, true);
    auto right = UIImageCategory::imageByBubbleWithImageSizeIsLeft(image, Size{60, 60}, false);
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right) << "the tail side is part of the key";
    EXPECT_EQ(UIImageCategory::imageByBubbleWithImageSizeIsLeft(image, Size{60, 60}, true), left);
    // Scale 2: the tail is 20 pixels wide, 28..60 from the top, its tip at 44.
    EXPECT_EQ(left->rgbaAtPixel(12, 44), kBlue);
    // Above the tail, the 20-pixel strip beside the bubble's body stays empty; the body itself
    // reaches up to the opposite edge.
    EXPECT_EQ(left->rgbaAtPixel(10, 10)[3], 0);
    EXPECT_EQ(left->rgbaAtPixel(110, 10), kBlue);
    // The picture is 120 pixels wide, so the mirrored tail lies in x 100 to 119 and the sample at
    // 12 becomes 119 - 12 = 107.
    EXPECT_EQ(right->rgbaAtPixel(107, 44), kBlue);
    EXPECT_EQ(right->rgbaAtPixel(110, 10)[3], 0);
}

TEST_F(ImageProcessing, StackingFittingAndScaling) {
    auto a = solidImage(Color::red(), Size{5, 10}), b = solidImage(Color::green(), Size{8, 10}), c = solidImage(Color::blue(), Size{5, 10});
    // Each picture after the first starts one row before the previous one ends, at 0, 9 and 18,
    // while the canvas keeps the full sum of 30. Drawing therefore ends at 28, and rows 28 and 29
    // stay clear. The width is that of the widest picture, 8.
    auto stack = UIImageCategory::combVerticalImages({a, b, c});
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->size(), (Size{8, 30}));
    EXPECT_EQ(stack->rgbaAtPixel(0, 8), kRed);
    EXPECT_EQ(stack->rgbaAtPixel(0, 9)[1], 255) << "the second starts at 9";
    EXPECT_EQ(stack->rgbaAtPixel(0, 18), kBlue);
    EXPECT_EQ(stack->rgbaAtPixel(0, 27), kBlue);
    EXPECT_EQ(stack->rgbaAtPixel(0, 28), kClear);
    EXPECT_EQ(stack->rgbaAtPixel(0, 29), kClear);
    EXPECT_FALSE(UIImageCategory::combVerticalImages({}));
    // A single picture is handed back as the same object, with no new canvas.
    EXPECT_EQ(UIImageCategory::combVerticalImages({a}), a);

    struct Fit {
        Size image, limit, expected;
    };
    // The smaller of the two ratios applies, and it only ever shrinks: 200 by 400 within 100 by
    // 100 is scaled by 0.25 to 50 by 100, while 1 by 1 stays as it is.
    for (const Fit& f : {Fit{{1, 1}, {100, 100}, {1, 1}}, Fit{{50, 200}, {100, 100}, {25, 100}},
                         Fit{{200, 50}, {100, 100}, {100, 25}}, Fit{{200, 400}, {100, 100}, {50, 100}},
                         Fit{{400, 200}, {100, 100}, {100, 50}}})
        EXPECT_EQ(UIImageUtilityRoundedCorner::fitSizeForSizeResizeSize(f.image, f.limit), f.expected)
            << f.image.width << "x" << f.image.height;
    auto tiny = solidImage(Color::red(), Size{1, 1});
    EXPECT_EQ(UIImageUtilityRoundedCorner::resizeImageResizeSize(tiny, Size{100, 100})->size(), (Size{1, 1}));
    // Unlike the resize above, which leaves a small picture alone, this one returns a picture of
    // exactly the size asked for.
    EXPECT_EQ(RVImageHelper::thumbnailWithImageWithoutScaleSize(tiny, Size{100, 100})->size(), (Size{100, 100}));
    // The result has the size asked for, and the part the wide picture does not cover stays clear:
    // row 10 lies above it, row 50 on it.
    auto padded = RVImageHelper::thumbnailWithImageWithoutScaleWithWithBgColorSize(solidImage(Color::red(), Size{20, 10}),
                                                                                  Size{100, 100});
    EXPECT_EQ(padded->size(), (Size{100, 100}));
    EXPECT_EQ(padded->rgbaAtPixel(50, 10), kClear);
    EXPECT_EQ(padded->rgbaAtPixel(50, 50), kRed);
    EXPECT_EQ(UIImageCategory::getShowSizeWithAreaSizeImgSize(Size{100, 100}, Size{200, 100}), (Size{100, 50}));

    // Pictures less than 640 wide come back as the same object, whatever their height.
    auto narrow = solidImage(Color::red(), Size{639, 10});
    EXPECT_EQ(RVImageHelper::imageByScalingToMaxSize(narrow), narrow);
    auto portrait = solidImage(Color::red(), Size{480, 640});
    EXPECT_EQ(RVImageHelper::imageByScalingToMaxSize(portrait), portrait);
    // At 640 wide the scaling sets in. For a landscape picture the height becomes 640 and the
    // width follows as 640 * 640 / 480 = 853.3, so this picture grows.
    auto landscape = RVImageHelper::imageByScalingToMaxSize(solidImage(Color::red(), Size{640, 480}));
    ASSERT_TRUE(landscape);
    EXPECT_NEAR(landscape->size().width, 853.3, 1) << "whole pixels";
    EXPECT_EQ(landscape->size().height, 640);
    EXPECT_FALSE(RVImageHelper::thumbnailWithImageSize(nullptr, Size{10, 10}));

    // A quarter turn swaps width and height, and the canvas has to follow or the ends would be cut
    // off.
    auto turned = UIImageCategory::imageRotatedByDegrees(solidImage(Color::red(), Size{10, 20}), 90);
    EXPECT_EQ(turned->size(), (Size{20, 10}));
    // A radius of 2 adds 6 pixels on each side, so 10 becomes 22. Pixel (4, 11) lies in that added
    // margin and has to have picked up some colour, while the far corner has none.
    auto blurred = UIImageCategory::filterGaussianBlur(solidImage(Color::red(), Size{10, 10}), 2);
    EXPECT_EQ(blurred->size(), (Size{22, 22})) << "grown by the blur's reach";
    EXPECT_GT(blurred->rgbaAtPixel(4, 11)[3], 0);
    EXPECT_EQ(blurred->rgbaAtPixel(0, 0)[3], 0);
}

TEST_F(ImageProcessing, RingsCanvasesAndColours) {
    auto ring = UIImageCategory::imageWithImageBorderBorderColor(solidImage(Color::blue()), 3, Color::red());
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->size(), (Size{16, 16}));
    // The inner ellipse spans x 1..14 at mid height.
    EXPECT_EQ(ring->colorAtPixel(0, 8).r, 1);
    // The outer curve passes through the leftmost pixel, so its alpha is only bounded from below,
    // not compared exactly.
    EXPECT_GT(ring->rgbaAtPixel(0, 8)[3], 200);
    EXPECT_EQ(ring->rgbaAtPixel(2, 8), kBlue);
    // The inner ellipse ends where x reaches 14, so pixel 14 already belongs to the ring.
    EXPECT_EQ(ring->rgbaAtPixel(14, 8), kRed);

    // An inner width of 9 shrinks the picture to a third of its fitted size.
    auto third = UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(
        Color::red(), solidImage(Color::blue(), Size{30, 30}), Size{40, 40}, ui::EdgeInsets{0, 16, 0, 15});
    ASSERT_TRUE(third);
    EXPECT_EQ(third->pixelWidth(), 80);
    EXPECT_EQ(third->rgbaAtPixel(40, 40), kBlue);
    // A third of 30 points is 10 points, or 20 pixels. Centred in 80 they cover x 30 to 49, so 31
    // is on the picture and 28 beside it.
    EXPECT_EQ(third->rgbaAtPixel(31, 40), kBlue);
    EXPECT_EQ(third->rgbaAtPixel(28, 40), kRed);
    // Without insets the fitted picture is centred.
    auto fitted = UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(
        Color::red(), solidImage(Color::blue(), Size{10, 10}), Size{40, 40}, ui::EdgeInsets{});
    EXPECT_EQ(fitted->rgbaAtPixel(40, 40), kBlue);
    // The 10-point picture is not enlarged to fill the canvas: it covers pixels 30 to 49, so 25
    // shows the background.
    EXPECT_EQ(fitted->rgbaAtPixel(25, 40), kRed);
    EXPECT_FALSE(UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(Color::red(), nullptr, Size{4, 4}, {}));
    // Without a colour the canvas around the picture stays clear (an avatar's placeholder
    // is not a black disc).
    auto uncoloured = UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(
        std::nullopt, solidImage(Color::blue(), Size{10, 10}), Size{40, 40}, ui::EdgeInsets{});
    ASSERT_TRUE(uncoloured);
    EXPECT_EQ(uncoloured->rgbaAtPixel(40, 40), kBlue);
    EXPECT_EQ(uncoloured->rgbaAtPixel(4, 4)[3], 0);

    auto tinted = UIImageCategory::changeImageColor(solidImage(Color::red()), Color::green());
    EXPECT_EQ(tinted->rgbaAtPixel(5, 5), (Rgba{0, 255, 0, 255}));
    auto same = solidImage(Color::red());
    // With no colour given, the same object comes back and nothing is redrawn.
    EXPECT_EQ(UIImageCategory::changeImageColor(same, std::nullopt), same);
    EXPECT_EQ(UIImageCategory::imageWithColor(Color::red())->size(), (Size{1, 1}));
    // 20 points make a circle 40 pixels across, so (20, 20) is its middle and (1, 1) lies in the
    // corner outside it.
    auto circle = RVImageHelper::circularImageWithFrameColor(ui::Rect(0, 0, 20, 20), Color::red());
    EXPECT_EQ(circle->rgbaAtPixel(20, 20), kRed);
    EXPECT_EQ(circle->rgbaAtPixel(1, 1), kClear);

    // Near-white goes; an image with transparency gives a transparent one.
    auto ctx = ui::GraphicsContext::createBitmap(Size{2, 1}, 1, true);
    // The first pixel has no channel below 250 and is removed. The second has 249 in red alone,
    // which is enough to keep it although its other channels are at 255.
    ctx->setFillColor(Color::rgb255(252, 251, 250));
    ctx->fillRect(ui::Rect(0, 0, 1, 1));
    ctx->setFillColor(Color::rgb255(249, 255, 255));
    ctx->fillRect(ui::Rect(1, 0, 1, 1));
    auto masked = UIImageCategory::simpleRemoveBackgroundColor(ctx->makeImage());
    EXPECT_EQ(masked->rgbaAtPixel(0, 0)[3], 0);
    EXPECT_EQ(masked->rgbaAtPixel(1, 0)[3], 255);
    // Half-transparent white tries the other path: the input has transparency, so the result is
    // clear.
    auto clear = UIImageCategory::simpleRemoveBackgroundColor(UIImageCategory::imageWithColor(Color::white(1, 0.5)));
    EXPECT_EQ(clear->rgbaAtPixel(0, 0)[3], 0);
}

TEST_F(ImageProcessing, CropAndSamplingCheckBounds) {
    auto image = solidImage(Color::red(), Size{10, 10});
    struct Crop {
        ui::Rect rect;
        bool accepted;
    };
    // A crop must lie wholly inside the picture and is refused, not clipped, otherwise: 5 + 5 = 10
    // just fits the 10-pixel side, 6 + 5 = 11 does not.
    for (const Crop& c : {Crop{{5, 5, 5, 5}, true}, Crop{{0, 0, 10, 10}, true}, Crop{{6, 5, 5, 5}, false},
                          Crop{{5, 6, 5, 5}, false}, Crop{{-1, 0, 2, 2}, false}, Crop{{0, -1, 2, 2}, false}}) {
        auto part = UIImageUtilityRoundedCorner::imageFromImageInRect(image, c.rect);
        EXPECT_EQ(part != nullptr, c.accepted) << c.rect.origin.x << "," << c.rect.origin.y;
        if (part) {
            EXPECT_EQ(part->size(), c.rect.size);
        }
    }

    auto ctx = ui::GraphicsContext::createBitmap(Size{2, 2}, 1);
    ctx->setFillColor(Color::red());
    ctx->fillRect(ui::Rect(0, 0, 1, 1));
    auto pixels = ctx->makeImage();  // red, then three transparent pixels
    // Six pixels are asked of a picture that has four. Reading runs on from one row into the next,
    // and the two entries beyond the end come back transparent, so the result has the length asked
    // for.
    auto colors = UIImageUtilityRoundedCorner::getRGBAsFromImageAtXAndYCount(pixels, 0, 0, 6);
    ASSERT_EQ(colors.size(), 6u);
    EXPECT_EQ(colors[0], (Color{1, 0, 0, 1}));
    for (std::size_t i = 1; i < colors.size(); ++i) EXPECT_EQ(colors[i], (Color{0, 0, 0, 0})) << i;
    // A start outside the picture gives transparent entries as well. Coordinates count from 0, so
    // x = 2 is already past a width of 2.
    for (auto [x, y] : {std::pair{-1L, 0L}, {0L, -1L}, {2L, 0L}, {0L, 2L}})
        EXPECT_EQ(UIImageUtilityRoundedCorner::getRGBAsFromImageAtXAndYCount(pixels, x, y, 1),
                  std::vector<Color>{(Color{0, 0, 0, 0})});
    EXPECT_TRUE(UIImageUtilityRoundedCorner::getRGBAsFromImageAtXAndYCount(pixels, 0, 0, 0).empty());
}

TEST_F(ImageProcessing, CameraAndAlbumChecks) {
    using Picker = kvr::UIImagePickerControllerCategory;
    // A reset device has a photo library but no camera, so the camera's abilities are added one at
    // a time below.
    Picker::resetDevice();
    EXPECT_TRUE(RVImageHelper::isPhotoLibraryAvailable());
    EXPECT_TRUE(RVImageHelper::canUserPickPhotosFromPhotoLibrary());
    EXPECT_FALSE(RVImageHelper::isCameraAvailable());
    // Only the still image type is offered, so taking photos is supported and shooting video is
    // not.
    Picker::setSourceTypeMediaTypes(Picker::SourceTypeCamera, {Picker::kUTTypeImage});
    Picker::setCameraDeviceAvailable(Picker::CameraDeviceFront, true);
    EXPECT_TRUE(RVImageHelper::isCameraAvailable());
    EXPECT_TRUE(RVImageHelper::doesCameraSupportTakingPhotos());
    EXPECT_FALSE(RVImageHelper::doesCameraSupportShootingVideos());
    EXPECT_TRUE(RVImageHelper::isFrontCameraAvailable());
    EXPECT_FALSE(RVImageHelper::isRearCameraAvailable());

    ::testing::internal::CaptureStderr();
    // An empty media type is answered with no and a message on stderr, which is captured so the
    // test can look for it.
    EXPECT_FALSE(RVImageHelper::cameraSupportsMediaSourceType("", Picker::SourceTypeCamera));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Media type is empty."), std::string::npos);
    Picker::resetDevice();

    // A question not yet put to the user counts as open, so the caller goes ahead and the prompt
    // can appear. Restricted and denied both count as closed.
    for (auto [status, open] : {std::pair{pf::PermissionStatus::NotDetermined, true},
                                {pf::PermissionStatus::Restricted, false},
                                {pf::PermissionStatus::Denied, false},
                                {pf::PermissionStatus::Authorized, true}}) {
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, status);
        pf::Permissions::setStatus(pf::PermissionKind::Camera, status);
        EXPECT_EQ(RVImageHelper::isOpenAlbumPermissions(), open);
        EXPECT_EQ(RVImageHelper::isOpenCameraPermissions(), open);
    }
    pf::Permissions::reset();
    EXPECT_EQ(Picker::supportedInterfaceOrientations(), 30u);
}

// --- The pixel size of remote pictures ---

std::string jpegBytes(int width, int height) {
    auto data = solidImage(Color::red(), Size{double(width), double(height)})->jpegData(0.8);
    return std::string(data.begin(), data.end());
}

// A segment of `length` bytes of payload inserted right after the start marker.
std::string withSegment(const std::string& jpeg, unsigned char marker, std::size_t length) {
    // A JPEG segment's length field is big-endian and counts its own two bytes, hence the + 2: a
    // payload of 300 is written as 302, the bytes 0x01 and 0x2E.
    std::string segment{'\xFF', static_cast<char>(marker), static_cast<char>((length + 2) >> 8),
                        static_cast<char>((length + 2) & 0xff)};
    segment.append(length, 'x');
    // The start marker takes the first two bytes and has to stay in front, so the new segment goes
    // right behind it.
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// Serves pictures of known sizes and logs the Range header of each request for them, so a test can
// see both the size found and the bytes asked for. The handlers use the fixture's members, so the
// server is stopped in teardown, before those members go.
class RemoteSize : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = pf::HttpServer::create();
        files_["/plain.jpg"] = jpegBytes(37, 23);
        files_["/comment.jpeg"] = withSegment(jpegBytes(41, 17), 0xFE, 20);
        files_["/exif.jpg"] = withSegment(jpegBytes(29, 31), 0xE1, 300);
        auto png = solidImage(Color::red(), Size{12, 7})->pngData();
        files_["/p.png"] = std::string(png.begin(), png.end());
        // GIF stores width and height as little-endian pairs right after its six-byte signature:
        // 0x012C is 300 and 0x00C8 is 200. The explicit length of 4 keeps the zero byte, which
        // would otherwise end the string.
        files_["/g.gif"] = std::string("GIF89a") + std::string("\x2c\x01\xc8\x00", 4) + std::string(20, '\0');
        for (const auto& [path, body] : files_) {
            server_->get(path, [this, body = body](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                // Handlers may run on the server's own threads while the test thread takes the
                // log.
                std::lock_guard guard(mutex_);
                ranges_.push_back(req.header("Range"));
                res.setBody(body, "application/octet-stream");
            });
        }
        ASSERT_TRUE(server_->start());
    }
    void TearDown() override { server_->stop(); }

    // Off the main thread, as callers must.
    Size sizeOf(const std::string& path) {
        std::string url = server_->baseUrl() + path;
        return std::async(std::launch::async, [url] { return UIImageCategory::downloadImageSizeWithURL(url); }).get();
    }
    // Hands over the log and leaves it empty, so each check sees only the requests made since the
    // last one.
    std::vector<std::string> takeRanges() {
        std::lock_guard guard(mutex_);
        return std::exchange(ranges_, {});
    }

    std::shared_ptr<pf::HttpServer> server_;
    std::map<std::string, std::string> files_;
    // Guards ranges_ only; files_ is filled before the server starts and is not changed
    // afterwards.
    std::mutex mutex_;
    std::vector<std::string> ranges_;
};

TEST_F(RemoteSize, ReadsTheHeaderBytesOrFallsBackToTheWholeFile) {
    struct Case {
        const char* path;
        Size size;
        std::vector<std::string> ranges;  // "" is a whole-file request
    };
    // A JPEG is asked for its first 210 bytes. A 20-byte comment still leaves the frame header
    // within them, but 300 bytes of payload push it out, so a second request fetches the whole
    // file. PNG and GIF keep their size at a fixed place, so 8 and 4 bytes are enough.
    for (const Case& c : {Case{"/plain.jpg", {37, 23}, {"bytes=0-209"}},
                          Case{"/comment.jpeg", {41, 17}, {"bytes=0-209"}},
                          Case{"/exif.jpg", {29, 31}, {"bytes=0-209", ""}},
                          Case{"/p.png", {12, 7}, {"bytes=16-23"}},
                          Case{"/g.gif", {300, 200}, {"bytes=6-9"}}}) {
        EXPECT_EQ(sizeOf(c.path), c.size) << c.path;
        EXPECT_EQ(takeRanges(), c.ranges) << c.path;
    }
    // The whole file was cached: the next answer needs no request.
    EXPECT_EQ(sizeOf("/exif.jpg"), (Size{29, 31}));
    EXPECT_TRUE(takeRanges().empty());
    // A failed request gives a zero size, which callers have to treat as unknown.
    EXPECT_EQ(sizeOf("/missing.jpg"), (Size{}));
}

TEST_F(RemoteSize, RefusesTheMainThreadAndOddHeaders) {
    // Called straight from the test's own thread, which is the main one: the answer is a zero
    // size, and no request is sent.
    EXPECT_EQ(UIImageCategory::downloadImageSizeWithURL(server_->baseUrl() + "/plain.jpg"), (Size{}));
    EXPECT_TRUE(takeRanges().empty());

    const std::string jpeg = files_["/plain.jpg"];
    struct Header {
        std::string bytes;
        Size size;
    };
    // Only the complete header gives a size. Cut off after 88 bytes, the data ends before the
    // frame header is complete. The others are empty, do not begin with the start marker, or reach
    // the start of the scan (0xFF 0xDA) before any frame header.
    for (const Header& h : {Header{jpeg, {37, 23}}, Header{jpeg.substr(0, 88), {}}, Header{"", {}},
                            Header{"\xFF\xD9", {}}, Header{std::string("\x89PNG") + jpeg, {}},
                            Header{std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + jpeg.substr(2), {}}})
        EXPECT_EQ(UIImageCategory::jpegSizeFromHeaderBytes(h.bytes), h.size) << h.bytes.size();
}

TEST(PictureCache, HasDownLoadImageWithUrl) {
    auto server = pf::HttpServer::create();
    auto png = solidImage(Color::red())->pngData();
    // The handler reads `png` by reference, so the server is stopped at the end of the test while
    // `png` still exists.
    server->get("/cached.png", [&](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
        res.setBody(std::string(png.begin(), png.end()), "image/png");
    });
    ASSERT_TRUE(server->start());
    std::string url = server->baseUrl() + "/cached.png";
    EXPECT_FALSE(kvr::BaseHelper::hasDownLoadImageWithUrl(url));
    // Returns before the picture has arrived, so the check that follows has to poll.
    UIImageCategory::downloadImageWithURL(url);
    ASSERT_TRUE(pf::testing::runUntil([&] { return kvr::BaseHelper::hasDownLoadImageWithUrl(url); }));
    // With memory emptied, the next yes can only come from the disk copy.
    ui::ImageCache::sharedImageCache().clearMemory();
    EXPECT_TRUE(kvr::BaseHelper::hasDownLoadImageWithUrl(url)) << "on disk still";
    EXPECT_FALSE(kvr::BaseHelper::hasDownLoadImageWithUrl(""));
    server->stop();
}

}  // namespace
