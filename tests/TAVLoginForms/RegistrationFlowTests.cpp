// Registration end to end against the sandbox: typing and caps, the register button's
// rule, every message, the SMS countdown on the virtual clock, the two ways back to the
// hub's SMS sign-in, and the hub signing the new account in after a registration.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "LoginFormsFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "TAVDatas/Model/TAVRegisterParams.h"
#include "TAVLoginPhone/RegisterViewControllerFor_iPhone.h"

namespace {

using kvr::RegisterViewControllerFor_iPhone;

// Background expected on the register button while the form is incomplete. Once the button is
// enabled, the tests expect the theme colour instead.
const ui::Color kRegisterLightColour = ui::Color::fromHex("f0af60");
// The tests need this number to have no account: a code request for it must start the countdown,
// not raise the alert for registered numbers.
constexpr const char* kNewStudentPhone = "13712345678";

// Takes the first sample account that has a phone. If none has one, the result is empty and the
// test for registered numbers has nothing valid to type.
std::string registeredSamplePhone() {
    for (const auto& account : kvr::sandbox::sampleAccounts())
        if (!account.phone.empty()) return account.phone;
    return "";
}

// Each test starts with a fresh registration screen pushed above the hub. The helpers type and tap
// through the views, while the checks also read the screen's parameter object, so a value that is
// shown but not stored is noticed. The server, navigation controller, hub and window come from the
// base fixture.
class RegistrationTest : public loginforms::FormsTest {
protected:
    // The base set-up has to come first, because the screen is pushed onto the navigation it
    // prepares.
    void SetUp() override {
        FormsTest::SetUp();
        screen = RegisterViewControllerFor_iPhone::create();
        push(screen);
    }
    std::shared_ptr<kvr::ClearButtonTextField> nameField() { return screen->nicknameNV()->valueTextField(); }
    std::shared_ptr<kvr::ClearButtonTextField> phoneField() { return screen->phoneNV()->valueTextField(); }
    std::shared_ptr<kvr::ClearButtonTextField> codeField() { return screen->verificationNV()->valueTextField(); }
    std::shared_ptr<kvr::ClearButtonTextField> passwordField() {
        return screen->passwordTextField()->valueTextField();
    }
    // The phone goes in before the code on purpose. A change to the number empties the code field,
    // so a code typed first would be lost.
    void fill(const std::string& name, const std::string& phone, const std::string& code,
              const std::string& password) {
        replaceText(nameField(), name);
        replaceText(phoneField(), phone);
        replaceText(codeField(), code);
        replaceText(passwordField(), password);
    }
    bool registerEnabled() { return screen->registerUserButton()->isEnabled(); }
    // A button without a title reads as an empty string, which fails a comparison instead of
    // reading an empty optional.
    std::string codeTitle() { return screen->getCodeButton()->currentTitle().value_or(""); }
    // Report rows of the id, newest first.
    std::vector<std::string> reportTexts(std::uint64_t reportId) {
        // Keeps the log's own order and filters by id. A row without content becomes an empty
        // string and still counts, so a check on the number of reports sees it.
        std::vector<std::string> out;
        for (const auto& row : kvr::LogService::getAllLocalLog())
            if (row->reportId() == reportId) out.push_back(row->content().value_or(""));
        return out;
    }
    // Searches the windows anew on every call and gives null while no alert is up, which lets it
    // serve as a wait condition.
    std::shared_ptr<kvr::KVRAlertView> shownAlert() { return loginforms::findInWindows<kvr::KVRAlertView>(); }

