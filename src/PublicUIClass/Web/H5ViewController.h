#pragma once
// A minimal screen of one web page, scaled to its width, with the back icon and no bridge.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/Web/NavigationDelegate.h"

namespace ui {
class WebView;
}

namespace kvr {

class H5ViewController : public BaseViewController, public ui::NavigationDelegate {
public:
    static std::shared_ptr<H5ViewController> create() { return ui::make<H5ViewController>(); }
    KVR_CLASS_NAME(H5ViewController)

    // Set before the view loads; later changes do not reload the page.
    const std::optional<std::string>& urlString() const { return urlString_; }
    void setUrlString(std::optional<std::string> url) { urlString_ = std::move(url); }
    // Made, and its page requested, on first use.
    const std::shared_ptr<ui::WebView>& webview();
    void setWebview(std::shared_ptr<ui::WebView> webview) { webview_ = std::move(webview); }

    void viewDidLoad() override;

protected:
    H5ViewController() = default;

private:
    std::optional<std::string> urlString_;
    std::shared_ptr<ui::WebView> webview_;
};

}  // namespace kvr
