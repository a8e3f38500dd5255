#pragma once
// Hexadecimal text of bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct Hex {
    using Bytes = std::vector<std::uint8_t>;

    // Two digits per byte, in order, no separators.
    static std::string encode(const void* data, std::size_t size, bool upperCase = false);
    static std::string encode(const Bytes& data, bool upperCase = false) {
        return encode(data.data(), data.size(), upperCase);
    }

    // Loose reading, as peers write it: blanks (" ") are dropped, then each pair of
    // characters gives one byte. Digits of either case; a pair that is not two hex digits
    // gives the value of its leading hex digit (0 when there is none); a last single
    // character is ignored.
    static Bytes decode(std::string_view text);
};

}  // namespace pf
