/*
 * Declares the two screens that bind a phone number, both made through create() because their
 * constructors are protected. Each screen is its own text field delegate and holds its rows and
 * buttons as shared pointers, which start null. The first keeps the phone number, the code and the
 * countdown timer. The second starts with an empty number and takes one through setPhoneNum().
 */
#pragma once
// The first step of binding a phone to an account made by a social sign-in: the number,
// an SMS code (asked for with a 60 s countdown), then the server's check of both.

#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TextField.h"

namespace pf {
// Forward declarations are enough here because the types appear only behind shared_ptr; a source
// file that calls their methods needs the full headers.
class Timer;
}
namespace ui {
class Button;
}

namespace kvr {

class RVImageValueView;

class BlindPhoneNumberViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<BlindPhoneNumberViewController> create() {
        return ui::make<BlindPhoneNumberViewController>();
    }

    KVR_CLASS_NAME(BlindPhoneNumberViewController)

    const std::shared_ptr<RVImageValueView>& phoneNV() const { return phoneNV_; }
    const std::shared_ptr<RVImageValueView>& verificationNV() const { return verificationNV_; }
    const std::shared_ptr<ui::Button>& getCodeButton() const { return getCodeButton_; }
    const std::shared_ptr<ui::Button>& nextRegisterButton() const { return nextRegisterButton_; }
    std::int64_t timerMaxSeconds() const { return timerMaxSeconds_; }

    void viewDidLoad() override;
    // The next two names differ by one letter and are separate methods. Neither is marked
    // override, unlike the delegate check below them.
    void textFieldChanged(ui::TextField& field);
    void textFieldChange(ui::TextField& field);
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    void changeNextRegisterButtonControlState();
    void getVerificationCode();
    void stopDurationTimer();
    void nextStepButtonAction();

protected:
    BlindPhoneNumberViewController() = default;

private:
    void initUI();
    void startDurationTimer();
    void updateCodeButtonForCountBackwards();
    void updateCodeButtonForNormal();
    void goToBlindPhoneNum();

    std::shared_ptr<RVImageValueView> phoneNV_;
    std::shared_ptr<RVImageValueView> verificationNV_;
    std::shared_ptr<ui::Button> getCodeButton_;
    std::shared_ptr<ui::Button> nextRegisterButton_;
    std::shared_ptr<ui::View> containView_;
    // Null on a newly made screen, so a timer cannot be assumed to exist.
    std::shared_ptr<pf::Timer> durationTimer_;
    std::string phoneNum_;
    std::string code_;
    // A field and not a constant: each screen starts at 60 and can change its own value without
    // touching another screen's.
    std::int64_t timerMaxSeconds_ = 60;
};

// The second step: a password typed twice, then the binding.
class SettingPasswordViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<SettingPasswordViewController> create() {
        return ui::make<SettingPasswordViewController>();
    }

    KVR_CLASS_NAME(SettingPasswordViewController)

    // Shown instead of sending when no social sign-in is stored.
    static constexpr const char* kNoSocialSignInText = "第三方登录信息已失效，请重新登录后绑定";

    const std::string& phoneNum() const { return phoneNum_; }
    // The text is stored as given, with no check of its format or length.
    void setPhoneNum(const std::string& phone) { phoneNum_ = phone; }
    // These two accessors bear the same names as the first screen's, but here they return firstNV_
    // and secondNV_, the rows of a screen where a password is typed twice.
    const std::shared_ptr<RVImageValueView>& phoneNV() const { return firstNV_; }
    const std::shared_ptr<RVImageValueView>& verificationNV() const { return secondNV_; }
    const std::shared_ptr<ui::Button>& finishButton() const { return finishButton_; }

    void viewDidLoad() override;
    void textFieldChanged(ui::TextField& field);
    void finishButtonAction();

protected:
    SettingPasswordViewController() = default;

private:
    std::shared_ptr<RVImageValueView> firstNV_;
    std::shared_ptr<RVImageValueView> secondNV_;
    std::shared_ptr<ui::Button> finishButton_;
    std::string phoneNum_;
};

}  // namespace kvr
