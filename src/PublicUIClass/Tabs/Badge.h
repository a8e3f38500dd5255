#pragma once
// A small red dot at the top-right corner of a tab bar item's icon. The values live with
// the item (created on first use, gone with it). The dot is placed once, at its first
// reading: an item not yet shown in a tab bar gets a dot attached to nothing.

#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class TabBarItem;
class View;
}  // namespace ui

namespace kvr {

struct Badge {
    using Item = std::shared_ptr<ui::TabBarItem>;

    // The dot, made and placed on the first reading.
    static std::shared_ptr<ui::View> badge(const Item& item);
    static void initBadge(const Item& item);

    static bool showBadge(const Item& item);
    static void setShowBadge(const Item& item, bool show);
    static void hiddenBadge(const Item& item, bool hidden);

    static ui::Color badgeColor(const Item& item);
    static void setBadgeColor(const Item& item, const ui::Color& color);
    static float badgeSize(const Item& item);
    static void setBadgeSize(const Item& item, ui::Float size);
    static float badgeOriginX(const Item& item);
    static void setBadgeOriginX(const Item& item, ui::Float x);
    static float badgeOriginY(const Item& item);
    static void setBadgeOriginY(const Item& item, ui::Float y);

    static void refreshBadge(const Item& item);
};

}  // namespace kvr
