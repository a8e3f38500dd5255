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

std::string withoutUserIdInQuery(const std::string& address) {
    const std::size_t hash = std::min(address.find('#'), address.size());
    const std::size_t question = address.find('?');
    if (question == std::string::npos || question > hash) return address;
    std::string kept;
    std::size_t start = question + 1;
    while (start <= hash) {
        const std::size_t end = std::min(address.find('&', start), hash);
        const std::string pair = address.substr(start, end - start);
        const std::string name = pf::Text::lowercase(pair.substr(0, pair.find('=')));
        if (name != "userid" && !pair.empty()) kept += (kept.empty() ? "" : "&") + pair;
        start = end + 1;
    }
    return address.substr(0, question) + (kept.empty() ? "" : "?" + kept) + address.substr(hash);
}

}  // namespace

std::string UserInfoHelper::appendUserInfoUrl(const std::string& address) {
    // The user's identity goes to the service's own pages only, read as the web
    // container reads them ("kivora.test.evil.example" is not "kivora.test").
    if (!KVRWebViewHandler::isTrustedHostURL(address)) return address;
    // A "UserId" the link already carries would name someone else to the page (the first
    // one is what a page reads): the only user id a trusted page gets is the app's.
    const std::string link = withoutUserIdInQuery(address);
    const std::string uid = VNTGlobal::sharedVNTGlobal()->getUid();
    if (uid.empty()) return link;
    const char* separator = link.find('?') != std::string::npos ? "&" : "?";
    return link + separator + "UserId=" + pf::Text::percentEncode(uid);
}

std::optional<std::string> UserInfoHelper::openableLink(const std::string& link, bool withUserId) {
    auto parsed = pf::Url::parse(link);
    if (!parsed || !parsed->isWeb()) return std::nullopt;
    // The address as read, so what opens is what was checked.
    return withUserId ? appendUserInfoUrl(parsed->href) : parsed->href;
}

std::string UserInfoHelper::linkForLog(const std::string& link) { return KVRWebViewHandler::addressForLog(link); }

}  // namespace kvr
