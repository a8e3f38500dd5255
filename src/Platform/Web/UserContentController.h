#pragma once
// Script message handlers by name and the user scripts of a web view configuration.
// Scripts are only kept: nothing here runs them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/UI/Object.h"

namespace ui {

class UserContentController;
class WebView;

struct ScriptMessage {
    std::string name;
    std::shared_ptr<const nlohmann::json> bodyValue;  // never null
    std::weak_ptr<WebView> webView;
    // The address of the document that posted it (the engine takes messages of the top
    // frame only), and that document's id: read where the page's scripts cannot change
    // them. WebView::evaluateJavaScriptInDocument runs a reply in that document alone.
    std::string frameURL;
    std::string documentId;

    const nlohmann::json& body() const { return *bodyValue; }
    // A string body as it is; any other body as JSON text.
    std::string bodyString() const;
};

class ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void userContentControllerDidReceiveScriptMessage(UserContentController& controller,
                                                              const ScriptMessage& message) = 0;
};

enum class UserScriptInjectionTime { AtDocumentStart, AtDocumentEnd };

struct UserScript {
    std::string source;
    UserScriptInjectionTime injectionTime = UserScriptInjectionTime::AtDocumentEnd;
    bool forMainFrameOnly = true;
};

class UserContentController : public Object {
public:
    static std::shared_ptr<UserContentController> create() { return make<UserContentController>(); }

    // Keeps the handler (strongly) until removed. A name already taken is refused (false).
    bool addScriptMessageHandlerName(const std::shared_ptr<ScriptMessageHandler>& handler, const std::string& name);
    void removeScriptMessageHandlerForName(const std::string& name);
    void removeAllScriptMessageHandlers() { handlers_.clear(); }
    bool hasScriptMessageHandlerForName(const std::string& name) const { return handlers_.count(name) > 0; }
    std::vector<std::string> scriptMessageHandlerNames() const;

    void addUserScript(const UserScript& script) { userScripts_.push_back(script); }
    const std::vector<UserScript>& userScripts() const { return userScripts_; }
    void removeAllUserScripts() { userScripts_.clear(); }

    // Hands a message to the handler of its name; false when there is none.
    bool deliver(const ScriptMessage& message);

protected:
    UserContentController() = default;

private:
    std::map<std::string, std::shared_ptr<ScriptMessageHandler>> handlers_;
    std::vector<UserScript> userScripts_;
};

using UserContentControllerPtr = std::shared_ptr<UserContentController>;

}  // namespace ui
