/*
 * Shows a small dot on the icon of a tab bar item. The dot and its settings live in one table
 * keyed by the item's address, which valuesOf() cleans and fills on each access. The first request
 * for the dot creates it, searches the windows for the item's button and attaches it there,
 * hidden. Setters store a value and then call refreshBadge(), which applies position, size and
 * colour together.
 */
#include "PublicUIClass/Tabs/Badge.h"

#include <algorithm>
#include <map>

#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// Where the tab bar's item button draws its icon: centred, 5 points from the top, the
// image's size (25 x 25 without one), kept inside the button above the title.
ui::Rect iconRectInButton(const ui::View& button, const ui::TabBarItem& item, bool selected) {
    // The selected picture counts only while the item is selected and has one; otherwise the
    // normal picture gives the size.
    auto image = selected && item.selectedImage() ? item.selectedImage() : item.image();
    ui::Size s = image ? image->size() : ui::Size{25, 25};
    ui::Rect b = button.bounds();
    s.width = std::min(s.width, b.size.width);
    // A button 49 high leaves at most 30 for the icon, so 25 fits; one 40 high cuts it to 21. The
    // lower bound keeps a very low button from giving a negative height.
    s.height = std::max(ui::Float(0), std::min(s.height, b.size.height - 5 - 12 - 2));
    return ui::Rect((b.size.width - s.width) / 2, 5, s.width, s.height);
}

// What is kept for one item. The weak owner tells a living item from an address left behind,
// without keeping the item alive.
struct Values {
    std::weak_ptr<ui::TabBarItem> owner;
    std::shared_ptr<ui::View> badge;
    ui::Color color = ui::Color::red();
    float size = 8;
    float originX = 0;
    float originY = 0;
    bool show = false;
};

// Built on first use and shared by all calls in the process.
std::map<const ui::TabBarItem*, Values>& table() {
    static std::map<const ui::TabBarItem*, Values> values;
    return values;
}

// Finds or creates the item's entry; the item must not be null. The returned reference stays valid
// while other entries are added or erased, as std::map doesn't move its nodes, so callers may hold
// it across further calls here.
Values& valuesOf(const Badge::Item& item) {
    auto& t = table();
    // Values of items that are gone go with them (an address may be reused).
    for (auto it = t.begin(); it != t.end();)
        it = it->second.owner.expired() ? t.erase(it) : std::next(it);
    auto& v = t[item.get()];
    // A fresh entry has no owner yet, which counts as expired, so it is filled in and tied to the
    // item here.
    if (v.owner.expired()) {
        v = Values();
        v.owner = item;
    }
    return v;
}

// The item's button in a tab bar of a live window, or nullptr.
std::shared_ptr<ui::Control> buttonOf(const Badge::Item& item, bool* selected) {
    // Walks the view trees with an explicit stack instead of recursion and stops at the first tab
    // bar that lists the item. The selected flag is written only on a match, so the caller sets it
    // beforehand.
    std::vector<std::shared_ptr<ui::View>> stack;
    for (auto& w : ui::Application::shared().windows()) stack.push_back(w);
    while (!stack.empty()) {
        auto v = stack.back();
        stack.pop_back();
        if (auto bar = std::dynamic_pointer_cast<ui::TabBar>(v)) {
            const auto& items = bar->items();
            auto it = std::find(items.begin(), items.end(), item);
            if (it != items.end()) {
                *selected = bar->selectedItem() == item;
                return bar->buttonAtIndex(static_cast<long>(it - items.begin()));
            }
        }
        for (auto& s : v->subviews()) stack.push_back(s);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<ui::View> Badge::badge(const Item& item) {
    if (!item) return nullptr;
    auto& v = valuesOf(item);
    if (!v.badge) {
        // The view is stored before initBadge() runs, so that call finds it and doesn't make a
        // second one.
        v.badge = ui::View::create();
        initBadge(item);
    }
    return v.badge;
}

// Attaches the dot and resets it to a hidden red one of size 8. This is the one place that gives
// it a parent, so the item's tab bar has to be in a window by then.
void Badge::initBadge(const Item& item) {
    auto& v = valuesOf(item);
    if (!v.badge) v.badge = ui::View::create();
    bool selected = false;
    if (auto button = buttonOf(item, &selected)) {
        // The icon position is worked out from the button's bounds, so pending layout is finished
        // first.
        button->layoutIfNeeded();
        ui::Rect icon = iconRectInButton(*button, *item, selected);
        // A holder over the icon stands for the icon view: the dot is placed in its coordinates.
        auto holder = ui::View::create(icon);
        // Touches must pass through to the button, or the icon area would stop selecting the tab.
        holder->setUserInteractionEnabled(false);
        // The dot may stick out: on an icon 25 wide it starts at 20 and, 8 wide, ends at 28.
        holder->setClipsToBounds(false);
        button->addSubview(holder);
        holder->addSubview(v.badge);
        v.originX = static_cast<float>(icon.size.width - 5);
        v.originY = 0;
    }
    // Colour and size return to their defaults here, so custom values have to be set once the dot
    // exists.
    v.color = ui::Color::red();
    v.size = 8;
    refreshBadge(item);
    v.badge->setHidden(true);
}

bool Badge::showBadge(const Item& item) { return item && valuesOf(item).show; }

void Badge::setShowBadge(const Item& item, bool show) {
    if (!item) return;
    // This call comes first because it may create the dot, which starts hidden; the flag is then
    // stored separately, so calling hiddenBadge() directly leaves showBadge() unchanged.
    hiddenBadge(item, !show);
    valuesOf(item).show = show;
}

void Badge::hiddenBadge(const Item& item, bool hidden) {
    if (auto dot = badge(item)) dot->setHidden(hidden);
}

// These getters answer a null item with the same defaults a new entry holds.
ui::Color Badge::badgeColor(const Item& item) { return item ? valuesOf(item).color : ui::Color::red(); }
float Badge::badgeSize(const Item& item) { return item ? valuesOf(item).size : 8; }
float Badge::badgeOriginX(const Item& item) { return item ? valuesOf(item).originX : 0; }
float Badge::badgeOriginY(const Item& item) { return item ? valuesOf(item).originY : 0; }

void Badge::setBadgeColor(const Item& item, const ui::Color& color) {
    if (!item) return;
    valuesOf(item).color = color;
    refreshBadge(item);
}

void Badge::setBadgeSize(const Item& item, ui::Float size) {
    if (!item) return;
    valuesOf(item).size = static_cast<float>(size);
    refreshBadge(item);
}

void Badge::setBadgeOriginX(const Item& item, ui::Float x) {
    if (!item) return;
    valuesOf(item).originX = static_cast<float>(x);
    refreshBadge(item);
}

void Badge::setBadgeOriginY(const Item& item, ui::Float y) {
    if (!item) return;
    valuesOf(item).originY = static_cast<float>(y);
    refreshBadge(item);
}

void Badge::refreshBadge(const Item& item) {
    if (!item) return;
    auto& v = valuesOf(item);
    // Without a dot the new value just stays in the table.
    if (!v.badge) return;
    v.badge->setFrame(ui::Rect(v.originX, v.originY, v.size, v.size));
    v.badge->setBackgroundColor(v.color);
    // Half the size makes the square a circle: 8 gives a radius of 4.
    v.badge->layer()->setCornerRadius(v.size / 2.0);
}

}  // namespace kvr
