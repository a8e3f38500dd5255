#include "PublicUIClass/TextInput/AutoSizeTextView.h"

#include <algorithm>
#include <any>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"

namespace kvr {

void AutoSizeTextView::init() {
    PWTextView::init();
    initUI(frame());
}

AutoSizeTextView::~AutoSizeTextView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void AutoSizeTextView::initUI(const ui::Rect& frame) {
    setDelegate(sharedAs<AutoSizeTextView>());
    setReturnKeyType(ui::ReturnKeyType::Default);
    setFont(ui::Font::systemFontOfSize(14));
    setContentInset({});
    setTextColor(ui::Color::rgb255(43, 42, 40));
    setPlaceholderText("回复内容");
    textViewMinHeight_ = frame.size.height;

    accessory_ = ui::View::create({0, 0, 320, 30});
    accessory_->setBackgroundColor(ui::Color::clear());
    auto hide = ui::Button::create({ui::Screen::mainScreen().bounds().size.width - 62, 0, 52, 30});
    hide->setImageForState(ui::Image::imageNamed("button_down"), ui::ControlStateNormal);
    hide->setImageEdgeInsets({3, 3, 3, 3});
    std::weak_ptr<AutoSizeTextView> weak = sharedAs<AutoSizeTextView>();
    hide->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->hideKeyboard();
        },
        ui::ControlEventTouchUpInside);
    accessory_->addSubview(hide);

    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::KeyboardWillShowNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(this, ui::KeyboardWillHideNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
}

void AutoSizeTextView::hideKeyboard() { resignFirstResponder(); }

void AutoSizeTextView::calcuCursorPosition() {
    if (selectedRange().length != 0 || !isFirstResponder()) return;
    cursorFrame_ = caretRectForPosition(selectedRange().location);
    cursorYand2Height_ = cursorFrame_.origin.y + 2 * cursorFrame_.size.height;
}

void AutoSizeTextView::invokeShowKeyboardDelegate() {
    if (auto d = autoDelegate_.lock())
        d->showKeyboardTextViewHeightCursorEndY(keyboardDisplayFrame_, frame().size.height, cursorYand2Height_);
}

void AutoSizeTextView::keyboardWillShow(const pf::Notification& notification) {
    if (!isFirstResponder()) return;
    std::weak_ptr<AutoSizeTextView> weak = sharedAs<AutoSizeTextView>();
    pf::runOnMain([weak] {
        if (auto self = weak.lock()) self->calcuCursorPosition();
    });
    keyboardDisplayFrame_ = keyboardEndFrame(notification);
    pf::runOnMain([weak] {
        if (auto self = weak.lock()) self->invokeShowKeyboardDelegate();
    });
}

void AutoSizeTextView::keyboardWillHide(const pf::Notification& notification) {
    if (auto d = autoDelegate_.lock()) d->keyboardDisappearTextViewHeight(keyboardEndFrame(notification), frame().size.height);
}

void AutoSizeTextView::textViewDidChange(ui::TextView&) {
    const ui::Rect f = frame();
    const ui::Size fit = sizeThatFits({f.size.width, 1e30});
    setFrame({f.origin.x, f.origin.y, std::max(fit.width, f.size.width), std::max(fit.height, textViewMinHeight_)});
    calcuCursorPosition();
    if (auto d = autoDelegate_.lock()) d->textViewDidChangeWithHeightCursorEndY(frame().size.height, cursorYand2Height_);
}

}  // namespace kvr
