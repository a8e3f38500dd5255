/*
 * Keeps the edited field above the keyboard by moving the whole view. The owner registers for the
 * notifications and hands over the fields; each show notification then stores the keyboard's end
 * frame and compares it with the field positions recorded at hand-over. Lifting and returning both
 * start from selfFrame_, the creation frame, so repeated shows do not add up.
 */
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"

#include <any>
#include <string>

#include "Base/Layout/UIViewCategory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"

namespace kvr {

RVTextFieldScrollView::~RVTextFieldScrollView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void RVTextFieldScrollView::RegisterKeyboardNotify() {
    auto& center = pf::NotificationCenter::defaultCenter();
    // Drops earlier registrations first, so calling this twice does not run each handler twice.
    RemoveKeyboardNotify();
    // The observers hold the view weakly, so a registration does not keep it alive. sharedAs needs
    // the view to be owned by a shared_ptr already, which rules out a call from the constructor.
    std::weak_ptr<RVTextFieldScrollView> weak = sharedAs<RVTextFieldScrollView>();
    center.addObserver(this, ui::KeyboardWillShowNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(this, ui::KeyboardWillHideNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
}

void RVTextFieldScrollView::RemoveKeyboardNotify() {
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::KeyboardWillShowNotification);
    center.removeObserver(this, ui::KeyboardWillHideNotification);
}

void RVTextFieldScrollView::handleTextFieldWithKeyboardShow(const std::vector<std::shared_ptr<ui::View>>& fields) {
    handleTextFieldWithKeyboardShowExtraHeightList(fields, {});
}

void RVTextFieldScrollView::handleTextFieldWithKeyboardShowExtraHeightList(
    const std::vector<std::shared_ptr<ui::View>>& fields, const std::vector<double>& extraHeights) {
    // The three lists are read by one index, so missing heights are filled with 0: three fields
    // with {20} give {20, 0, 0}.
    pExtraHeightList_ = extraHeights;
    while (pExtraHeightList_.size() < fields.size()) pExtraHeightList_.push_back(0);
    pTextFieldList_ = fields;
    // Positions are measured here and not again on show, so fields that move later have to be
    // handed over again. A null field still gets an entry, which keeps the indexes aligned.
    textFieldListY_.clear();
    for (const auto& field : fields)
        textFieldListY_.push_back(field ? UIViewCategory::offsetyFromSuperView(*field, nullptr) : 0);
}

void RVTextFieldScrollView::keyboardWillShow(const pf::Notification& notification) {
    textEntryConsoleLine(__func__, __LINE__, "键盘出现");
    if (pTextFieldList_.empty()) return;
    keyboardFrame_ = keyboardEndFrame(notification);
    calculateTextFieldPositionOnKeyboardAppear();
}

void RVTextFieldScrollView::calculateTextFieldPositionOnKeyboardAppear() {
    for (std::size_t i = 0; i < pTextFieldList_.size(); ++i) {
        const auto& field = pTextFieldList_[i];
        if (!field || !field->isFirstResponder()) continue;
        // A field at y 500, 40 high with 20 extra, ends at 560; a keyboard top at 480 gives an
        // overlap of 80, and a creation y of 64 becomes -16.
        const double overlap =
            textFieldListY_[i] + field->frame().size.height + pExtraHeightList_[i] - keyboardFrame_.origin.y;
        // The field already clears the keyboard, so the view stays where it is, lifted or not.
        if (overlap <= 0) continue;
        textEntryConsoleLine(__func__, __LINE__,
                             "selfFrame:" + std::to_string(selfFrame_.origin.y) +
                                 ", textFieldY:" + std::to_string(textFieldListY_[i]) +
                                 ", offsetY:" + std::to_string(overlap));
        UIViewCategory::scrollToYDurationCompletion(sharedAs<ui::View>(), selfFrame_.origin.y - overlap, 0.25,
                                                    nullptr);
    }
}

void RVTextFieldScrollView::keyboardWillHide(const pf::Notification&) {
    textEntryConsoleLine(__func__, __LINE__, "键盘消失");
    // Runs even when nothing was lifted, so a frame set after creation is replaced by the creation
    // frame here.
    UIViewCategory::scrollToDuration(sharedAs<ui::View>(), selfFrame_, 0.25);
}

}  // namespace kvr
