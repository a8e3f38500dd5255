#pragma once
// A one-line editable text: placeholder, side views, clear button, secure entry, and the
// editing control events and delegate calls the keyboard's typing drives.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextInput.h"

namespace ui {

class TextField;

inline constexpr const char* TextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& textField) { (void)textField; return true; }
    virtual void textFieldDidBeginEditing(TextField& textField) { (void)textField; }
    virtual bool textFieldShouldEndEditing(TextField& textField) { (void)textField; return true; }
    virtual void textFieldDidEndEditing(TextField& textField) { (void)textField; }
    // `range` in UTF-16 units of the current text.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& textField, TextRange range,
                                                                         const std::string& string) {
        (void)textField, (void)range, (void)string;
        return true;
    }
    virtual bool textFieldShouldClear(TextField& textField) { (void)textField; return true; }
    virtual bool textFieldShouldReturn(TextField& textField) { (void)textField; return true; }
};

class TextField : public Control, public TextInput {
public:
    static std::shared_ptr<TextField> create(const Rect& frame = {}) { return make<TextField>(frame); }

    // Setting it sends nothing: no control event, notification or delegate call.
    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    const FontPtr& font() const { return font_; }
    virtual void setFont(FontPtr font);  // nullptr: the system font of 17
    Color textColor() const { return textColor_; }
    virtual void setTextColor(std::optional<Color> color);  // nullopt: black
    TextAlignment textAlignment() const { return textAlignment_; }
    virtual void setTextAlignment(TextAlignment alignment);

    // The plain form is drawn with the field's font in the placeholder grey; the attributed
    // form keeps its own font and colour where it has them.
    std::string placeholder() const;
    virtual void setPlaceholder(const std::string& placeholder);
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    virtual void setAttributedPlaceholder(const std::optional<AttributedString>& placeholder);
    static Color defaultPlaceholderColor() { return Color::white(0.7); }

    std::shared_ptr<View> leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    std::shared_ptr<View> rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    // Whether each thing shows now (its mode, editing state and, for the button, text).
    bool isLeftViewShown() const;
    bool isRightViewShown() const;
    bool isClearButtonShown() const;

    bool isSecureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool secure);
    // What is drawn: the text, or one dot a character when secure.
    std::string displayedText() const;

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }

    // --- Geometry (overridable) ---
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    Rect caretRectForPosition(std::size_t position) const override;

    // --- Drawing ---
    virtual void drawTextInRect(const Rect& rect);
    virtual void drawPlaceholderInRect(const Rect& rect);
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void layoutSubviews() override;
    Size intrinsicContentSize() const override;

    // --- Editing ---
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;
    bool resignFirstResponder() override;
    void insertNewline() override;
    // What the clear button does: asks the delegate, empties the text, reports the change.
    void clearText();

    void endTrackingWithTouchWithEvent(Touch* touch, Event* event) override;

protected:
    explicit TextField(const Rect& frame);

    std::u16string editedText() const override;
    bool shouldChangeTextInRange(TextRange range, const std::string& replacement) override;
    void replaceTextInRange(TextRange range, const std::string& replacement) override;
    void textDidChangeByTyping() override;
    void selectionDidChange() override;

private:
    TextAttributes textAttributes() const;
    AttributedString displayedAttributedText() const;
    bool showsInMode(TextFieldViewMode mode) const;
    void reportChange();
    void modesChanged();

    std::string text_;
    FontPtr font_;
    Color textColor_ = Color::black();
    TextAlignment textAlignment_ = TextAlignment::Natural;
    std::optional<AttributedString> attributedPlaceholder_;
    bool plainPlaceholder_ = false;
    std::shared_ptr<View> leftView_, rightView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    bool secureTextEntry_ = false;
    bool editing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace ui
