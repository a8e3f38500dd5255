// The three panels of the sign-in screen on their own, reporting to a recording hub:
// typing limits with and without an input-method composition, button states, the checks
// on a tap and what is handed over.

#include <gtest/gtest.h>

#include "BaseDatas/Model/ThirdLoginParam.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "TAVLoginPhone/LoginViewFor_iPhone.h"
#include "TAVLoginPhone/ParentAuditView_iPhone.h"
#include "TAVLoginPhone/SMSVerificationLoginViewFor_iPhone.h"

namespace kvr {
namespace {

struct RecordingHub : LoginCustomPublicDelegate {
    std::vector<std::int64_t> pushes;
    struct Login {
        std::string account, secret;
        std::int64_t type;
    };
    std::vector<Login> logins;
    std::vector<std::string> classCodes;
    std::vector<std::shared_ptr<ThirdLoginParam>> socials;
    void sideNavigationPushVCWithPushVCType(std::int64_t type) override { pushes.push_back(type); }
    void loginResponseEeventWithAccountAndPasswordLoginType(const std::string& a, const std::string& p,
                                                            std::int64_t t) override {
        logins.push_back({a, p, t});
    }
    void thirdLoginResponseEeventWithThirdLoginParam(const std::shared_ptr<ThirdLoginParam>& p) override {
        socials.push_back(p);
    }
    void parentAuditWithClassCode(const std::string& code) override { classCodes.push_back(code); }
};

class FormPanels : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        hub_ = std::make_shared<RecordingHub>();
        ui::Pasteboard::generalPasteboard().reset();
    }
    void TearDown() override {
        pf::testing::resetTextInput();
        pf::testing::runFor(3);
        window_->setHidden(true);
    }
    template <class Panel>
    std::shared_ptr<Panel> make(ui::Float height = 459) {
        auto panel = Panel::initWithFrame({0, 64, 375, height});
        panel->setDelegate(hub_);
        window_->addSubview(panel);
        return panel;
    }
    static void focus(ui::TextField& field) { field.becomeFirstResponder(); }
    static void type(ui::TextField& field, const std::string& text) {
        focus(field);
        pf::testing::typeText(text);
    }
    std::string toast() const {
        auto hud = ProgressHUD::HUDForView(window_);
        return hud ? hud->detailsLabelText() : "";
    }
    void clearToast() {
        while (auto hud = ProgressHUD::HUDForView(window_)) hud->removeFromSuperview();
    }
    static bool themed(const ui::Button& button) {
        auto c = button.backgroundColor();
        return c && std::abs(c->r - 228 / 255.0) < 0.01 && std::abs(c->g - 127 / 255.0) < 0.01;
    }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RecordingHub> hub_;
};

