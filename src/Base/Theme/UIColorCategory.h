#pragma once
// Colours as the system writes them: six hex digits "RRGGBB" without "#".

#include <memory>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
}

namespace kvr {

struct UIColorCategory {
    // Each pair of units is read by its leading hex digits (none reads as 0), so a
    // short or malformed text gives a darker colour rather than a failure. Alpha 1.
    static ui::Color colorWithHexadecimal(const std::string& hex);
    // "#" and six upper-case digits; components are clamped to 0..1 first.
    static std::string hexStringFromColor(const ui::Color& color);
    // The named image drawn into a rect-sized tile at scale 1: the tile of a pattern
    // colour, for ui::View::setBackgroundPatternImage. nullptr when nothing could be drawn.
    static std::shared_ptr<ui::Image> ImageToColorWithNameFrame(const std::string& name, const ui::Rect& frame);
};

}  // namespace kvr
