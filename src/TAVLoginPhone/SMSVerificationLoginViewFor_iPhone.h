#pragma once
// The SMS-code panel of the sign-in hub: a mobile number, a code with its "获取验证码"
// button and 60-second resend countdown, and the link back to the password panel. It
// asks the user service for the code itself; the sign-in goes to the hub. It also hosts
// the social sign-in row, which lies below its visible area.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseView.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Panels/SocialSignIn/ThirdLoginCustomView.h"
#include "TAVLoginPhone/LoginCustomPublicDelegate.h"
#include "TAVLoginPhone/LoginFormSupport.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class ClearButtonTextField;
class RealLineView;
class RVTextFieldScrollView;

class SMSVerificationLoginViewFor_iPhone : public BaseView,
                                           public ui::TextFieldDelegate,
                                           public ThirdLoginCustomDelegate {
public:
    static constexpr std::size_t kPhoneLimit = 11;
    static constexpr std::size_t kCodeLimit = 6;
    static constexpr std::int32_t kCountdownSeconds = 60;

    static std::shared_ptr<SMSVerificationLoginViewFor_iPhone> initWithFrame(const ui::Rect& frame) {
        return ui::make<SMSVerificationLoginViewFor_iPhone>(frame);
    }
    ~SMSVerificationLoginViewFor_iPhone() override;

    std::shared_ptr<LoginCustomPublicDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<LoginCustomPublicDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<RVTextFieldScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ClearButtonTextField>& phoneNumberTextField() const { return phoneNumberTextField_; }
    const std::shared_ptr<ClearButtonTextField>& verificationCodeTextField() const {
        return verificationCodeTextField_;
    }
    const std::shared_ptr<ui::Button>& verificationCodeBtn() const { return verificationCodeBtn_; }
    const std::shared_ptr<ui::Button>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<ui::Label>& accountPasswordLoginLabel() const { return accountPasswordLoginLabel_; }
    const std::shared_ptr<ThirdLoginCustomView>& otherLoginMethodsView() const { return otherLoginMethodsView_; }
    const std::string& userNameStr() const { return userNameStr_; }
    const std::string& verificationCodeStr() const { return verificationCodeStr_; }
    std::int32_t timerMaxSeconds() const { return countdown_.secondsLeft(); }

    void textFieldChanged(ui::TextField& field);
    void updateLoginButtonState();
    bool verifyLoginParameters();
    void verificationCodeBtnAction();
    void requestLoginVerifyCodeWithPhone(const std::string& phone);
    void loginBtnAction();
    void accountPasswordLoginBtnAction();
    void startDurationTimer();
    void stopDurationTimer();

    bool textFieldShouldReturn(ui::TextField& textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    void requestThirdLoginWithDataError(const std::shared_ptr<ThirdLoginParam>& data,
                                        const std::optional<std::string>& error) override;

protected:
    explicit SMSVerificationLoginViewFor_iPhone(const ui::Rect& frame) : BaseView(frame) {}
    void init() override;

private:
    void initUIViewsWithFrame(const ui::Rect& frame);
    void updateCodeButtonForCountBackwards(int secondsLeft);
    void updateCodeButtonForNormal();

    std::weak_ptr<LoginCustomPublicDelegate> delegate_;
    std::shared_ptr<RVTextFieldScrollView> scrollView_;
    std::shared_ptr<ClearButtonTextField> phoneNumberTextField_;
    std::shared_ptr<ClearButtonTextField> verificationCodeTextField_;
    std::shared_ptr<ui::Button> verificationCodeBtn_;
    std::shared_ptr<ui::Button> loginBtn_;
    std::shared_ptr<ui::Label> accountPasswordLoginLabel_;
    std::shared_ptr<ThirdLoginCustomView> otherLoginMethodsView_;
    std::shared_ptr<RealLineView> centreLineView_;
    std::shared_ptr<RealLineView> bottomLineView_;
    std::string userNameStr_;
    std::string verificationCodeStr_;
    VerifyCodeCountdown countdown_;
};

}  // namespace kvr
