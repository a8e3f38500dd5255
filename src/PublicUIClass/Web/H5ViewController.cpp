#include "PublicUIClass/Web/H5ViewController.h"

#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/Web/WebView.h"
#include "Platform/Web/WebViewConfiguration.h"

namespace kvr {

namespace {

// Pages fit the screen's width, as the phone's page scaling does.
const char* const kFitWidthScript =
    "(function(){var m=document.createElement('meta');m.name='viewport';"
    "m.content='width=device-width,initial-scale=1';(document.head||document.documentElement).appendChild(m);})();";

}  // namespace

const std::shared_ptr<ui::WebView>& H5ViewController::webview() {
    if (!webview_) {
        auto configuration = ui::WebViewConfiguration::create();
        configuration->userContentController()->addUserScript({kFitWidthScript, ui::UserScriptInjectionTime::AtDocumentStart, true});
        webview_ = ui::WebView::create({}, configuration);
        // The screen hears the page's navigations and lets each one proceed.
        webview_->setNavigationDelegate(sharedAs<H5ViewController>());
        // Without an address the view stays empty.
        if (urlString_ && !urlString_->empty()) webview_->loadRequest(ui::URLRequest::requestWithURL(*urlString_));
    }
    return webview_;
}

void H5ViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navItemTypeAndIsLeftAndViewBlockAndAction(1, true, nullptr, nullptr);
    auto root = view();
    auto web = webview();
    root->addSubview(web);
    web->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activateConstraints({web->topAnchor().constraintEqualToAnchor(root->topAnchor()),
                                               web->leftAnchor().constraintEqualToAnchor(root->leftAnchor()),
                                               web->rightAnchor().constraintEqualToAnchor(root->rightAnchor()),
                                               web->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor())});
}

}  // namespace kvr
