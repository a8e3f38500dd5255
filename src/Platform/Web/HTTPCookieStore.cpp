/*
 * Parses Set-Cookie headers into cookies, keeps them in a list and picks those that apply to a
 * URL. Name, domain and path together identify a cookie, so setting one replaces its equal.
 * Expired entries may stay in the list, but reads filter them out. The methods that touch the list
 * take the mutex themselves; the completion variants and the header builder go through them, and
 * completions are posted to the main queue once the lock is released.
 */
#include "Platform/Web/HTTPCookieStore.h"
#include "Platform/Foundation/Text.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Url.h"

namespace ui {

namespace {

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool domainMatches(const pf::Url& url, const std::string& cookieDomain) {
    if (cookieDomain.empty()) return false;
    if (cookieDomain[0] != '.') return url.host == cookieDomain;
    return url.hostIsOrIsUnder(std::string_view(cookieDomain).substr(1));
}

// The prefix must end at a segment boundary: "/docs" matches "/docs/a" but not "/docsearch", where
// the character after the prefix is 'e'. Equal paths have returned by then, so the index lies
// inside requestPath.
bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (requestPath.rfind(cookiePath, 0) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

bool sameCookie(const HTTPCookie& a, const HTTPCookie& b) {
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

// A cookie without a date never expires here. A date equal to now counts as expired, so max-age=0
// takes effect at once.
bool expired(const HTTPCookie& c) { return c.expiresDate && *c.expiresDate <= pf::Date::now(); }

}  // namespace

bool HTTPCookie::matchesURL(const std::string& url) const {
    auto p = pf::Url::parse(url);
    if (!p || !p->isWeb()) return false;
    if (secure && !p->isHttps()) return false;
    if (expired(*this)) return false;
    return domainMatches(*p, domain) && pathMatches(p->path, path);
}

// Returns nothing when the URL is not a web one, the name is missing, or the Domain attribute does
// not cover the URL's host. Unknown attributes are skipped.
std::optional<HTTPCookie> HTTPCookie::fromSetCookieHeader(const std::string& header, const std::string& url) {
    auto parsed = pf::Url::parse(url);
    if (!parsed || !parsed->isWeb()) return std::nullopt;
    const pf::Url& p = *parsed;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets an empty header still yield one empty part, so parts[0] below always exists.
    while (start <= header.size()) {
        auto semi = header.find(';', start);
        parts.push_back(trim(header.substr(start, semi == std::string::npos ? std::string::npos : semi - start)));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    auto eq = parts[0].find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    HTTPCookie c;
    c.name = trim(parts[0].substr(0, eq));
    c.value = trim(parts[0].substr(eq + 1));
    c.domain = p.host;
    // The default path is the URL's path up to its last slash: "/a/b" gives "/a", while "/a" gives
    // "/".
    auto lastSlash = p.path.rfind('/');
    c.path = lastSlash == std::string::npos || lastSlash == 0 ? "/" : p.path.substr(0, lastSlash);
    c.created = pf::Date::now();
    bool hasMaxAge = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto e = parts[i].find('=');
        // For a flag such as "Secure" e is npos, so substr takes the whole part as the key.
        std::string key = pf::Text::asciiLowercase(trim(parts[i].substr(0, e)));
        std::string val = e == std::string::npos ? "" : trim(parts[i].substr(e + 1));
        if (key == "domain" && !val.empty()) {
            // With or without a leading dot, the attribute ends up as a dotted domain, so the
            // cookie also reaches subdomains.
            std::string d = pf::Text::asciiLowercase(val[0] == '.' ? val.substr(1) : val);
            // A page may not set cookies for a domain it is not part of.
            if (!domainMatches(p, "." + d)) return std::nullopt;
            c.domain = "." + d;
        } else if (key == "path" && !val.empty() && val[0] == '/') {
            c.path = val;
        } else if (key == "max-age") {
            try {
                // Max-Age wins over Expires in either order: it overwrites an earlier date, and
                // hasMaxAge blocks a later one. When stod throws, neither line takes effect and
                // Expires still counts.
                c.expiresDate = pf::Date::now().dateByAddingTimeInterval(std::stod(val));
                hasMaxAge = true;
            } catch (...) {
            }
        } else if (key == "expires" && !hasMaxAge) {
            if (auto d = pf::DateFormatter::parse(val, "EEE, dd MMM yyyy HH:mm:ss zzz", "UTC", "en_US_POSIX"))
                c.expiresDate = *d;
        } else if (key == "secure") {
            c.secure = true;
        } else if (key == "httponly") {
            c.httpOnly = true;
        }
    }
    return c;
}

// The old entry goes first, so setting an already expired cookie works as a deletion. A replaced
// cookie moves to the end of the list.
void HTTPCookieStore::setCookie(const HTTPCookie& cookie) {
    std::lock_guard lock(mutex_);
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                  [&](const HTTPCookie& c) { return sameCookie(c, cookie); }),
                   cookies_.end());
    if (expired(cookie)) return;
    HTTPCookie c = cookie;
    // A creation time of zero means unset; it is filled in so that deleteCookiesCreatedSince can
    // find the cookie.
    if (c.created.timeIntervalSince1970 == 0) c.created = pf::Date::now();
    cookies_.push_back(std::move(c));
}

void HTTPCookieStore::deleteCookie(const HTTPCookie& cookie) {
    std::lock_guard lock(mutex_);
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                  [&](const HTTPCookie& c) { return sameCookie(c, cookie); }),
                   cookies_.end());
}

