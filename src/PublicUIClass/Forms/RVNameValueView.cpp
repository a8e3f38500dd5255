/*
 * Assembles a row of a name and an editable value from FormRowParts, adding each part to the row
 * as it goes. The field is created ahead of the arrow so that setArrowImageView has something to
 * narrow.
 */
#include "PublicUIClass/Forms/RVNameValueView.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Forms/FormRowParts.h"

namespace kvr {

std::shared_ptr<RVNameValueView> RVNameValueView::initWithFrameLabelSize(const ui::Rect& frame, ui::Size labelSize) {
    auto row = ui::make<RVNameValueView>(frame);
    row->pLabelSize_ = labelSize;
    row->textLabel_ = FormRowParts::nameLabel(labelSize);
    row->addSubview(row->textLabel_);

    row->valueTextField_ = ui::TextField::create(FormRowParts::valueFrame(frame, labelSize));
    row->valueTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    row->valueTextField_->setBackgroundColor(ui::Color::whiteColor());
    row->valueTextField_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    row->addSubview(row->valueTextField_);

    // Set while still shown, so the field starts narrowed.
    row->setArrowImageView(FormRowParts::arrowImageView());
    // Has to follow setArrowImageView: an arrow hidden earlier would leave the field at its full
    // width.
    FormRowParts::finishArrow(*row->arrowImageView_);
    row->addSubview(row->arrowImageView_);

    row->lineView_ = FormRowParts::bottomSeparator(frame);
    row->addSubview(row->lineView_);
    return row;
}

// Passing a null or hidden view stores it but leaves the field's width alone, so width taken for
// an earlier arrow is not returned.
void RVNameValueView::setArrowImageView(std::shared_ptr<ui::ImageView> view) {
    arrowImageView_ = std::move(view);
    FormRowParts::narrowForArrow(arrowImageView_.get(), valueTextField_.get());
}

}  // namespace kvr
