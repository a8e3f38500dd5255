/*
 * Runs keyboard and input method edits through one path: insertText, deleteBackward and
 * setMarkedText pick a range, and typeReplacement clamps it, asks the delegate, stores the change,
 * and sets marking and caret before it calls textDidChangeByTyping. Ranges count UTF-16 units of
 * editedText(). setSelectedRange and unmarkText leave the text alone and report through
 * selectionDidChange, while resetSelectionToEnd reports nothing. View::endEditing makes the first
 * responder resign when it is this view or lies inside it.
 */
#include "Platform/UI/TextInput.h"

#include "Platform/Foundation/Text.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {
TextRange clampTo(const std::u16string& text, TextRange range) {
    std::size_t n = text.size();
    // NotFound stands for the end of the text. With 5 units, {3, 10} becomes {3, 2} before
    // clampRange sees it.
    std::size_t loc = range.location == TextRange::NotFound ? n : std::min(range.location, n);
    std::size_t len = std::min(range.length, n - loc);
    return AttributedString(pf::Text::fromUTF16(text)).clampRange({loc, len});
}
}  // namespace

bool TextInput::typeReplacement(TextRange range, const std::string& replacement, bool marked) {
    if (!acceptsTyping()) return false;
    range = clampTo(editedText(), range);
    if (!shouldChangeTextInRange(range, replacement)) return false;
    // The delegate may have changed the text itself while answering.
    range = clampTo(editedText(), range);
    replaceTextInRange(range, replacement);
    std::size_t len = pf::Text::length(replacement);
    if (marked && len > 0) {
        markedRange_ = TextRange{range.location, len};
    } else {
        markedRange_.reset();
    }
    selectedRange_ = {range.location + len, 0};
    textDidChangeByTyping();
    return true;
}

void TextInput::insertText(const std::string& text) {
    typeReplacement(markedRange_ ? *markedRange_ : selectedRange_, text, false);
}

void TextInput::deleteBackward() {
    std::string current = pf::Text::fromUTF16(editedText());
    // A composition loses its last composed character and stays marked; once nothing is left,
    // typeReplacement drops the marking.
    if (markedRange_) {
        std::string composed = pf::Text::substring(current, *markedRange_);
        auto pieces = pf::Text::composedCharacterRanges(composed);
        std::string shorter = pieces.empty() ? std::string() : pf::Text::substringToIndex(composed, pieces.back().location);
        typeReplacement(*markedRange_, shorter, true);
        return;
    }
    TextRange sel = clampTo(editedText(), selectedRange_);
    if (sel.length > 0) {
        typeReplacement(sel, "", false);
        return;
    }
    if (sel.location == 0) return;
    // Starts from the unit before the caret: with the caret at 2 after a surrogate pair, the range
    // found is {0, 2}, so both halves go.
    TextRange before = pf::Text::rangeOfComposedCharacterSequenceAtIndex(current, sel.location - 1);
    if (!before.found()) return;
    typeReplacement(before, "", false);
}

void TextInput::setMarkedText(const std::string& markedText) {
    typeReplacement(markedRange_ ? *markedRange_ : selectedRange_, markedText, true);
}

void TextInput::unmarkText() {
    if (!markedRange_) return;
    markedRange_.reset();
    selectionDidChange();
}

void TextInput::setSelectedRange(TextRange range) {
    selectedRange_ = clampTo(editedText(), range);
    selectionDidChange();
}

void TextInput::resetSelectionToEnd() {
    selectedRange_ = {editedText().size(), 0};
    markedRange_.reset();
}

bool View::endEditing(bool force) {
    auto view = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    // Nothing to end counts as success.
    if (!view || !(view.get() == this || view->isDescendantOfView(this))) return true;
    if (force) return Responder::forceResignCurrentFirstResponder();
    return view->resignFirstResponder();
}

}  // namespace ui
