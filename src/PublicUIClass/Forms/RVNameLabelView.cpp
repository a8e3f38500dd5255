/*
 * Assembles a row of a name and a display-only value from FormRowParts. The value label has to
 * exist before the arrow is set, because setArrowImageView narrows the label it finds and skips a
 * missing one.
 */
#include "PublicUIClass/Forms/RVNameLabelView.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Forms/FormRowParts.h"

namespace kvr {

std::shared_ptr<RVNameLabelView> RVNameLabelView::initWithFrameLabelSize(const ui::Rect& frame, ui::Size labelSize) {
    auto row = ui::make<RVNameLabelView>(frame);
    row->pLabelSize_ = labelSize;
    row->textLabel_ = FormRowParts::nameLabel(labelSize);
    row->addSubview(row->textLabel_);

    row->valueLabel_ = ui::Label::create(FormRowParts::valueFrame(frame, labelSize));
    row->valueLabel_->setNumberOfLines(0);
    row->valueLabel_->setBackgroundColor(ui::Color::whiteColor());
    row->addSubview(row->valueLabel_);

    // Set while still shown, so the value label starts narrowed.
    row->setArrowImageView(FormRowParts::arrowImageView());
    // Hiding the arrow does not give the 35 points back to the label.
    FormRowParts::finishArrow(*row->arrowImageView_);
    row->addSubview(row->arrowImageView_);

    row->lineView_ = FormRowParts::bottomSeparator(frame);
    row->addSubview(row->lineView_);
    return row;
}

// Only swaps the stored pointer and narrows the label; adding the new view to the row is left to
// the caller.
void RVNameLabelView::setArrowImageView(std::shared_ptr<ui::ImageView> view) {
    arrowImageView_ = std::move(view);
    FormRowParts::narrowForArrow(arrowImageView_.get(), valueLabel_.get());
}

}  // namespace kvr
