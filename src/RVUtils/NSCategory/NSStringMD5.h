#pragma once
// The MD5 digest of a text.

#include <optional>
#include <string>

namespace kvr {

struct NSStringMD5 {
    // 32 upper-case hexadecimal digits over all the text's bytes (a NUL included); none
    // for a text without characters.
    static std::optional<std::string> MD5Hash(const std::string& text);
};

}  // namespace kvr
