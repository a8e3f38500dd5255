/*
 * Builds a form row from a name label, a value label, an arrow picture and a bottom separator,
 * added in that order, so later parts lie above earlier ones. The value label takes the width the
 * name label leaves: a 320-point row with a 100-point label gives it 220, before the arrow takes
 * its share.
 */
#include "PublicUIClass/PublicView/RVNameLabelView.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/PublicView/FormRowParts.h"

namespace kvr {

std::shared_ptr<RVNameLabelView> RVNameLabelView::initWithFrameLabelSize(const ui::Rect& frame, ui::Size labelSize) {
    auto row = ui::make<RVNameLabelView>(frame);
    row->pLabelSize_ = labelSize;
    row->textLabel_ = FormRowParts::nameLabel(labelSize);
    row->addSubview(row->textLabel_);

    row->valueLabel_ = ui::Label::create(
        {row->textLabel_->frame().maxX(), 0, frame.size.width - labelSize.width, labelSize.height});
    row->valueLabel_->setNumberOfLines(0);
    row->valueLabel_->setBackgroundColor(ui::Color::whiteColor());
    row->addSubview(row->valueLabel_);

    // Set while still shown, so the value label starts narrowed.
    row->setArrowImageView(FormRowParts::arrowImageView());
    FormRowParts::finishArrow(*row->arrowImageView_);
    row->addSubview(row->arrowImageView_);

    row->lineView_ = FormRowParts::bottomSeparator(frame);
    row->addSubview(row->lineView_);
    return row;
}

void RVNameLabelView::setArrowImageView(std::shared_ptr<ui::ImageView> view) {
    arrowImageView_ = std::move(view);
    // The allowance comes off the value label's current width, so that label must exist before the
    // arrow is set; a null or hidden arrow leaves the width alone.
    if (arrowImageView_ && !arrowImageView_->isHidden() && valueLabel_) {
        ui::Rect f = valueLabel_->frame();
        f.size.width -= FormRowParts::kArrowAllowance;
        valueLabel_->setFrame(f);
    }
}

}  // namespace kvr
