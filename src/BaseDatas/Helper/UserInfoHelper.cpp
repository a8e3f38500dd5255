#include "BaseDatas/Helper/UserInfoHelper.h"

#include <mutex>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

std::shared_ptr<UserInfoHelper> UserInfoHelper::sharedUserInfoHelper() {
    static std::mutex lock;
    static std::shared_ptr<UserInfoHelper> instance;
    std::lock_guard<std::mutex> guard(lock);
    if (!instance) instance = std::shared_ptr<UserInfoHelper>(new UserInfoHelper());
    return instance;
}

std::string UserInfoHelper::appendUserInfoUrl(const std::string& address) {
    const std::string uid = VNTGlobal::sharedVNTGlobal()->getUid();
    if (uid.empty()) return address;
    const char* separator = address.find('?') != std::string::npos ? "&" : "?";
    return address + separator + "UserId=" + pf::Text::percentEncode(uid);
}

}  // namespace kvr
