#pragma once
// The last step of password recovery: the new password twice, then the reset with the
// number and the SMS code the recovery screen accepted, and back to the sign-in hub.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

namespace kvr {

class RVImageValueView;
class RVTextFieldScrollView;

class SetupPasswordViewControllerFor_iPhone : public BaseViewController {
public:
    static std::shared_ptr<SetupPasswordViewControllerFor_iPhone> create() {
        return ui::make<SetupPasswordViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(SetupPasswordViewControllerFor_iPhone)

    // 0: password recovery, the only mode.
    std::int64_t setupPasswordType() const { return setupPasswordType_; }
    void setSetupPasswordType(std::int64_t type) { setupPasswordType_ = type; }
    const std::string& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(const std::string& phone) { phoneNumber_ = phone; }
    const std::string& verifyCode() const { return verifyCode_; }
    void setVerifyCode(const std::string& code) { verifyCode_ = code; }

    const std::shared_ptr<RVTextFieldScrollView>& scrollView();
    const std::shared_ptr<RVImageValueView>& newsPwdTextFiled();
    const std::shared_ptr<RVImageValueView>& confirmNewPasswordTextFiled();
    const std::shared_ptr<ui::Button>& finishAccountButton();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void textFieldChanged(ui::TextField& field);
    void finishAccountButtonAction();
    // The first message the two fields give, none when they may be sent.
    std::optional<std::string> parametersVerification() const;

protected:
    SetupPasswordViewControllerFor_iPhone() = default;

private:
    void requestFillLoginPasswordWithPhone();
    void showConfirmAlertViewWithMessage(const std::string& message);

    std::int64_t setupPasswordType_ = 0;
    std::string phoneNumber_;
    std::string verifyCode_;
    std::shared_ptr<RVTextFieldScrollView> scrollView_;
    std::shared_ptr<RVImageValueView> newsPwdTextFiled_;
    std::shared_ptr<RVImageValueView> confirmNewPasswordTextFiled_;
    std::shared_ptr<ui::Button> finishAccountButton_;
};

}  // namespace kvr
