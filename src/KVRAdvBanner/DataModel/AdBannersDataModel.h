#pragma once
// One banner of the carousel: its picture's address, the link its owner opens on a tap,
// and the picture shown while the address loads.

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

namespace kvr {

struct AdBannersDataModel {
    std::optional<std::string> advertId;
    std::optional<std::string> imageURL;
    std::optional<std::string> routeURL;  // never read by the carousel
    std::shared_ptr<ui::Image> placeImage;
};

}  // namespace kvr