void HTTPCookieStore::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    cookies_.clear();
}

// The bound is inclusive: a cookie created exactly at `since` goes too.
void HTTPCookieStore::deleteCookiesCreatedSince(pf::Date since) {
    std::lock_guard lock(mutex_);
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(), [&](const HTTPCookie& c) { return c.created >= since; }),
                   cookies_.end());
}

std::vector<HTTPCookie> HTTPCookieStore::allCookies() const {
    std::lock_guard lock(mutex_);
    std::vector<HTTPCookie> out;
    for (auto& c : cookies_)
        if (!expired(c)) out.push_back(c);
    return out;
}

// The sort is stable, so cookies with equally long paths keep the order in which they were set.
std::vector<HTTPCookie> HTTPCookieStore::cookiesForURL(const std::string& url) const {
    std::lock_guard lock(mutex_);
    std::vector<HTTPCookie> out;
    for (auto& c : cookies_)
        if (c.matchesURL(url)) out.push_back(c);
    // Longer paths first, as browsers send them.
    std::stable_sort(out.begin(), out.end(),
                     [](const HTTPCookie& a, const HTTPCookie& b) { return a.path.size() > b.path.size(); });
    return out;
}

// Gives pairs such as "a=1; b=2", or an empty string when no cookie matches.
std::string HTTPCookieStore::cookieHeaderForURL(const std::string& url) const {
    std::string header;
    for (auto& c : cookiesForURL(url)) header += (header.empty() ? "" : "; ") + c.name + "=" + c.value;
    return header;
}

void HTTPCookieStore::setCookieCompletionHandler(const HTTPCookie& cookie, std::function<void()> completion) {
    setCookie(cookie);
    if (completion) pf::DispatchQueue::main()->async(std::move(completion));
}

// The list is copied now, so changes made before the main queue runs the completion do not show in
// it.
void HTTPCookieStore::getAllCookies(std::function<void(const std::vector<HTTPCookie>&)> completion) const {
    if (!completion) return;
    auto cookies = allCookies();
    pf::DispatchQueue::main()->async([completion = std::move(completion), cookies] { completion(cookies); });
}

void HTTPCookieStore::deleteCookieCompletionHandler(const HTTPCookie& cookie, std::function<void()> completion) {
    deleteCookie(cookie);
    if (completion) pf::DispatchQueue::main()->async(std::move(completion));
}

}  // namespace ui
