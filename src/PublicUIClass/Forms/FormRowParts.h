#pragma once
// The parts the name rows share: the name label, the right arrow and the bottom separator.

#include <memory>

#include "Platform/UI/Geometry.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

namespace kvr::FormRowParts {

// At (0, 0) of the label size, left-aligned, system font 16.
std::shared_ptr<ui::Label> nameLabel(ui::Size labelSize);
// At the screen's right edge.
std::shared_ptr<ui::ImageView> arrowImageView();
// Gives it "right_arrow", hides it and lets it take touches.
void finishArrow(ui::ImageView& arrow);
// One point high along the row's bottom, e4e4e5.
std::shared_ptr<ui::View> bottomSeparator(const ui::Rect& rowFrame);
// How much a shown arrow takes off the value view.
constexpr ui::Float kArrowAllowance = 35;
// The value view's place: right of the name label, over the rest of the row.
ui::Rect valueFrame(const ui::Rect& rowFrame, ui::Size labelSize);
// Takes the allowance off `value` when `arrow` is there and shown.
void narrowForArrow(const ui::ImageView* arrow, ui::View* value);

}  // namespace kvr::FormRowParts
