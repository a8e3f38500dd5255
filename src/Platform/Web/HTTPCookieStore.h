#pragma once
// The cookies of a website data store: set by pages' responses or by the app, sent with the
// requests they match.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Object.h"

namespace ui {

struct HTTPCookie {
    std::string name;
    std::string value;
    std::string domain;  // a leading '.' also matches sub-domains
    std::string path = "/";
    std::optional<pf::Date> expiresDate;  // none: a session cookie
    bool secure = false;
    bool httpOnly = false;
    pf::Date created;

    // Whether it goes with a request to `url` now.
    bool matchesURL(const std::string& url) const;
    // One Set-Cookie field for a response from `url`; nullopt when it does not parse.
    static std::optional<HTTPCookie> fromSetCookieHeader(const std::string& header, const std::string& url);
};

class HTTPCookieStore : public Object {
public:
    static std::shared_ptr<HTTPCookieStore> create() { return make<HTTPCookieStore>(); }

    // Replaces a cookie of the same name, domain and path; an expired one deletes it.
    void setCookie(const HTTPCookie& cookie);
    void deleteCookie(const HTTPCookie& cookie);
    void deleteAllCookies();
    // Cookies removed when created at or after `since`.
    void deleteCookiesCreatedSince(pf::Date since);
    // Unexpired cookies.
    std::vector<HTTPCookie> allCookies() const;
    std::vector<HTTPCookie> cookiesForURL(const std::string& url) const;
    // "a=1; b=2", or "" when none match.
    std::string cookieHeaderForURL(const std::string& url) const;

    // The asynchronous forms; completions run on the main queue.
    void setCookieCompletionHandler(const HTTPCookie& cookie, std::function<void()> completion);
    void getAllCookies(std::function<void(const std::vector<HTTPCookie>&)> completion) const;
    void deleteCookieCompletionHandler(const HTTPCookie& cookie, std::function<void()> completion);

protected:
    HTTPCookieStore() = default;

private:
    mutable std::mutex mutex_;
    std::vector<HTTPCookie> cookies_;
};

using HTTPCookieStorePtr = std::shared_ptr<HTTPCookieStore>;

}  // namespace ui
