/*
 * Makes altered copies of pictures (tinted, rounded, bordered, bubble-shaped, blurred, rotated,
 * joined) and finds the pixel size of remote pictures while downloading as little as it can. The
 * rounded and bubble shapes are kept in the shared image cache under a key built from the
 * picture's source tag, so a picture without a tag is drawn afresh on each call. Size lookups try
 * the disk cache, then a few header bytes, then the whole file. They block, so they refuse the
 * main thread, and a zero size means unknown.
 */
#include "Base/Images/UIImageCategory.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Base/Images/UIImageUtilityRoundedCorner.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {
// The same tag BaseHelper's themed images carry.
const char* const kImageSourceTagKey = "pathForResource";
// The usual factor for drawing a quarter circle as one cubic curve, 4/3 * (sqrt(2) - 1).
constexpr double kKappa = 0.5522847498;

// An empty tag counts as none. Otherwise different pictures with empty tags would share one cache
// key.
std::optional<std::string> tagOf(const std::shared_ptr<ui::Image>& image) {
    if (!image) return std::nullopt;
    auto tag = UIImageCategory::pathForResource(*image);
    if (!tag || tag->empty()) return std::nullopt;
    return tag;
}

// Corner arcs as quarter ellipses of rx, ry from the current point (y down).
void cornerCurve(ui::GraphicsContext& ctx, ui::Point from, ui::Point corner, ui::Point to) {
    // Each control point lies kKappa of the way from an end of the arc to the corner. From (0,10)
    // round (0,0) to (10,0), the control points are about (0,4.48) and (4.48,0).
    ctx.addCurveToPoint(from.x + (corner.x - from.x) * kKappa, from.y + (corner.y - from.y) * kKappa,
                        to.x + (corner.x - to.x) * kKappa, to.y + (corner.y - to.y) * kKappa, to.x, to.y);
}

// Bits: 1 top left, 2 top right, 4 bottom right, 8 bottom left.
void addCornerRect(ui::GraphicsContext& ctx, const ui::Rect& r, double rx, double ry, unsigned corners) {
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // A radius may reach at most half its side, so that opposite corners cannot overlap: in a 100
    // x 40 rectangle a radius of 30 becomes 30 across and 20 down.
    rx = std::clamp(rx, 0.0, r.width() / 2);
    ry = std::clamp(ry, 0.0, r.height() / 2);
    // Both branches end at the same point, so the next edge starts correctly whether the corner is
    // round or square.
    auto corner = [&](bool round, ui::Point from, ui::Point at, ui::Point to) {
        if (round) {
            cornerCurve(ctx, from, at, to);
        } else {
            ctx.addLineToPoint(at.x, at.y);
            ctx.addLineToPoint(to.x, to.y);
        }
    };
    // Starts near the bottom of the left edge, goes up it and then clockwise on screen. Each
    // corner must begin where the edge before it stopped.
    ctx.moveToPoint(x0, y1 - ry);
    ctx.addLineToPoint(x0, y0 + ry);
    corner(corners & 1, {x0, y0 + ry}, {x0, y0}, {x0 + rx, y0});
    ctx.addLineToPoint(x1 - rx, y0);
    corner(corners & 2, {x1 - rx, y0}, {x1, y0}, {x1, y0 + ry});
    ctx.addLineToPoint(x1, y1 - ry);
    corner(corners & 4, {x1, y1 - ry}, {x1, y1}, {x1 - rx, y1});
    ctx.addLineToPoint(x0 + rx, y1);
    corner(corners & 8, {x0 + rx, y1}, {x0, y1}, {x0, y1 - ry});
    ctx.closePath();
}

std::shared_ptr<ui::Image> cachedUnder(const std::optional<std::string>& key) {
    if (!key) return nullptr;
    return ui::ImageCache::sharedImageCache().imageFromCacheForKey(*key);
}

bool startsWithHttp(const std::string& text) { return pf::Text::lowercase(text).starts_with("http"); }

// The lower-cased extension of an address's path (query and fragment left out).
std::string urlPathExtension(const std::string& url) {
    std::string path;
    // An address that does not parse is cut at its query or fragment by hand, but only when it has
    // no scheme. With a scheme it yields no extension.
    if (auto parsed = pf::Url::parse(url))
        path = parsed->path;
    else if (url.find("://") == std::string::npos)
        path = url.substr(0, url.find_first_of("?#"));
    // Only the last path segment is searched, so "v1.2/pic" has no extension, while
    // "a/B.PNG?v=1.gif" gives "png".
    auto lastSlash = path.rfind('/');
    std::string name = lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : pf::Text::lowercase(name.substr(dot + 1));
}

