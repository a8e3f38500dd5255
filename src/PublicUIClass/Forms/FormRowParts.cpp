/*
 * Builds and places the pieces that the name rows assemble. The order of use matters: a row
 * narrows its value view with narrowForArrow before finishArrow hides the arrow, because a hidden
 * arrow takes no width.
 */
#include "PublicUIClass/Forms/FormRowParts.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr::FormRowParts {

std::shared_ptr<ui::Label> nameLabel(ui::Size labelSize) {
    auto label = ui::Label::create({{0, 0}, labelSize});
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(ui::Font::systemFontOfSize(16));
    return label;
}

std::shared_ptr<ui::ImageView> arrowImageView() {
    const ui::Float screenWidth = ui::Screen::mainScreen().bounds().size.width;
    return ui::ImageView::create({screenWidth - 30, 12, 20, 20});
}

void finishArrow(ui::ImageView& arrow) {
    arrow.setImage(BaseHelper::themeImageWithImageName("right_arrow"));
    arrow.setHidden(true);
    arrow.setUserInteractionEnabled(true);
}

// A 320-wide row with a 100-wide label gives a value view at x 100 that is 220 wide. Its height is
// the label's, not the row's.
ui::Rect valueFrame(const ui::Rect& rowFrame, ui::Size labelSize) {
    return {labelSize.width, 0, rowFrame.size.width - labelSize.width, labelSize.height};
}

void narrowForArrow(const ui::ImageView* arrow, ui::View* value) {
    if (!arrow || arrow->isHidden() || !value) return;
    // Starts from the current frame, so each call with a shown arrow takes off another 35: 220
    // becomes 185, then 150.
    ui::Rect f = value->frame();
    f.size.width -= kArrowAllowance;
    value->setFrame(f);
}

std::shared_ptr<ui::View> bottomSeparator(const ui::Rect& rowFrame) {
    auto line = ui::View::create({0, rowFrame.size.height - 1, rowFrame.size.width, 1});
    line->setBackgroundColor(ui::Color::rgb255(228, 228, 229));
    return line;
}

}  // namespace kvr::FormRowParts
