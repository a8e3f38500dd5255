/*
 * Checks how ui::Image decodes, encodes, crops, scales, draws and finds pictures by name, mostly
 * by reading single pixels back. Pictures are painted through a bitmap context, or written as PNG
 * bytes by cairo or libpng, so the expected colours are known before Image sees the data. For the
 * many kinds of PNG, cairo's own decoder supplies the reference pixels. The tests of named images
 * share process-wide state, the resources root and the main screen's scale: they set both before
 * asking for a name and reset both at the end, so that later tests do not inherit them.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <png.h>
#include <sys/resource.h>

#include <array>
#include <csetjmp>
#include <cstring>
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
    // The scale changes the size in points and leaves the pixels alone: at scale 2 these 4x2
    // pixels measure 2x1 points.
    return ctx->makeImage()->withScale(scale);
}

void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& data) {
    // An ofstream does not create missing directories, so the parents are made first.
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

TEST(Image, PngRoundTripKeepsPixelsAndAlpha) {
    auto png = sample()->pngData();
    ASSERT_FALSE(png.empty());
    // The PNG carries pixels and the caller supplies the scale: 4x2 pixels read at scale 2 give
    // 2x1 points.
    auto back = Image::imageWithData(png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 4);
    EXPECT_EQ(back->size(), (ui::Size{2, 1}));
    EXPECT_EQ(back->rgbaAtPixel(0, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(back->rgbaAtPixel(2, 0), (RGBA{0, 0, 255, 255}));
    RGBA half = back->rgbaAtPixel(3, 0);  // stored premultiplied, read back plain
    // Half of 255 is 127.5, which can round either way, and dividing a premultiplied colour by its
    // alpha can lose a level, so both checks allow a difference of one.
    EXPECT_NEAR(half[0], 255, 1);
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_EQ(back->rgbaAtPixel(1, 1), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(back->rgbaAtPixel(4, 0), (RGBA{0, 0, 0, 0}));  // outside
    EXPECT_TRUE(back->hasAlpha());
}

TEST(Image, OpaquePngWithoutAlphaChannelReadsOpaque) {
    // A PNG of colour type RGB, as picture tools write opaque artwork (the guide's pages).
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
    // An RGB24 surface has no alpha, so cairo writes it as a PNG of colour type RGB. The paint
    // below makes it black first; then one corner pixel turns red and the opposite one blue.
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
    // Cairo hands over the file in pieces of varying length, so the callback appends to the vector
    // passed as its closure.
    cairo_surface_write_to_png_stream(
        rgb,
        [](void* out, const unsigned char* data, unsigned int length) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // The PNG bytes are a separate copy by now. Freeing the surface before the assertions means
    // that one which returns early cannot leak it.
    cairo_surface_destroy(rgb);
    // The colour type is at offset 25: 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4
    // of width, 4 of height and 1 of bit depth come before it. The size check makes that index
    // valid.
    ASSERT_GT(png.size(), 26u);
    ASSERT_EQ(png[25], 2) << "colour type RGB";
    auto back = Image::imageWithData(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgbaAtPixel(0, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(back->rgbaAtPixel(2, 1), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(back->rgbaAtPixel(1, 0), (RGBA{0, 0, 0, 255}));
    EXPECT_FALSE(back->hasAlpha());
}

// One kind of PNG for writePng to produce. The colour type and depth go to libpng unchanged, so
// they must be a pair that the PNG format permits.
struct PngCase {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
    bool transparentEntry;  // a tRNS chunk: a palette entry, or one grey or RGB value
    bool fewerAlphas = false;  // the palette's tRNS ends before its last entries
};

// A 7x5 PNG of the case's kind written by libpng, its samples spread over their range
// (partly transparent ones included where the kind has alpha).
std::vector<std::uint8_t> writePng(const PngCase& c) {
    // At 7x5 each of the seven Adam7 passes has at least one pixel: the second needs a fifth
    // column and the third a fifth row. An odd width also leaves rows of packed samples ending
    // inside a byte.
    constexpr int w = 7, h = 5;
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handler jumps back to this point. The structs are then freed and an
    // empty vector is returned, which the calling tests turn into a failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    // The header comes before the palette and transparency calls, because libpng interprets those
    // by the colour type and depth set here.
    png_set_IHDR(png, info, w, h, c.depth, c.colourType, c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Used for palettes alone, where the depth gives the number of indexes: 2 bits give 4 entries
    // and 8 bits give 256.
    const int entries = 1 << c.depth;
    std::vector<png_color> palette;
    if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
        // The casts wrap modulo 256, which keeps the colours varied. Entry 3 becomes red 111,
        // green 255 - 33 = 222 and blue 270 - 256 = 14.
        for (int i = 0; i < entries; ++i)
            palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 90)});
        png_set_PLTE(png, info, palette.data(), entries);
    }
    std::vector<png_byte> alphas;
    png_color_16 key{};
    if (c.transparentEntry) {
        if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
            // Entry 0 is fully transparent and the others vary, wrapping like the colours: entry 1
            // gets 226, and entry 9 gets 255 - 261 = -6, stored as 250.
            for (int i = 0; i < entries; ++i) alphas.push_back(png_byte(i == 0 ? 0 : 255 - i * 29));
            // With fewerAlphas a 16-entry palette gets 16 / 3 = 5 alphas, for entries 0 to 4. PNG
            // treats the entries past the end of the list as opaque, and a decoder has to fill
            // them in that way.
            png_set_tRNS(png, info, alphas.data(), c.fewerAlphas ? entries / 3 : entries, nullptr);
        } else {
            // Setting the four fields alike serves both kinds: libpng takes the gray field for a
            // grey image and the other three for RGB.
            key.gray = key.red = key.green = key.blue = 1;
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    // Writes the chunks that precede the pixels, so the palette and transparency must be set by
    // now.
    png_write_info(png, info);
    // Samples per pixel. Grey has one, and so does a palette image, whose sample is an index into
    // the palette.
    const int channels = c.colourType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : c.colourType == PNG_COLOR_TYPE_RGB        ? 3
                         : c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    const int maxSample = (1 << c.depth) - 1;
    // Two bytes per sample suit the deepest case, 16 bits, and leave room to spare for the others.
    // The outer vector has its final size from the start, so the row pointers collected below stay
    // valid.
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(w * channels * 2 + 1));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y) {
        std::vector<int> samples;
        // Samples differ by column, row and channel, so a swapped channel or a shifted row shows
        // up. At 8 bits, x = 3, y = 2, k = 1 gives (159 + 194 + 71) % 256 = 168.
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k) samples.push_back((x * 53 + y * 97 + k * 71) % (maxSample + 1));
        if (y == 0) samples[0] = 1;  // the transparent value, where there is one
        auto& row = rows[y];
        std::fill(row.begin(), row.end(), 0);
        // Small samples are packed with the leftmost in the highest bits, as PNG requires. At
        // depth 2, sample 5 starts at bit 10: byte 10 / 8 = 1, shifted left by 8 - 2 - 2 = 4. The
        // bits are ORed in, which relies on the row having been zeroed.
        if (c.depth < 8) {
            for (std::size_t i = 0; i < samples.size(); ++i)
                row[i * c.depth / 8] |= png_byte(samples[i] << (8 - c.depth - (i * c.depth) % 8));
        } else {
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // PNG stores 16-bit samples with the high byte first: 424 becomes the bytes 1 and
                // 168.
                if (c.depth == 16) {
                    row[2 * i] = png_byte(samples[i] >> 8);
                    row[2 * i + 1] = png_byte(samples[i]);
                } else {
                    row[i] = png_byte(samples[i]);
                }
            }
        }
        pointers.push_back(row.data());
    }
    // Takes the whole picture at once because an interlaced file goes over the rows several times.
    // libpng picks the pixels of each pass itself, so the rows are laid out the same way in both
    // modes.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Each kind is decoded twice, by cairo and by Image, and the stored 32-bit pixels are compared
// directly. This pins the premultiplied values and the channel order as well as the visible
// colours.
TEST(Image, PngOfEveryKindDecodesToCairosPixels) {
    const PngCase cases[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"rgba 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"rgb interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
        {"rgb with a transparent value", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 4-bit with a transparent value", PNG_COLOR_TYPE_GRAY, 4, false, true},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false},
        {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2, false, false},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette 4-bit with fewer alphas than entries", PNG_COLOR_TYPE_PALETTE, 4, true, true, true},
        {"rgb 16-bit with a transparent value", PNG_COLOR_TYPE_RGB, 16, false, true},
        {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto png = writePng(c);
        ASSERT_FALSE(png.empty());
        // Reading position for cairo's callback. It points at the PNG without owning it, and png
        // outlives the decode.
        struct Cursor {
            const std::vector<std::uint8_t>* data;
            std::size_t pos = 0;
        } cursor{&png};
        cairo_surface_t* expected = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* out, unsigned int n) {
                auto* at = static_cast<Cursor*>(closure);
                // Cairo needs exactly n bytes or an error. The position moves only after this
                // check, so it stays within the size and the unsigned subtraction cannot wrap.
                if (at->data->size() - at->pos < n) return CAIRO_STATUS_READ_ERROR;
                std::memcpy(out, at->data->data() + at->pos, n);
                at->pos += n;
                return CAIRO_STATUS_SUCCESS;
            },
            &cursor);
        ASSERT_EQ(cairo_surface_status(expected), CAIRO_STATUS_SUCCESS);
        // Cairo leaves the top byte of an RGB24 pixel undefined. It is forced to 255 below, since
        // an opaque picture should compare as full alpha.
        const bool opaque = cairo_image_surface_get_format(expected) == CAIRO_FORMAT_RGB24;
        auto image = Image::imageWithData(png);
        ASSERT_TRUE(image);
        const ui::Bitmap& got = image->bitmap();
        ASSERT_EQ(got.width, 7);
        ASSERT_EQ(got.height, 5);
        const unsigned char* data = cairo_image_surface_get_data(expected);
        const int stride = cairo_image_surface_get_stride(expected);
        // Cairo's rows are a stride apart, while the bitmap's pixels follow each other without
        // gaps: pixel (2, 3) is index 3 * 7 + 2 = 23.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                std::uint32_t want;
                std::memcpy(&want, data + y * stride + x * 4, 4);
                if (opaque) want |= 0xFF000000u;
                EXPECT_EQ(got.pixels[static_cast<std::size_t>(y) * 7 + x], want) << "at " << x << "," << y;
            }
        cairo_surface_destroy(expected);
    }
}

// The CRC-32 that PNG chunks use, low bit first. The mask 0 - (c & 1) is all ones when the lowest
// bit is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t pngCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The peak resident size of the process. It is a high-water mark that does not fall when memory is
// freed, so a difference of two readings shows even a short-lived allocation that raised the peak.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Image, HostilePngsAreRefusedWithoutFault) {
    // A header alone that claims the largest picture allowed, one pixel wide: nothing is
    // made for its pixels before the header has been checked.
    std::vector<std::uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0,    0,   0,   1,   2,    0,    0,    0,    8, 6, 0, 0,  0};
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes, starting after
    // the 8 bytes of signature and 4 of length. With a correct CRC, a checksum error cannot be
    // what refuses this header.
    const std::uint32_t crc = pngCrc(header.data() + 12, 17);
    for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<std::uint8_t>(crc >> shift));
    // The header claims 1 x 33554432 pixels. At 4 bytes each, a filled buffer would take 128 MiB,
    // twice the growth allowed below.
    const long before = peakKilobytes();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Image::imageWithData(header), nullptr);
    EXPECT_LT(peakKilobytes() - before, 64 * 1024);

    // Cut at every length and each byte changed: refused or decoded, never a fault or a leak.
    const auto png = writePng({"rgba 16-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false});
    // The undamaged picture has to decode first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(Image::imageWithData(png));
    for (std::size_t n = 0; n < png.size(); ++n)
        EXPECT_EQ(Image::imageWithData(std::vector<std::uint8_t>(png.begin(), png.begin() + n)), nullptr) << n;
    // Starts after the 8-byte signature. The XOR flips four bits, so the byte is certain to
    // change, and each round bends a new copy so that damage does not add up. A picture that still
    // decodes must keep its width of 7.
    for (std::size_t i = 8; i < png.size(); ++i) {
        auto bent = png;
        bent[i] ^= 0x5a;
        if (auto image = Image::imageWithData(bent)) EXPECT_EQ(image->pixelWidth(), 7) << i;
    }
}

// JPEG is lossy, so colours are compared within 6 levels. The samples lie in the middle of two
// flat halves, far from the edge at y = 16 where compression would blur them.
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
    // Twenty bytes cannot even hold a 64-entry quantisation table, so this is a JPEG without
    // picture data.
    jpg.resize(20);
    EXPECT_EQ(Image::imageWithData(jpg), nullptr);
    EXPECT_EQ(Image::imageWithContentsOfFile("no-such-file.png"), nullptr);
    EXPECT_EQ(sample()->withScale(0), nullptr);
}

TEST(Image, CropAndScale) {
    auto image = sample();
    // Crop coordinates are shifted by the rectangle's origin: crop pixel (0, 0) is source (1, 0),
    // green, and (1, 1) is source (2, 1), black.
    auto crop = image->croppedToPixelRect(Rect(1, 0, 2, 2));
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->pixelWidth(), 2);
    EXPECT_EQ(crop->rgbaAtPixel(0, 0), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(crop->rgbaAtPixel(1, 1), (RGBA{0, 0, 0, 255}));
    // A rectangle that leaves the picture is refused, not trimmed: 3 + 2 = 5 passes the width of
    // 4, and 1 + 2 = 3 passes the height of 2. A negative origin and an empty width are refused
    // too.
    for (Rect bad : {Rect(3, 0, 2, 1), Rect(0, 1, 1, 2), Rect(-1, 0, 2, 1), Rect(0, 0, 0, 1)})
        EXPECT_EQ(image->croppedToPixelRect(bad), nullptr);

    // 40x20 points at scale 2 are 80x40 pixels, so each source pixel covers a 20x20 block. The two
    // samples lie well inside the red block and the black lower row, away from any blending.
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
    // One name in two scales with different contents, so the lookup has to choose by the screen's
    // scale.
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

    // The same name must now give the other file. The root is set again because the picture found
    // at scale 2 is still cached under this name.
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
        // The slots exist before the threads start, so the references stay valid, and each thread
        // writes to its own slot. The results are read after the joins.
        std::vector<std::shared_ptr<Image>> got(6);
        std::vector<std::thread> threads;
        for (auto& g : got) threads.emplace_back([&g, name] { g = Image::imageNamed(name); });
        for (auto& t : threads) t.join();
        for (const auto& g : got) EXPECT_EQ(g, got.front()) << name;  // one picture, shared
        // Nothing is left waiting: the next ask answers as the first did.
        EXPECT_EQ(Image::imageNamed(name), got.front()) << name;
    }
    // The comparisons above would also hold if each answer were null, so this confirms that the
    // picture was really found.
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
    // The first use takes over from the cache: after this call the picture is kept by shown alone,
    // which is why the reset below frees it.
    auto shown = Image::imageNamed("launch");
    EXPECT_EQ(shown, ahead.lock());
    EXPECT_EQ(Image::imageNamed("launch"), shown);  // one picture while it is in use
    shown.reset();
    EXPECT_TRUE(ahead.expired());  // its pixels went with its last user
    auto again = Image::imageNamed("launch");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelWidth(), 640);
    // Read again for a use, not ahead: it goes with its users too.
    std::weak_ptr<Image> reread = again;
    again.reset();
    EXPECT_TRUE(reread.expired());
    EXPECT_TRUE(Image::imageNamed("launch"));

    // A small picture stays in the cache for good.
    std::weak_ptr<Image> icon = Image::imageNamed("icon");
    // The second request is the step that made the cache let go of the large picture. The small
    // one must survive it with no user holding it.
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
    // The corners keep their 3x3 size, so columns 3 to 26 and rows 3 to 16 come from the middle. A
    // plain stretch would map x = 4 to 4.5 * 9 / 30 = 1.35, inside the red corner.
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
    // As a template the picture gives only its alpha, and the colour comes from the tint: its red
    // pixel at (0, 0) comes out green.
    ctx->drawImageInRect(*shape, Rect(0, 0, 4, 2), Color::green());
    auto img = ctx->makeImage();
    EXPECT_EQ(img->rgbaAtPixel(0, 0), (RGBA{0, 255, 0, 255}));
    EXPECT_NEAR(img->rgbaAtPixel(3, 0)[3], 128, 1);  // the source's alpha shapes the tint
}

TEST(Image, DrawingThroughTheCurrentContext) {
    ui::graphicsBeginImageContextWithOptions({8, 4}, false, 1);
    sample()->drawInRect(Rect(0, 0, 8, 4));
    // Clears the lower right quarter, so what is read there later must come from the second
    // drawing. Source pixel (2, 0), blue, lands on (6, 2), and (1, 1), black, on (5, 3).
    ui::graphicsGetCurrentContext()->clearRect(Rect(4, 2, 4, 2));
    sample()->drawAtPoint({4, 2});  // at its own size, pixel for pixel
    // The picture has to be taken before the context is ended, because it is read from the current
    // one.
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
    // The value is kept as a std::any, and any_cast needs the exact type. A bare literal would be
    // stored as const char* and the cast to std::string below would throw.
    image->setAssociatedValue("path", std::string("a/b.png"));
    ASSERT_NE(image->associatedValue("path"), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(*image->associatedValue("path")), "a/b.png");
}

}  // namespace
