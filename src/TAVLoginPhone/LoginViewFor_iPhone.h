/*
 * Declares a view that is built in init rather than in its constructor, keeps its input in two
 * strings beside the fields and reaches the hub through a weak delegate. The action methods are
 * public but are wired to the view's own controls. The strings, not the fields, decide whether the
 * button is enabled and what is submitted, so the two must be kept in step.
 */
#pragma once
// The password panel of the sign-in hub: phone number and password, pre-filled with the
// remembered account, a sign-in button enabled only while both are filled in, the link
// to password recovery and the "更多" sheet (SMS sign-in, parent entry). It sends no
// request: every action goes to the hub.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseView.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Dialogs/CustomActionSheetView.h"
#include "PublicUIClass/Panels/SocialSignIn/ThirdLoginCustomView.h"
#include "TAVLoginPhone/LoginCustomPublicDelegate.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class ClearButtonTextField;
class RVTextFieldScrollView;

// Serves as delegate to its own fields and sheet, and takes the third-party sign-in result just to
// pass it on.
class LoginViewFor_iPhone : public BaseView,
                            public ui::TextFieldDelegate,
                            public ThirdLoginCustomDelegate,
                            public CustomActionSheetDelegate {
public:
    // Upper limits that textFieldChanged applies while the user types; values set from code bypass
    // them.
    static constexpr std::size_t kAccountLimit = 11;
    static constexpr std::size_t kPasswordLimit = 18;

    static std::shared_ptr<LoginViewFor_iPhone> initWithFrame(const ui::Rect& frame) {
        return ui::make<LoginViewFor_iPhone>(frame);
    }

    // Null once the hub has been destroyed, or when none was set.
    std::shared_ptr<LoginCustomPublicDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<LoginCustomPublicDelegate>& delegate) { delegate_ = delegate; }
    // The view accessors return null until init has built the form.
    const std::shared_ptr<RVTextFieldScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ClearButtonTextField>& userNameTextField() const { return userNameTextField_; }
    const std::shared_ptr<ClearButtonTextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::Button>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<ui::Label>& forgotPasswordLabel() const { return forgotPasswordLabel_; }
    const std::shared_ptr<ui::Label>& moreFunctionLabel() const { return moreFunctionLabel_; }
    const std::string& phoneNumberStr() const { return phoneNumberStr_; }
    // Changes the held string alone: the field keeps its text and the button its state. Use
    // fillAccountPassword to change all of them together.
    void setPhoneNumberStr(const std::string& text) { phoneNumberStr_ = text; }
    const std::string& userPasswordStr() const { return userPasswordStr_; }
    void setUserPasswordStr(const std::string& text) { userPasswordStr_ = text; }
    // The "更多" sheet while it is up.
    const std::shared_ptr<CustomActionSheetView>& moreSheet() const { return moreSheet_; }

    // Fills both fields and the held values from outside (after registration).
    void fillAccountPassword(const std::string& account, const std::string& password);

    void textFieldChanged(ui::TextField& field);
    void updateLoginButtonState();
    bool verificationParameter();
    void loginBtnAction();
    void navigationPushToForgotPasswordVC();
    void moreFunctionBtnAction();
    // Expects the panel's numbering, one higher than the sheet's row: row 0 arrives as 1.
    void actionSheetClickedButtonAtIndex(std::int64_t index);

    bool textFieldShouldReturn(ui::TextField& textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    bool textFieldShouldClear(ui::TextField& textField) override;
    void requestThirdLoginWithDataError(const std::shared_ptr<ThirdLoginParam>& data,
                                        const std::optional<std::string>& error) override;
    void actionSheetViewDidSelectIndex(CustomActionSheetView& sheet, std::int64_t index) override;

protected:
    explicit LoginViewFor_iPhone(const ui::Rect& frame) : BaseView(frame) {}
    void init() override;

private:
    // Meant to run once, from init; a second run would add another set of subviews on top of the
    // first.
    void initUIViewsWithFrame(const ui::Rect& frame);

    // Weak, so the panel does not keep the hub alive; it is locked anew for each action.
    std::weak_ptr<LoginCustomPublicDelegate> delegate_;
    std::shared_ptr<RVTextFieldScrollView> scrollView_;
    std::shared_ptr<ClearButtonTextField> userNameTextField_;
    std::shared_ptr<ClearButtonTextField> passwordTextField_;
    std::shared_ptr<ui::Button> loginBtn_;
    std::shared_ptr<ui::Label> forgotPasswordLabel_;
    std::shared_ptr<ui::Label> moreFunctionLabel_;
    std::shared_ptr<CustomActionSheetView> moreSheet_;
    // What verificationParameter checks and loginBtnAction submits.
    std::string phoneNumberStr_;
    std::string userPasswordStr_;
};

}  // namespace kvr
