#include "Base/Images/UIImageUtilityRoundedCorner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace kvr {

std::shared_ptr<ui::Image> UIImageUtilityRoundedCorner::roundedRectWithImageSizeCornerMask(
    const std::shared_ptr<ui::Image>& image, double radius, ui::Size size, int cornerMask) {
    double w = std::trunc(size.width), h = std::trunc(size.height);
    if (!(w > 0) || !(h > 0)) return nullptr;
    double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    bool all = cornerMask & kAllCorners;
    auto round = [&](int bit) { return all || (cornerMask & bit); };
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{w, h}, 1);
    ctx->beginPath();
    // From the left edge, clockwise on screen: top left, top right, bottom right, bottom left.
    ctx->moveToPoint(0, h - r);
    ctx->addLineToPoint(0, r);
    if (round(kTopLeft)) {
        ctx->addArc(r, r, r, std::numbers::pi, 1.5 * std::numbers::pi, false);
    } else {
        ctx->addLineToPoint(0, 0);
        ctx->addLineToPoint(r, 0);
    }
    ctx->addLineToPoint(w - r, 0);
    if (round(kTopRight)) {
        ctx->addArc(w - r, r, r, 1.5 * std::numbers::pi, 2 * std::numbers::pi, false);
    } else {
        ctx->addLineToPoint(w, 0);
        ctx->addLineToPoint(w, r);
    }
    ctx->addLineToPoint(w, h - r);
    if (round(kBottomRight)) {
        ctx->addArc(w - r, h - r, r, 0, 0.5 * std::numbers::pi, false);
    } else {
        ctx->addLineToPoint(w, h);
        ctx->addLineToPoint(w - r, h);
    }
    ctx->addLineToPoint(r, h);
    if (round(kBottomLeft)) {
        ctx->addArc(r, h - r, r, 0.5 * std::numbers::pi, std::numbers::pi, false);
    } else {
        ctx->addLineToPoint(0, h);
        ctx->addLineToPoint(0, h - r);
    }
    ctx->closePath();
    ctx->clip();
    if (image) ctx->drawImageInRect(*image, ui::Rect(0, 0, w, h));
    return ctx->makeImage();
}

ui::Size UIImageUtilityRoundedCorner::fitSizeForSizeResizeSize(ui::Size s, ui::Size limit) {
    double w = s.width, h = s.height, W = limit.width, H = limit.height;
    if (w <= W && h <= H) return s;
    if (!(h > 0) || !(w > 0)) return s;
    bool byHeight = w <= W || (h > H && w / h < W / H);
    return byHeight ? ui::Size{w * H / h, H} : ui::Size{W, h * W / w};
}

ui::Size UIImageUtilityRoundedCorner::getFitSizeWithImageResizeSize(const std::shared_ptr<ui::Image>& image,
                                                                    ui::Size resizeSize) {
    if (!image) return {};
    return fitSizeForSizeResizeSize(image->size(), resizeSize);
}

std::shared_ptr<ui::Image> UIImageUtilityRoundedCorner::resizeImageResizeSize(const std::shared_ptr<ui::Image>& image,
                                                                              ui::Size resizeSize) {
    if (!image) return nullptr;
    return thumbnailWithImageSize(image, getFitSizeWithImageResizeSize(image, resizeSize));
}

std::shared_ptr<ui::Image> UIImageUtilityRoundedCorner::thumbnailWithImageSize(const std::shared_ptr<ui::Image>& image,
                                                                               ui::Size size) {
    if (!image) return nullptr;
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    ctx->drawImageInRect(*image, ui::Rect(0, 0, size.width, size.height));
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> UIImageUtilityRoundedCorner::imageFromImageInRect(const std::shared_ptr<ui::Image>& image,
                                                                             const ui::Rect& rect) {
    if (!image) return nullptr;
    ui::Size size = image->size();
    if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width < 0 || rect.size.height < 0) return nullptr;
    if (rect.origin.x + rect.size.width > size.width || rect.origin.y + rect.size.height > size.height) return nullptr;
    auto part = image->croppedToPixelRect(rect);
    return part ? part->withScale(1) : nullptr;
}

std::vector<ui::Color> UIImageUtilityRoundedCorner::getRGBAsFromImageAtXAndYCount(
    const std::shared_ptr<ui::Image>& image, long x, long y, long count) {
    std::vector<ui::Color> colors;
    if (count <= 0) return colors;
    colors.reserve(static_cast<std::size_t>(count));
    long w = image ? image->pixelWidth() : 0, h = image ? image->pixelHeight() : 0;
    bool inside = image && x >= 0 && y >= 0 && x < w && y < h;
    long index = inside ? y * w + x : w * h;
    for (long n = 0; n < count; ++n, ++index) {
        if (index >= w * h) {
            colors.push_back(ui::Color{0, 0, 0, 0});
            continue;
        }
        auto rgba = image->rgbaAtPixel(static_cast<int>(index % w), static_cast<int>(index / w));
        if (rgba[3] == 0) {
            colors.push_back(ui::Color{0, 0, 0, 0});
            continue;
        }
        colors.push_back(ui::Color{rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0, rgba[3] / 255.0});
    }
    return colors;
}

}  // namespace kvr
