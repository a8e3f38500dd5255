#include "BaseDatas/Helper/GTMessagePushHelper.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "BaseDatas/Helper/TextNumber.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Services/PushService.h"

namespace kvr {

std::shared_ptr<GTMessagePushHelper> GTMessagePushHelper::sharedGTMessagePushHelper() {
    static std::mutex lock;
    static std::shared_ptr<GTMessagePushHelper> instance;
    std::lock_guard<std::mutex> guard(lock);
    if (!instance) instance = std::shared_ptr<GTMessagePushHelper>(new GTMessagePushHelper());
    return instance;
}

void GTMessagePushHelper::registerNotificationsForSetAlias() {
    if (!registered_) {
        registered_ = true;
        auto& center = pf::NotificationCenter::defaultCenter();
        // The helper lives for the process, so the observations never outlive it.
        center.addObserver(this, kLoginSuccessNotification, [this](const pf::Notification& n) { loginSuccess(n); });
        center.addObserver(this, kLogoutSuccessNotification, [this](const pf::Notification& n) { logoutSuccess(n); });
        center.addObserver(this, kChangeRoleSuccessNotification,
                           [this](const pf::Notification& n) { changeRoleSuccess(n); });
    }
    setPushTags();
}

void GTMessagePushHelper::loginSuccess(const pf::Notification&) {
    addAlias();
    setPushTags();
}

void GTMessagePushHelper::logoutSuccess(const pf::Notification& notification) {
    if (auto user = notification.objectAs<std::shared_ptr<UserModel>>())
        pf::PushService::unbindAliasAndSequenceNum(aliasOf(*user), getRoundString());
    setPushTags();
}

void GTMessagePushHelper::changeRoleSuccess(const pf::Notification&) {
    removeAllAlias();
    addAlias();
    setPushTags();
}

void GTMessagePushHelper::addAlias() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!user) return;
    std::string alias = aliasOf(*user);
    std::fprintf(stderr, "%s[行号:%d] addNewAlias :%s\n", __func__, __LINE__, alias.c_str());
    pf::PushService::bindAliasAndSequenceNum(alias, getRoundString());
}

void GTMessagePushHelper::removeAllAlias() {
    for (auto& user : VNTGlobal::sharedVNTGlobal()->users())
        if (user) pf::PushService::unbindAliasAndSequenceNum(aliasOf(*user), getRoundString());
}

void GTMessagePushHelper::setPushTags() {
    // A refusal is not retried: the next session event sends the current list again.
    (void)pf::PushService::setTags(getPushTag(VNTGlobal::sharedVNTGlobal()->userModel()));
}

std::string GTMessagePushHelper::aliasOf(const UserModel& user) {
    return "test_" + user.uid().value_or("") + "_" + std::to_string(user.role());
}

std::vector<std::string> GTMessagePushHelper::getPushTag(const std::shared_ptr<UserModel>& user) {
    std::vector<std::string> tags{"TEST_TOPIC_ALL"};
    if (!user) return tags;
    if (user->role() == 1) tags.push_back("TEST_TOPIC_TEACHER");
    if (user->role() == 4) tags.push_back("TEST_TOPIC_STUDENT");
    // An unknown (or blank) school or grade gives no tag rather than a topic nobody means.
    auto known = [](const std::optional<std::string>& code) { return code && !TextNumber::isBlank(*code); };
    if (known(user->schoolCode())) tags.push_back("TEST_TOPIC_SCHOOL_" + *user->schoolCode());
    tags.push_back("TEST_TOPIC_SECTION_" + std::to_string(static_cast<std::int32_t>(user->sectionId())));
    if (known(user->gradeCode())) tags.push_back("TEST_TOPIC_GRADE_" + *user->gradeCode());
    return tags;
}

std::string GTMessagePushHelper::getRoundString() {
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 99);
    return std::to_string(pick(engine));
}

}  // namespace kvr
