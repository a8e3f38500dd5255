#pragma once
// One entry of the photo-source menu.

#include <cstdint>
#include <string>

namespace kvr {

struct CourseCameraToolItem {
    std::string name;
    // 0 take a photo, 1 choose from the album.
    std::uint64_t type = 0;
};

}  // namespace kvr
