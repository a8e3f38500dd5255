#include "RVUtils/NSCategory/NSStringRVUrl.h"

#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/Text.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

using pf::Text;

namespace {

// The last path component as a path would give it: trailing slashes ignored.
std::string lastPathComponent(const std::string& path) {
    if (path.empty()) return "";
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return "/";
    std::string trimmed = path.substr(0, end + 1);
    std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string lastMatch(const std::string& text, const std::string& pattern) {
    auto regex = pf::Regex::create(pattern);
    if (!regex) return "";
    auto all = regex->matches(text);
    return all.empty() ? "" : all.back().text();
}

}  // namespace

std::optional<std::map<std::string, std::string>> NSStringRVUrl::UrlParametersToDictionary(const std::string& url) {
    if (!NSStringCategory::contains(url, "?")) return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& pairText : Text::split(url.substr(url.find('?') + 1), "&")) {
        auto parts = Text::split(pairText, "=");
        if (parts.size() == 1) {
            out[parts[0]] = "";
        } else if (parts.size() == 2) {
            // A value whose escapes do not decode gives no text, so the pair adds nothing.
            if (auto value = Text::percentDecode(parts[1])) out[parts[0]] = *value;
        }
    }
    return out;
}

std::optional<std::string> NSStringRVUrl::getUrlExtensionDefaultExtension(
    const std::string& url, const std::optional<std::string>& defaultExtension) {
    if (NSStringCategory::isNullOrEmpty(url)) return defaultExtension;
    std::string name = lastPathComponent(url);
    if (name.empty()) return name;
    return lastMatch(name, "\\.\\w+");
}

std::string NSStringRVUrl::getUrlExtension(const std::string& url) {
    return getUrlExtensionDefaultExtension(url, std::nullopt).value_or("");
}

std::string NSStringRVUrl::getUrlLastPathComponent(const std::string& url) {
    if (NSStringCategory::isNullOrEmpty(url)) return "";
    std::string match = lastMatch(url, "\\/([\\w-]+[\\.]?[\\w]*)");
    return match.empty() ? "" : match.substr(1);
}

}  // namespace kvr
