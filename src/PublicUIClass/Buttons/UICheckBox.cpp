/*
 * Sets up the two state images and one tap handler, which flips the selected state and then
 * informs the delegate. The setup in initCheckBox runs from init and again from the factories that
 * take a checked state or icon names, so it has to bear repetition.
 */
#include "PublicUIClass/Buttons/UICheckBox.h"

#include "Platform/UI/Image.h"

namespace kvr {

std::shared_ptr<UICheckBox> UICheckBox::initWithFrame(const ui::Rect& frame) { return ui::make<UICheckBox>(frame); }

std::shared_ptr<UICheckBox> UICheckBox::initWithFrameIsChecked(const ui::Rect& frame, bool checked) {
    auto box = initWithFrame(frame);
    box->setSelected(checked);
    box->initCheckBox();
    return box;
}

std::shared_ptr<UICheckBox> UICheckBox::initWithFrameIconArray(const ui::Rect& frame, std::vector<std::string> icons) {
    auto box = initWithFrame(frame);
    box->setIconArray(std::move(icons));
    box->initCheckBox();
    return box;
}

void UICheckBox::init() {
    Button::init();
    initCheckBox();
}

std::vector<std::string> UICheckBox::iconArray() const {
    std::lock_guard lock(iconMutex_);
    return iconArray_;
}

void UICheckBox::setIconArray(std::vector<std::string> icons) {
    std::lock_guard lock(iconMutex_);
    iconArray_ = std::move(icons);
}

void UICheckBox::initCheckBox() {
    // Takes a copy, so the mutex is free again when setIconArray locks it below.
    auto icons = iconArray();
    if (icons.empty()) {
        icons = {"radio", "radio_over"};
        setIconArray(icons);
    }
    // A single name leaves the images of an earlier pass in place.
    if (icons.size() >= 2) {
        setAdjustsImageWhenHighlighted(false);
        setImageEdgeInsets(ui::EdgeInsets{3, 3, 3, 3});
        setImageForState(ui::Image::imageNamed(icons[0]), ui::ControlStateNormal);
        setImageForState(ui::Image::imageNamed(icons[1]), ui::ControlStateSelected);
    }
    // Registers the tap once however often the setup runs; a second handler would flip the state
    // back within the same tap.
    if (!tapRegistered_) {
        tapRegistered_ = true;
        std::weak_ptr<UICheckBox> weak = sharedAs<UICheckBox>();
        addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->selectedClick();
            },
            ui::ControlEventTouchUpInside);
    }
}

void UICheckBox::selectedClick() {
    setSelected(!isSelected());
    if (auto observer = delegate()) observer->selectedEvent(*this);
}

}  // namespace kvr
