#include "BaseDatas/Helper/UserInfoHelper.h"

#include <algorithm>
#include <mutex>

#include "Base/Web/KVRWebViewHandler.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"

namespace kvr {

std::shared_ptr<UserInfoHelper> UserInfoHelper::sharedUserInfoHelper() {
    static std::mutex lock;
    static std::shared_ptr<UserInfoHelper> instance;
    std::lock_guard<std::mutex> guard(lock);
    if (!instance) instance = std::shared_ptr<UserInfoHelper>(new UserInfoHelper());
    return instance;
}

namespace {

// Whether a query pair names "UserId", read as a page reads it: percent-decoded (a "+"
// as a space) and in any case.
bool namesUserId(std::string_view pair) {
    std::string name(pair.substr(0, pair.find('=')));
    std::replace(name.begin(), name.end(), '+', ' ');
    const std::string decoded = pf::Text::percentDecode(name).value_or(name);
    return pf::Text::lowercase(decoded) == "userid";
}

// The pairs of a query (without its "?") but those naming "UserId".
std::string withoutUserId(std::string_view query) {
    std::string kept;
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, end - start);
        if (!pair.empty() && !namesUserId(pair)) kept += (kept.empty() ? "" : "&") + std::string(pair);
        start = end + 1;
    }
    return kept;
}

struct LinkParts {
    std::string base, query, fragment;  // query without "?", fragment without "#"
    bool hasFragment = false;
};

LinkParts split(const std::string& address) {
    LinkParts parts;
    const std::size_t hash = address.find('#');
    std::string head = address.substr(0, hash);
    if (hash != std::string::npos) {
        parts.hasFragment = true;
        parts.fragment = address.substr(hash + 1);
    }
    const std::size_t question = head.find('?');
    parts.base = head.substr(0, question);
    if (question != std::string::npos) parts.query = head.substr(question + 1);
    return parts;
}

// A fragment's route may carry a query of its own ("#/report?UserId=..."), or be one.
std::string fragmentWithoutUserId(const std::string& fragment) {
    const std::size_t question = fragment.find('?');
    if (question != std::string::npos) {
        const std::string kept = withoutUserId(std::string_view(fragment).substr(question + 1));
        return fragment.substr(0, question) + (kept.empty() ? "" : "?" + kept);
    }
    return fragment.find('=') != std::string::npos ? withoutUserId(fragment) : fragment;
}

}  // namespace

std::string UserInfoHelper::appendUserInfoUrl(const std::string& address) {
    // The user's identity goes to the service's own pages only, read as the web
    // container reads them ("kivora.test.evil.example" is not "kivora.test").
    if (!KVRWebViewHandler::isTrustedHostURL(address)) return address;
    // A "UserId" the link already carries, in its query or its fragment's route, would name
    // someone else to the page: the only user id a trusted page gets is the app's, in the
    // query, before any fragment. Names are read in the address as the engine reads it (a
    // tab or a line break in "User\tId" is dropped there).
    auto parsed = pf::Url::parse(address);
    if (!parsed) return address;
    LinkParts parts = split(parsed->href);
    std::string query = withoutUserId(parts.query);
    const std::string uid = VNTGlobal::sharedVNTGlobal()->getUid();
    if (!uid.empty()) query += (query.empty() ? "" : "&") + std::string("UserId=") + pf::Text::percentEncode(uid);
    std::string link = parts.base;
    if (!query.empty()) link += "?" + query;
    if (parts.hasFragment) link += "#" + fragmentWithoutUserId(parts.fragment);
    return link;
}

std::optional<std::string> UserInfoHelper::openableLink(const std::string& link, bool withUserId) {
    auto parsed = pf::Url::parse(link);
    if (!parsed || !parsed->isWeb()) return std::nullopt;
    // The address as read, so what opens is what was checked.
    return withUserId ? appendUserInfoUrl(parsed->href) : parsed->href;
}

std::string UserInfoHelper::linkForLog(const std::string& link) { return KVRWebViewHandler::addressForLog(link); }

}  // namespace kvr
