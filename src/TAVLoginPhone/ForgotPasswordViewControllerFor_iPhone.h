#pragma once
// The first step of password recovery: the account's mobile number and an SMS code sent
// to it; once the server accepts the two, the new-password step takes over.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TextField.h"
#include "TAVLoginPhone/LoginFormSupport.h"

namespace ui {
class Button;
}

namespace kvr {

class RVImageValueView;
class RVTextFieldScrollView;

class ForgotPasswordViewControllerFor_iPhone : public BaseViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<ForgotPasswordViewControllerFor_iPhone> create() {
        return ui::make<ForgotPasswordViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(ForgotPasswordViewControllerFor_iPhone)

    const std::shared_ptr<RVTextFieldScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<RVImageValueView>& phoneNV() const { return phoneNV_; }
    const std::shared_ptr<RVImageValueView>& verificationNV() const { return verificationNV_; }
    const std::shared_ptr<ui::Button>& getCodeButton() const { return getCodeButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::optional<std::string>& phontNumberStr() const { return phontNumberStr_; }
    const std::optional<std::string>& verificationCodeStr() const { return verificationCodeStr_; }
    int timerMaxSeconds() const { return countdown_.secondsLeft(); }

    void viewDidLoad() override;
    void createViews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void textFieldChanged(ui::TextField& field);
    void getVerificationCode();
    void nextButtonAction();
    // The message the number and code give, none when they may be sent.
    std::optional<std::string> validationParameters() const;

protected:
    ForgotPasswordViewControllerFor_iPhone() = default;

private:
    void changeNextRegisterButtonControlState();
    void requestForgotPasswordVerifyCodeWithPhone();
    void startDurationTimer();
    void stopDurationTimer();
    void updateCodeButtonForCountBackwards(int secondsLeft);
    void updateCodeButtonForNormal();

    std::shared_ptr<RVTextFieldScrollView> scrollView_;
    std::shared_ptr<RVImageValueView> phoneNV_;
    std::shared_ptr<RVImageValueView> verificationNV_;
    std::shared_ptr<ui::Button> getCodeButton_;
    std::shared_ptr<ui::Button> nextButton_;
    std::optional<std::string> phontNumberStr_;
    // Unset until the code field is first edited.
    std::optional<std::string> verificationCodeStr_;
    VerifyCodeCountdown countdown_;
};

}  // namespace kvr
