/*
 * Runs a text box with a send button whose look follows whether the box holds text. The button and
 * the return key both end in sendMessage, which passes the text on and leaves the box as it was.
 * createFields makes the two controls and createViews places and wires them, so the fields must
 * exist before createViews runs. The delegate is held weakly and can veto edits before the bar
 * looks at them.
 */
#include "PublicUIClass/ChatInput/ChatToolHelperView.h"

#include <cmath>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Buttons/CustomButton.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"

namespace kvr {

namespace {
// Shared by the initial layout and both state changes, so the disabled look stays the same in
// each.
const ui::Color kDisabledGrey = ui::Color::rgb255(216, 216, 216);
}

void ChatToolHelperView::init() {
    BaseView::init();
    setBackgroundColor(ui::Color::rgb255(230, 230, 230));
}

void ChatToolHelperView::createFields() {
    sendBtn_ = CustomButton::initWithFrame({});
    placeHolderTextView_ = PlaceholderTextView::initWithFrame();
    // This size lasts until createViews sets 15.
    placeHolderTextView_->setFont(ui::Font::systemFontOfSize(13));
}

void ChatToolHelperView::createViews() {
    const ui::Float s = ui::Screen::mainScreen().bounds().size.width;
    auto line = ui::ImageView::create({0, 0, viewSize().width, 2});
    line->setBackgroundColor(ui::Color::rgba(0.873, 0.873, 0.878, 1));
    addSubview(line);

    // On a 320-point screen the box spans 5 to 265 and the button 270 to 316.
    placeHolderTextView_->setFrame({5, 6, s - 60, 32});
    placeHolderTextView_->setBackgroundColor(ui::Color::whiteColor());
    placeHolderTextView_->setFont(ui::Font::systemFontOfSize(15));
    placeHolderTextView_->layer()->setCornerRadius(5);
    placeHolderTextView_->layer()->setBorderWidth(1);
    placeHolderTextView_->layer()->setBorderColor(ui::Color::white(0.71, 1));
    placeHolderTextView_->setDelegate(sharedAs<ChatToolHelperView>());
    addSubview(placeHolderTextView_);

    sendBtn_->setFrame({std::floor(s - 50), 8, 46, 28});
    sendBtn_->setTitleForState("发送", ui::ControlStateNormal);
    sendBtn_->setTitleColorForState(ui::Color::gray(), ui::ControlStateNormal);
    sendBtn_->setBackgroundColor(kDisabledGrey);
    sendBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    sendBtn_->setAlpha(1);
    // The box starts empty, so the button ignores touches until textViewDidChange sees text.
    sendBtn_->setUserInteractionEnabled(false);
    sendBtn_->layer()->setCornerRadius(3);
    sendBtn_->setClipsToBounds(true);
    // The button belongs to this view, so its action holds the view weakly to avoid an ownership
    // cycle.
    std::weak_ptr<ChatToolHelperView> weak = sharedAs<ChatToolHelperView>();
    sendBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->sendMessage();
        },
        ui::ControlEventTouchUpInside);
    addSubview(sendBtn_);
}

bool ChatToolHelperView::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                                       const std::string& text) {
    // The delegate is asked first, and an explicit false ends the matter, even for the return key.
    // Both nullopt and true fall through to the bar's own handling.
    if (auto d = delegate_.lock())
        if (auto answer = d->textViewShouldChangeTextInRangeReplacementText(textView, range, text); answer && !*answer)
            return false;
    // Matches a lone newline, so pasted text that merely contains one is inserted as usual.
    // Returning false keeps the newline out of the box.
    if (text == "\n") {
        sendMessage();
        return false;
    }
    return true;
}

void ChatToolHelperView::textViewDidChange(ui::TextView& textView) {
    // Tests the untrimmed text: a single space lights the button, yet sendMessage drops it after
    // trimming.
    const bool filled = !textView.text().empty();
    auto button = sendBtn_;
    // The closure holds the button itself, so it does not depend on this view staying alive.
    ui::View::animateWithDurationAnimations(0.3, [button, filled] {
        button->setBackgroundColor(filled ? ThemeColorHelper::currentThemeColor() : kDisabledGrey);
        button->setTitleColorForState(filled ? ui::Color::whiteColor() : ui::Color::gray(), ui::ControlStateNormal);
        button->setUserInteractionEnabled(filled);
        button->setEnabled(filled);
    });
}

void ChatToolHelperView::sendMessage() {
    const std::string text = pf::Text::trimWhitespaceAndNewlines(placeHolderTextView_->text());
    if (text.empty()) return;
    if (auto d = delegate_.lock()) d->sendText(text);
}

void ChatToolHelperView::setSendBtnEnable(bool enable) {
    auto button = sendBtn_;
    ui::View::animateWithDurationAnimations(0.3, [button, enable] {
        button->setBackgroundColor(enable ? ThemeColorHelper::currentThemeColor() : kDisabledGrey);
        button->setEnabled(enable);
    });
}

void ChatToolHelperView::resignTextView() { placeHolderTextView_->resignFirstResponder(); }

void ChatToolHelperView::resetText() {
    // Empties the box and sets the button state directly, without relying on a change callback for
    // text set by code.
    placeHolderTextView_->setText("");
    setSendBtnEnable(false);
}

void ChatToolHelperView::setPlaceholderText(const std::string& text) { placeHolderTextView_->setPlaceholder(text); }

}  // namespace kvr
