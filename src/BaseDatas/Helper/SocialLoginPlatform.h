#pragma once
// The social platforms' authorisation (1 WeChat, 2 QQ, 3 Weibo) that yields the
// account handed to the social sign-in. No platform client exists on this system, so
// the installed stand-in reports every platform as not installed; another
// implementation can be set (tests, a future client).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvr {

class ThirdLoginParam;

class SocialLoginPlatform {
public:
    static constexpr const char* kNotInstalledText = "未安装该应用";
    // The account on success; otherwise nullptr and the reason.
    using AuthorizeBlock =
        std::function<void(const std::shared_ptr<ThirdLoginParam>& account, const std::string& error)>;

    virtual ~SocialLoginPlatform() = default;
    virtual bool isInstalled(std::int64_t type) const {
        (void)type;
        return false;
    }
    // Answers on the main queue in a later turn.
    virtual void authorizeWithTypeCompletion(std::int64_t type, AuthorizeBlock completion);

    // The sign-in client's own answer for a platform named "qq", "sina" or "wxsession":
    // its response code (200 success) and, on success, the authorised account.
    struct AuthorizedAccount {
        std::string usid;      // the account's user id
        std::string unionId;
        std::string openId;
        std::string userName;
        std::string iconURL;
    };
    using ResponseBlock = std::function<void(std::int64_t code, const AuthorizedAccount& account)>;
    // Called once, on the main queue in a later turn. The stand-in answers
    // kNotInstalledCode.
    virtual void signInWithPlatformNameCompletion(const std::string& platformName, ResponseBlock completion);
    static constexpr std::int64_t kNotInstalledCode = -1;

    static std::shared_ptr<SocialLoginPlatform> shared();
    // nullptr restores the not-installed stand-in.
    static void setShared(std::shared_ptr<SocialLoginPlatform> platform);
};

}  // namespace kvr
