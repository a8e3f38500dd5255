/*
 * Draws colour swatches and blurred pictures, and finds the size of a remote picture by trying the
 * cheaper sources first. The size probe looks in the image cache, then sends a byte-range request
 * chosen by the path's extension, and at last downloads the whole file and stores the picture in
 * the cache. The parsers that turn header bytes into a size do no network work themselves, so they
 * can be called on their own. A zero size or a null picture carries failure from one step to the
 * next.
 */
#include "KVRAdvBanner/View/UIImageAdvExtension.h"

#include <algorithm>
#include <cmath>

#include "Base/Images/UIImageCategory.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageSource.h"

namespace kvr {

namespace {

// Deviations past three add nothing an 8-bit pixel shows.
constexpr double kMaxBlurRadius = 100;

// Samples exp(-i² / 2σ²) at whole offsets from -reach to reach, so offset 0 sits at index reach,
// then divides by the sum. The weights add up to about 1, so a flat area keeps its brightness
// although the tails are cut. Sigma 1 and reach 3 give about 0.004, 0.054, 0.242, 0.399, 0.242,
// 0.054, 0.004. sigma must be above 0, which the blur's early return ensures.
std::vector<float> gaussianKernel(double sigma, int reach) {
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        double w = std::exp(-(double(i) * i) / (2 * sigma * sigma));
        kernel[static_cast<std::size_t>(i + reach)] = static_cast<float>(w);
        sum += w;
    }
    for (auto& w : kernel) w = static_cast<float>(w / sum);
    return kernel;
}

// One pass of the kernel along a line of `count` pixels of four channels, read at
// `stride` floats apart from `in`; the line is padded with transparent pixels.
void blurLine(const float* in, int inCount, int inStride, float* out, int outCount, int outStride,
              const std::vector<float>& kernel, int reach, int offset) {
    // out[X] = sum_k kernel[k] * in[X - offset + k - reach]
    for (int x = 0; x < outCount; ++x) {
        float a = 0, r = 0, g = 0, b = 0;
        // Clipping the range to the line is what makes the padding transparent: samples outside
        // add nothing, and the weights are not scaled up to make good, so edges fade out. For 2
        // pixels with reach 3 and offset 3, output 0 reads only pixel 0 with weight 6, and output
        // 7 reads only pixel 1 with weight 0.
        const int first = std::max(0, x - offset - reach), last = std::min(inCount - 1, x - offset + reach);
        for (int s = first; s <= last; ++s) {
            const float w = kernel[static_cast<std::size_t>(s - (x - offset) + reach)];
            const float* p = in + static_cast<std::ptrdiff_t>(s) * inStride;
            a += w * p[0];
            r += w * p[1];
            g += w * p[2];
            b += w * p[3];
        }
        float* q = out + static_cast<std::ptrdiff_t>(x) * outStride;
        q[0] = a, q[1] = r, q[2] = g, q[3] = b;
    }
}

// Rounds to the nearest whole number and clamps, so a value just outside 0 to 255 cannot spill
// into the neighbouring channel when the bytes are packed.
std::uint32_t toByte(float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Blocks until the reply is there. The length checks of the size parsers then reject an empty
// reply, so they need no separate error path.
std::string fetchBytes(pf::HttpRequest& request) {
    pf::HttpResponse response = pf::HttpClient::shared()->sendSync(request);
    // A failed request counts as an empty reply.
    return response.ok() ? response.body : std::string();
}

// Plain char may be signed; without the cast a byte such as 0xDB could turn negative and spoil
// comparisons and shifts. The index is not checked here, so callers test the length first.
unsigned byteAt(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

// The bitmap is at least 1 × 1 but the fill keeps the rectangle's own size, so a 0 × 5 rectangle
// gives a 1 × 5 picture with nothing filled. The rectangle's origin is ignored.
std::shared_ptr<ui::Image> UIImageAdv::Adv_imageWithColorFrame(const ui::Color& color, const ui::Rect& rect) {
    ui::Size size{std::max<ui::Float>(rect.size.width, 1), std::max<ui::Float>(rect.size.height, 1)};
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    if (!ctx) return nullptr;
    ctx->setFillColor(color);
    ctx->fillRect({{0, 0}, rect.size});
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> UIImageAdv::Adv_imageWithColor(const ui::Color& color) {
    return Adv_imageWithColorFrame(color, {0, 0, 1, 1});
}

// The negated test also turns NaN into 0. A radius of 1.5 reaches ceil(4.5) = 5 pixels; a radius
// of 250 is capped at 100 and reaches 300.
int UIImageAdv::gaussianReach(double radius) {
    if (!(radius > 0)) return 0;
    return static_cast<int>(std::ceil(3 * std::min(radius, kMaxBlurRadius)));
}

// A Gaussian can be split by axis, so blurring the rows and then the columns equals one square
// kernel at far less work: 2 × (2 × reach + 1) samples a pixel instead of the square of that
// width. A 10 × 4 picture at radius 2 has reach 6 and becomes 22 × 16.
std::shared_ptr<ui::Image> UIImageAdv::Adv_filterGaussianBlur(const std::shared_ptr<ui::Image>& image, double radius) {
    if (!image) return nullptr;
    const ui::Bitmap& src = image->bitmap();
    if (!(radius > 0)) return ui::Image::imageWithBitmap(src, 1);
    const double sigma = std::min(radius, kMaxBlurRadius);
    const int reach = gaussianReach(sigma);
    const int w = src.width, h = src.height;
    // The sizes are 64-bit so that the product compared with the limit is the true one. The test
    // stands before the float buffers, which take 16 bytes for each pixel, are allocated.
    const std::int64_t outW = std::int64_t(w) + 2 * reach, outH = std::int64_t(h) + 2 * reach;
    if (w <= 0 || h <= 0 || std::uint64_t(outW * outH) > ui::ImageSource::kMaxPixels) return nullptr;
    const auto kernel = gaussianKernel(sigma, reach);

    // Premultiplied channels as floats: the source, then its rows blurred across.
    std::vector<float> in(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
        const std::uint32_t p = src.pixels[i];
        // Alpha comes first, from the top byte, and the packing at the end relies on the same
        // order. Averaging premultiplied values keeps the colour of transparent pixels from
        // bleeding into their neighbours.
        in[i * 4] = float(p >> 24), in[i * 4 + 1] = float((p >> 16) & 255), in[i * 4 + 2] = float((p >> 8) & 255),
                  in[i * 4 + 3] = float(p & 255);
    }
    // Wider already but still h rows high; the height grows in the second pass.
    std::vector<float> across(static_cast<std::size_t>(outW) * h * 4);
    for (int y = 0; y < h; ++y)
        blurLine(&in[static_cast<std::size_t>(y) * w * 4], w, 4, &across[static_cast<std::size_t>(y) * outW * 4],
                 int(outW), 4, kernel, reach, reach);
    // Down the columns, a whole row at a time.
    ui::Bitmap out;
    out.width = int(outW);
    out.height = int(outH);
    out.pixels.assign(static_cast<std::size_t>(outW * outH), 0);
    const std::size_t rowFloats = static_cast<std::size_t>(outW) * 4;
    std::vector<float> row(rowFloats);
    for (int y = 0; y < outH; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        // Output row y is centred on source row y - reach, so it draws on rows y - 2 × reach to y,
        // the same indexing as blurLine with offset equal to reach. With h = 4 and reach 3, row 0
        // reads row 0 with weight 6 and row 9 reads row 3 with weight 0.
        const int first = std::max(0, y - 2 * reach), last = std::min(h - 1, y);
        for (int s = first; s <= last; ++s) {
            const float weight = kernel[static_cast<std::size_t>(s - y + 2 * reach)];
            const float* line = &across[static_cast<std::size_t>(s) * rowFloats];
            // Adding whole rows reads memory in order, where walking down each column would jump a
            // full row at every sample.
            for (std::size_t i = 0; i < rowFloats; ++i) row[i] += weight * line[i];
        }
        std::uint32_t* target = &out.pixels[static_cast<std::size_t>(y) * outW];
        for (int x = 0; x < outW; ++x) {
            const float* c = &row[static_cast<std::size_t>(x) * 4];
            const std::uint32_t a = toByte(c[0]);
            // Premultiplied: no channel above its alpha.
            const std::uint32_t r = std::min(toByte(c[1]), a), g = std::min(toByte(c[2]), a),
                                b = std::min(toByte(c[3]), a);
            target[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return ui::Image::imageWithBitmap(std::move(out), 1);
}

ui::Size UIImageAdv::Adv_getShowSizeWithAreaSizeImgSize(ui::Size area, ui::Size image) {
    // Keeps a picture without width or height, or with NaN, away from the divisions below.
    if (!(image.width > 0) || !(image.height > 0)) return {0, 0};
    const double f = std::min(area.width / image.width, area.height / image.height);
    return {f * area.width, f * area.height};
}

// Reads width, then height, as big-endian 32-bit numbers: 00 00 01 40 00 00 00 F0 is 320 × 240.
// The exact length also turns away a complete file from a server that ignores the range, and the
// probe then goes on to the full download.
ui::Size UIImageAdv::pngSizeFromRange(const std::string& bytes) {
    if (bytes.size() != 8) return {0, 0};
    auto be32 = [&](std::size_t i) {
        return (std::uint32_t(byteAt(bytes, i)) << 24) | (byteAt(bytes, i + 1) << 16) | (byteAt(bytes, i + 2) << 8) |
               byteAt(bytes, i + 3);
    };
    return {double(be32(0)), double(be32(4))};
}

// Width, then height, each with the low byte first: 40 01 F0 00 is 320 × 240.
ui::Size UIImageAdv::gifSizeFromRange(const std::string& bytes) {
    if (bytes.size() != 4) return {0, 0};
    return {double(byteAt(bytes, 0) + 256 * byteAt(bytes, 1)), double(byteAt(bytes, 2) + 256 * byteAt(bytes, 3))};
}

// Reads at fixed offsets, chosen by the reply's length and two marker bytes; the segments are not
// walked. Height is stored before width, so the later pair is the width: 01 E0 at 94 and 02 80 at
// 96 give 640 × 480.
ui::Size UIImageAdv::jpgSizeFromRange(const std::string& bytes) {
    const std::size_t n = bytes.size();
    auto be16 = [&](std::size_t i) { return double(256 * byteAt(bytes, i) + byteAt(bytes, i + 1)); };
    if (n <= 88) return {0, 0};
    // 98 bytes is the shortest reply in which index 97, the last one read here, exists.
    if (n <= 209) return n >= 98 ? ui::Size{be16(96), be16(94)} : ui::Size{0, 0};
    if (byteAt(bytes, 21) != 0xDB) return {0, 0};
    if (byteAt(bytes, 90) == 0xDB) return {be16(165), be16(163)};
    return {be16(96), be16(94)};
}

ui::Size UIImageAdv::Adv_downloadPNGImageSizeWithRequest(pf::HttpRequest& request) {
    // Range ends are inclusive, so this asks for exactly the 8 bytes the parser demands.
    request.headers.set("Range", "bytes=16-23");
    return pngSizeFromRange(fetchBytes(request));
}

ui::Size UIImageAdv::Adv_downloadGIFImageSizeWithRequest(pf::HttpRequest& request) {
    request.headers.set("Range", "bytes=6-9");
    return gifSizeFromRange(fetchBytes(request));
}

ui::Size UIImageAdv::Adv_downloadJPGImageSizeWithRequest(pf::HttpRequest& request) {
    // 210 bytes when the file is that long, which takes the parser past its branch for short
    // replies.
    request.headers.set("Range", "bytes=0-209");
    return jpgSizeFromRange(fetchBytes(request));
}

std::optional<std::vector<std::uint8_t>> UIImageAdv::Adv_diskImageDataBySearchingAllPathsForKey(const std::string&) {
    return std::nullopt;
}

// The any must hold exactly a std::string or a pf::Url; a string literal is stored as const char*,
// matches neither and gives the zero size.
ui::Size UIImageAdv::Adv_downloadImageSizeWithURL(const std::any& url) {
    std::optional<pf::Url> parsed;
    if (auto* text = std::any_cast<std::string>(&url))
        parsed = pf::Url::parse(*text);
    else if (auto* given = std::any_cast<pf::Url>(&url))
        parsed = *given;
    if (!parsed || !parsed->isWeb()) return {0, 0};
    // One key serves the lookup, the requests and the final store, so a picture stored here is
    // found by the next probe of the address.
    const std::string key = parsed->href;
    auto& cache = ui::ImageCache::sharedImageCache();
    // The disk entry opens the way to both lookups, memory first to spare a disk read. If neither
    // yields a picture, the probe goes on to the network.
    if (cache.diskImageExistsWithKey(key)) {
        auto picture = cache.imageFromMemoryCacheForKey(key);
        if (!picture) picture = cache.imageFromDiskCacheForKey(key);
        if (picture) return picture->size();
    }
    pf::HttpRequest request;
    request.url = key;
    std::string path = pf::Text::asciiLowercase(parsed->path);
    std::string extension;
    // A dot counts only in the last path segment: "/pic/photo.PNG" gives "png", while "/a.b/photo"
    // has no extension.
    if (auto dot = path.find_last_of('.'); dot != std::string::npos && path.find('/', dot) == std::string::npos)
        extension = path.substr(dot + 1);
    // Whatever is not png or gif, a missing extension included, is read as JPEG; a zero size from
    // any of the three leads to the full download.
    ui::Size size = extension == "png"   ? Adv_downloadPNGImageSizeWithRequest(request)
                    : extension == "gif" ? Adv_downloadGIFImageSizeWithRequest(request)
                                         : Adv_downloadJPGImageSizeWithRequest(request);
    if (size.width > 0 || size.height > 0) return size;
    // The header did not tell: the whole file, which then goes into the cache.
    pf::HttpRequest whole;
    // A new request is needed because the first one still carries its Range header and would bring
    // only the header bytes again.
    whole.url = key;
    const std::string body = fetchBytes(whole);
    auto picture = ui::Image::imageWithData(body);
    // Tested before the store, so a reply that gives no picture leaves no cache entry.
    if (!picture) return {0, 0};
    cache.storeImageForKey(picture, key, true);
    return picture->size();
}

// The path is kept by UIImageCategory, so one set under either name is read back under both.
std::optional<std::string> UIImageAdv::Adv_pathForResource(const ui::Image& image) {
    return UIImageCategory::pathForResource(image);
}
void UIImageAdv::setAdv_pathForResource(ui::Image& image, const std::optional<std::string>& path) {
    UIImageCategory::setPathForResource(image, path);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_transformWidthHeight(const std::shared_ptr<ui::Image>& image, int width,
                                                                int height) {
    return UIImageCategory::transformWidthHeight(image, width, height);
}
std::vector<std::uint8_t> UIImageAdv::Adv_imageToData(const std::shared_ptr<ui::Image>& image) {
    return UIImageCategory::imageToData(image);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_changeImageColor(const std::shared_ptr<ui::Image>& image,
                                                            const std::optional<ui::Color>& color) {
    return UIImageCategory::changeImageColor(image, color);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_imageRotatedByDegrees(const std::shared_ptr<ui::Image>& image,
                                                                 double degrees) {
    return UIImageCategory::imageRotatedByDegrees(image, degrees);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_simpleRemoveBackgroundColor(const std::shared_ptr<ui::Image>& image) {
    return UIImageCategory::simpleRemoveBackgroundColor(image);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_createRoundedRectImageSizeRadius(const std::shared_ptr<ui::Image>& image,
                                                                            ui::Size size, long radius) {
    return UIImageCategory::createRoundedRectImageSizeRadius(image, size, radius);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_imageWithImageBorderBorderColor(const std::shared_ptr<ui::Image>& image,
                                                                           long border, const ui::Color& color) {
    return UIImageCategory::imageWithImageBorderBorderColor(image, border, color);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_imageByBubbleWithImageSizeIsLeft(const std::shared_ptr<ui::Image>& image,
                                                                            ui::Size size, bool isLeft) {
    return UIImageCategory::imageByBubbleWithImageSizeIsLeft(image, size, isLeft);
}
std::shared_ptr<ui::Image> UIImageAdv::Adv_combVerticalImages(const std::vector<std::shared_ptr<ui::Image>>& images) {
    return UIImageCategory::combVerticalImages(images);
}

// The unprefixed functions do the arithmetic, so both names give the same number.
double Adv_DegreesToRadians(double degrees) { return DegreesToRadians(degrees); }
double Adv_RadiansToDegrees(double radians) { return RadiansToDegrees(radians); }
void Adv_addRoundedRectToPath(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth,
                              double ovalHeight) {
    addRoundedRectToPath(context, rect, ovalWidth, ovalHeight);
}

}  // namespace kvr
