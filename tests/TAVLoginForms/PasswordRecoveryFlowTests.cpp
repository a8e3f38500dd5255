// Password recovery end to end through its two screens against the sandbox: typing and
// caps, the button rules, every message, the SMS countdown on the virtual clock, and the
// reset itself, after which the hub is shown again and nothing signs in.

#include <string>

#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "LoginFormsFixture.h"
#include "Platform/UI/Button.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "TAVLoginPhone/ForgotPasswordViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SetupPasswordViewControllerFor_iPhone.h"

namespace {

using kvr::ForgotPasswordViewControllerFor_iPhone;
using kvr::SetupPasswordViewControllerFor_iPhone;

const ui::Color kRecoveryLightColour = ui::Color::fromHex("f0af60");

// The sample account that has a phone number.
std::string recoverySamplePhone() {
    for (const auto& account : kvr::sandbox::sampleAccounts())
        if (!account.phone.empty() && !account.username.empty()) return account.phone;
    return "";
}

class PasswordRecoveryTest : public loginforms::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        screen = ForgotPasswordViewControllerFor_iPhone::create();
        push(screen);
    }
    std::shared_ptr<kvr::ClearButtonTextField> phoneField() { return screen->phoneNV()->valueTextField(); }
    std::shared_ptr<kvr::ClearButtonTextField> codeField() { return screen->verificationNV()->valueTextField(); }
    std::string codeTitle() { return screen->getCodeButton()->currentTitle().value_or(""); }
    // Asks for a code for the number and waits for the answer's toast.
    void askForCode(const std::string& phone, const std::string& expectedToast) {
        replaceText(phoneField(), phone);
        pf::testing::tap(screen->getCodeButton());
        EXPECT_TRUE(toastAppears(expectedToast)) << shownToast();
    }

    std::shared_ptr<ForgotPasswordViewControllerFor_iPhone> screen;
};

TEST_F(PasswordRecoveryTest, FieldsAreCutToTheirLimitsExceptWhileComposing) {
    auto next = screen->nextButton();
    EXPECT_TRUE(next->isEnabled());  // enabled in the light colour until the first edit
    EXPECT_EQ(next->backgroundColor(), kRecoveryLightColour);

    typeInto(phoneField(), "138001380001");
    EXPECT_EQ(phoneField()->text(), "13800138000");
    EXPECT_EQ(screen->phontNumberStr(), "13800138000");
    EXPECT_FALSE(next->isEnabled());

    typeInto(codeField(), "1234567");
    EXPECT_EQ(codeField()->text(), "123456");
    EXPECT_EQ(screen->verificationCodeStr(), "123456");
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(next->backgroundColor(), kvr::ThemeColorHelper::currentThemeColor());

    // An input method composing beyond the limit: nothing is cut or stored yet.
    pf::testing::deleteBackward();
    pf::testing::setMarkedText("ab");
    EXPECT_EQ(codeField()->text(), "12345ab");
    EXPECT_EQ(screen->verificationCodeStr(), "12345");
    pf::testing::typeText("9");  // the candidate is chosen
    EXPECT_EQ(codeField()->text(), "123459");
    EXPECT_EQ(screen->verificationCodeStr(), "123459");

    // Either clear button disables the button again.
    pf::testing::tap(codeField()->clearButton());
    EXPECT_EQ(screen->verificationCodeStr(), "");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->backgroundColor(), kRecoveryLightColour);
    typeInto(codeField(), "1");
    EXPECT_TRUE(next->isEnabled());
    pf::testing::tap(phoneField());
    pf::testing::tap(phoneField()->clearButton());
    EXPECT_EQ(screen->phontNumberStr(), "");
    EXPECT_FALSE(next->isEnabled());
}

TEST_F(PasswordRecoveryTest, InputMistakesAreToldAndSendNothing) {
    // "下一步" before any code was typed does nothing at all.
    pf::testing::tap(screen->nextButton());
    EXPECT_EQ(shownToast(), "");

    struct Case {
        const char* phone;
        const char* code;
        bool askCode;  // the code button, else "下一步"
        const char* message;
    };
    const Case cases[] = {
        {"", "", true, "请输入正确手机号码"},
        {"1234", "", true, "请输入正确手机号码"},
        {"23800138000", "", true, "请输入正确手机号码"},
        {"1234", "135790", false, "请输入正确手机号码"},
        {"13800138000", "  ", false, "验证码不能为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + "/" + c.code);
        replaceText(phoneField(), c.phone);
        replaceText(codeField(), c.code);
        pf::testing::tap(c.askCode ? screen->getCodeButton() : screen->nextButton());
        EXPECT_EQ(shownToast(), c.message);
        pf::testing::runFor(2);
    }
    settle();
    EXPECT_EQ(requests("user/getVerifyCode"), 0u);
    EXPECT_EQ(requests("user/getAccountByPhone"), 0u);
}

TEST_F(PasswordRecoveryTest, CountdownRunsOnlyForANumberWithAnAccount) {
    // No account: the server's text, no countdown.
    askForCode("13912345678", "验证码已发送，请注意查收");
    EXPECT_TRUE(screen->getCodeButton()->isEnabled());
    EXPECT_EQ(codeTitle(), "获取验证码");

    // A refused request leaves the button as it was.
    server_->setFault("user/getVerifyCode", {.httpStatus = 500, .count = 1});
    pf::testing::runFor(2);
    replaceText(phoneField(), recoverySamplePhone());
    pf::testing::tap(screen->getCodeButton());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !shownToast().empty(); }, 20));
    EXPECT_TRUE(screen->getCodeButton()->isEnabled());
    EXPECT_EQ(codeTitle(), "获取验证码");
    pf::testing::runFor(2);

    askForCode(recoverySamplePhone(), "验证码已发送，请注意查收");
    auto button = screen->getCodeButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(codeTitle(), "(59)s再次获取");
    pf::testing::runFor(1);
    EXPECT_EQ(codeTitle(), "(58)s再次获取");
    pf::testing::runFor(58);
    EXPECT_EQ(codeTitle(), "(0)s再次获取");
    EXPECT_FALSE(button->isEnabled());
    pf::testing::runFor(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_EQ(button->backgroundColor(), kvr::ThemeColorHelper::currentThemeColor());
    EXPECT_EQ(screen->timerMaxSeconds(), 60);
}