// The range readers block on the network: never on the main thread.
bool refuseOnMain(const char* what) {
    // True means refused, and the caller must return at once without touching the network.
    if (!pf::RunLoop::isMainThread()) return false;
    std::fprintf(stderr, "%s: refused on the main thread (it blocks)\n", what);
    return true;
}

std::string rangedBody(pf::HttpRequest& request, const char* range) {
    // The header stays on the caller's request after this call, so the request should not be
    // reused to fetch the whole file.
    request.headers.set("Range", range);
    pf::HttpResponse response = pf::HttpClient::shared()->sendSync(request);
    // A failed request looks like an empty body. A server may also ignore the range and send
    // everything, so the readers must check what they get.
    if (!response.isSuccessStatus()) return {};
    return response.body;
}

ui::Size sizeOf(unsigned width, unsigned height) {
    // A header with a zero side is treated as unreadable, which lets the caller fall back to the
    // full download.
    if (width == 0 || height == 0) return {};
    return {static_cast<double>(width), static_cast<double>(height)};
}
}  // namespace

double DegreesToRadians(double degrees) { return degrees * std::numbers::pi / 180; }
double RadiansToDegrees(double radians) { return radians * 180 / std::numbers::pi; }

void addRoundedRectToPath(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight) {
    // A zero in either direction means square corners, so a plain rectangle is added.
    if (ovalWidth == 0 || ovalHeight == 0) {
        context.addRect(rect);
        return;
    }
    // The two values are used as radii, not as full oval widths: 8 rounds each corner by 8. The
    // mask 0xf selects all four corners.
    addCornerRect(context, rect, ovalWidth, ovalHeight, 0xf);
}

std::optional<std::string> UIImageCategory::pathForResource(const ui::Image& image) {
    const std::any* value = image.associatedValue(kImageSourceTagKey);
    if (!value) return std::nullopt;
    // The pointer form of any_cast gives null for another type or an empty value instead of
    // throwing. That is how a tag cleared by setPathForResource reads back as none.
    if (const auto* text = std::any_cast<std::string>(value)) return *text;
    return std::nullopt;
}

void UIImageCategory::setPathForResource(ui::Image& image, const std::optional<std::string>& tag) {
    if (tag)
        image.setAssociatedValue(kImageSourceTagKey, *tag);
    else
        image.setAssociatedValue(kImageSourceTagKey, std::any());
}

std::shared_ptr<ui::Image> UIImageCategory::imageWithColor(const ui::Color& color) {
    return imageWithColorFrame(color, ui::Rect(0, 0, 1, 1));
}

