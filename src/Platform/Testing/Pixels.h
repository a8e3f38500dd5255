#pragma once
// Pixel values that picture tests compare against, and solid pictures to feed the code
// under test.

#include <array>
#include <cstdint>
#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
}

namespace pf::testing {

using Rgba = std::array<std::uint8_t, 4>;

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kClear{0, 0, 0, 0};

// A picture of one colour, `size` points at `scale` pixels a point.
std::shared_ptr<ui::Image> solidImage(const ui::Color& color, ui::Size size = {10, 10}, double scale = 1);

}  // namespace pf::testing
