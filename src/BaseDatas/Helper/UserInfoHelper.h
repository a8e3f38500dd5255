#pragma once
// Appends the signed-in user's id to the address of a service web page.

#include <memory>
#include <string>

namespace kvr {

class UserInfoHelper {
public:
    static std::shared_ptr<UserInfoHelper> sharedUserInfoHelper();

    // address + ("&" when it holds a "?" anywhere, else "?") + "UserId=" + the
    // percent-encoded uid; the address alone while nobody is signed in. The address
    // itself is not parsed or escaped.
    static std::string appendUserInfoUrl(const std::string& address);

    UserInfoHelper(const UserInfoHelper&) = delete;
    UserInfoHelper& operator=(const UserInfoHelper&) = delete;

private:
    UserInfoHelper() = default;
};

}  // namespace kvr
