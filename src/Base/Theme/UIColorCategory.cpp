/*
 * Converts between hex text and colours, and draws a named image into a bitmap tile. Parsing fails
 * softly, while drawing answers an unusable size with a null pointer.
 */
#include "Base/Theme/UIColorCategory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace kvr {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The leading hex digits of the two bytes at `at` (the text is ASCII where it matters).
int scanPair(const std::string& text, std::size_t at) {
    // Stops at the first non-digit or at the end of the text: "4g" gives 4 and "g4" gives 0, so
    // the colour text "ff8" reads as 255, 8, 0.
    int value = 0;
    for (std::size_t i = at; i < at + 2 && i < text.size(); ++i) {
        int d = hexDigit(text[i]);
        if (d < 0) break;
        value = value * 16 + d;
    }
    return value;
}
}  // namespace

ui::Color UIColorCategory::colorWithHexadecimal(const std::string& hex) {
    return ui::Color::rgb255(scanPair(hex, 0), scanPair(hex, 2), scanPair(hex, 4), 1);
}

std::string UIColorCategory::hexStringFromColor(const ui::Color& color) {
    // A component of 0.5 becomes 127.5, rounds to 128 and prints as "80".
    auto to = [](double v) { return static_cast<long>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02lX%02lX%02lX", to(color.r), to(color.g), to(color.b));
    return buf;
}

std::shared_ptr<ui::Image> UIColorCategory::ImageToColorWithNameFrame(const std::string& name, const ui::Rect& frame) {
    // The negated comparisons turn away NaN sizes as well as zero and negative ones.
    if (!(frame.size.width > 0) || !(frame.size.height > 0)) return nullptr;
    ui::graphicsBeginImageContextWithOptions(frame.size, false, 1);
    if (auto image = ui::Image::imageNamed(name)) image->drawInRect(frame);
    // The tile must be taken before the context ends.
    auto tile = ui::graphicsGetImageFromCurrentImageContext();
    ui::graphicsEndImageContext();
    return tile;
}

}  // namespace kvr
