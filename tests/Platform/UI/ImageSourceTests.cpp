/*
 * Builds small GIFs and PNGs in memory, decodes them and checks the resulting pixels, frame counts
 * and delays, without reading any file from disk. Most tests describe frames with gifFill, adjust
 * the fields they care about, encode them with makeGIF and read the composed canvas back through
 * gifPixel. They cover disposal, interlacing, clipping, truncated input and oversized dimensions.
 * The last test moves on to still pictures and to animated images played by an image view under a
 * virtual clock.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/GifTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageSource.h"
#include "Platform/UI/ImageView.h"

namespace {

using pf::testing::GifFrameSpec;
using pf::testing::makeGIF;
using Rgba = std::array<std::uint8_t, 4>;

// 0 red, 1 green, 2 blue, 3 white.
const std::vector<std::array<std::uint8_t, 3>> kGifPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
// Red, green and blue match palette indexes 0, 1 and 2. Clear has alpha 0 and stands for canvas
// that no frame covers or that disposal has wiped.
const Rgba kGifRed{255, 0, 0, 255}, kGifGreen{0, 255, 0, 255}, kGifBlue{0, 0, 255, 255}, kGifClear{0, 0, 0, 0};

// Describes a one-colour rectangle, with one index byte per pixel, row by row. The default delay
// of 10 hundredths is a tenth of a second; nullopt yields a frame that reports no delay at all.
GifFrameSpec gifFill(int left, int top, int w, int h, std::uint8_t index, std::optional<int> delay = 10) {
    GifFrameSpec f;
    f.left = left;
    f.top = top;
    f.width = w;
    f.height = h;
    f.indexes.assign(static_cast<std::size_t>(w) * h, index);
    f.delayHundredths = delay;
    return f;
}

// The coordinates are those of the whole canvas, not of the frame's rectangle. The frame must be
// below count(), because imageAtIndex gives null past the end and the result is dereferenced here.
Rgba gifPixel(const ui::ImageSource& source, std::size_t frame, int x, int y) {
    return source.imageAtIndex(frame)->rgbaAtPixel(x, y);
}

TEST(ImageSource, FramesAreComposedAndDisposedAsPlayersShowThem) {
    // Frame 0 paints the screen red; frame 1 a green square with a transparent hole, disposed
    // to background; frame 2 blue at the corner, disposed to previous; frame 3 nothing new.
    auto holed = gifFill(1, 1, 2, 2, 1);
    // Index 0 is the rectangle's top left pixel, which lies at (1, 1) on the canvas.
    holed.indexes[0] = 3;
    holed.transparent = 3;
    // Takes effect before frame 2 is drawn and clears the 2 x 2 area to transparent; the red that
    // frame 0 painted there does not come back.
    holed.disposal = 2;
    auto corner = gifFill(0, 0, 1, 1, 2);
    corner.disposal = 3;
    // Its single pixel is transparent, so frame 3 shows nothing but the canvas that frame 2's
    // disposal left behind.
    auto idle = gifFill(3, 3, 1, 1, 3);
    idle.transparent = 3;
    auto data = makeGIF(4, 4, kGifPalette, {gifFill(0, 0, 4, 4, 0), holed, corner, idle});
    ASSERT_FALSE(data.empty());
    auto source = ui::ImageSource::createWithData(data);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->count(), 4u);
    EXPECT_EQ(gifPixel(*source, 1, 1, 1), kGifRed);  // seen through the hole
    EXPECT_EQ(gifPixel(*source, 1, 2, 2), kGifGreen);
    EXPECT_EQ(gifPixel(*source, 2, 2, 2), kGifClear);  // frame 1's square went back to background
    EXPECT_EQ(gifPixel(*source, 2, 0, 0), kGifBlue);
    EXPECT_EQ(gifPixel(*source, 3, 0, 0), kGifRed);  // frame 2 restored what lay under it
    EXPECT_EQ(gifPixel(*source, 3, 2, 2), kGifClear);
    EXPECT_EQ(source->imageAtIndex(4), nullptr);
}

TEST(ImageSource, InterlacedRowsLandInTheirPlaces) {
    // Nine rows exercise all four GIF interlace passes: the stored order is 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7. A decoder that ignored it would show row 8, blue, in row 1, where green
    // belongs.
    auto stripes = gifFill(0, 0, 1, 9, 0);
    for (int y = 0; y < 9; ++y) stripes.indexes[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(y % 3);
    stripes.interlaced = true;
    auto source = ui::ImageSource::createWithData(makeGIF(1, 9, kGifPalette, {stripes}));
    ASSERT_TRUE(source);
    const Rgba expected[3] = {kGifRed, kGifGreen, kGifBlue};
    for (int y = 0; y < 9; ++y) EXPECT_EQ(gifPixel(*source, 0, 0, y), expected[y % 3]) << "row " << y;
}

TEST(ImageSource, DelayPropertiesFollowTheGraphicControlBlock) {
    // Hundredths become seconds. A delay of 25 reads 0.25 both ways, while 0 and 1 keep their raw
    // 0.0 and 0.01 but are raised to 0.1 in the clamped value.
    struct Case {
        std::optional<int> hundredths;
        std::optional<double> unclamped, clamped;
    } cases[] = {
        {25, 0.25, 0.25}, {0, 0.0, 0.1}, {1, 0.01, 0.1}, {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto source = ui::ImageSource::createWithData(makeGIF(2, 2, kGifPalette, {gifFill(0, 0, 2, 2, 0, c.hundredths)}));
        ASSERT_TRUE(source);
        auto p = source->propertiesAtIndex(0);
        EXPECT_EQ(p.gifUnclampedDelayTime.has_value(), c.unclamped.has_value());
        if (c.unclamped) {
            EXPECT_DOUBLE_EQ(*p.gifUnclampedDelayTime, *c.unclamped);
        }
        if (c.clamped) {
            EXPECT_DOUBLE_EQ(*p.gifDelayTime, *c.clamped);
        }
    }
}

TEST(ImageSource, HostileDataGivesNoneOrOnlyWholeFrames) {
    // A screen of 65535 x 65535 is refused before any pixel is allocated.
    auto huge = makeGIF(65535, 65535, kGifPalette, {gifFill(0, 0, 1, 1, 0)});
    // Proves that the builder produced data, so the null results below come from the decoder and
    // not from empty input.
    ASSERT_FALSE(huge.empty());
    EXPECT_EQ(ui::ImageSource::createWithData(huge), nullptr);
    EXPECT_EQ(ui::Image::imageWithData(huge), nullptr);

    // A frame reaching past the screen is clipped to it.
    auto source = ui::ImageSource::createWithData(makeGIF(4, 4, kGifPalette, {gifFill(2, 2, 4, 4, 1)}));
    ASSERT_TRUE(source);
    EXPECT_EQ(gifPixel(*source, 0, 1, 1), kGifClear);
    EXPECT_EQ(gifPixel(*source, 0, 3, 3), kGifGreen);

    // A cut-off file keeps the frames that arrived whole.
    auto two = makeGIF(4, 4, kGifPalette, {gifFill(0, 0, 4, 4, 0), gifFill(0, 0, 4, 4, 1)});
    // Dropping 8 bytes takes the trailer and the tail of the second frame, leaving the first one
    // whole.
    auto cut = std::vector<std::uint8_t>(two.begin(), two.end() - 8);
    source = ui::ImageSource::createWithData(cut);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->count(), 1u);
    // The signature and screen descriptor alone take 13 bytes, so 20 bytes cannot contain a
    // complete frame.
    EXPECT_EQ(ui::ImageSource::createWithData(std::vector<std::uint8_t>(two.begin(), two.begin() + 20)), nullptr);

    // Not a picture, and a PNG header claiming 100000 x 100000 pixels.
    EXPECT_EQ(ui::ImageSource::createWithData(pf::testing::bytesOf("GIF89a but not really")), nullptr);
    auto png = ui::Image::imageWithBitmap(ui::Bitmap{1, 1, {0xff00ff00u}})->pngData();
    ASSERT_GE(png.size(), 24u);
    // A PNG stores its width at byte 16 and its height at byte 20, both big-endian; 00 01 86 a0 is
    // 100000.
    for (int at : {16, 20}) {
        png[static_cast<std::size_t>(at)] = 0;
        png[static_cast<std::size_t>(at) + 1] = 0x01;
        png[static_cast<std::size_t>(at) + 2] = 0x86;
        png[static_cast<std::size_t>(at) + 3] = 0xa0;
    }
    EXPECT_EQ(ui::Image::imageWithData(png), nullptr);
}

TEST(ImageSource, AFullScreenAdOfManySmallFramesPlaysWhole) {
    // 80 frames of a 750 x 1334 ad, each a small square moving down the screen; frame 0 fills
    // the screen. All of them together would be 80 canvases; what they hold is one and a bit.
    std::vector<GifFrameSpec> frames = {gifFill(0, 0, 750, 1334, 3)};
    // The squares are 8 high and 16 apart, so none overlaps another, and the last one starts at y
    // = 1264, still on the screen. Indexes 0 to 2 never match the white of frame 0.
    for (int i = 1; i < 80; ++i) frames.push_back(gifFill(10 + i, 16 * i, 8, 8, static_cast<std::uint8_t>(i % 3)));
    frames[40].disposal = 2;  // cleared before frame 41 is drawn
    auto data = makeGIF(750, 1334, kGifPalette, frames);
    ASSERT_FALSE(data.empty());
    auto source = ui::ImageSource::createWithData(data);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->count(), 80u);
    const Rgba white{255, 255, 255, 255};
    EXPECT_EQ(gifPixel(*source, 0, 749, 1333), white);
    EXPECT_EQ(gifPixel(*source, 1, 11, 16), kGifGreen);
    // Frame 40 sits at (50, 640), and 40 % 3 = 1 makes it green.
    EXPECT_EQ(gifPixel(*source, 40, 50, 640), kGifGreen);
    EXPECT_EQ(gifPixel(*source, 79, 50, 640), kGifClear);  // frame 40's square went back to background
    EXPECT_EQ(gifPixel(*source, 79, 89, 16 * 79), kGifGreen);
    EXPECT_EQ(gifPixel(*source, 79, 11, 16), kGifGreen);  // frame 1's square stays
    EXPECT_EQ(gifPixel(*source, 79, 700, 1300), white);
}

// Decodes every prefix of one file, as if it were still arriving: the frame count may never fall
// as bytes are added, and once a source exists no longer prefix may give null.
TEST(ImageSource, EveryCutKeepsItsWholeFrames) {
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(gifFill(0, 0, 4, 4, static_cast<std::uint8_t>(i % 3)));
    const auto data = makeGIF(4, 4, kGifPalette, frames);
    std::size_t whole = 0;
    bool first = false;
    for (std::size_t n = 1; n <= data.size(); ++n) {
        auto source = ui::ImageSource::createWithData(std::vector<std::uint8_t>(data.begin(), data.begin() + n));
        if (!source) {
            EXPECT_FALSE(first) << "cut at " << n << " lost the frames before it";
            continue;
        }
        first = true;
        EXPECT_GE(source->count(), whole) << n;
        whole = source->count();
    }
    // Guards against a loop that passes because nothing ever decoded: the full file must yield all
    // four frames.
    EXPECT_EQ(whole, 4u);
}

TEST(ImageSource, StillPicturesAreOneFrameAndAnimatedImagesPlayInAnImageView) {
    auto png = ui::Image::imageWithBitmap(ui::Bitmap{2, 1, {0xffff0000u, 0xff0000ffu}})->pngData();
    auto still = ui::ImageSource::createWithData(png);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->count(), 1u);
    EXPECT_FALSE(still->propertiesAtIndex(0).gifDelayTime.has_value());
    // At scale 2 the 2 x 2 pixels measure 1 x 1 in size(), while rgbaAtPixel still counts pixels.
    auto oneFrameGif = ui::Image::imageWithData(makeGIF(2, 2, kGifPalette, {gifFill(0, 0, 2, 2, 2)}), 2);
    ASSERT_TRUE(oneFrameGif);
    EXPECT_EQ(oneFrameGif->rgbaAtPixel(1, 1), kGifBlue);
    EXPECT_EQ(oneFrameGif->size(), (ui::Size{1, 1}));

    pf::testing::VirtualClockScope clock;
    auto red = ui::Image::imageWithBitmap(ui::Bitmap{1, 1, {0xffff0000u}});
    auto green = ui::Image::imageWithBitmap(ui::Bitmap{1, 1, {0xff00ff00u}});
    // The null entry is dropped, leaving two images that share 0.4, so each shows for 0.2.
    auto animated = ui::Image::animatedImageWithImages({red, nullptr, green}, 0.4);
    ASSERT_TRUE(animated);
    EXPECT_EQ(animated->images().size(), 2u);
    EXPECT_EQ(animated->rgbaAtPixel(0, 0), kGifRed);  // reads as its first frame
    auto view = ui::ImageView::create(ui::Rect(0, 0, 1, 1));
    view->setImage(animated);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), red);
    // At 0.25 the second image is showing; a further 0.2 makes 0.45, which is 0.05 into the next
    // round and back on the first.
    pf::testing::runFor(0.25);
    EXPECT_EQ(view->displayedImage(), green);
    pf::testing::runFor(0.2);
    EXPECT_EQ(view->displayedImage(), red);  // repeats
    // Setting a plain image must also end the animation and empty the view's list of frames.
    view->setImage(green);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(view->animationImages().empty());
    EXPECT_EQ(ui::Image::animatedImageWithImages({}, 1), nullptr);
}

}  // namespace
