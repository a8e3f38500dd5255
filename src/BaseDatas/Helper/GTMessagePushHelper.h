#pragma once
// Keeps the push service's alias ("test_<uid>_<role>") and topic tags in step with the
// session: binds after sign-in, unbinds at sign-out, rebinds on a role switch, and sets
// the device's tag list after each of these and once at start-up. Nothing is stored.

#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {

class UserModel;

class GTMessagePushHelper {
public:
    static constexpr const char* kLoginSuccessNotification = "cn.brelo.kvr.loginSuccess";
    static constexpr const char* kLogoutSuccessNotification = UserModuleData::kLogoutSuccessNotification;
    static constexpr const char* kChangeRoleSuccessNotification = "cn.brelo.kvr.changeRoleSuccess";

    static std::shared_ptr<GTMessagePushHelper> sharedGTMessagePushHelper();

    // Observes the three session events (once per process), then sets the tags.
    void registerNotificationsForSetAlias();

    void loginSuccess(const pf::Notification& notification);
    // The notification's object is the user record that signed out (shared_ptr<UserModel>), or empty.
    void logoutSuccess(const pf::Notification& notification);
    void changeRoleSuccess(const pf::Notification& notification);

    void addAlias();
    void removeAllAlias();
    void setPushTags();

    static std::string aliasOf(const UserModel& user);
    static std::vector<std::string> getPushTag(const std::shared_ptr<UserModel>& user);
    // The sequence number of a bind or unbind: a random integer 0..99 in decimal.
    static std::string getRoundString();

    GTMessagePushHelper(const GTMessagePushHelper&) = delete;
    GTMessagePushHelper& operator=(const GTMessagePushHelper&) = delete;

private:
    GTMessagePushHelper() = default;
    bool registered_ = false;
};

}  // namespace kvr
