#include "Platform/Web/HTTPCookieStore.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace ui {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool domainMatches(const std::string& host, const std::string& cookieDomain) {
    if (cookieDomain.empty()) return false;
    if (cookieDomain[0] != '.') return host == cookieDomain;
    std::string bare = cookieDomain.substr(1);
    if (host == bare) return true;
    return host.size() > cookieDomain.size() && host.compare(host.size() - cookieDomain.size(), cookieDomain.size(),
                                                             cookieDomain) == 0;
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (requestPath.rfind(cookiePath, 0) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

bool sameCookie(const HTTPCookie& a, const HTTPCookie& b) {
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

bool expired(const HTTPCookie& c) { return c.expiresDate && *c.expiresDate <= pf::Date::now(); }

}  // namespace

WebURLParts WebURLParts::parse(const std::string& url) {
    WebURLParts p;
    auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return p;
    p.scheme = lower(url.substr(0, colon));
    std::string rest = url.substr(colon + 3);
    auto hash = rest.find('#');
    if (hash != std::string::npos) rest.resize(hash);
    auto slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    std::string tail = slash == std::string::npos ? "" : rest.substr(slash);
    auto at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    auto portColon = authority.rfind(':');
    if (portColon != std::string::npos && authority.find(']') == std::string::npos) authority.resize(portColon);
    p.host = lower(authority);
    auto q = tail.find('?');
    if (q != std::string::npos) {
        p.query = tail.substr(q + 1);
        tail.resize(q);
    }
    p.path = tail.empty() ? "/" : tail;
    p.valid = p.scheme == "file" || !p.host.empty();
    return p;
}

bool HTTPCookie::matchesURL(const std::string& url) const {
    auto p = WebURLParts::parse(url);
    if (!p.valid || (p.scheme != "http" && p.scheme != "https")) return false;
    if (secure && p.scheme != "https") return false;
    if (expired(*this)) return false;
    return domainMatches(p.host, domain) && pathMatches(p.path, path);
}

std::optional<HTTPCookie> HTTPCookie::fromSetCookieHeader(const std::string& header, const std::string& url) {
    auto p = WebURLParts::parse(url);
    if (!p.valid || p.host.empty()) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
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
    auto lastSlash = p.path.rfind('/');
    c.path = lastSlash == std::string::npos || lastSlash == 0 ? "/" : p.path.substr(0, lastSlash);
    c.created = pf::Date::now();
    bool hasMaxAge = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto e = parts[i].find('=');
        std::string key = lower(trim(parts[i].substr(0, e)));
        std::string val = e == std::string::npos ? "" : trim(parts[i].substr(e + 1));
        if (key == "domain" && !val.empty()) {
            std::string d = lower(val[0] == '.' ? val.substr(1) : val);
            // A page may not set cookies for a domain it is not part of.
            if (!domainMatches(p.host, "." + d)) return std::nullopt;
            c.domain = "." + d;
        } else if (key == "path" && !val.empty() && val[0] == '/') {
            c.path = val;
        } else if (key == "max-age") {
            try {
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

void HTTPCookieStore::setCookie(const HTTPCookie& cookie) {
    std::lock_guard lock(mutex_);
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                  [&](const HTTPCookie& c) { return sameCookie(c, cookie); }),
                   cookies_.end());
    if (expired(cookie)) return;
    HTTPCookie c = cookie;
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

std::string HTTPCookieStore::cookieHeaderForURL(const std::string& url) const {
    std::string header;
    for (auto& c : cookiesForURL(url)) header += (header.empty() ? "" : "; ") + c.name + "=" + c.value;
    return header;
}

void HTTPCookieStore::setCookieCompletionHandler(const HTTPCookie& cookie, std::function<void()> completion) {
    setCookie(cookie);
    if (completion) pf::DispatchQueue::main()->async(std::move(completion));
}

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