TEST_F(FormPanels, FieldsKeepTheirLimitsExceptWhileComposing) {
    auto password = make<LoginViewFor_iPhone>();
    auto sms = make<SMSVerificationLoginViewFor_iPhone>();
    struct Case {
        const char* name;
        std::shared_ptr<ui::TextField> field;
        std::string typed;
        std::string kept;
        bool pasted = false;  // one change for the whole text
    } cases[] = {
        {"account", password->userNameTextField(), "138000000045", "13800000004"},
        {"password", password->passwordTextField(), std::string(25, 'p'), std::string(18, 'p'), true},
        // A character of two units at the 18th and 19th is dropped whole.
        {"password pair", password->passwordTextField(), std::string(17, 'p') + "😀x", std::string(17, 'p'), true},
        {"sms number", sms->phoneNumberTextField(), "138000000051", "13800000005"},
        {"sms code", sms->verificationCodeTextField(), "1357902", "135790"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->setText("");
        if (c.pasted) {
            focus(*c.field);
            c.field->setText(c.typed);
            c.field->sendActionsForControlEvents(ui::ControlEventEditingChanged);
        } else {
            type(*c.field, c.typed);
        }
        EXPECT_EQ(c.field->text(), c.kept);
    }
    EXPECT_EQ(password->phoneNumberStr(), "13800000004");
    EXPECT_EQ(password->userPasswordStr(), std::string(17, 'p'));
    EXPECT_EQ(sms->userNameStr(), "13800000005");
    EXPECT_EQ(sms->verificationCodeStr(), "135790");

    // A composition beyond the limit is left alone until it ends.
    password->passwordTextField()->setText("");
    type(*password->passwordTextField(), std::string(17, 'q'));
    pf::testing::setMarkedText("ni");
    EXPECT_EQ(password->passwordTextField()->text(), std::string(17, 'q') + "ni");
    EXPECT_EQ(password->userPasswordStr(), std::string(17, 'q'));
    pf::testing::typeText("你");
    EXPECT_EQ(password->passwordTextField()->text(), std::string(17, 'q') + "你");
    EXPECT_EQ(password->userPasswordStr(), std::string(17, 'q') + "你");
}

TEST_F(FormPanels, PasswordPanelEnablesItsButtonAndChecksOnATap) {
    auto panel = make<LoginViewFor_iPhone>();
    auto& button = *panel->loginBtn();
    struct Case {
        std::string account, password;
        bool enabled;
        std::string toast;  // "" when it is handed to the hub
    } cases[] = {
        {"", "secret", false, ""},
        {"13800000004", "   ", false, ""},
        {"1380000000", "secret", true, "请输入正确的手机号码"},
        {"23800000004", "secret", true, "请输入正确的手机号码"},
        {" 1380000000", "secret", true, "请输入正确的手机号码"},
        {"13800000004", "secret", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + "/" + c.password);
        clearToast();
        hub_->logins.clear();
        panel->fillAccountPassword(c.account, c.password);
        EXPECT_EQ(button.isEnabled(), c.enabled);
        EXPECT_EQ(themed(button), c.enabled);
        if (!c.enabled) continue;
        pf::testing::tap(button);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(hub_->logins.size(), c.toast.empty() ? 1u : 0u);
    }
    // Blank values keep the button disabled; the checks still name them.
    const std::pair<std::pair<std::string, std::string>, std::string> blanks[] = {
        {{" ", "secret"}, "请输入手机号码"}, {{"13800000004", " "}, "密码不能为空"}};
    for (const auto& [values, text] : blanks) {
        clearToast();
        panel->fillAccountPassword(values.first, values.second);
        panel->loginBtnAction();
        EXPECT_EQ(toast(), text);
    }
    ASSERT_EQ(hub_->logins.size(), 1u);
    EXPECT_EQ(hub_->logins[0].account, "13800000004");
    EXPECT_EQ(hub_->logins[0].secret, "secret");
    EXPECT_EQ(hub_->logins[0].type, kLoginTypePassword);

    // A typed account empties the password; the account's clear button leaves it.
    type(*panel->userNameTextField(), "5");
    EXPECT_TRUE(panel->passwordTextField()->text().empty());
    EXPECT_FALSE(button.isEnabled());
    panel->fillAccountPassword("13800000004", "secret");
    focus(*panel->userNameTextField());
    panel->userNameTextField()->clearButtonClicked();
    EXPECT_EQ(panel->phoneNumberStr(), "");
    EXPECT_EQ(panel->passwordTextField()->text(), "secret");
    EXPECT_FALSE(button.isEnabled());
}

TEST_F(FormPanels, PasswordPanelLinksAndTheMoreSheet) {
    auto panel = make<LoginViewFor_iPhone>();
    pf::testing::tap(panel->forgotPasswordLabel());
    pf::testing::tap(panel->moreFunctionLabel());
    pf::testing::runFor(0.5);
    ASSERT_TRUE(panel->moreSheet());
    ASSERT_EQ(panel->moreSheet()->rowButtons().size(), 2u);
    pf::testing::tap(panel->moreSheet()->rowButtons()[1]);
    pf::testing::runFor(0.5);
    pf::testing::tap(panel->moreFunctionLabel());
    pf::testing::runFor(0.5);
    pf::testing::tap(panel->moreSheet()->rowButtons()[0]);
    pf::testing::runFor(0.5);
    pf::testing::tap(panel->moreFunctionLabel());
    pf::testing::runFor(0.5);
    pf::testing::tap(panel->moreSheet()->cancelButton());
    pf::testing::runFor(0.5);
    EXPECT_EQ(hub_->pushes, (std::vector<std::int64_t>{0, 4, 2}));
}

TEST_F(FormPanels, SocialSignInResultsReachTheHubOrAToast) {
    auto panel = make<SMSVerificationLoginViewFor_iPhone>();
    panel->requestThirdLoginWithDataError(nullptr, std::string(ThirdLoginCustomView::kCancelledText));
    EXPECT_EQ(toast(), "");
    panel->requestThirdLoginWithDataError(nullptr, std::string("token过期"));
    EXPECT_EQ(toast(), "token过期");
    auto account = ThirdLoginParam::create();
    panel->requestThirdLoginWithDataError(account, std::nullopt);
    ASSERT_EQ(hub_->socials.size(), 1u);
    EXPECT_EQ(hub_->socials[0], account);
}

TEST_F(FormPanels, SmsPanelChecksTheNumberAndTheCode) {
    auto panel = make<SMSVerificationLoginViewFor_iPhone>();
    struct Case {
        std::string number, code;
        std::string toast;
    } cases[] = {
        {"   ", "1", "请输入正确的手机号码"},  // blanks enable the button, the check stops them
        {"1380000000", "1", "请输入正确的手机号码"},
        {"13800000005", "   ", "请输入验证码"},
        {"13800000005", "12345", ""},  // sent as typed; the service decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number + "/" + c.code);
        clearToast();
        hub_->logins.clear();
        panel->phoneNumberTextField()->setText("");
        type(*panel->phoneNumberTextField(), c.number);
        type(*panel->verificationCodeTextField(), c.code);
        EXPECT_TRUE(panel->loginBtn()->isEnabled());
        pf::testing::tap(panel->loginBtn());
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(hub_->logins.size(), c.toast.empty() ? 1u : 0u);
    }
    EXPECT_EQ(hub_->logins[0].secret, "12345");
    EXPECT_EQ(hub_->logins[0].type, kLoginTypeVerifyCode);

    // A changed number empties the code.
    panel->phoneNumberTextField()->setText("");
    type(*panel->phoneNumberTextField(), "1");
    EXPECT_TRUE(panel->verificationCodeTextField()->text().empty());
    EXPECT_FALSE(panel->loginBtn()->isEnabled());

    // A code asked for with a malformed number is refused before any request.
    clearToast();
    pf::testing::tap(panel->verificationCodeBtn());
    EXPECT_EQ(toast(), "请输入正确的手机号码");
    EXPECT_TRUE(panel->verificationCodeBtn()->isEnabled());

    pf::testing::tap(panel->accountPasswordLoginLabel());
    EXPECT_EQ(hub_->pushes, (std::vector<std::int64_t>{3}));
    EXPECT_TRUE(panel->phoneNumberTextField()->text().empty());
}

TEST_F(FormPanels, SmsCountdownRunsSixtySecondsOnTheClock) {
    auto panel = make<SMSVerificationLoginViewFor_iPhone>();
    auto& button = *panel->verificationCodeBtn();
    panel->startDurationTimer();
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.titleForState(ui::ControlStateDisabled), "重新获取(59)");
    pf::testing::runFor(1);
    EXPECT_EQ(button.titleForState(ui::ControlStateDisabled), "重新获取(58)");
    pf::testing::runFor(58);
    EXPECT_EQ(button.titleForState(ui::ControlStateDisabled), "重新获取(0)");
    EXPECT_FALSE(button.isEnabled());
    // Hiding the panel does not end it.
    panel->setHidden(true);
    pf::testing::runFor(1);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.currentTitle(), "获取验证码");
    EXPECT_EQ(panel->timerMaxSeconds(), 60);
    // A second countdown starts at 59 again.
    panel->startDurationTimer();
    EXPECT_EQ(button.titleForState(ui::ControlStateDisabled), "重新获取(59)");
}

