#pragma once
// URL texts: query parameters, the file extension and the file name at the end.

#include <map>
#include <optional>
#include <string>

namespace kvr {

struct NSStringRVUrl {
    // The query's pairs, values percent-decoded; nullopt without a "?".
    static std::optional<std::map<std::string, std::string>> UrlParametersToDictionary(const std::string& url);
    // ".mp4" of ".../a.b.mp4"; the default only for an empty URL.
    static std::optional<std::string> getUrlExtensionDefaultExtension(
        const std::string& url, const std::optional<std::string>& defaultExtension);
    static std::string getUrlExtension(const std::string& url);
    static std::string getUrlLastPathComponent(const std::string& url);
};

}  // namespace kvr
