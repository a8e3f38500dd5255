/*
 * Turns points, sizes, rectangles and colours into text and back. The brace texts go through one
 * small cursor-based reader that must consume the whole text, and a mismatch gives zeros instead
 * of an error. The colour reader is looser: it stops at the first character that is not a
 * hexadecimal digit.
 */
#include "RVUtils/NSCategory/JSONValueTransformerCategory.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Platform/Foundation/Text.h"

namespace kvr {

namespace {

// Reads "{a, b}" or "{{a, b}, {c, d}}" into `out` (flattened); false for any other shape.
class BraceReader {
public:
    explicit BraceReader(const std::string& text) : s_(text) {}

    // Appends only after the whole pair has matched. The cursor is not put back on failure, so a
    // reader is of no further use after false.
    bool pair(std::vector<double>& out) {
        if (!take('{')) return false;
        double a = 0, b = 0;
        if (!number(a) || !take(',') || !number(b) || !take('}')) return false;
        out.push_back(a);
        out.push_back(b);
        return true;
    }
    // When the second pair fails, the first is already in `out`, so the caller must ignore the
    // vector on false.
    bool pairOfPairs(std::vector<double>& out) {
        return take('{') && pair(out) && take(',') && pair(out) && take('}');
    }
    bool atEnd() {
        skip();
        return i_ == s_.size();
    }

private:
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool take(char c) {
        skip();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool number(double& out) {
        skip();
        const char* begin = s_.data() + i_;
        const char* end = s_.data() + s_.size();
        // std::from_chars does not take a leading plus sign, so it is stepped over: "{+1, 2}"
        // reads as 1 and 2.
        if (begin < end && *begin == '+') ++begin;
        auto result = std::from_chars(begin, end, out, std::chars_format::general);
        // std::from_chars also accepts "inf" and "nan"; the finite test refuses them.
        if (result.ec != std::errc() || !std::isfinite(out)) return false;
        i_ = static_cast<std::size_t>(result.ptr - s_.data());
        return true;
    }
    // Held by reference: the text must outlive the reader.
    const std::string& s_;
    std::size_t i_ = 0;
};

// Built by appending: "{" + temporary trips a false -Wrestrict in g++ 12.
std::string pairText(double a, double b) {
    std::string out(1, '{');
    out += pf::Text::shortestNumber(a);
    out += ", ";
    out += pf::Text::shortestNumber(b);
    out += '}';
    return out;
}

std::vector<double> readPair(const std::string& text) {
    std::vector<double> v;
    BraceReader reader(text);
    // The failure value has two elements as well, so the callers may index v[0] and v[1] without a
    // check.
    if (!reader.pair(v) || !reader.atEnd()) return {0, 0};
    return v;
}

// Floors instead of rounding: 0.5 gives 127.5 and so 127. The negated test also sends NaN to 0,
// and the limits come before the cast because converting an out-of-range double to int is
// undefined.
int component255(double c) {
    const double v = std::floor(c * 255);
    if (!(v >= 0)) return 0;
    return v > 255 ? 255 : static_cast<int>(v);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ui::Point JSONValueTransformerCategory::CGPointFromNSString(const std::string& text) {
    const auto v = readPair(text);
    return {v[0], v[1]};
}

std::string JSONValueTransformerCategory::JSONObjectFromCGPoint(const ui::Point& p) {
    return pairText(p.x, p.y);
}

ui::Size JSONValueTransformerCategory::CGSizeFromNSString(const std::string& text) {
    const auto v = readPair(text);
    return {v[0], v[1]};
}

std::string JSONValueTransformerCategory::JSONObjectFromCGSize(const ui::Size& s) {
    return pairText(s.width, s.height);
}

ui::Rect JSONValueTransformerCategory::CGRectFromNSString(const std::string& text) {
    std::vector<double> v;
    BraceReader reader(text);
    if (!reader.pairOfPairs(v) || !reader.atEnd()) return ui::Rect();
    return ui::Rect(v[0], v[1], v[2], v[3]);
}

std::string JSONValueTransformerCategory::JSONObjectFromCGRect(const ui::Rect& r) {
    std::string out(1, '{');
    out += pairText(r.origin.x, r.origin.y);
    out += ", ";
    out += pairText(r.size.width, r.size.height);
    out += '}';
    return out;
}

std::optional<ui::Color> JSONValueTransformerCategory::UIColorFromNSString(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != '#') s.push_back(c);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    // The platform's hex scanner takes an optional "0x" in front of the digits.
    if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && hexDigit(s[i + 2]) >= 0)
        i += 2;
    // "0x" is skipped only when a digit follows it, so "0xg" passes here on its zero and reads as
    // 0.
    if (i >= s.size() || hexDigit(s[i]) < 0) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < s.size() && hexDigit(s[i]) >= 0; ++i) {
        value = (value << 4) | static_cast<std::uint64_t>(hexDigit(s[i]));
        if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;  // the scanner saturates at 32 bits
    }
    const auto rgb = static_cast<std::uint32_t>(value);
    // "e47f11" is split into 228, 127 and 17. Short forms are not expanded: "fff" is 0x000FFF,
    // giving 0, 15 and 255.
    return ui::Color::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1);
}

std::string JSONValueTransformerCategory::JSONObjectFromUIColor(const ui::Color& color) {
    // Room for "#", six digits and the terminator; component255 keeps each value within two
    // digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", component255(color.r), component255(color.g),
                  component255(color.b));
    return buffer;
}

}  // namespace kvr
