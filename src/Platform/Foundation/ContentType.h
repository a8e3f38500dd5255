#pragma once
// The media type of a file's bytes ("image/png", "text/plain"), as libmagic reads them.

#include <string>
#include <string_view>

namespace pf {

class ContentType {
public:
    // The type of the bytes (the first ones decide); "application/octet-stream" when the
    // library knows nothing better or cannot be used.
    static std::string ofBytes(std::string_view bytes);

    static constexpr const char* kUnknown = "application/octet-stream";
};

}  // namespace pf
