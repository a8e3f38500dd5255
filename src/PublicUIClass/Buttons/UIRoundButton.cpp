/*
 * Applies the colours, corner and border once at creation, then lets each layout pass choose the
 * border colour from the selected state. The title colours are left to the platform's per-state
 * handling.
 */
#include "PublicUIClass/Buttons/UIRoundButton.h"

namespace kvr {

std::shared_ptr<UIRoundButton> UIRoundButton::initWithFrameTitleColorSelectTitleColorBorderColorSelectedBColor(
    const ui::Rect& frame, const ui::Color& titleColor, const ui::Color& selectTitleColor,
    const ui::Color& borderColor, const ui::Color& selectedBColor) {
    auto button = ui::make<UIRoundButton>(frame);
    button->setTitleColorForState(titleColor, ui::ControlStateNormal);
    button->setTitleColorForState(selectTitleColor, ui::ControlStateHighlighted);
    button->setTitleColorForState(selectTitleColor, ui::ControlStateSelected);
    button->layer()->setCornerRadius(5);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(borderColor);
    // Both colours are kept because the layer holds just one border colour at a time.
    button->bordColor = borderColor;
    button->selectedBordColor = selectedBColor;
    return button;
}

void UIRoundButton::layoutSubviews() {
    Button::layoutSubviews();
    layer()->setBorderColor(isSelected() ? selectedBordColor : bordColor);
}

}  // namespace kvr