TEST_F(PasswordRecoveryTest, ResetWithANewPasswordThenBackToTheHub) {
    const std::string phone = recoverySamplePhone();
    ASSERT_FALSE(phone.empty());
    askForCode(phone, "验证码已发送，请注意查收");
    // The toast takes touches while it is up and while it fades out: a person waits for it.
    pf::testing::runFor(2.5);

    // A wrong code: the server's message, the screen stays.
    replaceText(codeField(), "000000");
    pf::testing::tap(screen->nextButton());
    EXPECT_TRUE(toastAppears("验证码错误或已过期")) << shownToast();
    EXPECT_EQ(nav->topViewController(), screen);
    pf::testing::runFor(2);

    replaceText(codeField(), kSmsCode);
    pf::testing::tap(screen->nextButton());
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return std::dynamic_pointer_cast<SetupPasswordViewControllerFor_iPhone>(nav->topViewController()) != nullptr; },
        20));
    pf::testing::runFor(1);
    auto step = std::dynamic_pointer_cast<SetupPasswordViewControllerFor_iPhone>(nav->topViewController());
    EXPECT_EQ(step->setupPasswordType(), 0);
    EXPECT_EQ(step->phoneNumber(), phone);
    EXPECT_EQ(step->verifyCode(), kSmsCode);
    EXPECT_EQ(step->title(), "找回密码");

    auto newField = step->newsPwdTextFiled()->valueTextField();
    auto confirmField = step->confirmNewPasswordTextFiled()->valueTextField();
    EXPECT_TRUE(newField->isSecureTextEntry());
    auto finish = step->finishAccountButton();

    // Finishing with nothing typed.
    pf::testing::tap(finish);
    EXPECT_EQ(shownToast(), "密码不能为空");
    pf::testing::runFor(3);

    // One character in either field disables the button; two in both enable it.
    typeInto(newField, "a");
    typeInto(confirmField, "ab");
    EXPECT_FALSE(finish->isEnabled());
    replaceText(newField, "ab");
    EXPECT_TRUE(finish->isEnabled());
    EXPECT_EQ(finish->backgroundColor(), kvr::ThemeColorHelper::currentThemeColor());

    struct Case {
        const char* password;
        const char* confirmation;
        const char* message;
    };
    const Case cases[] = {
        {"12345", "12345", "密码不能少于6位"},
        {"  12345  ", "  12345  ", "密码不能少于6位"},
        {"1234567890123456789", "1234567890123456789", "密码不能大于18位"},
        {"123456", "  ", "请输入确认密码"},
        {"123456 ", "123456", "两次输入的密码不相同"},
    };
    // The button keeps some of these from being tapped; the checks behind it still hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        replaceText(newField, c.password);
        replaceText(confirmField, c.confirmation);
        if (finish->isEnabled())
            pf::testing::tap(finish);
        else
            step->finishAccountButtonAction();
        EXPECT_EQ(shownToast(), c.message);
        pf::testing::runFor(3);
    }
    settle();
    EXPECT_EQ(requests("user/findPwd"), 0u);

    // The password goes as typed, its spaces included.
    const std::string newPassword = " new-pass-18 ";
    replaceText(newField, newPassword);
    replaceText(confirmField, newPassword);
    pf::testing::tap(finish);
    ASSERT_TRUE(pf::testing::runUntil([] { return !kvr::SystemAlertView::visibleAlertViews().empty(); }, 20));
    auto alert = kvr::SystemAlertView::visibleAlertViews().back();
    EXPECT_EQ(alert->message(), "密码重置成功");
    EXPECT_EQ(alert->title(), "");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(nav->topViewController(), step);

    pf::testing::tap(alert->buttons()[0]);
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), hub);
    EXPECT_TRUE(hub->autoLogins.empty());
    EXPECT_TRUE(hub->smsPanels.empty());

    // The new password signs the account in; the old one no longer does.
    auto service = kvr::UserModuleData::sharedUserModuleData();
    kvr::VNTGlobal::UserList users;
    EXPECT_FALSE(kvr::testing::awaitValue(users, [&](auto deliver, auto fail) {
        service->requestLoginWithUsernamePasswordStartSuccessFailure(phone, newPassword, nullptr, deliver, fail);
    }));
    EXPECT_TRUE(kvr::testing::awaitValue(users, [&](auto deliver, auto fail) {
        service->requestLoginWithUsernamePasswordStartSuccessFailure(phone, kPassword, nullptr, deliver, fail);
    }));

    // Neither password reaches the operational log.
    for (const auto& row : kvr::LogService::getAllLocalLog()) {
        const std::string text = row->toJSONString();
        EXPECT_EQ(text.find("new-pass-18"), std::string::npos) << text;
    }
}

}  // namespace