    std::shared_ptr<RegisterViewControllerFor_iPhone> screen;
};

TEST_F(RegistrationTest, FieldsCapAndTheRegisterButtonFollowsTheTrimmedValues) {
    EXPECT_EQ(screen->title(), "注册");
    EXPECT_FALSE(registerEnabled());
    EXPECT_EQ(screen->registerUserButton()->backgroundColor(), kRegisterLightColour);

    // Each value is one character over its cap: 12 digits are cut to 11, 7 code digits to 6, and
    // 19 password letters to 18.
    typeInto(phoneField(), "137123456789");
    typeInto(codeField(), "1357902");
    typeInto(passwordField(), "abcdefghijklmnopqrs");
    EXPECT_EQ(phoneField()->text(), "13712345678");
    EXPECT_EQ(codeField()->text(), "135790");
    EXPECT_EQ(passwordField()->text(), "abcdefghijklmnopqr");
    // Bound by reference, so the later checks read the same object as typing changes it.
    const auto& params = *screen->registerNewUserParams();
    EXPECT_EQ(params.phone(), "13712345678");
    EXPECT_EQ(params.verifyCode(), "135790");
    EXPECT_EQ(params.password(), "abcdefghijklmnopqr");

    // Composing beyond the password's limit: nothing cut, nothing stored, until it ends.
    pf::testing::setMarkedText("zh");
    // The field shows 20 characters here, the 18 kept plus 2 still being composed, while the
    // stored password stays at 18.
    EXPECT_EQ(passwordField()->text(), "abcdefghijklmnopqrzh");
    EXPECT_EQ(params.password(), "abcdefghijklmnopqr");
    pf::testing::typeText("x");
    // With the composition over the cap applies again, and the text falls back to its first 18
    // characters.
    EXPECT_EQ(passwordField()->text(), "abcdefghijklmnopqr");

    // One character of a name, after trimming, is not enough; two are.
    typeInto(nameField(), " 张 ");
    // The field holds three characters, but trimming the spaces leaves one.
    EXPECT_FALSE(registerEnabled());
    // The typed character is added to what is there. Trimmed, the name is now three characters
    // long, counting the inner space.
    typeInto(nameField(), "三");
    EXPECT_TRUE(registerEnabled());
    EXPECT_EQ(screen->registerUserButton()->backgroundColor(), kvr::ThemeColorHelper::currentThemeColor());
    // Trimming serves the button's rule alone. The stored name keeps its leading space.
    EXPECT_EQ(params.username(), " 张 三");

    // Any change to the number empties the code.
    typeInto(phoneField(), "");
    // Removes the last digit, leaving 10 of 11. The button goes off both for the short number and
    // for the emptied code.
    pf::testing::deleteBackward();
    EXPECT_EQ(codeField()->text(), "");
    EXPECT_EQ(params.verifyCode(), "");
    EXPECT_FALSE(registerEnabled());
    // Completes the number again, but the code does not come back with it and has to be typed
    // anew.
    typeInto(phoneField(), "8");
    typeInto(codeField(), "135790");
    EXPECT_TRUE(registerEnabled());

    // The cleared password is gone from what is sent.
    pf::testing::tap(passwordField());
    pf::testing::tap(passwordField()->clearButton());
    EXPECT_EQ(params.password(), "");
    EXPECT_FALSE(registerEnabled());

    // The show/hide button flips the secure entry.
    EXPECT_TRUE(passwordField()->isSecureTextEntry());
    pf::testing::tap(screen->iconcShowOrHidePawButton());
    EXPECT_FALSE(passwordField()->isSecureTextEntry());
    pf::testing::tap(screen->iconcShowOrHidePawButton());
    EXPECT_TRUE(passwordField()->isSecureTextEntry());
}

// The rows' icons and the password's show/hide button are drawn, and a row being edited
// shows one clear button, the field's own (the one that also empties what is sent).
TEST_F(RegistrationTest, RowsShowTheirIconsAndOneClearButton) {
    EXPECT_TRUE(screen->phoneNV()->iconImgView()->image()) << "icon_phone_number";
    EXPECT_TRUE(screen->iconcShowOrHidePawButton()->imageForState(ui::ControlStateNormal)) << "icon_hide_pwd";
    EXPECT_TRUE(screen->iconcShowOrHidePawButton()->imageForState(ui::ControlStateSelected)) << "icon_show_pwd";

    // Typing moves the editing from row to row, so each field is checked while it is the one being
    // edited.
    for (const auto& field : {nameField(), phoneField(), codeField(), passwordField()}) {
        typeInto(field, "12");
        SCOPED_TRACE(field->placeholder());
        EXPECT_FALSE(field->clearButton()->isHidden());
        EXPECT_FALSE(field->isClearButtonShown()) << "a second clear button beside the field's own";
    }
    // Returns the editing to the phone row, so that the picture shows that row with its clear
    // button.
    pf::testing::tap(phoneField());
    const std::string folder = pf::testing::outputDirectory() + "/gallery-login-forms";
    // Creates missing parent folders too, and an existing folder from an earlier run is no error.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(ui::render(window, folder + "/register-editing-phone.png"));

    // The field's own button empties what is sent too.
    pf::testing::tap(phoneField()->clearButton());
    EXPECT_EQ(phoneField()->text(), "");
    EXPECT_EQ(screen->registerNewUserParams()->phone(), "");
}

TEST_F(RegistrationTest, EachMistakeGivesItsMessageAndSendsNothing) {
    struct Case {
        const char* name;
        const char* phone;
        const char* code;
        const char* password;
        const char* message;
    };
    // The button keeps most of these from being tapped; the checks behind it still hold.
    const Case cases[] = {
        {"  ", "13712345678", "135790", "secret-1", "请输入用户名"},
        {"李四", "1371234567", "135790", "secret-1", "请输入正确手机号码"},
        {"李四", "23712345678", "135790", "secret-1", "请输入正确手机号码"},
        {"李四", "13712345678", " ", "secret-1", "验证码不能为空"},
        {"李四", "13712345678", "135790", "  ", "密码不能为空"},
        {"李四", "13712345678", "135790", "12", "密码不能少于6位"},
        {"李四", "13712345678", "135790", "1234567890123456789", "密码不能大于18位"},
    };
    // Values go straight into the parameters and the action is called directly, passing by the
    // field caps and the button's state. That is how a 19-character password, which typing would
    // cut to 18, reaches the upper length check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto& params = *screen->registerNewUserParams();
        params.setUsername(std::string(c.name));
        params.setPhone(std::string(c.phone));
        params.setVerifyCode(std::string(c.code));
        params.setPassword(std::string(c.password));
        screen->registerUserButtonAction();
        EXPECT_EQ(shownToast(), c.message);
        // Lets the toast go before the next case. Both phone cases expect the same text, so a
        // toast left over from the first would hide a missing message in the second.
        pf::testing::runFor(2);
    }
    // Typed, a two-character password enables the button and is refused by the length rule.
    fill("李四", kNewStudentPhone, "135790", "12");
    // The button asks for less than the action does: two password characters enable it, and the
    // minimum of 6 is enforced on the tap.
    ASSERT_TRUE(registerEnabled());
    pf::testing::tap(screen->registerUserButton());
    EXPECT_EQ(shownToast(), "密码不能少于6位");
    // A malformed number asks for no code.
    pf::testing::runFor(2);
    replaceText(phoneField(), "1371234");
    pf::testing::tap(screen->getCodeButton());
    EXPECT_EQ(shownToast(), "请输入正确手机号码");
    // Gives a request sent by mistake time to show up before the counts are read.
    settle();
    EXPECT_EQ(requests("user/register"), 0u);
    EXPECT_EQ(requests("user/getVerifyCode"), 0u);
    // Reports with this id belong to code requests. None was sent, so none may be logged.
    EXPECT_TRUE(reportTexts(5000000).empty());
}

