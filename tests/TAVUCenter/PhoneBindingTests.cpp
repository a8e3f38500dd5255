// Binding a phone to the sample social account: the code countdown, the server's check
// of the code it sent, the password step and the account screen it returns to.

#include <gtest/gtest.h>

#include "BaseDatas/Model/ThirdLoginParam.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "TAVUCenter/Settings/AccountManagerViewController.h"
#include "TAVUCenter/UCenterFixture.h"
#include "UserInformation/Account/BlindPhoneNumberViewController.h"

namespace kvr::testing {
namespace {

// Binds a phone to an account that signed in through a social service and follows the screens from
// the account list to the binding form, the password form and back. The helper puts a social
// session in place without any sign-in screen, and both tests start from it. The first test walks
// the whole way once, with a bad number, a wrong code and unequal passwords on the road. The
// second holds the rules at their edges: a failed code request, a padded code, an overlong
// password, a lost social sign-in and a screen left while its timer runs. Screens are driven by
// direct calls, and requests need a settle before their outcome is read.
class PhoneBinding : public UCenterFixture {
protected:
    void signInSocially() {
        // The last sample account has to be the one with a social id: an account added after it
        // would change who signs in here.
        const auto& social = sandbox::sampleAccounts().back();
        auto third = ThirdLoginParam::create();
        third->setOpenId(social.openId);
        third->setType(social.socialType);
        third->setNickname(std::string(""));
        third->setHeadImg(std::string(""));
        auto service = UserModuleData::sharedUserModuleData();
        VNTGlobal::UserList users;
        // awaitValue hands back the failure, if there is one, so ASSERT_FALSE means that the call
        // succeeded and filled `users`.
        ASSERT_FALSE(awaitValue(users, [&](auto deliver, auto fail) {
            service->requestLoginWithThirdInfoStartSuccessFailure(third, nullptr, deliver, fail);
        }));
        ASSERT_EQ(users.size(), 1u);
        std::string token;
        ASSERT_FALSE(awaitValue(token, [&](auto deliver, auto fail) {
            // The valid token from the first reply stands in the password's place. The access
            // token this returns is set on the user before it becomes the current one.
            service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
                users[0]->uid().value_or(""), users[0]->validToken().value_or(""), 4, false, nullptr, deliver, fail);
        }));
        users[0]->setAccess_token(token);
        VNTGlobal::sharedVNTGlobal()->setUserModel(users[0]);
        VNTGlobal::sharedVNTGlobal()->setUsers(users);
        // The password step reads this stored sign-in when it submits. The second test removes it
        // and gets a refusal instead of a request.
        service->saveThirdLoginParamToDisk(third);
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(users[0]));
    }
    // Replays one edit: the delegate is asked, the text is set, then the change event is sent. The
    // delegate's answer is not looked at, so the text lands even where typing would have been
    // refused.
    static void type(RVImageValueView& row, const std::string& text, BlindPhoneNumberViewController& screen) {
        auto& field = *row.valueTextField();
        screen.textFieldShouldChangeCharactersInRangeReplacementString(field, {0, 0}, text);
        field.setText(text);
        field.sendActionsForControlEvents(ui::ControlEventEditingChanged);
    }
};

TEST_F(PhoneBinding, SocialAccountBindsANumberWithTheSandboxCode) {
    signInSocially();
    auto account = show(AccountManagerViewController::create());
    ASSERT_EQ(account->sectionArray()[1].size(), 1u) << "no password row before a phone is bound";
    EXPECT_EQ(account->sectionArray()[1][0]->detailText, "绑定手机号");
    ASSERT_EQ(account->sectionArray().size(), 3u);
    EXPECT_EQ(account->sectionArray()[2][0]->title, "微信");
    account->tableViewDidSelectRowAtIndexPath(*account->tableView(), {1, 0});
    pf::testing::runFor(1);
    auto bind = std::dynamic_pointer_cast<BlindPhoneNumberViewController>(nav_->topViewController());
    ASSERT_TRUE(bind);

    // Ten digits starting with 2, so the number is wrong in both length and first digit. The
    // button stays enabled because the refusal comes before the countdown starts.
    type(*bind->phoneNV(), "2365555666", *bind);
    bind->getVerificationCode();
    EXPECT_EQ(toast(), "请输入正确手机号码");
    EXPECT_TRUE(bind->getCodeButton()->isEnabled());
    type(*bind->phoneNV(), "13655556666", *bind);
    bind->getVerificationCode();
    EXPECT_FALSE(bind->getCodeButton()->isEnabled());
    // Read with no clock run in between: the count of 60 shows 59 at once, not a second later.
    EXPECT_EQ(bind->getCodeButton()->titleForState(ui::ControlStateDisabled).value_or(""), "重新获取(59)");
    settle(1);
    // A wrong code: the server refuses and the fields stay.
    type(*bind->verificationNV(), "000000", *bind);
    // Any six digits are enough for the button; whether they are the right ones is for the server
    // to say.
    EXPECT_TRUE(bind->nextRegisterButton()->isEnabled());
    bind->nextStepButtonAction();
    settle(1);
    EXPECT_EQ(toast(), "验证码错误或已过期");
    EXPECT_EQ(nav_->topViewController(), bind);
    // Clears the refusal's toast, so that it cannot be taken for the outcome of the next try.
    clearOverlays();
    type(*bind->verificationNV(), kSmsCode, *bind);
    bind->nextStepButtonAction();
    settle(1);
    auto password = std::dynamic_pointer_cast<SettingPasswordViewController>(nav_->topViewController());
    ASSERT_TRUE(password);
    EXPECT_EQ(password->phoneNum(), "13655556666");
    EXPECT_FALSE(bind->getCodeButton()->isEnabled()) << "still counting down";

    // On this screen the two rows hold the password and its repeat, whatever their names say. Both
    // are set before the one change call, since the button's state depends on the pair.
    auto setBoth = [&](const std::string& a, const std::string& b) {
        password->phoneNV()->valueTextField()->setText(a);
        password->verificationNV()->valueTextField()->setText(b);
        password->textFieldChanged(*password->phoneNV()->valueTextField());
    };
    // Equal but only five characters long, so it is the length that keeps the button off.
    setBoth("12345", "12345");
    EXPECT_FALSE(password->finishButton()->isEnabled());
    // Long enough but different in the last character, so here only the mismatch counts.
    setBoth("bind-pass-6", "bind-pass-7");
    EXPECT_FALSE(password->finishButton()->isEnabled());
    setBoth("bind-pass-6", "bind-pass-6");
    ASSERT_TRUE(password->finishButton()->isEnabled());
    password->finishButtonAction();
    settle(1);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->phone().value_or(""), "13655556666");
    // Finishing goes back past the binding form to the same account screen, not to a new one.
    EXPECT_EQ(nav_->topViewController(), account);
    ASSERT_EQ(account->sectionArray()[1].size(), 2u) << "the password row after the binding";
    EXPECT_EQ(account->sectionArray()[1][0]->detailText, "13655556666");
    // The new number signs in with the new password; no report carries the plain number.
    VNTGlobal::UserList users;
    EXPECT_FALSE(awaitValue(users, [&](auto deliver, auto fail) {
        UserModuleData::sharedUserModuleData()->requestLoginWithUsernamePasswordStartSuccessFailure(
            "13655556666", "bind-pass-6", nullptr, deliver, fail);
    }));
    picture("binding-done-phone");
}

