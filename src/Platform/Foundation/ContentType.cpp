#include "Platform/Foundation/ContentType.h"

#include <magic.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace pf {

namespace {

// The library's handle is not for two threads at once; the database loads once.
struct Magic {
    std::mutex mutex;
    magic_t cookie = nullptr;
    bool tried = false;
};

Magic& shared() {
    static Magic* magic = new Magic();
    return *magic;
}

// What the library reads at most: enough for every format's signature.
constexpr std::size_t kMaxExamined = 64 * 1024;

bool plausibleType(const std::string& type) {
    const auto slash = type.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == type.size() || type.size() > 127) return false;
    return std::all_of(type.begin(), type.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '-' || c == '+' || c == '.';
    });
}

}  // namespace

std::string ContentType::ofBytes(std::string_view bytes) {
    auto& magic = shared();
    std::lock_guard<std::mutex> lock(magic.mutex);
    if (!magic.tried) {
        magic.tried = true;
        magic.cookie = ::magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR);
        if (magic.cookie && ::magic_load(magic.cookie, nullptr) != 0) {
            ::magic_close(magic.cookie);
            magic.cookie = nullptr;
        }
    }
    if (!magic.cookie || bytes.empty()) return kUnknown;
    const char* found = ::magic_buffer(magic.cookie, bytes.data(), std::min(bytes.size(), kMaxExamined));
    const std::string type = found ? found : "";
    return plausibleType(type) ? type : kUnknown;
}

}  // namespace pf
