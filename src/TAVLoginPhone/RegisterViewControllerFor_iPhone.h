#pragma once
// A new student's account on one screen: name, mobile number, SMS code and password.
// The screen never signs in itself: after a successful registration the sign-in hub signs
// the new account in; a number that already has an account is sent to the hub's SMS
// sign-in instead.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Emoji/RichTextLabel.h"
#include "TAVLoginPhone/LoginFormSupport.h"

namespace ui {
class Button;
}

namespace kvr {

class RVImageValueView;
class RVTextFieldScrollView;
class TAVRegisterParams;

class RegisterViewControllerFor_iPhone : public BaseViewController,
                                         public ui::TextFieldDelegate,
                                         public RichTextLabelDelegate {
public:
    static std::shared_ptr<RegisterViewControllerFor_iPhone> create() {
        return ui::make<RegisterViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(RegisterViewControllerFor_iPhone)

    const std::shared_ptr<RVTextFieldScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<RVImageValueView>& nicknameNV() const { return nicknameNV_; }
    const std::shared_ptr<RVImageValueView>& phoneNV() const { return phoneNV_; }
    const std::shared_ptr<RVImageValueView>& verificationNV() const { return verificationNV_; }
    const std::shared_ptr<RVImageValueView>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::Button>& getCodeButton() const { return getCodeButton_; }
    const std::shared_ptr<ui::Button>& iconcShowOrHidePawButton() const { return iconcShowOrHidePawButton_; }
    const std::shared_ptr<ui::Button>& registerUserButton() const { return registerUserButton_; }
    const std::shared_ptr<RichTextLabel>& descInfoLabel() const { return descInfoLabel_; }
    // Made on first use and kept: what is checked and sent.
    const std::shared_ptr<TAVRegisterParams>& registerNewUserParams();
    int timerMaxSeconds() const { return countdown_.secondsLeft(); }

    void viewDidLoad() override;

    void textFieldChanged(ui::TextField& field);
    void getVerificationCode();
    void iconcShowOrHidePawButtonAction();
    void registerUserButtonAction();
    void clickJumpLoginViewController();
    // The first message the form gives, none when it may be sent.
    std::optional<std::string> validationParameters();

    // --- ui::TextFieldDelegate ---
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    bool textFieldShouldClear(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // --- RichTextLabelDelegate: the "短信验证" span ---
    void richTextLabelDidSelectLink(RichTextLabel& label, const TextCheckingResult& result) override;

protected:
    RegisterViewControllerFor_iPhone() = default;

private:
    void createFormViews();
    void changeNextRegisterButtonControlState();
    void emptyVerifyCode();
    void showAccountExistsAlert();
    void startDurationTimer();
    void stopDurationTimer();
    void updateCodeButtonForCountBackwards(int secondsLeft);
    void updateCodeButtonForNormal();
    void reportRegisterFailure(const std::string& message);

    std::shared_ptr<RVTextFieldScrollView> scrollView_;
    std::shared_ptr<RVImageValueView> nicknameNV_;
    std::shared_ptr<RVImageValueView> phoneNV_;
    std::shared_ptr<RVImageValueView> verificationNV_;
    std::shared_ptr<RVImageValueView> passwordTextField_;
    std::shared_ptr<ui::Button> getCodeButton_;
    std::shared_ptr<ui::Button> iconcShowOrHidePawButton_;
    std::shared_ptr<ui::Button> registerUserButton_;
    std::shared_ptr<RichTextLabel> descInfoLabel_;
    std::shared_ptr<TAVRegisterParams> registerNewUserParams_;
    VerifyCodeCountdown countdown_;
};

}  // namespace kvr
