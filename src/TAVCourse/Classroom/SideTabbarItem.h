#pragma once
// One tab or action button of the side tab bar: caption, two icons and the action that
// hears the tab's selected state (or, in the other form, also where the tab is).

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
class View;
}  // namespace ui

namespace kvr {

class SideTabbarItem {
public:
    using ActionBlock = std::function<void(bool selected)>;
    using ActionWithFrameBlock = std::function<void(bool selected, ui::Rect frame)>;

    // A missing action is replaced by one that only writes a console line.
    static std::shared_ptr<SideTabbarItem> initWithTitleAndImageAndSelectImageAndActionBlock(
        const std::string& title, std::shared_ptr<ui::Image> image, std::shared_ptr<ui::Image> selectedImage,
        ActionBlock action);
    static std::shared_ptr<SideTabbarItem> initWithTitleAndImageAndSelectImageAndActionWithFrameBlockToView(
        const std::string& title, std::shared_ptr<ui::Image> image, std::shared_ptr<ui::Image> selectedImage,
        ActionWithFrameBlock action, std::shared_ptr<ui::View> toView);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    const std::shared_ptr<ui::Image>& selectedImage() const { return selectedImage_; }
    const ActionBlock& actionBlock() const { return actionBlock_; }
    const ActionWithFrameBlock& actionWithFrameBlock() const { return actionWithFrameBlock_; }
    const std::shared_ptr<ui::View>& toView() const { return toView_; }
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool on) { isSelected_ = on; }

private:
    SideTabbarItem() = default;

    std::string title_;
    std::shared_ptr<ui::Image> image_;
    std::shared_ptr<ui::Image> selectedImage_;
    ActionBlock actionBlock_;
    ActionWithFrameBlock actionWithFrameBlock_;
    bool isSelected_ = false;
    std::shared_ptr<ui::View> toView_;
};

}  // namespace kvr
