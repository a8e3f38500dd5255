#pragma once
// Value conversions of the JSON-to-object mapper for point, size, rectangle and colour
// properties. Point, size and rectangle texts are the platform's: "{1, 2}",
// "{{0, 0}, {320, 568}}".

#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

struct JSONValueTransformerCategory {
    // Text not in the expected form reads as all zeros.
    static ui::Point CGPointFromNSString(const std::string& text);
    static std::string JSONObjectFromCGPoint(const ui::Point& point);
    static ui::Size CGSizeFromNSString(const std::string& text);
    static std::string JSONObjectFromCGSize(const ui::Size& size);
    static ui::Rect CGRectFromNSString(const std::string& text);
    static std::string JSONObjectFromCGRect(const ui::Rect& rect);

    // "#e47f11" or "e47f11" (every "#" is dropped); none when no hexadecimal number
    // starts the text. Bits above the low 24 are ignored; alpha is 1.
    static std::optional<ui::Color> UIColorFromNSString(const std::string& text);
    // "#RRGGBB", upper-case; alpha is not written.
    static std::string JSONObjectFromUIColor(const ui::Color& color);
};

}  // namespace kvr
