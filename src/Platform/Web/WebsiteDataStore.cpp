/*
 * Keeps web responses in a map by address and clears them, along with cookies, by date. One mutex
 * guards the map, and lookups hand out copies, so no caller holds a reference into it.
 */
#include "Platform/Web/WebsiteDataStore.h"

#include "Platform/Foundation/DispatchQueue.h"

namespace ui {

std::shared_ptr<WebsiteDataStore> WebsiteDataStore::defaultDataStore() {
    // Built once, on the first call; later calls share the same cache and cookies.
    static std::shared_ptr<WebsiteDataStore> store = make<WebsiteDataStore>(true);
    return store;
}

std::set<std::string> WebsiteDataStore::allWebsiteDataTypes() {
    return {WebsiteDataTypeDiskCache, WebsiteDataTypeMemoryCache, WebsiteDataTypeCookies,
            WebsiteDataTypeLocalStorage, WebsiteDataTypeSessionStorage};
}

void WebsiteDataStore::storeCachedResponse(const std::string& url, const CachedWebResponse& response) {
    std::lock_guard lock(mutex_);
    cache_[url] = response;
}

std::optional<CachedWebResponse> WebsiteDataStore::cachedResponseForURL(const std::string& url) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(url);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

std::size_t WebsiteDataStore::cachedResponseCount() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

void WebsiteDataStore::removeDataOfTypesModifiedSinceCompletionHandler(const std::set<std::string>& types,
                                                                       pf::Date since,
                                                                       std::function<void()> completion) {
    // Both cache types stand for the one map, so naming either clears it.
    if (types.count(WebsiteDataTypeDiskCache) || types.count(WebsiteDataTypeMemoryCache)) {
        std::lock_guard lock(mutex_);
        // Erasing yields the next iterator. With `since` at 10:00, an entry stored at 10:00 goes
        // and one from 9:59 stays.
        for (auto it = cache_.begin(); it != cache_.end();)
            it = it->second.stored >= since ? cache_.erase(it) : std::next(it);
    }
    // The cache lock is already released here.
    if (types.count(WebsiteDataTypeCookies)) cookies_->deleteCookiesCreatedSince(since);
    if (completion) pf::DispatchQueue::main()->async(std::move(completion));
}

}  // namespace ui
