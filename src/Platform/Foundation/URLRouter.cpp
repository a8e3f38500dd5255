/*
 * Keeps routes in a list, each pattern already split at its slashes, and tries them in order of
 * registration until one fits. Both canRouteURL and routeURLWithParameters go through match, which
 * reduces the URL to a path, checks its characters and compares segment by segment. Routing then
 * merges the captured segments into the caller's parameters and returns what the handler returns.
 * The list has no lock, so calls from several threads need their own ordering.
 */
#include "Platform/Foundation/URLRouter.h"

#include "Platform/Foundation/Url.h"

namespace pf {

namespace {

// Empty segments vanish: "/a//b/" gives {"a", "b"}, the same as "a/b".
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// Letters, digits and the few marks a path segment may hold unescaped; anything else
// (spaces, quotes, control characters) does not form a URL.
bool isPathCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~': case '/': return true;
        default: return false;
    }
}

}  // namespace

URLRouter& URLRouter::shared() {
    static URLRouter router;
    return router;
}

void URLRouter::addRouteHandler(const std::string& pattern, Handler handler) {
    // Adding a pattern again replaces its handler and moves the route to the end, behind others
    // that may match the same URL.
    removeRoute(pattern);
    routes_.push_back(Route{pattern, split(pattern), std::move(handler)});
}

void URLRouter::removeRoute(const std::string& pattern) {
    std::erase_if(routes_, [&](const Route& r) { return r.pattern == pattern; });
}

const URLRouter::Route* URLRouter::match(const std::string& url, Parameters* captured) const {
    if (url.empty()) return nullptr;
    std::string path = url;
    // A whole address is read by the one address parser; its path is what routes.
    if (url.find(':') != std::string::npos) {
        auto parsed = Url::parse(url);
        if (!parsed) return nullptr;
        path = parsed->path;
    }
    // '%' is not accepted either, so a path with escapes matches no route, nor does a bare path
    // followed by a query.
    for (unsigned char c : path)
        if (!isPathCharacter(c)) return nullptr;
    auto parts = split(path);
    // "/" has no segments and so matches nothing, not even a pattern of "/".
    if (parts.empty()) return nullptr;
    for (const auto& route : routes_) {
        if (route.segments.size() != parts.size()) continue;
        Parameters found;
        bool ok = true;
        for (std::size_t i = 0; i < parts.size() && ok; ++i) {
            const auto& seg = route.segments[i];
            // The pattern "/course/:id" against "/course/42" stores "42" under "id"; literal
            // segments must be equal, case included.
            if (!seg.empty() && seg[0] == ':') {
                found[seg.substr(1)] = parts[i];
            } else {
                ok = seg == parts[i];
            }
        }
        if (!ok) continue;
        if (captured) *captured = std::move(found);
        // The pointer leads into routes_ and holds only until a route is added or removed.
        return &route;
    }
    return nullptr;
}

bool URLRouter::canRouteURL(const std::string& url) const { return match(url, nullptr) != nullptr; }

bool URLRouter::routeURLWithParameters(const std::string& url, const Parameters& parameters) {
    Parameters captured;
    const Route* route = match(url, &captured);
    if (!route || !route->handler) return false;
    Parameters merged = parameters;
    // A captured segment replaces a caller's parameter of the same name.
    for (auto& [k, v] : captured) merged[k] = std::move(v);
    // Copied: the handler may change the routes.
    Handler handler = route->handler;
    return handler(merged);
}

}  // namespace pf