std::shared_ptr<ui::Image> UIImageCategory::imageWithColorFrame(const ui::Color& color, const ui::Rect& frame) {
    // Written as a negated comparison so that NaN is refused along with zero.
    if (!(frame.width() > 0) || !(frame.height() > 0)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(frame.size, 1);
    ctx->setFillColor(color);
    ctx->fillRect(frame);
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> UIImageCategory::changeImageColor(const std::shared_ptr<ui::Image>& image,
                                                             const std::optional<ui::Color>& color) {
    // Without a colour, or when the picture has no area, the same image object comes back and no
    // copy is made.
    if (!color || !image) return image;
    ui::Size size = image->size();
    if (!(size.width > 0) || !(size.height > 0)) return image;
    auto ctx = ui::GraphicsContext::createBitmap(size, ui::Screen::mainScreen().scale());
    ctx->beginTransparencyLayer();
    ctx->drawImageInRect(*image, ui::Rect(0, 0, size.width, size.height), *color);
    ctx->endTransparencyLayer();
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> UIImageCategory::transformWidthHeight(const std::shared_ptr<ui::Image>& image, int width,
                                                                 int height) {
    if (!image || width <= 0 || height <= 0) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{double(width), double(height)}, 1);
    // Stretches to exactly the given pixels without keeping the proportions: 200 x 100 into 50 x
    // 50 is squeezed sideways.
    ctx->drawImageInRect(*image, ui::Rect(0, 0, width, height));
    return ctx->makeImage();
}

// Gives the raw pixel memory, four bytes a pixel, not an encoded file. The words hold alpha in
// their top byte, then red, green and blue, so the byte order follows the machine: on a
// little-endian one each pixel reads blue, green, red, alpha.
std::vector<std::uint8_t> UIImageCategory::imageToData(const std::shared_ptr<ui::Image>& image) {
    if (!image) return {};
    const auto& pixels = image->bitmap().pixels;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    return std::vector<std::uint8_t>(bytes, bytes + pixels.size() * sizeof(std::uint32_t));
}

std::shared_ptr<ui::Image> UIImageCategory::simpleRemoveBackgroundColor(const std::shared_ptr<ui::Image>& image) {
    if (!image) return nullptr;
    ui::Size size = image->size();
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    if (image->hasAlpha()) return ctx->makeImage();
    // Works on a copy of the bitmap, so the caller's picture keeps its pixels.
    ui::Bitmap masked = image->bitmap();
    for (auto& p : masked.pixels) {
        unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        // All three channels must reach 250: (250,252,255) is cleared but (255,255,249) stays.
        // Near-white pixels inside the subject are cleared too, since position plays no part. Zero
        // removes colour and alpha together.
        if (r >= 250 && g >= 250 && b >= 250) p = 0;
    }
    auto maskedImage = ui::Image::imageWithBitmap(std::move(masked), image->scale());
    if (maskedImage) ctx->drawImageInRect(*maskedImage, ui::Rect(0, 0, size.width, size.height));
    return ctx->makeImage();
}

std::string UIImageCategory::roundedRectImageKey(const std::string& tag, ui::Size size, long radius) {
    double s = ui::Screen::mainScreen().scale();
    // The key holds whole pixels, cut the same way as in createRoundedRectImageSizeRadius, so that
    // equal results share a key. At scale 2, 50.5 x 20 with radius 4 ends in "101x40_r8".
    long w = static_cast<long>(size.width * s), h = static_cast<long>(size.height * s);
    long r = static_cast<long>(radius * s);
    return tag + "_RoundedRectImage_" + std::to_string(w) + "x" + std::to_string(h) + "_r" + std::to_string(r);
}

std::shared_ptr<ui::Image> UIImageCategory::createRoundedRectImageSizeRadius(const std::shared_ptr<ui::Image>& image,
                                                                             ui::Size size, long radius) {
    std::optional<std::string> key;
    // Without a tag there is no key, and both the lookup and the store below are skipped.
    if (auto tag = tagOf(image)) key = roundedRectImageKey(*tag, size, radius);
    if (auto cached = cachedUnder(key)) return cached;
    double s = ui::Screen::mainScreen().scale();
    // Sizes are turned into pixels here and the bitmap has scale 1, so on a 2x screen a request
    // for 50 x 20 points returns an image that measures 100 x 40.
    double w = std::trunc(size.width * s), h = std::trunc(size.height * s);
    double r = std::trunc(radius * s);
    // With no area to draw, the caller gets the original picture back, not nullptr.
    if (!(w > 0) || !(h > 0)) return image;
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{w, h}, 1);
    ctx->beginPath();
    addRoundedRectToPath(*ctx, ui::Rect(0, 0, w, h), r, r);
    // The clip must be set before the picture is drawn, because it affects only later drawing.
    // What lies outside the rounded path stays clear.
    ctx->clip();
    if (image) ctx->drawImageInRect(*image, ui::Rect(0, 0, w, h));
    auto result = ctx->makeImage();
    if (!result) return image;
    if (key) ui::ImageCache::sharedImageCache().storeImageForKey(result, *key);
    return result;
}

std::shared_ptr<ui::Image> UIImageCategory::imageWithImageBorderBorderColor(const std::shared_ptr<ui::Image>& image,
                                                                            long border, const ui::Color& color) {
    if (!image) return nullptr;
    ui::Size size = image->size();
    double b = static_cast<double>(border);
    // The canvas grows by the border on each side. A 100 x 100 picture with border 10 gets a 120 x
    // 120 canvas; a negative border large enough to use up the picture gives nullptr.
    ui::Size canvas{size.width + 2 * b, size.height + 2 * b};
    if (!(canvas.width > 0) || !(canvas.height > 0)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(canvas, 1);
    ctx->setFillColor(color);
    ctx->fillEllipseInRect(ui::Rect(0, 0, canvas.width, canvas.height));
    double half = static_cast<double>(border / 2);
    // The picture is drawn into an ellipse inset by half the border, so it is slightly enlarged
    // and covers the inner part of the coloured one. In the example above it fills 110 x 110 from
    // (5,5), leaving a ring 5 wide.
    ui::Rect inner(half, half, size.width + b, size.height + b);
    ctx->beginPath();
    ctx->addEllipseInRect(inner);
    ctx->clip();
    ctx->drawImageInRect(*image, inner);
    return ctx->makeImage();
}

std::string UIImageCategory::bubbleImageKey(const std::string& tag, ui::Size size, bool isLeft) {
    double s = ui::Screen::mainScreen().scale();
    long w = static_cast<long>(size.width * s), h = static_cast<long>(size.height * s);
    // The side belongs in the key because the left and right bubbles of one picture have different
    // shapes.
    return tag + "_BubbleImage_" + std::to_string(w) + "x" + std::to_string(h) + (isLeft ? "_left" : "_right");
}

std::shared_ptr<ui::Image> UIImageCategory::imageByBubbleWithImageSizeIsLeft(const std::shared_ptr<ui::Image>& image,
                                                                             ui::Size size, bool isLeft) {
    std::optional<std::string> key;
    if (auto tag = tagOf(image)) key = bubbleImageKey(*tag, size, isLeft);
    if (auto cached = cachedUnder(key)) return cached;
    double s = ui::Screen::mainScreen().scale();
    double w = std::trunc(size.width * s), h = std::trunc(size.height * s);
    // In pixels: corners of 4 points, and a strip of 10 points at one side for the tail.
    double c = 4 * s, t = 10 * s;
    // The picture must be wider than the tail strip, or no room is left for the body. The original
    // is returned in that case.
    if (!(w > t) || !(h > 0)) return image;
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{w, h}, 1);
    ctx->beginPath();
    // The tail spans 14 to 30 points from the top, its tip at 22 on the outer edge.
    double edge = isLeft ? t : w - t, tip = isLeft ? 0 : w;
    ctx->moveToPoint(edge, 14 * s);
    ctx->addLineToPoint(tip, 22 * s);
    ctx->addLineToPoint(edge, 30 * s);
    ctx->closePath();
    // Added to the same path as the tail, so one clip covers both. They meet at the edge without
    // overlapping.
    addCornerRect(*ctx, ui::Rect(isLeft ? t : 0, 0, w - t, h), c, c, 0xf);
    ctx->clip();
    // The picture covers the full width, so the tail shows part of it as well.
    if (image) ctx->drawImageInRect(*image, ui::Rect(0, 0, w, h));
    auto result = ctx->makeImage();
    if (!result) return image;
    if (key) ui::ImageCache::sharedImageCache().storeImageForKey(result, *key);
    return result;
}

std::shared_ptr<ui::Image> UIImageCategory::filterGaussianBlur(const std::shared_ptr<ui::Image>& image, double radius) {
    if (!image) return nullptr;
    const ui::Bitmap& src = image->bitmap();
    // Nothing to blur, and a zero radius would divide by zero in the kernel. The picture only gets
    // scale 1, like the blurred results.
    if (!(radius > 0)) return image->withScale(1);
    // The radius is the standard deviation, and beyond three of them the weights are negligible. A
    // radius of 2 gives a reach of 6 and a kernel of 13 weights.
    int reach = static_cast<int>(std::ceil(3 * radius));
    std::vector<double> kernel(2 * reach + 1);
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) sum += kernel[i + reach] = std::exp(-(i * i) / (2 * radius * radius));
    // The weights must add up to 1, or the blur would brighten or darken the picture.
    for (auto& k : kernel) k /= sum;
    // The blur spreads past the old edges, so the result is larger by the reach on every side: 100
    // x 50 with radius 2 becomes 112 x 62.
    int w = src.width + 2 * reach, h = src.height + 2 * reach;
    // Four premultiplied channels, padded with transparency; rows then columns.
    std::vector<double> a(static_cast<std::size_t>(w) * h * 4, 0.0), b(a.size(), 0.0);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            std::uint32_t p = src.pixels[static_cast<std::size_t>(y) * src.width + x];
            double* d = &a[(static_cast<std::size_t>(y + reach) * w + x + reach) * 4];
            // Channel 0 is alpha, then red, green and blue, matching the shifts 24, 16, 8 and 0.
            // The same order is used when the pixels are packed again.
            for (int c = 0; c < 4; ++c) d[c] = (p >> (24 - 8 * c)) & 0xff;
        }
    // Blurs along one direction, given by dx and dy. Two such passes equal a full square kernel
    // but need 13 + 13 samples per pixel instead of 169 at radius 2.
    auto pass = [&](const std::vector<double>& in, std::vector<double>& out, int dx, int dy) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double acc[4] = {0, 0, 0, 0};
                for (int i = -reach; i <= reach; ++i) {
                    int sx = x + i * dx, sy = y + i * dy;
                    // A sample outside the buffer is left out without rescaling the other weights,
                    // so it acts as a transparent pixel.
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const double* s = &in[(static_cast<std::size_t>(sy) * w + sx) * 4];
                    for (int c = 0; c < 4; ++c) acc[c] += s[c] * kernel[i + reach];
                }
                double* d = &out[(static_cast<std::size_t>(y) * w + x) * 4];
                for (int c = 0; c < 4; ++c) d[c] = acc[c];
            }
    };
    pass(a, b, 1, 0);
    // The second pass writes back into a, which is the buffer the packing loop reads.
    pass(b, a, 0, 1);
    ui::Bitmap out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        std::uint32_t p = 0;
        // Alpha is settled first because it is the upper limit for the colours: in a premultiplied
        // pixel no channel may exceed it, and rounding could push one over.
        double alpha = std::clamp(std::round(a[i * 4]), 0.0, 255.0);
        p |= static_cast<std::uint32_t>(alpha) << 24;
        for (int c = 1; c < 4; ++c)
            p |= static_cast<std::uint32_t>(std::clamp(std::round(a[i * 4 + c]), 0.0, alpha)) << (24 - 8 * c);
        out.pixels[i] = p;
    }
    return ui::Image::imageWithBitmap(std::move(out), 1);
}

