#pragma once
// The phone edition's sign-in screen: shows the password, SMS-code and parent panels,
// sends every sign-in request and turns its answer into a session.

#include <memory>
#include <string>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class LoginViewControllerFor_iPhone : public BaseViewController {
public:
    static std::shared_ptr<LoginViewControllerFor_iPhone> create() {
        return ui::make<LoginViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(LoginViewControllerFor_iPhone)

    // After registration pops back here: fills the password panel and signs in with it.
    virtual void autoLoginWithUserNamePassword(const std::string& account, const std::string& password);
    // After registration pops back here: shows the SMS-code panel (the type is ignored).
    virtual void displayMessageAuthenticationLoginViewWithType(long type);

protected:
    LoginViewControllerFor_iPhone() = default;
};

}  // namespace kvr
