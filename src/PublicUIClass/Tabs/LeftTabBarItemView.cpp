/*
 * Draws one tab from its item. The looks are read from the item in init() and again on each
 * setSelected(), so a changed colour or image shows at the next selection change, while the red
 * dot follows the item through an observer.
 */
#include "PublicUIClass/Tabs/LeftTabBarItemView.h"

#include "Base/Images/UIImageCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Tabs/LeftTabBarItem.h"

namespace kvr {

std::shared_ptr<LeftTabBarItemView> LeftTabBarItemView::initWithTabBarItem(
    const std::shared_ptr<LeftTabBarItem>& item) {
    // A null item is replaced by an empty one, so the rest of the class can use tabBarItem_
    // unchecked.
    return ui::make<LeftTabBarItemView>(item ? item : LeftTabBarItem::init());
}

void LeftTabBarItemView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(true);
    labelView_ = ui::Label::create();
    labelView_->setTextAlignment(ui::TextAlignment::Center);
    labelView_->setFont(ui::Font::systemFontOfSize(13));
    labelView_->setBackgroundColor(ui::Color::clear());
    labelView_->setText(tabBarItem_->title.value_or(""));
    labelView_->setTextColor(tabBarItem_->titleColor);
    addSubview(labelView_);
    imageView_ = ui::ImageView::create();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setImage(tabBarItem_->image);
    addSubview(imageView_);
    redView_ = ui::View::create(ui::Rect(0, 0, 8, 8));
    redView_->setBackgroundColor(ui::Color::red());
    // Half of the 8-point side, which makes the square a circle.
    redView_->layer()->setCornerRadius(4);
    redView_->setClipsToBounds(true);
    redView_->setHidden(true);
    addSubview(redView_);
    std::weak_ptr<ui::View> dot = redView_;
    // This view keeps the token, so the updates end with it. The callback refers to the dot weakly
    // and does nothing once it is gone.
    redIconObservation_ = tabBarItem_->observeShowRedIcon([dot](bool show) {
        if (auto view = dot.lock()) view->setHidden(!show);
    });
}

void LeftTabBarItemView::setSelected(bool selected) {
    const auto& item = *tabBarItem_;
    if (selected) {
        if (item.selectedImage)
            imageView_->setImage(item.selectedImage);
        else
            imageView_->setImage(UIImageCategory::changeImageColor(item.image, item.selectedImageTintColor));
        labelView_->setTextColor(item.selectedTitleTintColor);
    } else {
        imageView_->setImage(item.image);
        labelView_->setTextColor(item.titleColor);
    }
}

void LeftTabBarItemView::layoutSubviews() {
    View::layoutSubviews();
    // Everything is placed from the middle line. In a tab 70 by 100 the icon spans 17 to 50, the
    // caption 62 to 82, and the dot sits at x 50, y 12, rising 5 points above the icon's frame.
    const ui::Float m = bounds().size.height / 2, w = bounds().size.width;
    imageView_->setFrame(ui::Rect(0, m - 33, w, 33));
    labelView_->setFrame(ui::Rect(0, m + 12, w, 20));
    redView_->setFrame(ui::Rect(w - 20, m - 38, 8, 8));
}

}  // namespace kvr
