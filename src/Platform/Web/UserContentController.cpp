/*
 * Sends a script message to the one handler registered under its name and turns a message's body
 * into text. Handlers sit in a map keyed by name, so a name has one handler at most and the list
 * of names comes out sorted.
 */
#include "Platform/Web/UserContentController.h"

#include <nlohmann/json.hpp>

namespace ui {

std::string ScriptMessage::bodyString() const {
    if (!bodyValue) return "";
    if (bodyValue->is_string()) return bodyValue->get<std::string>();
    // The number 5 gives 5 and a JSON null gives the text null; a string has already returned
    // above, without quotes.
    return bodyValue->dump();
}

bool UserContentController::addScriptMessageHandlerName(const std::shared_ptr<ScriptMessageHandler>& handler,
                                                        const std::string& name) {
    if (!handler || handlers_.count(name)) return false;
    handlers_[name] = handler;
    return true;
}

void UserContentController::removeScriptMessageHandlerForName(const std::string& name) { handlers_.erase(name); }

std::vector<std::string> UserContentController::scriptMessageHandlerNames() const {
    std::vector<std::string> names;
    for (auto& [name, h] : handlers_) names.push_back(name);
    return names;
}

bool UserContentController::deliver(const ScriptMessage& message) {
    auto it = handlers_.find(message.name);
    if (it == handlers_.end()) return false;
    // Held for the call: the handler may remove itself.
    auto handler = it->second;
    handler->userContentControllerDidReceiveScriptMessage(*this, message);
    return true;
}

}  // namespace ui
