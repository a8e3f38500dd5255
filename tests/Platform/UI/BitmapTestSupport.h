#pragma once
// A picture whose every pixel is one exact ARGB value, for tests that read pixels back.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "Platform/UI/Image.h"

namespace bitmaptest {

inline std::shared_ptr<ui::Image> solid(int w, int h, std::uint32_t argb) {
    ui::Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w * h), argb);
    return ui::Image::imageWithBitmap(std::move(b), 1);
}

}  // namespace bitmaptest
