#pragma once
// Number readings of texts, as the platform's text type gives them.

#include <cstdint>
#include <string>

namespace kvr {

struct TextNumber {
    // Leading white space, an optional sign and digits; stops at the first other
    // character; 0 when there are no digits; clamps on overflow.
    static std::int64_t integerValue(const std::string& text);
    // True when, after leading white space, a sign and leading zeros, the text begins
    // with a digit 1-9 or with Y, y, T or t.
    static bool boolValue(const std::string& text);
    // Empty, or only white space and line ends.
    static bool isBlank(const std::string& text);
};

}  // namespace kvr
