#pragma once
// An image item described by name, image name, rectangle and action.

#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Geometry.h"

namespace kvr {

struct CImageViewItemModel {
    std::optional<std::string> name;
    std::optional<std::string> imgName;
    ui::Rect rect;
    // The item's own action; its owner decides when to run it.
    std::function<void()> action;
};

}  // namespace kvr
