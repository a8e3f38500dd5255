#pragma once
// What a web view is made with: its user content controller and its data store.

#include <memory>

#include "Platform/UI/Object.h"
#include "Platform/Web/UserContentController.h"
#include "Platform/Web/WebsiteDataStore.h"

namespace ui {

class WebViewConfiguration : public Object {
public:
    // A new controller and the default data store.
    static std::shared_ptr<WebViewConfiguration> create() { return make<WebViewConfiguration>(); }

    const std::shared_ptr<UserContentController>& userContentController() const { return userContentController_; }
    void setUserContentController(std::shared_ptr<UserContentController> c) {
        if (c) userContentController_ = std::move(c);
    }
    const std::shared_ptr<WebsiteDataStore>& websiteDataStore() const { return websiteDataStore_; }
    void setWebsiteDataStore(std::shared_ptr<WebsiteDataStore> s) {
        if (s) websiteDataStore_ = std::move(s);
    }

protected:
    WebViewConfiguration()
        : userContentController_(UserContentController::create()),
          websiteDataStore_(WebsiteDataStore::defaultDataStore()) {}

private:
    std::shared_ptr<UserContentController> userContentController_;
    std::shared_ptr<WebsiteDataStore> websiteDataStore_;
};

using WebViewConfigurationPtr = std::shared_ptr<WebViewConfiguration>;

}  // namespace ui
