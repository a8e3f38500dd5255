#pragma once
// What text fields and text views share: the editing the keyboard drives (insert, delete,
// marked text of an input method), the selection in UTF-16 units and the keyboard traits.

#include <cstddef>
#include <optional>
#include <string>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Geometry.h"

namespace ui {

enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
    Twitter = 9,
    WebSearch = 10,
    ASCIICapableNumberPad = 11,
};

enum class ReturnKeyType {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10,
    Continue = 11,
};

class TextInput {
public:
    virtual ~TextInput() = default;

    // --- What the keyboard sends ---
    // Replaces the marked text (a chosen candidate) or the selection.
    virtual void insertText(const std::string& text);
    // Shortens the composition, else removes the selection or the whole character before
    // the caret (an emoji goes in one press).
    virtual void deleteBackward();
    // Puts the input method's composition in place of the marked text or the selection;
    // an empty text removes the composition.
    void setMarkedText(const std::string& markedText);
    // Keeps the composed text as typed and ends the composition.
    void unmarkText();
    // The return key.
    virtual void insertNewline() = 0;

    bool hasText() const { return !editedText().empty(); }
    // In UTF-16 units; none when no composition is in progress.
    std::optional<TextRange> markedTextRange() const { return markedRange_; }
    TextRange selectedRange() const { return selectedRange_; }
    // Clamped to the text, never inside a surrogate pair.
    void setSelectedRange(TextRange range);

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    // Where the caret stands before the character at `position`, in the view's coordinates.
    virtual Rect caretRectForPosition(std::size_t position) const = 0;
    // Whether the keyboard comes up while this input is first responder.
    virtual bool showsKeyboard() const { return true; }

protected:
    virtual std::u16string editedText() const = 0;
    // Whether typing may change the text at all (a text view that is not editable refuses).
    virtual bool acceptsTyping() const { return true; }
    // The delegate's say on a change typed by the user.
    virtual bool shouldChangeTextInRange(TextRange range, const std::string& replacement) = 0;
    // Stores the change, nothing else.
    virtual void replaceTextInRange(TextRange range, const std::string& replacement) = 0;
    // After a typed change was stored and the selection moved.
    virtual void textDidChangeByTyping() = 0;
    // After the selection or the composition changed without a text change.
    virtual void selectionDidChange() {}

    // A programmatic text change: caret to the end, composition gone.
    void resetSelectionToEnd();

    TextRange selectedRange_{0, 0};
    std::optional<TextRange> markedRange_;

private:
    bool typeReplacement(TextRange range, const std::string& replacement, bool marked);

    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
};

}  // namespace ui
