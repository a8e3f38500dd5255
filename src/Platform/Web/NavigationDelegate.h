#pragma once
// What a web view tells about its loads. Every operation is optional: the defaults let the
// navigation proceed and ignore the events.

#include <functional>

#include "Platform/Web/Navigation.h"

namespace ui {

class WebView;

class NavigationDelegate {
public:
    virtual ~NavigationDelegate() = default;
    // The handler must be called once, now or later; until then nothing loads.
    virtual void webViewDecidePolicyForNavigationActionDecisionHandler(
        WebView&, const NavigationAction&, std::function<void(NavigationActionPolicy)> decisionHandler) {
        decisionHandler(NavigationActionPolicy::Allow);
    }
    virtual void webViewDidStartProvisionalNavigation(WebView&, const Navigation*) {}
    virtual void webViewDidCommitNavigation(WebView&, const Navigation*) {}
    virtual void webViewDidFinishNavigation(WebView&, const Navigation*) {}
    // A failure after the page began to arrive.
    virtual void webViewDidFailNavigationWithError(WebView&, const Navigation*, const WebError&) {}
    // A failure before anything arrived (no connection, bad address, refused file...).
    virtual void webViewDidFailProvisionalNavigationWithError(WebView&, const Navigation*, const WebError&) {}
};

}  // namespace ui
