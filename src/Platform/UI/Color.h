/*
 * Holds a colour as four doubles and builds it from fractions, bytes, a packed integer or hex
 * text. Changing the alpha leaves the other components as they are. The factories here do not
 * clamp, so out-of-range components are kept as given.
 */
#pragma once
// RGBA colours (components 0..1), plain values.

#include <cstdint>
#include <string>

namespace ui {

struct Color {
    // A default colour is transparent, equal to clear(), while the factories default to opaque.
    double r = 0, g = 0, b = 0, a = 0;
    // Compares exactly: 0.5 written as hex and read back is 128 / 255, which is not equal.
    bool operator==(const Color&) const = default;

    static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static Color white(double w, double a = 1) { return {w, w, w, a}; }
    // "RRGGBB" or "#RRGGBB" (also "RRGGBBAA"); black for anything else.
    static Color fromHex(const std::string& hex, double alpha = 1);
    static Color fromRGB(std::uint32_t rgb, double alpha = 1) {
        // The top byte is ignored: 0x80FF0000 is red with the alpha argument.
        return rgb255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
    }

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color yellow() { return {1, 1, 0, 1}; }

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // "RRGGBB", upper case.
    std::string hexString() const;
};

}  // namespace ui
