#pragma once
// The phone edition's sign-in screen: shows the password, SMS-code and parent panels,
// sends every sign-in request and turns its answer into a session.

#include <functional>
#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "PublicUIClass/Panels/Choosers/SelectGradeView.h"
#include "PublicUIClass/Panels/Choosers/SelectRolesView.h"
#include "TAVLoginPhone/LoginCustomPublicDelegate.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace kvr {

class LoginViewFor_iPhone;
class ParentAuditView_iPhone;
class SMSVerificationLoginViewFor_iPhone;
class UserModel;

class LoginViewControllerFor_iPhone : public BaseViewController,
                                      public LoginCustomPublicDelegate,
                                      public SelectRolesViewDelegate,
                                      public SelectGradeViewDelegate {
public:
    static constexpr const char* kSetRootViewControllerNotification = "cn.brelo.kvr.setRootViewController";
    static constexpr const char* kLoginSuccessNotification = "cn.brelo.kvr.loginSuccess";
    static constexpr const char* kPhoneBundleName = "KVRTAVPhone";
    static constexpr const char* kNoStudentText = "手机版暂不支持教师登录";
    // The refusal naming the account's roles: "手机版暂不支持家长登录", "...教师、家长登录".
    static std::string noStudentTextForUsers(const VNTGlobal::UserList& users);
    static constexpr const char* kSigningInText = "正在登录...";

    static std::shared_ptr<LoginViewControllerFor_iPhone> create() {
        return ui::make<LoginViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(LoginViewControllerFor_iPhone)

    // After registration pops back here: fills the password panel and signs in with it.
    virtual void autoLoginWithUserNamePassword(const std::string& account, const std::string& password);
    // After registration pops back here: shows the SMS-code panel (the type is ignored).
    virtual void displayMessageAuthenticationLoginViewWithType(long type);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void sideNavigationPushVCWithPushVCType(std::int64_t type) override;
    void loginResponseEeventWithAccountAndPasswordLoginType(const std::string& account, const std::string& password,
                                                            std::int64_t loginType) override;
    void thirdLoginResponseEeventWithThirdLoginParam(const std::shared_ptr<ThirdLoginParam>& param) override;
    void parentAuditWithClassCode(const std::string& classCode) override;
    void selectRolesViewWithUserModel(const std::shared_ptr<UserModel>& user) override;
    void didSelectGradeModel(const std::shared_ptr<GradeModel>& grade) override;

    void registerKVRUserButtonAction();
    void openTheMainInterface();
    void startLoginJus();
    // The role users this edition admits, only in the phone build: students, and on a
    // tablet also teachers and assistants.
    static VNTGlobal::UserList studentUsersOfPhoneEdition(const VNTGlobal::UserList& users);

    const std::shared_ptr<ui::ImageView>& kvrLogoIconImageView() const { return kvrLogoIconImageView_; }
    const std::shared_ptr<LoginViewFor_iPhone>& loginViewForiPhone() const { return loginViewForiPhone_; }
    const std::shared_ptr<SMSVerificationLoginViewFor_iPhone>& smsVerificationLoginView() const {
        return smsVerificationLoginView_;
    }
    const std::shared_ptr<ParentAuditView_iPhone>& parentAuditView() const { return parentAuditView_; }
    const std::shared_ptr<ui::Button>& registerKVRUserButton() const { return registerKVRUserButton_; }
    // Created on first use.
    const std::shared_ptr<SelectRolesView>& selectedRolesView();
    const std::shared_ptr<SelectGradeView>& gradeView();

protected:
    LoginViewControllerFor_iPhone() = default;

private:
    using UsersBlock = std::function<void(const VNTGlobal::UserList& users)>;
    void userRequestLoginWithUsernamePassword(const std::string& account, const std::string& password);
    void requestVerifyCodeLoginWithPhoneNumberVerifyCode(const std::string& phone, const std::string& code);
    void rememberStateBeforeSignIn();
    // The spinner and the answer handling shared by the three ways to sign in; failures
    // toast above the keyboard (password form) or in the window.
    struct SignInCallbacks {
        std::function<void(const VNTGlobal::UserList&)> success;
        std::function<void(const std::string&)> failure;
    };
    SignInCallbacks beginSignIn(bool keyboardToast);
    void restoreStateBeforeSignIn();
    void saveAndDisplayTheSelectedRole(const VNTGlobal::UserList& users);
    // Signs the role user in by user id; `chosen` tells the role picker's path.
    void loginWithUid(const std::shared_ptr<UserModel>& user, bool chosen);
    void finishSignIn(const std::shared_ptr<UserModel>& user, const std::string& token, bool chosen);
    void checkThePicturesAddressAddUploadImageWithUserModel(const std::shared_ptr<UserModel>& user);
    void requestLessonInviteCodeWithH5();
    void pushScreenNamed(const std::string& className);

    std::shared_ptr<ui::ImageView> kvrLogoIconImageView_;
    std::shared_ptr<LoginViewFor_iPhone> loginViewForiPhone_;
    std::shared_ptr<SMSVerificationLoginViewFor_iPhone> smsVerificationLoginView_;
    std::shared_ptr<ParentAuditView_iPhone> parentAuditView_;
    std::shared_ptr<ui::Button> registerKVRUserButton_;
    std::shared_ptr<SelectRolesView> selectedRolesView_;
    std::shared_ptr<SelectGradeView> gradeView_;
    // The session as it was when the running sign-in began; a failed sign-in by user id
    // puts it back.
    VNTGlobal::UserList usersBeforeSignIn_;
    std::shared_ptr<UserModel> userBeforeSignIn_;
    // The stand-in user a class code made current, until the hub shows again.
    std::weak_ptr<UserModel> listenInUser_;
};

}  // namespace kvr
