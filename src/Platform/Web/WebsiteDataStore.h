#pragma once
// Where web views keep their cookies and cached responses. The default store is shared by
// every configuration that does not get its own; a non-persistent one starts empty.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/HttpHeaders.h"
#include "Platform/UI/Object.h"
#include "Platform/Web/HTTPCookieStore.h"

namespace ui {

inline const std::string WebsiteDataTypeDiskCache = "diskCache";
inline const std::string WebsiteDataTypeMemoryCache = "memoryCache";
inline const std::string WebsiteDataTypeCookies = "cookies";
inline const std::string WebsiteDataTypeLocalStorage = "localStorage";
inline const std::string WebsiteDataTypeSessionStorage = "sessionStorage";

struct CachedWebResponse {
    int statusCode = 200;
    pf::HttpHeaders headers;
    std::string body;
    pf::Date stored;
};

class WebsiteDataStore : public Object {
public:
    static std::shared_ptr<WebsiteDataStore> defaultDataStore();
    static std::shared_ptr<WebsiteDataStore> nonPersistentDataStore() { return make<WebsiteDataStore>(false); }
    static std::set<std::string> allWebsiteDataTypes();

    bool isPersistent() const { return persistent_; }
    const std::shared_ptr<HTTPCookieStore>& httpCookieStore() const { return cookies_; }

    // The response cache, by address.
    void storeCachedResponse(const std::string& url, const CachedWebResponse& response);
    std::optional<CachedWebResponse> cachedResponseForURL(const std::string& url) const;
    std::size_t cachedResponseCount() const;

    // Removes the data of the given types made at or after `since`; the completion runs on
    // the main queue afterwards.
    void removeDataOfTypesModifiedSinceCompletionHandler(const std::set<std::string>& types, pf::Date since,
                                                         std::function<void()> completion);

protected:
    explicit WebsiteDataStore(bool persistent) : persistent_(persistent), cookies_(HTTPCookieStore::create()) {}

private:
    bool persistent_;
    std::shared_ptr<HTTPCookieStore> cookies_;
    mutable std::mutex mutex_;
    std::map<std::string, CachedWebResponse> cache_;
};

using WebsiteDataStorePtr = std::shared_ptr<WebsiteDataStore>;

}  // namespace ui
