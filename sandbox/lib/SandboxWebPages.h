#pragma once
// The service's sample web pages on host names of their own, for the app's web engine:
// one loopback server that the engine uses as its proxy, so that "activity.kivora.test"
// (a trusted host: its activity page calls the bridge's commands) and "ads.elsewhere.test"
// (not trusted: the same page) both reach it and nothing leaves the machine.

#include <memory>
#include <string>

namespace pf {
class HttpServer;
}

namespace kvr::sandbox {

class SandboxWebPages {
public:
    static constexpr const char* kTrustedDomain = "kivora.test";
    static constexpr const char* kTrustedHost = "activity.kivora.test";
    static constexpr const char* kUntrustedHost = "ads.elsewhere.test";

    static std::shared_ptr<SandboxWebPages> create();
    ~SandboxWebPages();
    bool start(std::string* error = nullptr);
    void stop();
    // "http://127.0.0.1:PORT": the engine's proxy.
    std::string proxyURL() const;
    // "http://HOST/PAGE".
    static std::string pageURL(const std::string& host, const std::string& page);
    // A JSON object to merge into the client's configuration: the trusted hosts (over
    // plain http on loopback) and the proxy.
    std::string clientConfigText() const;
    // The markup of a page ("activity.html", "rules.html"); empty when there is none.
    static std::string pageMarkup(const std::string& page);
    // The sandbox's own pages, which the app opens from its replies: an activity page
    // ("/h5/activity/NAME.html": the ads', the notice's, and "rules") and a help page
    // ("/h5/help/NAME.html"); empty when there is none of that name.
    static std::string activityMarkup(const std::string& name);
    static std::string helpMarkup(const std::string& name);

private:
    SandboxWebPages() = default;
    std::shared_ptr<pf::HttpServer> server_;
};

}  // namespace kvr::sandbox