TEST_F(FormPanels, ParentPanelTakesAClassCodeFromThePasteboardOnlyWhileShown) {
    auto panel = make<ParentAuditView_iPhone>();
    auto& field = *panel->classCodeField();
    struct Case {
        std::string pasteboard;
        std::string typed;  // what the user had typed before
        std::string field;
    } cases[] = {
        {"老师发来的听课码是AB12CD34，请查收", "", "AB12CD34"},
        {"听课码 ab12cd34", "", "ab12cd34"},
        {"听课码  ab12cd34", "XY", "XY"},  // two spaces: no code, the typed one stays
        {"明天见", "XY", "XY"},
        {"   ", "XY", "XY"},
        {"听课码ABCDEFGHIJ", "", "ABCDEFGHIJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasteboard);
        field.setText(c.typed);
        panel->textFieldChanged(field);
        ui::Pasteboard::generalPasteboard().setString(c.pasteboard);
        pf::NotificationCenter::defaultCenter().postNotificationName(
            ParentAuditView_iPhone::kWillEnterForegroundNotification);
        EXPECT_EQ(field.text(), c.field);
        EXPECT_EQ(panel->classCodeText(), c.field);
        EXPECT_EQ(panel->gotoClassBtn()->isEnabled(), !c.field.empty());
    }

    // Hidden, it leaves the pasteboard unread.
    field.setText("");
    panel->textFieldChanged(field);
    panel->setHidden(true);
    ui::Pasteboard::generalPasteboard().setString("听课码是AB12CD34");
    panel->modifyLessonInviteCode();
    EXPECT_EQ(field.text(), "");
}

TEST_F(FormPanels, ParentPanelChecksTheCodeBeforeHandingItOver) {
    auto panel = make<ParentAuditView_iPhone>();
    auto& field = *panel->classCodeField();
    struct Case {
        std::string code;
        std::string toast;
    } cases[] = {
        {"ABCDEFGHI", "听课码错误"},
        {" AB12CD34 ", ""},
        {"A1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        clearToast();
        hub_->classCodes.clear();
        field.setText("");
        type(field, c.code);
        ASSERT_TRUE(panel->gotoClassBtn()->isEnabled());
        pf::testing::tap(panel->gotoClassBtn());
        EXPECT_EQ(toast(), c.toast);
        if (c.toast.empty()) {
            ASSERT_EQ(hub_->classCodes.size(), 1u);
            EXPECT_EQ(hub_->classCodes[0], c.code) << "sent as typed";
            EXPECT_TRUE(field.text().empty());
            EXPECT_FALSE(panel->gotoClassBtn()->isEnabled());
        } else {
            EXPECT_TRUE(hub_->classCodes.empty());
            EXPECT_EQ(field.text(), c.code);
        }
    }
    field.setText("");
    type(field, "   ");
    EXPECT_FALSE(panel->gotoClassBtn()->isEnabled());
    panel->gotoClassAction();
    EXPECT_EQ(toast(), "听课码不能为空");

    pf::testing::tap(panel->introduceLabel());
    pf::testing::tap(panel->gobackLoginBtn());
    EXPECT_EQ(hub_->pushes, (std::vector<std::int64_t>{5, 3}));
}

}  // namespace
}  // namespace kvr
