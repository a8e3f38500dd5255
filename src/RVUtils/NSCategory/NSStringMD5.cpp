#include "RVUtils/NSCategory/NSStringMD5.h"

#include "Platform/Foundation/Crypto.h"

namespace kvr {

std::optional<std::string> NSStringMD5::MD5Hash(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return pf::Crypto::md5Hex(text, true);
}

}  // namespace kvr
