#pragma once
// What a web view is asked to load: the address, how the cache may be used, and the
// method, header fields and body sent with it.

#include <string>

#include "Platform/Foundation/HttpHeaders.h"

namespace ui {

enum class URLRequestCachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
    ReloadIgnoringLocalAndRemoteCacheData,
    ReturnCacheDataElseLoad,
    ReturnCacheDataDontLoad,
    ReloadRevalidatingCacheData,
};

struct URLRequest {
    std::string url;
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval = 60;
    std::string httpMethod = "GET";
    pf::HttpHeaders headers;
    std::string httpBody;

    static URLRequest requestWithURL(std::string url) {
        URLRequest r;
        r.url = std::move(url);
        return r;
    }
    static URLRequest requestWithURLCachePolicyTimeoutInterval(std::string url, URLRequestCachePolicy policy,
                                                               double timeout) {
        URLRequest r;
        r.url = std::move(url);
        r.cachePolicy = policy;
        r.timeoutInterval = timeout;
        return r;
    }
    void setValueForHTTPHeaderField(const std::string& value, const std::string& field) { headers.set(field, value); }
    std::string valueForHTTPHeaderField(const std::string& field) const { return headers.get(field); }
};

}  // namespace ui
