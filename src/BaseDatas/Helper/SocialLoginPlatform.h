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

    static std::shared_ptr<SocialLoginPlatform> shared();
    // nullptr restores the not-installed stand-in.
    static void setShared(std::shared_ptr<SocialLoginPlatform> platform);
};

}  // namespace kvr
