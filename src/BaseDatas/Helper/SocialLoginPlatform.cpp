/*
 * Answers authorisation requests with a not-installed result and keeps the process-wide,
 * replaceable platform object behind a mutex. Both request methods post their answer to the main
 * queue instead of calling back directly.
 */
#include "BaseDatas/Helper/SocialLoginPlatform.h"

#include <mutex>

#include "BaseDatas/Model/ThirdLoginParam.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace kvr {

namespace {

std::mutex& platformMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<SocialLoginPlatform>& platformSlot() {
    static std::shared_ptr<SocialLoginPlatform> platform = std::make_shared<SocialLoginPlatform>();
    return platform;
}

}  // namespace

void SocialLoginPlatform::authorizeWithTypeCompletion(std::int64_t type, AuthorizeBlock completion) {
    (void)type;
    // Invoking an empty std::function throws, so without a callback nothing is posted.
    if (!completion) return;
    // The lambda holds a copy of the callback and no pointer to this object, so the answer still
    // arrives if setShared drops the platform in the meantime.
    pf::dispatchAsyncMain([completion] { completion(nullptr, kNotInstalledText); });
}

void SocialLoginPlatform::signInWithPlatformNameCompletion(const std::string& platformName,
                                                           ResponseBlock completion) {
    (void)platformName;
    if (!completion) return;
    pf::dispatchAsyncMain([completion] { completion(kNotInstalledCode, AuthorizedAccount{}); });
}

std::shared_ptr<SocialLoginPlatform> SocialLoginPlatform::shared() {
    std::lock_guard<std::mutex> lock(platformMutex());
    return platformSlot();
}

void SocialLoginPlatform::setShared(std::shared_ptr<SocialLoginPlatform> platform) {
    std::lock_guard<std::mutex> lock(platformMutex());
    platformSlot() = platform ? std::move(platform) : std::make_shared<SocialLoginPlatform>();
}

}  // namespace kvr