TEST_F(RegistrationTest, CodeForANewNumberCountsDownAndIsReportedEncrypted) {
    replaceText(phoneField(), kNewStudentPhone);
    pf::testing::tap(screen->getCodeButton());
    EXPECT_EQ(shownToast(), "获取验证码...");
    // The countdown checks below depend on this point: the title reads 59 when the success toast
    // appears.
    ASSERT_TRUE(toastAppears(std::string("已发送验证码到『") + kNewStudentPhone + "』，请注意查收"));
    auto button = screen->getCodeButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(codeTitle(), "重新获取(59)");
    EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(230, 230, 230));
    // The title counts from 59 down to 0 and the button stays off while 0 is shown, so it takes 60
    // seconds in all to come back.
    pf::testing::runFor(59);
    EXPECT_EQ(codeTitle(), "重新获取(0)");
    pf::testing::runFor(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(249, 142, 35));
    EXPECT_EQ(server_->requestsTo("user/getVerifyCode").back().field("type"), "2");

    // The next countdown starts from 59 again; a failed request stops it.
    pf::testing::tap(button);
    ASSERT_TRUE(pf::testing::runUntil([&] { return codeTitle() == "重新获取(59)"; }, 20));
    // More than the 60 seconds of a countdown, since a tap on the disabled button would send no
    // third request.
    pf::testing::runFor(61);
    // A count of 1 makes just the next request fail.
    server_->setFault("user/getVerifyCode", {.httpStatus = 500, .count = 1});
    pf::testing::tap(button);
    // Two answered requests and the failing one make three.
    ASSERT_TRUE(waitForRequests("user/getVerifyCode", 3));
    settle();
    EXPECT_TRUE(button->isEnabled());

    // One report for each of the three requests, the failed one included. The text must be present
    // but must not contain the number in the clear.
    auto reports = reportTexts(5000000);
    ASSERT_EQ(reports.size(), 3u);
    for (const auto& text : reports) {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find(kNewStudentPhone), std::string::npos) << text;
    }
}

