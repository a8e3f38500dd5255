#pragma once
// Between the app and the web engine's module. The module (Module/WebKitEngine.cpp, built
// as a library of its own beside the program) holds every call into WebKitGTK, and
// WebEngine::start loads it, so the engine's libraries and their start-up cost stay out
// of a process that never starts the engine. The module reaches the app only through the
// host it is given. Both sides come from one build; the version turns away any other file.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/UI/Image.h"
#include "Platform/Web/WebEngine.h"

namespace ui {

// What the module needs of the app.
struct WebEngineHost {
    // Posts to the main queue.
    void (*toMain)(std::function<void()> work);
    // The app's one JSON entry, with a depth limit.
    std::optional<nlohmann::json> (*parseJson)(const std::string& text, int maxDepth);
    std::shared_ptr<Image> (*picture)(Bitmap bitmap);
};

// The engine as the module gives it: WebEngine's and EnginePage's operations. Page
// operations return at once and run on the engine's thread; a closed page is not used again.
struct WebEngineModule {
    int version;
    bool (*start)(const std::string& display, std::string* why);
    bool (*isRunning)();
    void (*shutdown)();
    void (*setProxyURL)(const std::string& proxyURL);
    // nullptr when the engine does not run.
    EnginePage::Native* (*createPage)(std::weak_ptr<EnginePageClient> client, int width, int height);
    void (*close)(EnginePage::Native* page);
    void (*setScriptMessageNames)(EnginePage::Native* page, const std::vector<std::string>& names);
    void (*setUserScripts)(EnginePage::Native* page, const std::vector<std::pair<std::string, bool>>& scripts);
    void (*load)(EnginePage::Native* page, const std::string& url,
                 const std::vector<std::pair<std::string, std::string>>& headers);
    void (*loadHTML)(EnginePage::Native* page, const std::string& html, const std::string& baseURL);
    void (*reload)(EnginePage::Native* page);
    void (*stop)(EnginePage::Native* page);
    void (*goBack)(EnginePage::Native* page);
    void (*goForward)(EnginePage::Native* page);
    // With a document id, the script runs only while that document shows (else answers null).
    void (*evaluate)(EnginePage::Native* page, const std::string& script, const std::string& document,
                     EnginePage::Evaluated done);
    void (*resize)(EnginePage::Native* page, int width, int height);
    void (*click)(EnginePage::Native* page, double x, double y);
    void (*scrollBy)(EnginePage::Native* page, double dx, double dy);
    void (*insertText)(EnginePage::Native* page, const std::string& text);
    void (*pressKey)(EnginePage::Native* page, unsigned keyval);
    void (*redraw)(EnginePage::Native* page);
};

// Raised whenever the table or the host changes.
constexpr int kWebEngineModuleVersion = 3;
// The module's file, beside the program, and its one exported entry.
constexpr const char* kWebEngineModuleFile = "kvr-webengine.so";
constexpr const char* kWebEngineModuleEntry = "kvrWebEngineModule";

}  // namespace ui

// The entry: the module's table, or nullptr for another version or an incomplete host.
extern "C" const ui::WebEngineModule* kvrWebEngineModule(int version, const ui::WebEngineHost* host);

