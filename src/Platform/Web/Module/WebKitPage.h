#pragma once
// Inside the web engine's module: one page as the engine's thread holds it, and what the
// page's life (WebKitEngine.cpp) and its script bridge (WebKitScriptBridge.cpp) share.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "Platform/Web/Module/WebEngineModule.h"

namespace ui {

// Set once, when the app loads the module.
extern const WebEngineHost* gHost;

// Runs `work` on the engine's thread.
void onEngineThread(std::function<void()> work);
void onMain(std::function<void()> work);


struct EnginePage::Native {
    std::weak_ptr<EnginePageClient> client;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    std::vector<std::string> names;  // the script message handlers' names
    std::vector<std::pair<std::string, bool>> userScripts;  // the app's (source, at start)
    gulong messages = 0;  // the top frame's message signal
    // The document the top frame shows, as its bridge world announced it (the id empty
    // until it has, the address the committed one's).
    std::string documentId, documentURL;
    bool failed = false;
    bool drawing = false, drawAgain = false;
    guint ticker = 0;
    std::string lastDrawnState;

    template <typename F>
    void toClient(F f) {
        onMain([weak = client, f = std::move(f)]() mutable {
            if (auto c = weak.lock()) f(*c);
        });
    }
    void reportState();
    void draw();
    // The app's scripts after the top frame's handlers and their relay.
    void installScripts();
};

using Native = EnginePage::Native;

// Runs `work` on the engine's thread while the page has its view.
void onPage(Native* native, std::function<void(Native&)> work);

// --- The script bridge's side of a page (WebKitScriptBridge.cpp) ---
// Hears the top frame's messages; on the engine's thread, before the view is made.
void connectScriptBridge(Native& native);
void disconnectScriptBridge(Native& native);
void pageSetScriptMessageNames(Native* native, const std::vector<std::string>& names);
void pageSetUserScripts(Native* native, const std::vector<std::pair<std::string, bool>>& scripts);
void pageEvaluate(Native* native, const std::string& script, const std::string& document,
                  EnginePage::Evaluated done);

}  // namespace ui
