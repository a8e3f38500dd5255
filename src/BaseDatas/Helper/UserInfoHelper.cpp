#include "BaseDatas/Helper/UserInfoHelper.h"

#include <mutex>

#include "Base/View/KVRWebViewHandler.h"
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

std::string UserInfoHelper::appendUserInfoUrl(const std::string& address) {
    // The user's identity goes to the service's own pages only, read as the web
    // container reads them ("kivora.test.evil.example" is not "kivora.test").
    if (!KVRWebViewHandler::isTrustedHostURL(address)) return address;
    const std::string uid = VNTGlobal::sharedVNTGlobal()->getUid();
    if (uid.empty()) return address;
    const char* separator = address.find('?') != std::string::npos ? "&" : "?";
    return address + separator + "UserId=" + pf::Text::percentEncode(uid);
}

std::optional<std::string> UserInfoHelper::openableLink(const std::string& link, bool withUserId) {
    auto parsed = pf::Url::parse(link);
    if (!parsed || !parsed->isWeb()) return std::nullopt;
    // The address as read, so what opens is what was checked.
    return withUserId ? appendUserInfoUrl(parsed->href) : parsed->href;
}

std::string UserInfoHelper::linkForLog(const std::string& link) {
    auto parsed = pf::Url::parse(link);
    if (!parsed || !parsed->isWeb()) return "(not a web address)";
    return parsed->host + parsed->path;
}

}  // namespace kvr