std::shared_ptr<ui::Image> UIImageCategory::imageRotatedByDegrees(const std::shared_ptr<ui::Image>& image,
                                                                  double degrees) {
    if (!image) return nullptr;
    ui::Size size = image->size();
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    double angle = DegreesToRadians(degrees);
    // The box that encloses the turned picture: 100 x 50 turned by 90 degrees needs 50 x 100, and
    // slanted angles need more than either side.
    ui::Rect turned = ui::AffineTransform::makeRotation(angle).apply(ui::Rect(0, 0, size.width, size.height));
    // Whole pixels, so a quarter turn keeps the exact size.
    double s = image->scale();
    ui::Size canvas{std::round(turned.width() * s) / s, std::round(turned.height() * s) / s};
    auto ctx = ui::GraphicsContext::createBitmap(canvas, s);
    // The order matters: the origin moves to the canvas centre, the axes turn, and the picture is
    // drawn centred on that origin. Rotating first would swing it around the canvas corner.
    ctx->translateCTM(canvas.width / 2, canvas.height / 2);
    ctx->rotateCTM(angle);
    ctx->drawImageInRect(*image, ui::Rect(-size.width / 2, -size.height / 2, size.width, size.height));
    return ctx->makeImage();
}

ui::Size UIImageCategory::getShowSizeWithAreaSizeImgSize(ui::Size areaSize, ui::Size imgSize) {
    if (!(imgSize.width > 0) || !(imgSize.height > 0)) return {};
    // The smaller factor keeps the whole picture inside the area: 400 x 200 in 100 x 100 gives
    // factors 0.25 and 0.5, so the result is 100 x 50. Small pictures are enlarged.
    double f = std::min(areaSize.width / imgSize.width, areaSize.height / imgSize.height);
    return {imgSize.width * f, imgSize.height * f};
}

