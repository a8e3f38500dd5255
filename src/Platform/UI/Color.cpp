/*
 * Converts colours from and to hex text; alpha is read from eight digits but never written back.
 */
#include "Platform/UI/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace ui {

Color Color::fromHex(const std::string& text, double alpha) {
    std::string hex = text;
    // The '#' goes first, so "#0xFF8000" is accepted too.
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.erase(0, 2);
    if (hex.size() != 6 && hex.size() != 8) return black().withAlpha(alpha);
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return black().withAlpha(alpha);
    auto byte = [&](int i) { return std::stoi(hex.substr(i, 2), nullptr, 16); };
    Color c = rgb255(byte(0), byte(2), byte(4), alpha);
    // The text's alpha scales the argument: "FF000080" with 0.5 gives 128 / 255 * 0.5, about 0.25.
    if (hex.size() == 8) c.a = byte(6) / 255.0 * alpha;
    return c;
}

std::string Color::hexString() const {
    // Clamping keeps each channel to two digits; 0.5 becomes 127.5, rounded to 128, "80".
    auto to = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", to(r), to(g), to(b));
    return buf;
}

}  // namespace ui