TEST_F(PhoneBinding, FieldRulesHoldAtSubmitAndTheCountdownEndsWithTheScreen) {
    signInSocially();
    auto account = show(AccountManagerViewController::create());
    auto bind = BlindPhoneNumberViewController::create();
    // Pushed directly over the account screen, which later serves as the target of the pop.
    nav_->pushViewControllerAnimated(bind, false);
    pf::testing::runFor(1);

    // A failed code request stops the countdown; the next one starts from 60 again.
    type(*bind->phoneNV(), "13655556666", *bind);
    // The fault is spent on one request, so the second code request below is answered normally.
    server_->setFault("user/getVerifyCode", {0, 500, false, false, 1});
    bind->getVerificationCode();
    pf::testing::runFor(3);
    settle(1);
    // Only a few of the 60 seconds have run, so an enabled button means the failure stopped the
    // countdown, not that it ran out.
    EXPECT_TRUE(bind->getCodeButton()->isEnabled());
    clearOverlays();
    bind->getVerificationCode();
    EXPECT_EQ(bind->getCodeButton()->titleForState(ui::ControlStateDisabled).value_or(""), "重新获取(59)");
    settle(1);

    // A code with a trailing blank enables the button by the trimmed rule and is sent trimmed.
    type(*bind->verificationNV(), std::string(kSmsCode) + " ", *bind);
    ASSERT_TRUE(bind->nextRegisterButton()->isEnabled());
    bind->nextStepButtonAction();
    settle(1);
    auto password = std::dynamic_pointer_cast<SettingPasswordViewController>(nav_->topViewController());
    ASSERT_TRUE(password) << toast();

    // One text goes into both fields, so a mismatch can never be the reason for a refusal below.
    auto setBoth = [&](const std::string& text) {
        password->phoneNV()->valueTextField()->setText(text);
        password->verificationNV()->valueTextField()->setText(text);
        password->textFieldChanged(*password->phoneNV()->valueTextField());
    };
    server_->clearRequestLog();
    setBoth(std::string(19, 'p'));
    // Called directly, whatever the button's state: 19 characters are one over the limit and
    // submit has to refuse them itself.
    password->finishButtonAction();
    EXPECT_EQ(toast(), "密码长度不能超过18位");
    clearOverlays();
    // Without a stored social sign-in nothing is sent.
    pf::UserDefaults::standardUserDefaults().removeObjectForKey(UserModuleData::kThirdLoginParamKey);
    // The password is acceptable now, which leaves the removed social sign-in as the only ground
    // for refusal.
    setBoth("bind-pass-6");
    password->finishButtonAction();
    EXPECT_EQ(toast(), SettingPasswordViewController::kNoSocialSignInText);
    settle(1);
    // The log was cleared before both refused submits, so it covers the two. The settle above
    // gives a request time to arrive; without it an empty log would prove little.
    EXPECT_TRUE(server_->requestsTo("user/bindPhone").empty());
    EXPECT_EQ(nav_->topViewController(), password);

    // Leaving while the countdown runs releases the screen: its timer holds it weakly.
    std::weak_ptr<BlindPhoneNumberViewController> gone = bind;
    // With the countdown already over, the release below would say nothing about a running timer.
    ASSERT_FALSE(bind->getCodeButton()->isEnabled()) << "still counting down";
    nav_->popToViewControllerAnimated(account, false);
    // The test's own shared pointers are owners too; the weak one can expire only once they are
    // dropped.
    bind.reset();
    password.reset();
    pf::testing::runFor(2);
    EXPECT_TRUE(gone.expired());
    // Runs beyond the rest of the countdown: a tick that still reached for the released screen
    // would show up here.
    pf::testing::runFor(60);
}

}  // namespace
}  // namespace kvr::testing
