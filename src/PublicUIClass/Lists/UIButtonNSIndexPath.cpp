#include "PublicUIClass/Lists/UIButtonNSIndexPath.h"

#include <map>

#include "Platform/UI/Button.h"

namespace kvr {

namespace {

struct Carried {
    std::weak_ptr<ui::Button> button;
    ui::IndexPath indexPath;
};

// Main thread only. Entries of buttons that are gone are dropped on every change.
std::map<const ui::Button*, Carried>& carried() {
    static std::map<const ui::Button*, Carried> map;
    return map;
}

}  // namespace

std::optional<ui::IndexPath> UIButtonNSIndexPath::indexPath(const ui::Button& button) {
    auto& map = carried();
    auto it = map.find(&button);
    if (it == map.end() || it->second.button.expired()) return std::nullopt;
    return it->second.indexPath;
}

void UIButtonNSIndexPath::setIndexPath(const std::shared_ptr<ui::Button>& button,
                                       std::optional<ui::IndexPath> indexPath) {
    if (!button) return;
    auto& map = carried();
    std::erase_if(map, [](const auto& e) { return e.second.button.expired(); });
    if (!indexPath) {
        map.erase(button.get());
        return;
    }
    map[button.get()] = Carried{button, *indexPath};
}

}  // namespace kvr
