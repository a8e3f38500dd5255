#pragma once
// A button described by name, title, rectangle and colour.

#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

struct CButtonItemModel {
    std::optional<std::string> name;
    std::optional<std::string> title;
    ui::Rect rect;
    std::optional<ui::Color> color;
};

}  // namespace kvr
