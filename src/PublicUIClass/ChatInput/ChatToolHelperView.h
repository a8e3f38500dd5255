/*
 * Declares the input bar and the delegate it talks to. The bar is itself the text box's delegate,
 * so typing reaches it first and is offered to the outer delegate from there.
 */
#pragma once
// A one-line input bar: a hint text box and a "发送" button. It hands the trimmed text to
// its delegate (never a blank one) and leaves emptying the box to resetText.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseView.h"
#include "Platform/UI/TextView.h"

namespace ui {
class ImageView;
}

namespace kvr {

class CustomButton;
class PlaceholderTextView;

// Methods have default bodies, so an implementer overrides just what it needs.
class ChatToolsViewHelperDelegate {
public:
    virtual ~ChatToolsViewHelperDelegate() = default;
    virtual void sendText(const std::string& text) { (void)text; }
    // nullopt: not implemented.
    virtual std::optional<bool> textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView,
                                                                               ui::TextRange range,
                                                                               const std::string& text) {
        (void)textView, (void)range, (void)text;
        // Keeps "no opinion" apart from true and false; the bar blocks an edit on false alone.
        return std::nullopt;
    }
};

class ChatToolHelperView : public BaseView, public ui::TextViewDelegate {
public:
    static std::shared_ptr<ChatToolHelperView> initWithFrame(const ui::Rect& frame) {
        return ui::make<ChatToolHelperView>(frame);
    }

    // Both controls are null until createFields has run.
    const std::shared_ptr<CustomButton>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<PlaceholderTextView>& placeHolderTextView() const { return placeHolderTextView_; }
    // Gives null once the delegate has been destroyed, so test the result before use.
    std::shared_ptr<ChatToolsViewHelperDelegate> chatToolsViewHelperDelegate() const { return delegate_.lock(); }
    void setChatToolsViewHelperDelegate(const std::shared_ptr<ChatToolsViewHelperDelegate>& d) { delegate_ = d; }

    // Colour and enabled state only (animated).
    void setSendBtnEnable(bool enable);
    void resignTextView();
    void resetText();
    void setPlaceholderText(const std::string& text);
    // Public so that a send can be triggered from code; it does nothing for blank text.
    void sendMessage();

    void createFields() override;
    void createViews() override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;

protected:
    explicit ChatToolHelperView(const ui::Rect& frame) : BaseView(frame) {}
    void init() override;

private:
    std::shared_ptr<CustomButton> sendBtn_;
    std::shared_ptr<PlaceholderTextView> placeHolderTextView_;
    // Weak, so the bar does not keep its owner alive; the owner must hold the delegate elsewhere.
    std::weak_ptr<ChatToolsViewHelperDelegate> delegate_;
};

}  // namespace kvr
