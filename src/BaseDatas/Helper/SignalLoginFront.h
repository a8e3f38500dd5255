#pragma once
// The front of the app-wide signalling login that sign-in, restore and sign-out start.
// The signalling session itself lives in the live-lesson channel; until it is plugged
// in here, the installed front is an offline one: never online, logins and logouts do
// nothing and report nothing.

#include <functional>
#include <memory>

namespace kvr {

class UserModel;

class SignalLoginFront {
public:
    using Done = std::function<void()>;
    virtual ~SignalLoginFront() = default;

    virtual bool isOnline() const { return false; }
    // Marks the coming login as started by the application (not by a screen).
    virtual void setLoginFromAppDelegate(bool fromAppDelegate) { (void)fromAppDelegate; }
    virtual void loginWithUserAndSuccessFailed(const std::shared_ptr<UserModel>& user, Done success, Done failed) {
        (void)user, (void)success, (void)failed;
    }
    virtual void logoutWithUserAndSuccessFailed(const std::shared_ptr<UserModel>& user, Done success, Done failed) {
        (void)user, (void)success, (void)failed;
    }

    // The installed front (the offline one until another is set; nullptr restores it).
    static std::shared_ptr<SignalLoginFront> shared();
    static void setShared(std::shared_ptr<SignalLoginFront> front);
};

}  // namespace kvr
