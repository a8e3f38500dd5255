#pragma once
// The signalling login front over the app-wide session: installed as the front that
// sign-in, restore, role switch and sign-out call (SignalLoginFront::setShared).

#include <memory>

#include "BaseDatas/Helper/SignalLoginFront.h"

namespace kvr {

class DorezAzaZoridad;

class LoginHandler : public SignalLoginFront {
public:
    // A front over `session` (nullptr: the shared session, looked up at each call).
    static std::shared_ptr<LoginHandler> create(std::shared_ptr<DorezAzaZoridad> session = nullptr);
    // Makes the front over the shared session the installed one.
    static void install();

    bool isOnline() const override;
    bool isLogin() const override;
    void setLoginFromAppDelegate(bool fromAppDelegate) override;
    void loginWithUserAndSuccessFailed(const std::shared_ptr<UserModel>& user, Done success, Done failed) override;
    void logoutWithUserAndSuccessFailed(const std::shared_ptr<UserModel>& user, Done success, Done failed) override;
    void verifyLoginStatusWithLoadingAndCompletion(Done loading, Completion completion) override;

    explicit LoginHandler(std::shared_ptr<DorezAzaZoridad> session) : session_(std::move(session)) {}

private:
    std::shared_ptr<DorezAzaZoridad> session() const;
    std::shared_ptr<DorezAzaZoridad> session_;
};

}  // namespace kvr