TEST_F(RegistrationTest, ANumberWithAnAccountIsOfferedTheSmsSignIn) {
    replaceText(phoneField(), registeredSamplePhone());
    pf::testing::tap(screen->getCodeButton());
    ASSERT_TRUE(pf::testing::runUntil([&] { return shownAlert() != nullptr; }, 20));
    // Gives the alert time to settle before its texts are read and its buttons tapped.
    pf::testing::runFor(1);
    auto alert = shownAlert();
    EXPECT_EQ(alert->lblTitle()->text(), "该手机号已经注册，可直接登录");
    EXPECT_EQ(alert->lblMsg()->text(), "您可能已是Vessa、Talmeo用户");
    EXPECT_EQ(alert->showWidth(), 300);
    EXPECT_EQ(alert->cancelBtnTextColor(), ui::Color::rgb255(228, 126, 17));
    EXPECT_TRUE(screen->getCodeButton()->isEnabled());  // no countdown
    EXPECT_EQ(codeTitle(), "获取验证码");

    // "取消" leaves everything as it was.
    pf::testing::tap(alert->btnCancel());
    pf::testing::runFor(1);
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(nav->topViewController(), screen);
    // The hub notes each request for its SMS panel here, so an empty list shows that cancelling
    // did not reach it.
    EXPECT_TRUE(hub->smsPanels.empty());

    // "去登录" goes back to the hub's SMS panel.
    pf::testing::tap(screen->getCodeButton());
    ASSERT_TRUE(pf::testing::runUntil([&] { return shownAlert() != nullptr; }, 20));
    pf::testing::runFor(1);
    // Has to stop the test on failure, because the next line indexes the list.
    ASSERT_EQ(shownAlert()->otherButtons().size(), 1u);
    pf::testing::tap(shownAlert()->otherButtons()[0]);
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), hub);
    // Exactly one call, with argument 0. A second call would make the lists differ.
    EXPECT_EQ(hub->smsPanels, std::vector<long>{0});
    EXPECT_TRUE(hub->autoLogins.empty());
}

TEST_F(RegistrationTest, HintSpanLeadsToTheSmsSignIn) {
    auto label = screen->descInfoLabel();
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->string(), "如果你已有Talmeo、Vessa账号，可以使用短信验证快速登录");
    ASSERT_EQ(label->links().size(), 1u);
    // A tap beside the span does nothing; on it, the hub shows its SMS panel.
    pf::testing::tap(label, ui::Point{2, label->bounds().size.height - 2});
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), screen);
    pf::testing::runFor(1);
    // Link positions follow from the text layout, so the layout is brought up to date before
    // points are probed.
    label->layoutIfNeeded();
    // Where the link falls depends on how the text wraps, so it is looked for instead of fixed:
    // steps of 4 across and 2 down, ending at the first point on a link.
    std::optional<ui::Point> onSpan;
    for (ui::Float y = 1; y < 80 && !onSpan; y += 2)
        for (ui::Float x = 1; x < label->bounds().size.width && !onSpan; x += 4)
            if (label->linkAtPoint({x, y})) onSpan = ui::Point{x, y};
    ASSERT_TRUE(onSpan);
    pf::testing::tap(label, *onSpan);
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), hub);
    EXPECT_EQ(hub->smsPanels, std::vector<long>{0});
}

