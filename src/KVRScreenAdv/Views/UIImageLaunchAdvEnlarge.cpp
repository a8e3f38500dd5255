#include "KVRScreenAdv/Views/UIImageLaunchAdvEnlarge.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"

namespace kvr {

std::shared_ptr<ui::Image> UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(
    const std::vector<std::uint8_t>& data) {
    if (data.empty()) return nullptr;
    return ui::Image::imageWithData(data, ui::Screen::mainScreen().scale());
}

}  // namespace kvr
