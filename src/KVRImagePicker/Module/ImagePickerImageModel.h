#pragma once
// A decoded picture with the browse page it was decoded for.

#include <cstdint>
#include <memory>

namespace ui {
class Image;
}

namespace kvr {

struct ImagePickerImageModel {
    std::shared_ptr<ui::Image> image;
    std::int64_t index = 0;
};

}  // namespace kvr
