#pragma once
// Lets any button carry the index path of the row it acts on.

#include <memory>
#include <optional>

#include "Platform/UI/IndexPath.h"

namespace ui {
class Button;
}

namespace kvr {

struct UIButtonNSIndexPath {
    static std::optional<ui::IndexPath> indexPath(const ui::Button& button);
    static void setIndexPath(const std::shared_ptr<ui::Button>& button, std::optional<ui::IndexPath> indexPath);
};

}  // namespace kvr
