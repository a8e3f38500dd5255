/*
 * Joins an answer item's model to the view that edits it: setModel fills the view, typed text goes
 * back into the same model, and the view's events travel on to the list's delegate with this cell
 * added. The view is made on first use, so init, layout and setModel can each be the first to ask
 * for it.
 */
#include "HomeWork/Compose/AnswerItemTableCell.h"

#include "Platform/Foundation/Device.h"
#include "Platform/UI/Layer.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "TAVDatas/Model/AnswerImageModel.h"

namespace kvr {

void AnswerItemTableCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (pf::Device::idiom() == pf::DeviceIdiom::Pad) {
        layer()->setCornerRadius(8);
        setClipsToBounds(true);
    }
    contentView()->addSubview(answerView());
}

const std::shared_ptr<AnswerItemView>& AnswerItemTableCell::answerView() {
    if (!answerView_) {
        answerView_ = AnswerItemView::initWithFrame({});
        answerView_->setDelegate(std::static_pointer_cast<AnswerItemViewDelegate>(sharedAs<AnswerItemTableCell>()));
    }
    return answerView_;
}

void AnswerItemTableCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    answerView()->setFrame(contentView()->bounds());
}

void AnswerItemTableCell::setModel(const std::shared_ptr<AnswerImageModel>& model) {
    model_ = model;
    answerView()->setImageModel(model);
}

void AnswerItemTableCell::answerItemViewAddImageBtnClicked(AnswerItemView&, ui::Button& button) {
    if (auto d = delegate()) d->answerItemTableCellAddImageBtnClicked(*this, button);
}

void AnswerItemTableCell::textViewDidChange(LimitTextView& textView) {
    // The model takes the text before the delegate is told, so a delegate reading the cell's model
    // already finds the new text. Without a model the event still goes on.
    if (model_) model_->setPicDesc(textView.textView()->text());
    if (auto d = delegate()) d->answerItemTableCellTextViewDidChange(*this, textView);
}

void AnswerItemTableCell::textViewDidBeginEditing(LimitTextView& textView) {
    if (auto d = delegate()) d->answerItemTableCellTextViewDidBeginEditing(*this, textView);
}

}  // namespace kvr
