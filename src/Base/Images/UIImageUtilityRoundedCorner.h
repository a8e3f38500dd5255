#pragma once
// Corner masks, fitting, thumbnails, crops and pixel sampling of images.

#include <memory>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
}

namespace kvr {

struct UIImageUtilityRoundedCorner {
    // Corner mask bits: 1 every corner; else 2 top left, 4 top right, 8 bottom right,
    // 16 bottom left.
    enum : int { kAllCorners = 1, kTopLeft = 2, kTopRight = 4, kBottomRight = 8, kBottomLeft = 16 };

    // The image clipped to `size` pixels with the chosen corners rounded by `radius`
    // pixels; scale 1.
    static std::shared_ptr<ui::Image> roundedRectWithImageSizeCornerMask(const std::shared_ptr<ui::Image>& image,
                                                                         double radius, ui::Size size, int cornerMask);
    // The image's size brought within `resizeSize`, aspect kept, never enlarged.
    static ui::Size getFitSizeWithImageResizeSize(const std::shared_ptr<ui::Image>& image, ui::Size resizeSize);
    static ui::Size fitSizeForSizeResizeSize(ui::Size imageSize, ui::Size resizeSize);
    static std::shared_ptr<ui::Image> resizeImageResizeSize(const std::shared_ptr<ui::Image>& image,
                                                            ui::Size resizeSize);
    // Stretched to the size (scale 1).
    static std::shared_ptr<ui::Image> thumbnailWithImageSize(const std::shared_ptr<ui::Image>& image, ui::Size size);
    // The part of the bitmap inside `rect`, scale 1; none when the rectangle has a
    // negative origin or reaches past the image's size.
    static std::shared_ptr<ui::Image> imageFromImageInRect(const std::shared_ptr<ui::Image>& image,
                                                           const ui::Rect& rect);
    // `count` colours from pixel (x, y) on along the rows. Pixels outside the image, and
    // fully transparent ones, come back as all zeros.
    static std::vector<ui::Color> getRGBAsFromImageAtXAndYCount(const std::shared_ptr<ui::Image>& image, long x,
                                                               long y, long count);
};

}  // namespace kvr
