/*
 * Joins a view to the keyboard's typing by overriding the TextInput hooks, so that typed changes
 * land in one attributed storage that also serves the getters, measuring and drawing. The view's
 * own font, colour and alignment stand in for attributes that storage lacks. The editable and
 * selectable flags decide whether it can take the focus, accept typing and show the keyboard.
 */
#pragma once
// A multi-line editable text with typing attributes, insets and its own scrolling offset,
// driven by the keyboard's typing like the text field.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextInput.h"
#include "Platform/UI/View.h"

namespace ui {

class TextView;
class TextLayout;

// Posted after a typed change, once the delegate has been told, with the view as its object.
inline constexpr const char* TextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// The default bodies allow everything and do nothing, so a delegate overrides just the calls it
// cares about.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // Asked before the focus moves; false leaves the view out of editing.
    virtual bool textViewShouldBeginEditing(TextView& textView) { (void)textView; return true; }
    virtual void textViewDidBeginEditing(TextView& textView) { (void)textView; }
    // Asked by canResignFirstResponder, so it may be called without editing ending afterwards.
    virtual bool textViewShouldEndEditing(TextView& textView) { (void)textView; return true; }
    virtual void textViewDidEndEditing(TextView& textView) { (void)textView; }
    // `range` in UTF-16 units; the return key arrives as "\n".
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView& textView, TextRange range,
                                                                const std::string& text) {
        (void)textView, (void)range, (void)text;
        return true;
    }
    virtual void textViewDidChange(TextView& textView) { (void)textView; }
    virtual void textViewDidChangeSelection(TextView& textView) { (void)textView; }
};

class TextView : public View, public TextInput {
public:
    // The editing methods take a shared pointer to the view itself, so it has to be owned by one
    // from the start.
    static std::shared_ptr<TextView> create(const Rect& frame = {}) { return make<TextView>(frame); }

    // Setting either sends nothing to the delegate.
    std::string text() const { return storage_.string(); }
    // Takes the view's font, colour and alignment.
    virtual void setText(const std::string& text);
    // Refers to the live storage, so later edits show through it; copy it to keep a snapshot.
    const AttributedString& attributedText() const { return storage_; }
    // The view's font, colour, alignment and typing attributes stay as they are, so their getters
    // may differ from what the text shows.
    virtual void setAttributedText(const AttributedString& text);

    // Applied over the whole text and to the typing attributes.
    const FontPtr& font() const { return font_; }
    virtual void setFont(FontPtr font);  // nullptr: the platform default font
    Color textColor() const { return textColor_; }
    virtual void setTextColor(std::optional<Color> color);  // nullopt: black
    TextAlignment textAlignment() const { return textAlignment_; }
    virtual void setTextAlignment(TextAlignment alignment);
    // What typed text takes.
    const TextAttributes& typingAttributes() const { return typingAttributes_; }
    // Replaces the whole set, whereas the style setters merge their one attribute into it.
    void setTypingAttributes(const TextAttributes& attributes) { typingAttributes_ = attributes; }

    bool isEditable() const { return editable_; }
    // Turning this off asks the view to give up the focus if it is not selectable either.
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    Float lineFragmentPadding() const { return lineFragmentPadding_; }
    void setLineFragmentPadding(Float padding);

    // Scrolling of the text (the view keeps its own offset).
    EdgeInsets contentInset() const { return contentInset_; }
    virtual void setContentInset(const EdgeInsets& inset);
    Point contentOffset() const { return contentOffset_; }
    // Takes the offset as given; limiting it to the content is done just when the caret is
    // scrolled into view.
    void setContentOffset(Point offset);
    // The text's height with the container insets, at the view's width.
    Size contentSize() const;

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly: the caller keeps the delegate alive, and once it is gone the view acts as if it
    // had none, allowing every edit.
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { delegate_ = delegate; }

    bool isEditing() const { return isFirstResponder(); }

    Rect caretRectForPosition(std::size_t position) const override;
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    Size sizeThatFits(Size size) const override;

    bool canBecomeFirstResponder() const override { return editable_ || selectable_; }
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;
    bool resignFirstResponder() override;
    // A view that is selectable but not editable can hold the focus without asking for the
    // keyboard.
    bool showsKeyboard() const override { return editable_; }
    // Return is typed text here, not the end of editing.
    void insertNewline() override { insertText("\n"); }

    // Touches stay here; a lifted finger starts editing.
    void touchesBeganWithEvent(const TouchSet&, Event*) override {}
    void touchesMovedWithEvent(const TouchSet&, Event*) override {}
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    // A touch taken over by a gesture recogniser ends up here, so it does not start editing.
    void touchesCancelledWithEvent(const TouchSet&, Event*) override {}

protected:
    explicit TextView(const Rect& frame);

    std::u16string editedText() const override { return storage_.utf16(); }
    bool acceptsTyping() const override { return editable_; }
    bool shouldChangeTextInRange(TextRange range, const std::string& replacement) override;
    void replaceTextInRange(TextRange range, const std::string& replacement) override;
    void textDidChangeByTyping() override;
    void selectionDidChange() override;

private:
    TextAttributes baseAttributes() const;
    Float containerWidth(Float viewWidth) const;
    Point textOrigin() const;
    TextLayout makeLayout(Float viewWidth) const;
    void applyToAll(const TextAttributes& attributes);
    void scrollCaretToVisible();

    // The one copy of the text. The font, colour and alignment below are its fallbacks, not a
    // record of its attributes.
    MutableAttributedString storage_;
    FontPtr font_;
    Color textColor_ = Color::black();
    TextAlignment textAlignment_ = TextAlignment::Natural;
    TextAttributes typingAttributes_;
    bool editable_ = true;
    bool selectable_ = true;
    EdgeInsets textContainerInset_{8, 0, 8, 0};
    // Taken off both sides, so 5 costs the text 10 of its width.
    Float lineFragmentPadding_ = 5;
    EdgeInsets contentInset_{};
    // Subtracted from the text's origin: a positive y moves the text up.
    Point contentOffset_{};
    std::weak_ptr<TextViewDelegate> delegate_;
};

using TextViewPtr = std::shared_ptr<TextView>;

}  // namespace ui
