/*
 * Builds an icon, a title and an optional subtitle, and switches them between a normal and a
 * pressed look. Touch events go through click to setSelected and on to applyLook, which setEnabled
 * and setIconImage also use. The icon is recoloured by keeping its source picture and two tinted
 * copies, which refreshTintedIcons renews before a look is applied.
 */
#include "PublicUIClass/Buttons/VUMIconTextButton.h"

#include "Base/Images/UIImageCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

std::shared_ptr<VUMIconTextButton> VUMIconTextButton::initWithFrameTitleSubTitle(const ui::Rect& frame,
                                                                                std::string title,
                                                                                std::string subTitle) {
    auto button = ui::make<VUMIconTextButton>(frame, std::move(title), std::move(subTitle));
    // Runs after construction because sharedAs needs the button to be owned by a shared pointer
    // already.
    button->initUI(frame);
    return button;
}

void VUMIconTextButton::initUI(const ui::Rect& rect) {
    const ui::Float W = rect.size.width, H = rect.size.height;
    selectedColor_ = ui::Color::lightGray();
    layer()->setBorderWidth(1);
    // Leaves 10 points above and below the icon: a height of 60 gives a side of 40.
    const ui::Float side = H - 20;
    iconImgView = ui::ImageView::create(ui::Rect(10, 10, side, side));
    addSubview(iconImgView);
    UIViewCategory::setUIViewMiddle(*iconImgView);
    // Read after setUIViewMiddle, so the texts follow wherever that call leaves the icon.
    const ui::Float textX = iconImgView->frame().maxX() + 10;
    topTitleLabel = ui::Label::create(
        ui::Rect(textX, iconImgView->frame().origin.y - 2, W - iconImgView->frame().maxY(), 20));
    topTitleLabel->setText(title_);
    topTitleLabel->setFont(ui::Font::systemFontOfSize(14));
    topTitleLabel->setBackgroundColor(ui::Color::clear());
    addSubview(topTitleLabel);
    if (!subTitle_.empty()) {
        subTitleLabel = ui::Label::create(
            ui::Rect(textX, topTitleLabel->frame().maxY() + 1, topTitleLabel->frame().size.width, 20));
        subTitleLabel->setText(subTitle_);
        subTitleLabel->setFont(ui::Font::systemFontOfSize(13));
        subTitleLabel->setBackgroundColor(ui::Color::clear());
        addSubview(subTitleLabel);
    } else {
        UIViewCategory::setUIViewMiddle(*topTitleLabel);
    }
    // Touch down turns the pressed look on and the lift or cancel that ends the touch flips it
    // back. The weak reference keeps the button from owning itself through its own handler.
    std::weak_ptr<VUMIconTextButton> weak = sharedAs<VUMIconTextButton>();
    addTargetActionForControlEvents(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->click();
        },
        ui::ControlEventTouchDown | ui::ControlEventTouchUpInside | ui::ControlEventTouchUpOutside |
            ui::ControlEventTouchCancel);
}

void VUMIconTextButton::refreshTintedIcons() {
    auto shown = iconImgView->image();
    // A picture put straight on iconImgView becomes the new source. The tinted copies are
    // excluded, or a tint would be taken from an already tinted picture.
    if (shown && shown != normalImage_ && shown != selectedImage_) sourceImage_ = shown;
    if (!sourceImage_ || !themeColor_) return;
    normalImage_ = UIImageCategory::changeImageColor(sourceImage_, *themeColor_);
    selectedImage_ = UIImageCategory::changeImageColor(sourceImage_, selectedColor_);
}

void VUMIconTextButton::setIconImage(std::shared_ptr<ui::Image> image) {
    iconImgView->setImage(image);
    sourceImage_ = std::move(image);
    refreshTintedIcons();
    applyLook(selectedFlag_ || !isEnabled());
}

void VUMIconTextButton::setThemeColor(const ui::Color& colour) {
    themeColor_ = colour;
    layer()->setBorderColor(colour);
    refreshTintedIcons();
    if (normalImage_) iconImgView->setImage(normalImage_);
    topTitleLabel->setTextColor(colour);
}

void VUMIconTextButton::applyLook(bool pressed) {
    refreshTintedIcons();
    const auto& image = pressed ? selectedImage_ : normalImage_;
    // A picture without tinted copies yet stays as it is rather than vanishing.
    if (image) iconImgView->setImage(image);
    const ui::Color colour = pressed ? selectedColor_ : themeColor_.value_or(ui::Color::whiteColor());
    layer()->setBorderColor(colour);
    topTitleLabel->setTextColor(colour);
    if (subTitleLabel) subTitleLabel->setTextColor(colour);
}

void VUMIconTextButton::click() {
    // Without a theme colour there are no tinted copies, so the first touch settles on white.
    if (!themeColor_) setThemeColor(ui::Color::whiteColor());
    selectedFlag_ = !selectedFlag_;
    setSelected(selectedFlag_);
}

// Leaves selectedFlag_ alone, so the next touch flips from the last touch and not from the look
// set here.
void VUMIconTextButton::setSelected(bool selected) {
    if (!iconImgView) return;  // before the views exist
    applyLook(selected);
}

void VUMIconTextButton::setEnabled(bool enabled) {
    Button::setEnabled(enabled);
    if (!iconImgView) return;
    applyLook(!enabled);
}

// Shrinks the title to its text and centres icon and title as one group. In a 200-wide button with
// the icon at 10 to 50 and the title at 60 to 120, the group is 110 wide; the icon moves to 45 and
// the title to 95, leaving 45 on both sides.
void VUMIconTextButton::setCenterForOnlyTopTitle() {
    topTitleLabel->sizeToFit();
    const ui::Rect icon = iconImgView->frame(), title = topTitleLabel->frame();
    const ui::Float w = title.maxX() - icon.origin.x;
    // Measured before either view moves, so the original gap survives.
    const ui::Float gap = title.origin.x - icon.maxX();
    UIViewCategory::setFrameX(*iconImgView, (frame().size.width - w) / 2);
    UIViewCategory::setFrameX(*topTitleLabel, iconImgView->frame().maxX() + gap);
}

}  // namespace kvr
