#pragma once
// Decoding of launch-ad pictures.

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class Image;
}

namespace kvr {

struct UIImageLaunchAdvEnlarge {
    // A still picture in any format the platform reads, at the screen's scale; none for
    // no bytes or bytes that are no picture (the platform reads PNG and JPEG only).
    static std::shared_ptr<ui::Image> LaunchAdv_animatedGIFWithData(const std::vector<std::uint8_t>& data);
};

}  // namespace kvr
