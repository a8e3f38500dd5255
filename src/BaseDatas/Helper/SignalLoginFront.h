#pragma once
// The front of the app-wide signalling login that sign-in, restore, role switch,
// sign-out and the classroom start. The signalling session itself lives in the
// live-lesson channel, which installs its front here; until then the installed front is
// an offline one: never online, logins and logouts do nothing and report nothing.

#include <functional>
#include <memory>
#include <string>

namespace kvr {

class UserModel;

class SignalLoginFront {
public:
    using Done = std::function<void()>;
    using Completion = std::function<void(bool succeeded, const std::string& message)>;
    virtual ~SignalLoginFront() = default;

    virtual bool isOnline() const { return false; }
    // The session's login flag, raised by a successful login.
    virtual bool isLogin() const { return false; }
    // Marks the coming login as started by the application (not by a screen).
    virtual void setLoginFromAppDelegate(bool fromAppDelegate) { (void)fromAppDelegate; }
    // Logs the signed-in user in (the record is not consulted), only while not online;
    // the callbacks run on the main queue with the login's result.
    virtual void loginWithUserAndSuccessFailed(const std::shared_ptr<UserModel>& user, Done success, Done failed) {
        (void)user, (void)success, (void)failed;
    }
    // Logs out, only while online; `success` runs when the service reports the logout.
    virtual void logoutWithUserAndSuccessFailed(const std::shared_ptr<UserModel>& user, Done success, Done failed) {
        (void)user, (void)success, (void)failed;
    }
    // `loading` runs at once; online: `completion(true, "已登录")` at once, else a login
    // whose results reach `completion`.
    virtual void verifyLoginStatusWithLoadingAndCompletion(Done loading, Completion completion) {
        if (loading) loading();
        (void)completion;
    }
    // Without effect.
    void initEnvironmentWithObj(const std::shared_ptr<void>& object) { (void)object; }
    // Run the operation at once when given; the lesson id is not used.
    void joinClassWithCourseIdAndOperation(const std::string& courseId, const Done& operation) {
        (void)courseId;
        if (operation) operation();
    }
    void leaveClassWithCourseIdAndOperation(const std::string& courseId, const Done& operation) {
        (void)courseId;
        if (operation) operation();
    }

    // The installed front (the offline one until another is set; nullptr restores it).
    static std::shared_ptr<SignalLoginFront> shared();
    static void setShared(std::shared_ptr<SignalLoginFront> front);
};

}  // namespace kvr
