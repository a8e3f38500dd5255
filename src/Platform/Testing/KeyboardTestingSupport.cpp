/*
 * Turns test calls into calls on whatever text input the shared keyboard currently serves. Each
 * typing helper looks the input up anew and holds a shared pointer to the first responder during
 * the call, since a delegate may drop the last other reference. The helpers keep no state of their
 * own.
 */
#include "Platform/Testing/KeyboardTestingSupport.h"

#include "Platform/Foundation/Text.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/MenuController.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextInput.h"

namespace pf::testing {

namespace {
// Keeps the input alive while its delegate runs.
std::shared_ptr<ui::Responder> currentInputOwner(ui::TextInput*& input) {
    input = ui::Keyboard::shared().currentInput();
    return input ? ui::Responder::currentFirstResponder() : nullptr;
}
}  // namespace

void typeText(const std::string& text) {
    ui::TextInput* input = nullptr;
    auto owner = currentInputOwner(input);
    if (!input) return;
    // A composition is replaced in one call: the text is not split, and a "\n" in it does not act
    // as return.
    if (input->markedTextRange()) {
        input->insertText(text);
        return;
    }
    for (const auto& range : pf::Text::composedCharacterRanges(text)) {
        // Focus may move while typing (a return that goes to the next field).
        owner = currentInputOwner(input);
        // When a key press has left no input, the rest of the text is dropped. Typing "a\nb" can
        // put "a" in one field and "b" in the next.
        if (!input) return;
        std::string piece = pf::Text::substring(text, range);
        if (piece == "\n" || piece == "\r\n") {
            input->insertNewline();
        } else {
            input->insertText(piece);
        }
    }
}

void pressReturn() {
    ui::TextInput* input = nullptr;
    auto owner = currentInputOwner(input);
    // Goes straight to the newline, without the check for a composition that `typeText` makes.
    if (input) input->insertNewline();
}

void deleteBackward() {
    ui::TextInput* input = nullptr;
    auto owner = currentInputOwner(input);
    if (input) input->deleteBackward();
}

void setMarkedText(const std::string& text) {
    ui::TextInput* input = nullptr;
    auto owner = currentInputOwner(input);
    if (input) input->setMarkedText(text);
}

void commitMarkedText() {
    ui::TextInput* input = nullptr;
    auto owner = currentInputOwner(input);
    if (input) input->unmarkText();
}

void setInputModeLanguages(const std::vector<std::string>& languages) {
    ui::TextInputMode::setActiveInputModeLanguages(languages);
}

bool chooseMenuItem(const std::string& title) {
    return ui::MenuController::sharedMenuController().performItemWithTitle(title);
}

void resetTextInput() {
    // The responder, keyboard, menu and pasteboard are shared objects, so what a test leaves in
    // them would reach the next one.
    ui::Responder::forceResignCurrentFirstResponder();
    ui::Keyboard::shared().reset();
    ui::MenuController::sharedMenuController().reset();
    ui::Pasteboard::generalPasteboard().reset();
}

}  // namespace pf::testing
