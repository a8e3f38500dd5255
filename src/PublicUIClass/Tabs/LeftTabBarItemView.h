#pragma once
// One tab on the left tab bar: an icon above a caption, with a red dot on the icon's corner.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class LeftTabBarItem;

class LeftTabBarItemView : public ui::View {
public:
    static std::shared_ptr<LeftTabBarItemView> initWithTabBarItem(const std::shared_ptr<LeftTabBarItem>& item);

    const std::shared_ptr<LeftTabBarItem>& tabBarItem() const { return tabBarItem_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& labelView() const { return labelView_; }
    const std::shared_ptr<ui::View>& redView() const { return redView_; }

    void setSelected(bool selected);
    void layoutSubviews() override;

protected:
    explicit LeftTabBarItemView(std::shared_ptr<LeftTabBarItem> item) : tabBarItem_(std::move(item)) {}
    void init() override;

private:
    std::shared_ptr<LeftTabBarItem> tabBarItem_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> labelView_;
    std::shared_ptr<ui::View> redView_;
    std::shared_ptr<void> redIconObservation_;
};

}  // namespace kvr