TEST_F(RegistrationTest, SuccessLetsTheHubSignInAndFailureIsReportedWithoutThePassword) {
    replaceText(phoneField(), kNewStudentPhone);
    pf::testing::tap(screen->getCodeButton());
    // The countdown title shows that the server has answered the code request, which has to
    // precede registering with a code.
    ASSERT_TRUE(pf::testing::runUntil([&] { return codeTitle() == "重新获取(59)"; }, 20));
    pf::testing::runFor(3);  // the toast goes

    // A wrong code: the server's message, a failure report, the form unchanged.
    fill("王小明", kNewStudentPhone, "000000", "new-student-1");
    pf::testing::tap(screen->registerUserButton());
    ASSERT_TRUE(toastAppears("验证码错误或已过期")) << shownToast();
    EXPECT_EQ(nav->topViewController(), screen);
    // Reports with this id stand for failed registrations.
    auto failures = reportTexts(5000009);
    ASSERT_EQ(failures.size(), 1u);
    // A match at position 0 means that the text begins with the server's message and the
    // separator. The next check asks for something after them.
    EXPECT_EQ(failures[0].rfind("验证码错误或已过期_|_", 0), 0u) << failures[0];
    EXPECT_GT(failures[0].size(), std::string("验证码错误或已过期_|_").size());
    // Looks through every row, not just the failure report, so the password or number leaking into
    // another log entry is found too.
    for (const auto& row : kvr::LogService::getAllLocalLog()) {
        const std::string text = row->toJSONString();
        EXPECT_EQ(text.find("new-student-1"), std::string::npos) << text;
        EXPECT_EQ(text.find(kNewStudentPhone), std::string::npos) << text;
    }
    pf::testing::runFor(3);

    // Just the code is replaced. The other fields still hold what was typed, as the failed attempt
    // left the form alone.
    replaceText(codeField(), kSmsCode);
    pf::testing::tap(screen->registerUserButton());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !hub->autoLogins.empty(); }, 20));
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), hub);
    ASSERT_EQ(hub->autoLogins.size(), 1u);
    // The pair holds the phone first and the password second, as typed in the form.
    EXPECT_EQ(hub->autoLogins[0].first, kNewStudentPhone);
    EXPECT_EQ(hub->autoLogins[0].second, "new-student-1");
    EXPECT_TRUE(hub->smsPanels.empty());
    EXPECT_NE(shownToast(), "注册成功");  // the answer's text is not shown
    // Still the one report of the wrong code: the successful registration adds none under this id.
    EXPECT_EQ(reportTexts(5000009).size(), 1u);

    const auto sent = nlohmann::json::parse(server_->requestsTo("user/register").back().fieldsJson);
    EXPECT_EQ(sent.value("phone", ""), kNewStudentPhone);
    EXPECT_EQ(sent.value("username", ""), "王小明");
    EXPECT_FALSE(sent.contains("nickName"));

    // The account now exists with that password.
    kvr::VNTGlobal::UserList users;
    // The helper's result must be falsy, meaning that the sign-in with the new phone and password
    // ended in the deliver callback.
    EXPECT_FALSE(kvr::testing::awaitValue(users, [&](auto deliver, auto fail) {
        kvr::UserModuleData::sharedUserModuleData()->requestLoginWithUsernamePasswordStartSuccessFailure(
            kNewStudentPhone, "new-student-1", nullptr, deliver, fail);
    }));
}

}  // namespace
