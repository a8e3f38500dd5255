#pragma once
// A reply box that grows with its text (never below its creation height, never narrower),
// with a keyboard-hide button for above the keyboard; it tells its delegate the keyboard's
// frame, its own height and where the caret ends.

#include <memory>

#include "PublicUIClass/TextInput/PWTextView.h"

namespace pf {
struct Notification;
}

namespace ui {
class Button;
}

namespace kvr {

class AutoSizeTextViewDelegate {
public:
    virtual ~AutoSizeTextViewDelegate() = default;
    virtual void showKeyboardTextViewHeightCursorEndY(ui::Rect keyboardFrame, ui::Float height, ui::Float cursorEndY) {
        (void)keyboardFrame, (void)height, (void)cursorEndY;
    }
    virtual void keyboardDisappearTextViewHeight(ui::Rect keyboardFrame, ui::Float height) {
        (void)keyboardFrame, (void)height;
    }
    virtual void textViewDidChangeWithHeightCursorEndY(ui::Float height, ui::Float cursorEndY) {
        (void)height, (void)cursorEndY;
    }
};

class AutoSizeTextView : public PWTextView, public ui::TextViewDelegate {
public:
    static std::shared_ptr<AutoSizeTextView> initWithFrame(const ui::Rect& frame) {
        return ui::make<AutoSizeTextView>(frame);
    }
    ~AutoSizeTextView() override;

    std::shared_ptr<AutoSizeTextViewDelegate> delegateOfAutoSizeTextView() const { return autoDelegate_.lock(); }
    void setDelegateOfAutoSizeTextView(const std::shared_ptr<AutoSizeTextViewDelegate>& d) { autoDelegate_ = d; }
    void setPlaceholderTest(const std::string& text) { setPlaceholderText(text); }
    // The clear bar with the keyboard-hide button a host shows above the keyboard.
    const std::shared_ptr<ui::View>& inputAccessoryView() const { return accessory_; }
    ui::Float textViewMinHeight() const { return textViewMinHeight_; }
    ui::Float cursorYand2Height() const { return cursorYand2Height_; }
    ui::Rect keyboardDisplayFrame() const { return keyboardDisplayFrame_; }

    void hideKeyboard();
    void calcuCursorPosition();
    void invokeShowKeyboardDelegate();
    void keyboardWillShow(const pf::Notification& notification);
    void keyboardWillHide(const pf::Notification& notification);
    void textViewDidChange(ui::TextView& textView) override;

protected:
    explicit AutoSizeTextView(const ui::Rect& frame) : PWTextView(frame) {}
    void init() override;

private:
    void initUI(const ui::Rect& frame);
    ui::Rect keyboardDisplayFrame_{};
    ui::Float textViewMinHeight_ = 0;
    ui::Float cursorYand2Height_ = 0;
    ui::Rect cursorFrame_{};
    std::weak_ptr<AutoSizeTextViewDelegate> autoDelegate_;
    std::shared_ptr<ui::View> accessory_;
};

}  // namespace kvr
