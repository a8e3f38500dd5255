#include "Platform/Foundation/Hex.h"

namespace pf {

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Hex::encode(const void* data, std::size_t size, bool upperCase) {
    static constexpr char lower[] = "0123456789abcdef";
    static constexpr char upper[] = "0123456789ABCDEF";
    const char* digits = upperCase ? upper : lower;
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 15];
    }
    return out;
}

Hex::Bytes Hex::decode(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 2);
    char pending = 0;
    bool havePending = false;
    for (char c : text) {
        if (c == ' ') continue;
        if (!havePending) {
            pending = c;
            havePending = true;
            continue;
        }
        havePending = false;
        const int hi = digitValue(pending);
        const int lo = digitValue(c);
        if (hi < 0) {
            out.push_back(0);
        } else if (lo < 0) {
            out.push_back(static_cast<std::uint8_t>(hi));
        } else {
            out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
    }
    return out;
}

}  // namespace pf
