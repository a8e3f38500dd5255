/*
 * Builds tab bar items and stores changes to them. The two factories fill the fields of a fresh
 * item directly, while the setters store the new value first and then call notify(), so a handler
 * that reads the item back already sees the change.
 */
#include "Platform/UI/TabBarItem.h"

#include "Platform/UI/Image.h"

namespace ui {

std::shared_ptr<TabBarItem> TabBarItem::initWithTitleImageTag(const std::string& title, std::shared_ptr<Image> image,
                                                              long tag) {
    auto item = make<TabBarItem>();
    item->title_ = title;
    item->image_ = std::move(image);
    item->tag_ = tag;
    return item;
}

// Leaves the tag at 0 and, like the other factory, runs no handler, since none can be installed
// before the item is returned.
std::shared_ptr<TabBarItem> TabBarItem::initWithTitleImageSelectedImage(const std::string& title,
                                                                        std::shared_ptr<Image> image,
                                                                        std::shared_ptr<Image> selectedImage) {
    auto item = make<TabBarItem>();
    item->title_ = title;
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    return item;
}

// Notifies even when the new title equals the old one, as the setters below also do.
void TabBarItem::setTitle(const std::string& title) {
    title_ = title;
    notify();
}
void TabBarItem::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    notify();
}
void TabBarItem::setSelectedImage(std::shared_ptr<Image> image) {
    selectedImage_ = std::move(image);
    notify();
}
void TabBarItem::setBadgeValue(std::optional<std::string> value) {
    badgeValue_ = std::move(value);
    notify();
}
void TabBarItem::setBadgeColor(std::optional<Color> color) {
    badgeColor_ = color;
    notify();
}
void TabBarItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    notify();
}

}  // namespace ui
