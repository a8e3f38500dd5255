#pragma once
// Test helpers that type as a user would: everything goes to the first responder through
// the stand-in keyboard, so delegates, control events and notifications all take part.
// Each does nothing when no text input with the keyboard up is first responder.

#include <string>
#include <vector>

namespace pf::testing {

// One key press per character (an emoji is one press); a "\n" presses return. While a
// composition is in progress the whole text replaces it at once, as a chosen candidate.
void typeText(const std::string& text);
void pressReturn();
void deleteBackward();
// The input method's composition (pinyin being typed); typeText then commits a candidate.
void setMarkedText(const std::string& text);
// Ends the composition keeping what was composed.
void commitMarkedText();
// The user's enabled keyboards, first first ("zh-Hans", "en-US", "emoji").
void setInputModeLanguages(const std::vector<std::string>& languages);
// Chooses an item of the shown edit menu; false when it is not shown.
bool chooseMenuItem(const std::string& title);
// Keyboard down without notifications, menu and pasteboard emptied, no first responder.
void resetTextInput();

}  // namespace pf::testing
