#pragma once
// The real web engine (WebKitGTK) behind ui::WebView. It runs on a thread of its own with
// its own GLib main loop on an X display, and its pages run in the engine's own processes,
// so a page that hangs never blocks the app. Pages are drawn offscreen and handed to the
// main queue as pictures; every event reaches the page's client on the main queue.
// Without a started engine, web views keep their recording stand-in. The engine lives in a
// module beside the program, loaded by start(): its libraries cost nothing before.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/UI/Image.h"
#include "Platform/Web/Navigation.h"

namespace ui {

// Main-queue side of one engine page.
class EnginePageClient {
public:
    virtual ~EnginePageClient() = default;
    // Every navigation the page or the app asks for; `answer` must be called once.
    virtual void engineDecidePolicy(const std::string& url, NavigationType type,
                                    std::function<void(bool allow)> answer) = 0;
    virtual void engineLoadStarted(const std::string& url) = 0;
    // `statusCode`: the page's HTTP status (0 when it came otherwise).
    virtual void engineLoadCommitted(const std::string& url, int statusCode) = 0;
    virtual void engineLoadFinished(const std::string& url) = 0;
    virtual void engineLoadFailed(const std::string& url, const WebError& error, bool provisional) = 0;
    // The main frame's own navigation to a bridge address; the engine never loads it.
    // `pageURL` and `document`: the document that asked, as the engine knows it.
    virtual void engineBridgeNavigation(const std::string& url, const std::string& pageURL,
                                        const std::string& document) = 0;
    // Only the top frame posts them; `pageURL`: the address of the document that posted
    // it, and `document` its id, both as the bridge's own script world reads them there.
    virtual void engineScriptMessage(const std::string& name, const nlohmann::json& body, const std::string& pageURL,
                                     const std::string& document) = 0;
    virtual void engineStateChanged(const std::string& url, const std::string& title, bool canGoBack,
                                    bool canGoForward, double progress) = 0;
    virtual void engineDrew(std::shared_ptr<Image> picture) = 0;
};

class WebEngine {
public:
    // Loads the engine's module and starts the engine on the display (":N"); true when it
    // runs (also when it already ran). `why` tells what failed.
    static bool start(const std::string& display, std::string* why = nullptr);
    static bool isRunning();
    // Whether web views made from now on use the engine (while it runs; on by default).
    static void setUsedByNewPages(bool used);
    static bool isUsedByNewPages();
    // Stops the engine's loop and thread (before its display goes away); pages made
    // afterwards use the stand-in.
    static void shutdown();
    // Every page address goes through this proxy ("http://127.0.0.1:PORT"; empty: direct),
    // from the next connection on.
    static void setProxyURL(const std::string& proxyURL);
    // A script message longer than this is dropped unread.
    static constexpr std::size_t kMaxScriptMessageBytes = 256 * 1024;
};

class EnginePage : public std::enable_shared_from_this<EnginePage> {
public:
    // nullptr when the engine does not run.
    static std::shared_ptr<EnginePage> create(std::weak_ptr<EnginePageClient> client, int width, int height);
    ~EnginePage();

    void setScriptMessageNames(const std::vector<std::string>& names);
    void setUserScripts(const std::vector<std::pair<std::string, bool /*atStart*/>>& scripts);
    void load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers);
    void loadHTML(const std::string& html, const std::string& baseURL);
    void reload();
    void stop();
    void goBack();
    void goForward();
    using Evaluated = std::function<void(const nlohmann::json&, const std::optional<WebError>&)>;
    // With a document id (a script message's), only in that document: once another shows
    // the script does nothing and answers null.
    void evaluate(const std::string& script, const std::string& document, Evaluated done);
    void resize(int width, int height);
    // Input in the page's points.
    void click(double x, double y);
    void scrollBy(double dx, double dy);
    void insertText(const std::string& text);
    void pressKey(unsigned keyval);
    // A new picture of the page reaches engineDrew.
    void redraw();
    // Ends the page and its process.
    void close();

    // The engine thread's side (defined with the engine).
    struct Native;

private:
    EnginePage() = default;
    Native* openNative() const { return closed_ ? nullptr : native_; }
    Native* native_ = nullptr;  // lives on the engine's thread, in the module
    bool closed_ = false;
};

}  // namespace ui
