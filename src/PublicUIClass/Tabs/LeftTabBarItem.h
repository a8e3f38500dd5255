#pragma once
// One tab of the left tab bar: icon, caption, their selected looks and a red dot whose
// every change reaches the tab views that show the item.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"

namespace ui {
class Image;
}

namespace kvr {

class LeftTabBarItem {
public:
    static std::shared_ptr<LeftTabBarItem> init();
    static std::shared_ptr<LeftTabBarItem> initWithImageTitle(std::shared_ptr<ui::Image> image, std::string title);

    std::shared_ptr<ui::Image> image;
    std::optional<std::string> title;
    std::shared_ptr<ui::Image> selectedImage;
    std::optional<ui::Color> selectedImageTintColor;
    ui::Color titleColor = ui::Color::gray();
    ui::Color selectedTitleTintColor;

    bool showRedIcon() const { return showRedIcon_; }
    void setShowRedIcon(bool show);

    // Hears every change of the dot until the returned token is dropped.
    using Observer = std::function<void(bool showRedIcon)>;
    std::shared_ptr<void> observeShowRedIcon(Observer observer);

    LeftTabBarItem();

private:
    bool showRedIcon_ = false;
    std::vector<std::weak_ptr<Observer>> observers_;
};

}  // namespace kvr
