/*
 * Lays out a title label and an arrow button as one centred group, then turns a tap anywhere on
 * the view into a flip of the arrow. The arrow button's selected flag is the single record of the
 * state: setIconUp writes it, isIconUp reads it, and tapGesture flips it and reports the result to
 * the delegate.
 */
#include "PublicUIClass/Menus/RVNavigationDropDownView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace kvr {

std::shared_ptr<RVNavigationDropDownView> RVNavigationDropDownView::initWithFrameTitleUpIconDownIcon(
    const ui::Rect& frame, const std::string& title, std::shared_ptr<ui::Image> upIcon,
    std::shared_ptr<ui::Image> downIcon) {
    auto view = ui::make<RVNavigationDropDownView>(frame);
    view->build(title, std::move(upIcon), std::move(downIcon));
    return view;
}

void RVNavigationDropDownView::build(const std::string& title, std::shared_ptr<ui::Image> upIcon,
                                     std::shared_ptr<ui::Image> downIcon) {
    // The group is the text plus 20 points of arrow. With W = 200 and a text width of 100 the
    // label starts at (200 - 20 - 100) / 2 = 40 and the arrow spans 140 to 160, leaving 40 on both
    // sides.
    ui::Float W = frame().size.width, H = frame().size.height;
    auto font = ui::Font::boldSystemFontOfSize(16);
    ui::Float w = std::min(BaseHelper::sizeOfStringWithFont(title, font).width,
                           ui::Screen::mainScreen().bounds().size.width - 110);
    titleLabel_ = ui::Label::create(ui::Rect((W - 20 - w) / 2, 0, w, H));
    titleLabel_->setText(title);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setFont(font);
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setLineBreakMode(ui::LineBreakMode::TruncateMiddle);
    addSubview(titleLabel_);

    iconView_ = ui::Button::create(ui::Rect(titleLabel_->frame().maxX(), 0, 20, H));
    // The arrow takes no touches itself, so a tap on it counts as a tap on the title.
    iconView_->setUserInteractionEnabled(false);
    iconView_->setImageForState(std::move(upIcon), ui::ControlStateNormal);
    iconView_->setImageForState(std::move(downIcon), ui::ControlStateSelected);
    // Starts selected, so downIcon shows first and the first tap reports false.
    iconView_->setSelected(true);
    addSubview(iconView_);

    setUserInteractionEnabled(true);
    // Weak, because the view holds the recognizer and a strong capture would keep the view alive
    // through it.
    std::weak_ptr<RVNavigationDropDownView> weak = sharedAs<RVNavigationDropDownView>();
    addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGesture();
    }));
}

void RVNavigationDropDownView::setIconUp(bool up) { iconView_->setSelected(up); }

bool RVNavigationDropDownView::isIconUp() const { return iconView_->isSelected(); }

void RVNavigationDropDownView::tapGesture() {
    iconView_->setSelected(!iconView_->isSelected());
    if (auto d = delegate()) d->RVNavigationDropDownViewClickedIsUp(*this, iconView_->isSelected());
}

}  // namespace kvr
