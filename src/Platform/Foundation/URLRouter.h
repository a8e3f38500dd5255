#pragma once
// A URL-pattern router: patterns of literal and ":name" segments ("/:object"); routing a URL
// calls the first matching pattern's handler at once, on the caller's thread, with the
// caller's parameters and the matched segments added under their names (as std::string).
// A URL is a bare path ("/course") or a whole address, whose path routes.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pf {

class URLRouter {
public:
    using Parameters = std::map<std::string, std::any>;
    // True when the handler took the URL.
    using Handler = std::function<bool(const Parameters& parameters)>;

    static URLRouter& shared();

    void addRouteHandler(const std::string& pattern, Handler handler);
    void removeRoute(const std::string& pattern);
    // False when the URL is malformed or no pattern matches (no handler runs then).
    bool routeURLWithParameters(const std::string& url, const Parameters& parameters = {});
    bool canRouteURL(const std::string& url) const;

private:
    struct Route {
        std::string pattern;
        std::vector<std::string> segments;
        Handler handler;
    };
    const Route* match(const std::string& url, Parameters* captured) const;
    std::vector<Route> routes_;
};

}  // namespace pf