std::shared_ptr<ui::Image> UIImageCategory::combVerticalImages(const std::vector<std::shared_ptr<ui::Image>>& images) {
    std::vector<std::shared_ptr<ui::Image>> present;
    for (const auto& image : images)
        if (image) present.push_back(image);
    if (present.empty()) return nullptr;
    if (present.size() == 1) return present.front();
    double width = 0, height = 0;
    for (const auto& image : present) {
        // The canvas takes the widest picture. Narrower ones keep their own size at the left edge,
        // with clear space beside them.
        width = std::max(width, image->size().width);
        height += image->size().height;
    }
    if (!(width > 0) || !(height > 0)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{width, height}, 1);
    double y = 0;
    for (const auto& image : present) {
        ui::Size s = image->size();
        ctx->drawImageInRect(*image, ui::Rect(0, y, s.width, s.height));
        // Each picture starts one row early and covers the last row of the one above: after a
        // first picture 50 high, the second starts at 49.
        y += s.height - 1;
    }
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(
    const std::optional<ui::Color>& color, const std::shared_ptr<ui::Image>& image, ui::Size imgSize,
    const ui::EdgeInsets& edge) {
    if (!image) return nullptr;
    ui::Size fitted = UIImageUtilityRoundedCorner::fitSizeForSizeResizeSize(image->size(), imgSize);
    // Insets replace the fitted size with the space they leave, so the picture is stretched to it:
    // 100 x 60 with 10 on each side gives 80 x 40. If either side would be under 10, a third of
    // the fitted size is used instead.
    if (edge != ui::EdgeInsets{}) {
        ui::Size inner{imgSize.width - edge.left - edge.right, imgSize.height - edge.top - edge.bottom};
        if (inner.width < 10 || inner.height < 10)
            fitted = {fitted.width / 3, fitted.height / 3};
        else
            fitted = inner;
    }
    double s = ui::Screen::mainScreen().scale();
    // Sizes become pixels for a bitmap of scale 1, so the result measures more points than imgSize
    // on a high-density screen.
    ui::Size picture{fitted.width * s, fitted.height * s};
    ui::Size canvas{imgSize.width * s, imgSize.height * s};
    if (!(canvas.width >= 1) || !(canvas.height >= 1)) return nullptr;
    // Opaque only when the colour fills it: else what the picture leaves stays clear.
    auto ctx = ui::GraphicsContext::createBitmap(canvas, 1, color.has_value());
    if (color) {
        ctx->setFillColor(*color);
        ctx->fillRect(ui::Rect(0, 0, canvas.width, canvas.height));
    }
    ctx->drawImageInRect(*image, ui::Rect((canvas.width - picture.width) / 2, (canvas.height - picture.height) / 2,
                                          picture.width, picture.height));
    return ctx->makeImage();
}

void UIImageCategory::downloadImageWithURL(const std::string& url) {
    // Addresses that fail either test are dropped without notice. The call returns at once, and
    // the caller is not told when the fetch ends.
    if (!startsWithHttp(url) || !ui::ImageDownloader::isLoadableURL(url)) return;
    ui::ImageDownloader::sharedDownloader().prefetchURLs({url});
}

ui::Size UIImageCategory::downloadPNGImageSizeWithRequest(pf::HttpRequest& request) {
    if (refuseOnMain("downloadPNGImageSizeWithRequest")) return {};
    // In a PNG the width and height follow the 8-byte signature and the header chunk's length and
    // type, as two big-endian numbers at bytes 16 to 23.
    std::string b = rangedBody(request, "bytes=16-23");
    // Any other length means the server did not honour the range, so these would not be the size
    // bytes.
    if (b.size() != 8) return {};
    auto be32 = [&](int i) {
        // The cast to an unsigned byte comes first, since a plain char above 127 could turn
        // negative when widened. The bytes 00 00 01 40 give 320.
        return (unsigned(std::uint8_t(b[i])) << 24) | (unsigned(std::uint8_t(b[i + 1])) << 16) |
               (unsigned(std::uint8_t(b[i + 2])) << 8) | unsigned(std::uint8_t(b[i + 3]));
    };
    return sizeOf(be32(0), be32(4));
}

ui::Size UIImageCategory::downloadGIFImageSizeWithRequest(pf::HttpRequest& request) {
    if (refuseOnMain("downloadGIFImageSizeWithRequest")) return {};
    // A GIF keeps its canvas width and height at bytes 6 to 9, low byte first: 40 01 in
    // hexadecimal is 64 + 256 = 320.
    std::string b = rangedBody(request, "bytes=6-9");
    if (b.size() != 4) return {};
    auto u = [&](int i) { return unsigned(std::uint8_t(b[i])); };
    return sizeOf(u(0) + 256 * u(1), u(2) + 256 * u(3));
}

ui::Size UIImageCategory::jpegSizeFromHeaderBytes(const std::string& bytes) {
    auto u = [&](std::size_t i) { return unsigned(std::uint8_t(bytes[i])); };
    std::size_t n = bytes.size();
    // A JPEG starts with the marker FF D8. Other formats stop here with a zero size, which matters
    // because unknown extensions also end up in this reader.
    if (n < 4 || u(0) != 0xFF || u(1) != 0xD8) return {};
    std::size_t i = 2;
    while (i + 1 < n) {
        if (u(i) != 0xFF) return {};
        unsigned marker = u(i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // Restart markers and marker 01 stand alone with no length field, so only their two bytes
        // are skipped.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return {};  // no frame header before the data
        if (i + 3 >= n) return {};
        std::size_t length = (u(i + 2) << 8) | u(i + 3);
        // The length counts its own two bytes, so a smaller value means damaged data.
        if (length < 2) return {};
        // Frame headers use C0 to CF, except C4, C8 and CC, which have other meanings. Reading one
        // of those as a frame would give a false size.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 8 >= n) return {};
            // After the length come one byte of precision, then the height and then the width, so
            // the two are swapped when passed on.
            return sizeOf((u(i + 7) << 8) | u(i + 8), (u(i + 5) << 8) | u(i + 6));
        }
        // Jumps over the marker and its segment: a segment of length 16 at position 2 leads to
        // position 20. If that lies past the bytes at hand, the loop ends with a zero size.
        i += 2 + length;
    }
    return {};
}

ui::Size UIImageCategory::downloadJPGImageSizeWithRequest(pf::HttpRequest& request) {
    if (refuseOnMain("downloadJPGImageSizeWithRequest")) return {};
    // A long segment before the frame header, such as embedded camera data, can push the size
    // beyond these 210 bytes. The result is then zero.
    return jpegSizeFromHeaderBytes(rangedBody(request, "bytes=0-209"));
}

ui::Size UIImageCategory::downloadImageSizeWithURL(const std::string& url) {
    if (refuseOnMain("downloadImageSizeWithURL")) return {};
    if (!ui::ImageDownloader::isLoadableURL(url)) return {};
    auto& cache = ui::ImageCache::sharedImageCache();
    std::string key = ui::ImageDownloader::cacheKeyForURL(url);
    auto pixels = [](const ui::Image& image) {
        return ui::Size{double(image.pixelWidth()), double(image.pixelHeight())};
    };
    // Only pictures with a file on disk are answered from the cache. The memory copy is preferred
    // then, as it saves decoding the file.
    if (cache.diskImageExistsWithKey(key)) {
        auto image = cache.imageFromMemoryCacheForKey(key);
        if (!image) {
            if (auto data = cache.diskImageDataBySearchingAllPathsForKey(key)) image = ui::Image::imageWithData(*data);
        }
        if (image) return pixels(*image);
    }
    pf::HttpRequest request = pf::HttpRequest::get(url);
    std::string ext = urlPathExtension(url);
    // The extension only chooses which header to try first. A wrong guess normally yields a zero
    // size and leads to the full download below.
    ui::Size size = ext == "png"   ? downloadPNGImageSizeWithRequest(request)
                    : ext == "gif" ? downloadGIFImageSizeWithRequest(request)
                                   : downloadJPGImageSizeWithRequest(request);
    if (size.width > 0 && size.height > 0) return size;
    // Builds a new request because the header readers left a Range on the first one, which would
    // return only a fragment again.
    pf::HttpResponse response = pf::HttpClient::shared()->sendSync(pf::HttpRequest::get(url));
    if (!response.isSuccessStatus()) return {};
    std::vector<std::uint8_t> data(response.body.begin(), response.body.end());
    auto image = ui::Image::imageWithData(data);
    if (!image) return {};
    // Stores the downloaded bytes as they came, without encoding the image again, and also on
    // disk. The next call for this address can then be answered from the cache.
    cache.storeImageRecalculateFromImageImageDataForKeyToDisk(image, false, data, key, true);
    return pixels(*image);
}

std::optional<std::vector<std::uint8_t>> UIImageCategory::diskImageDataBySearchingAllPathsForKey(
    const std::string& key) {
    return ui::ImageCache::sharedImageCache().diskImageDataBySearchingAllPathsForKey(key);
}

}  // namespace kvr
