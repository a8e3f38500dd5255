// The sign-in screen against a loopback sandbox, driven as a person would: typing into
// its real fields, tapping its real buttons, the toasts and the session it leaves.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/UI/NavigationController.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Services/ShareService.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SecureStore.h"
#include "BaseDatas/Helper/SocialLoginPlatform.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Panels/Choosers/SelectGradeView.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"
#include "BaseDatas/Model/GradeModel.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Panels/Choosers/SelectRolesView.h"
#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"
#include "TAVLoginPhone/LoginViewFor_iPhone.h"
#include "TAVLoginPhone/ParentAuditView_iPhone.h"
#include "TAVLoginPhone/SMSVerificationLoginViewFor_iPhone.h"

namespace kvr::testing {
namespace {

// Tests act on the real controls and then watch two traces left by notifications: rootRequests_
// counts requests for the main screen, and loggedIn_ collects the users announced as signed in.
// Together with the toast text these tell a finished sign-in from a refused one. The base fixture
// supplies the sandbox server and is set up before, and torn down after, the screen.
class SignInHub : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Screen::mainScreen().configureAsPhone();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        rebuildHub();
        // Both observers capture this, so TearDown has to remove them before the fixture goes
        // away.
        auto& center = pf::NotificationCenter::defaultCenter();
        center.addObserver(this, LoginViewControllerFor_iPhone::kSetRootViewControllerNotification,
                           [this](const pf::Notification&) { ++rootRequests_; });
        center.addObserver(this, LoginViewControllerFor_iPhone::kLoginSuccessNotification,
                           [this](const pf::Notification& n) {
                               // A notification that carries no user is ignored, so loggedIn_
                               // holds no null entries.
                               if (auto user = n.objectAs<std::shared_ptr<UserModel>>()) loggedIn_.push_back(user);
                           });
    }
    void TearDown() override {
        // Removed before the clock runs on, so work that finishes during the next five seconds no
        // longer changes the counters.
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        // Lets toasts and animations end while the clock is still the virtual one.
        pf::testing::runFor(5);
        clearToasts();
        window_->setHidden(true);
        // The screen is released before the base fixture is torn down, so the hub does not outlive
        // the set-up it talks to.
        hub_.reset(), nav_.reset(), window_.reset();
        SandboxClientFixture::TearDown();
    }

    void rebuildHub() {
        // nav_ is null on the first call, from SetUp. On later calls the old screen has to leave
        // the window before a new one takes its place. A test calls this again after changing
        // something the hub reads while it is built; the counters and lastToast_ keep their
        // values.
        if (nav_) nav_->view()->removeFromSuperview();
        hub_ = LoginViewControllerFor_iPhone::create();
        nav_ = BaseNavigationController::initWithRootViewController(hub_);
        window_->setRootViewController(nav_);
        pf::testing::drainMain();
    }

    // Looked up through hub_ on each call, so after rebuildHub() this gives the new hub's panel. A
    // reference kept from before belongs to the old one.
    LoginViewFor_iPhone& password() { return *hub_->loginViewForiPhone(); }
    SMSVerificationLoginViewFor_iPhone& sms() { return *hub_->smsVerificationLoginView(); }

    // The typed text goes to the field that has the focus, hence the explicit
    // becomeFirstResponder(). Nothing is emptied first: a test that types into a filled field
    // calls setText("") before this.
    static void typeInto(ui::TextField& field, const std::string& text) {
        pf::testing::tap(field);
        field.becomeFirstResponder();
        pf::testing::typeText(text);
    }

    // The text of the toast on top, "" when none is up.
    static std::string toast() {
        // Walks the list from its end, where the topmost window is. The details line wins over the
        // label when both have text, and the first window with a HUD ends the search even if that
        // HUD has no text.
        const auto windows = ui::Application::shared().windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if (auto hud = ProgressHUD::HUDForView(*it)) {
                if (!hud->detailsLabelText().empty()) return hud->detailsLabelText();
                return hud->labelText();
            }
        }
        return "";
    }

    void clearToasts() {
        // A window may hold several HUDs, so each one is taken off until none is found. The
        // remembered text goes too; otherwise the next wait would end at once on an old toast.
        for (const auto& w : ui::Application::shared().windows())
            while (auto hud = ProgressHUD::HUDForView(w)) hud->removeFromSuperview();
        lastToast_.clear();
    }
    bool waitForToastOrRoot() {
        // Ends on success or on a refusal, whichever comes first, and gives false after 20 seconds
        // without either. rootRequests_ is not reset within a test, so once a sign-in has
        // succeeded this returns immediately.
        return pf::testing::runUntil([&] { return rootRequests_ > 0 || !toastSeen().empty(); }, 20);
    }
    std::string toastSeen() {
        // Remembers the last text, so it can still be checked after its HUD has faded. The
        // progress text is skipped: without that, a wait would end as soon as the sign-in spinner
        // appeared, before the server had answered.
        std::string t = toast();
        if (!t.empty() && t != LoginViewControllerFor_iPhone::kSigningInText) lastToast_ = t;
        return lastToast_;
    }

    // Gives the account of `account` one more student role (the seed has none with two).
    void addStudentRole(const std::string& account, const std::string& uid, const std::string& name) {
        // Opens the sandbox's database file over a connection of its own, so the role is there the
        // next time the server reads the account.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((server_->dataDirectory() + "/sandbox.db").c_str(), &db), SQLITE_OK);
        // INSERT ... SELECT takes the account's id from the accounts table. An unknown user name
        // selects no row: nothing is inserted, yet SQLite still reports SQLITE_OK. The 4 is the
        // student role.
        const std::string sql =
            "INSERT INTO roles(uid, accountId, role, name, nickname, schoolCode, schoolName, sectionId, agoraUId, "
            "validToken, points) SELECT '" + uid + "', id, 4, '" + name + "', '" + name +
            "', 'S1001', '启明实验中学', 2, 649999, 'second-valid-token', '0' FROM accounts WHERE username = '" +
            account + "'";
        char* error = nullptr;
        // EXPECT and not ASSERT, so that after a failure the message is still freed and the
        // connection closed. Freeing a null message is allowed.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    std::shared_ptr<LoginViewControllerFor_iPhone> hub_;
    std::shared_ptr<BaseNavigationController> nav_;
    std::shared_ptr<ui::Window> window_;
    // Counts from SetUp on and is not reset, so loops over several refusals can expect 0 after
    // each one.
    int rootRequests_ = 0;
    std::vector<std::shared_ptr<UserModel>> loggedIn_;
    std::string lastToast_;
    // Declared last, so virtual time begins after the base fixture and the other members are
    // constructed, and ends before they are destroyed. That is why TearDown lets animations finish
    // itself.
    pf::testing::VirtualClockScope clock_;
};

// Follows one sign-in from typing to the main screen. The button only needs both fields filled;
// the form of the number is checked on the tap, which is why "student01" enables the button but
// sends no request.
TEST_F(SignInHub, PasswordSignInThroughTheRealFieldsEndsOnTheMainScreen) {
    ASSERT_FALSE(password().isHidden());
    EXPECT_FALSE(password().loginBtn()->isEnabled());
    typeInto(*password().userNameTextField(), "student01");
    EXPECT_FALSE(password().loginBtn()->isEnabled()) << "no password yet";
    typeInto(*password().passwordTextField(), kPassword);
    EXPECT_TRUE(password().loginBtn()->isEnabled());
    EXPECT_EQ(password().userPasswordStr(), kPassword);

    // The account is not a mobile number: the panel stops it.
    pf::testing::tap(password().loginBtn());
    EXPECT_EQ(toast(), "请输入正确的手机号码");
    EXPECT_TRUE(server_->requestsTo("user/login").empty());

    clearToasts();
    // The account has to be retyped before the password, because entering a new account empties
    // the password field.
    password().userNameTextField()->setText("");
    typeInto(*password().userNameTextField(), "13800000004");
    EXPECT_TRUE(password().passwordTextField()->text().empty()) << "a new account empties the password";
    typeInto(*password().passwordTextField(), kPassword);
    pf::testing::tap(password().loginBtn());
    ASSERT_TRUE(waitForToastOrRoot()) << lastToast_;
    EXPECT_EQ(rootRequests_, 1) << lastToast_;
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid(), "40001");
    EXPECT_FALSE(user->access_token().value_or("").empty());
    ASSERT_EQ(loggedIn_.size(), 1u);
    // Compares pointers: the announced user must be the very object held as the current one, not a
    // copy with the same uid.
    EXPECT_EQ(loggedIn_[0], user);
    // The password request is followed by a second one by user id, and just one even though the
    // first tap was refused.
    EXPECT_EQ(server_->requestsTo("user/loginByUid").size(), 1u);
}

// Each case must end in a toast with no trace of a session. The role refusals come after a correct
// password, so they show that roles learned from the server are not kept when none may sign in.
TEST_F(SignInHub, FailuresShowTheServiceTextAndLeaveTheSessionAlone) {
    struct Case {
        std::string account, password, toast;
    } cases[] = {
        {"13800000004", "not-the-password", "账号/密码错误"},
        {"13800000001", kPassword, "手机版暂不支持教师登录"},        // teacher only
        {"13800000002", kPassword, "手机版暂不支持家长登录"},        // the refusal names the role
        {"13800000003", kPassword, "手机版暂不支持辅导员登录"},
        {"13800000005", kPassword, "手机版暂不支持教师、家长登录"},  // teacher and parent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        // Needed for each case: the text left by the one before would satisfy the wait before the
        // new answer arrives.
        clearToasts();
        hub_->autoLoginWithUserNamePassword(c.account, c.password);
        // The automatic sign-in also fills the panel, so the person can correct the entry and try
        // again.
        EXPECT_EQ(password().phoneNumberStr(), c.account);
        EXPECT_TRUE(password().loginBtn()->isEnabled());
        ASSERT_TRUE(waitForToastOrRoot());
        EXPECT_EQ(lastToast_, c.toast);
        EXPECT_EQ(rootRequests_, 0);
        EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
        EXPECT_TRUE(loggedIn_.empty());
    }
}

// Typed and tapped as a person does: the keyboard is put away by the tap, and the server's
// refusal must show on a window that is on screen, not on the keyboard's hidden one.
TEST_F(SignInHub, AWrongPasswordShowsTheServersTextOnAWindowOnScreen) {
    password().userNameTextField()->setText("");
    typeInto(*password().userNameTextField(), "13800000004");
    typeInto(*password().passwordTextField(), "not-the-password");
    // The case depends on the keyboard being up at the moment of the tap, so this is asserted and
    // not assumed.
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    pf::testing::tap(password().loginBtn());
    hub_->dismissKeyboard();
    // Unlike toast(), this passes over hidden windows, so a text attached to the keyboard's window
    // after it has gone does not count.
    auto shownToast = [] {
        for (const auto& w : ui::Application::shared().windows()) {
            auto hud = ProgressHUD::HUDForView(w);
            if (hud && !w->isHidden() && hud->detailsLabelText() == "账号/密码错误") return true;
        }
        return false;
    };
    ASSERT_TRUE(pf::testing::runUntil(shownToast, 20));
    pf::testing::runFor(0.5);  // the keyboard has gone by now
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(shownToast()) << "the toast left the screen with the keyboard";
    const std::string folder = pf::testing::outputDirectory() + "/gallery-sign-in";
    // Two tests write into this folder. An existing folder is no error for create_directories, so
    // they can run in either order.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(ui::render(window_, folder + "/wrong-password.png"));
    EXPECT_EQ(rootRequests_, 0);
}

// An account with many roles: its sign-in writes the keychain file a few times, not once
// or more per role (each write encrypts and rewrites the whole file).
TEST_F(SignInHub, ASignInWithManyRolesWritesTheKeychainFileAFewTimes) {
    // Uids 49000 to 49039 are added to the student already seeded, which makes the 41 users
    // expected below.
    for (int i = 0; i < 40; ++i) addStudentRole("student01", std::to_string(49000 + i), "学生" + std::to_string(i));
    auto& store = pf::SecureStore::shared();
    // The store is shared by the process and its count may already be above zero, so the
    // difference is what gets checked.
    const std::size_t before = store.fileWrites();
    hub_->autoLoginWithUserNamePassword("13800000004", kPassword);
    // The chooser being in the view tree shows that the role list has been received and handled.
    ASSERT_TRUE(pf::testing::runUntil([&] { return hub_->selectedRolesView()->superview() != nullptr; }, 20))
        << lastToast_;
    EXPECT_LE(store.fileWrites() - before, 3u);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->users().size(), 41u);
}

// Checks the filter by itself, with no server or screen. Roles 1 to 4 are teacher, parent,
// assistant and student; of the five users only "2" and "4" have role 4, and they must keep their
// list order.
TEST(PhoneEditionRoleRule, OnlyStudentsOfThePhoneBuildPass) {
    auto user = [](const char* uid, std::uint64_t role) {
        auto u = UserModel::create();
        u->setUid(std::string(uid));
        u->setRole(role);
        return u;
    };
    const VNTGlobal::UserList users = {user("1", 1), user("2", 4), user("3", 2), user("4", 4), user("5", 3)};
    auto kept = LoginViewControllerFor_iPhone::studentUsersOfPhoneEdition(users);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->uid(), "2");
    EXPECT_EQ(kept[1]->uid(), "4");
    // With another bundle name on a phone even the students are dropped, so the result is empty.
    pf::Device::setBundleName("KVRTAVPad");
    EXPECT_TRUE(LoginViewControllerFor_iPhone::studentUsersOfPhoneEdition(users).empty());
    // Undone before the tablet part, which would otherwise run with the changed bundle name too.
    pf::Device::resetOverrides();

    // On a tablet the staff sign in too: the teacher and the assistant records are kept
    // beside the students, in list order; a parent still is not.
    pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    std::vector<std::string> uids;
    for (const auto& k : LoginViewControllerFor_iPhone::studentUsersOfPhoneEdition(users)) uids.push_back(k->uid().value_or(""));
    EXPECT_EQ(uids, (std::vector<std::string>{"1", "2", "4", "5"}));
    pf::Device::resetOverrides();
}

// A teacher signed out on a tablet (by a sign-out or a password change) signs in again
// through the real fields and reaches the main screen instead of being refused.
TEST_F(SignInHub, ATeacherSignsInAgainOnATablet) {
    // The destructor restores the device even when an ASSERT leaves the test early. The hub itself
    // was built in SetUp under the phone setting, so the tablet rule has to take effect at sign-in
    // time.
    struct Tablet {
        Tablet() { pf::Device::setIdiom(pf::DeviceIdiom::Pad); }
        ~Tablet() { pf::Device::resetOverrides(); }
    } tablet;
    typeInto(*password().userNameTextField(), "13800000001");
    typeInto(*password().passwordTextField(), kPassword);
    ASSERT_TRUE(password().loginBtn()->isEnabled());
    pf::testing::tap(password().loginBtn());
    ASSERT_TRUE(waitForToastOrRoot()) << server_->requestsTo("user/login").size();
    EXPECT_EQ(rootRequests_, 1) << lastToast_;
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->role(), 1u);
}

// Two students on one account stop the sign-in halfway: the users are known, but none is current
// until a row is tapped. The tap starts the request by user id, and its success brings the
// announcement and the main screen.
TEST_F(SignInHub, TwoStudentsAreChosenInTheRoleChooser) {
    addStudentRole("student01", "40077", "张小红");
    hub_->autoLoginWithUserNamePassword("13800000004", kPassword);
    ASSERT_TRUE(pf::testing::runUntil([&] { return hub_->selectedRolesView()->superview() != nullptr; }, 20))
        << lastToast_;
    auto chooser = hub_->selectedRolesView();
    ASSERT_EQ(chooser->dataSources().size(), 2u);
    EXPECT_EQ(chooser->dataSources()[0]->uid(), "40001");
    EXPECT_EQ(chooser->dataSources()[1]->uid(), "40077");
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel()) << "nobody is current before the choice";
    // Gives the chooser time to arrive before its row is tapped.
    pf::testing::runFor(0.4);
    // Row 1 is the second entry, uid 40077, so a sign-in that simply took the first user would
    // fail the checks below.
    ASSERT_TRUE(pf::testing::tapCell(*chooser->tableView(), ui::IndexPath::indexPathForRowInSection(1, 0)));
    EXPECT_TRUE(loggedIn_.empty()) << "announced only once the sign-in by user id succeeded";
    ASSERT_TRUE(pf::testing::runUntil([&] { return rootRequests_ > 0 || !toastSeen().empty(); }, 20));
    EXPECT_EQ(rootRequests_, 1) << lastToast_;
    ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->uid(), "40077");
    ASSERT_EQ(loggedIn_.size(), 1u);
    EXPECT_EQ(loggedIn_[0]->uid(), "40077");
}

// The password step succeeds and the step by user id gets a 500, so the users stored by the first
// step have to be taken back. Nobody was signed in before, which makes an empty session the state
// to restore.
TEST_F(SignInHub, AFailedSignInByUidRestoresTheSessionBeforeIt) {
    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    server_->setFault("user/loginByUid", fault);
    hub_->autoLoginWithUserNamePassword("13800000004", kPassword);
    // Waits on the server's record and not on a toast: the request has come in and none is still
    // being answered.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !server_->requestsTo("user/loginByUid").empty() &&
                                                   server_->requestsInFlight() == 0; }, 20));
    // The result is left unchecked on purpose. The client gets up to five seconds to handle the
    // answer, but a toast is not a condition of this test.
    pf::testing::runUntil([&] { return !toastSeen().empty(); }, 5);
    EXPECT_EQ(rootRequests_, 0);
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->users().empty());
    EXPECT_TRUE(loggedIn_.empty());
}

TEST_F(SignInHub, SmsCodeSignInWithItsCountdown) {
    pf::testing::tap(password().moreFunctionLabel());
    pf::testing::runFor(0.5);
    ASSERT_TRUE(password().moreSheet());
    // Row 0 of the sheet leads to the SMS panel, row 1 to the parent's panel.
    pf::testing::tap(password().moreSheet()->rowButtons()[0]);
    pf::testing::runFor(0.5);
    ASSERT_TRUE(password().isHidden());
    ASSERT_FALSE(sms().isHidden());
    EXPECT_FALSE(hub_->registerKVRUserButton()->isHidden()) << "only the panels change";

    // A number without an account: the service's alert, and no countdown.
    typeInto(*sms().phoneNumberTextField(), "13900000000");
    pf::testing::tap(sms().verificationCodeBtn());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !toastSeen().empty(); }, 20));
    // The text does not tell that the number has no account; the button staying enabled is what
    // shows that no countdown began.
    EXPECT_EQ(lastToast_, "验证码已发送，请注意查收");
    EXPECT_TRUE(sms().verificationCodeBtn()->isEnabled());

    clearToasts();
    sms().phoneNumberTextField()->setText("");
    typeInto(*sms().phoneNumberTextField(), "13800000004");
    auto& code = *sms().verificationCodeBtn();
    pf::testing::tap(code);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !code.isEnabled(); }, 20)) << toastSeen();
    // Read as soon as the button is disabled, when the title already stands at 59. One virtual
    // second later it must say 58.
    EXPECT_EQ(code.titleForState(ui::ControlStateDisabled), "重新获取(59)");
    pf::testing::runFor(1);
    EXPECT_EQ(code.titleForState(ui::ControlStateDisabled), "重新获取(58)");
    const auto asked = server_->requestsTo("user/getVerifyCode");
    // One request for each number tried; the last one belongs to the number that has an account.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().field("type"), "1");

    // A wrong code must leave no user behind, and the panel must accept a second try without
    // asking for a new code.
    typeInto(*sms().verificationCodeTextField(), "000000");
    clearToasts();
    pf::testing::tap(sms().loginBtn());
    ASSERT_TRUE(waitForToastOrRoot());
    EXPECT_EQ(lastToast_, "验证码错误或已过期");
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    pf::testing::runFor(1);  // the spinner fades

    sms().verificationCodeTextField()->setText("");
    typeInto(*sms().verificationCodeTextField(), kSmsCode);
    clearToasts();
    pf::testing::tap(sms().loginBtn());
    ASSERT_TRUE(waitForToastOrRoot());
    EXPECT_EQ(rootRequests_, 1) << lastToast_;
    ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->uid(), "40001");
    EXPECT_FALSE(code.isEnabled()) << "the countdown runs on";
    // At most 58 seconds of the countdown are left here, so 60 more are enough to bring the button
    // back.
    pf::testing::runFor(60);
    EXPECT_TRUE(code.isEnabled());
}

// Answers every authorisation with one account, or with a failure code.
class FixedSocialPlatform : public SocialLoginPlatform {
public:
    // Tests here leave this at 200, which the hub takes as a successful authorisation.
    std::int64_t code = 200;
    AuthorizedAccount account;
    // The platform names in the order they were requested, so a test can check which one the
    // tapped row asked for.
    std::vector<std::string> asked;
    void signInWithPlatformNameCompletion(const std::string& name, ResponseBlock completion) override {
        asked.push_back(name);
        // Answers from the main queue after the call has returned, not within it. The code and
        // account are read when the block runs, and the block captures this, so the platform has
        // to live until then.
        pf::dispatchAsyncMain([this, completion] { completion(code, account); });
    }
};

// A new social account goes through sign-in, the announcement, the grade chooser and then the main
// screen. The order matters: loggedIn_ has its entry while rootRequests_ is still 0, and the grade
// and avatar reach the profile as separate requests.
TEST_F(SignInHub, AFirstSocialSignInAsksForTheGradeAndCopiesTheAvatar) {
    auto pictures = pf::HttpServer::create();
    const auto png = pf::testing::solidImage(ui::Color::red(), {8, 8})->pngData();
    pictures->get("/head.png", [png](const pf::HttpServerRequest&, pf::HttpServerResponse& r) {
        r.setBody(std::string(png.begin(), png.end()), "image/png");
    });
    // Port 0 lets the system pick a free port; port() then gives the one to put into the avatar's
    // address.
    ASSERT_TRUE(pictures->start(0));

    // Has to come before rebuildHub(), or the row would be built without this app.
    pf::ShareService::setInstalledApps({"weixin"});
    auto platform = std::make_shared<FixedSocialPlatform>();
    platform->account = {"usid-1", "wx-union-new", "open-1", "新同学",
                         "http://127.0.0.1:" + std::to_string(pictures->port()) + "/head.png"};
    SocialLoginPlatform::setShared(platform);
    rebuildHub();  // the row shows the apps installed when it is built
    // The SMS panel's row: built, wired and laid out below what the panel shows.
    hub_->sideNavigationPushVCWithPushVCType(2);
    auto row = sms().otherLoginMethodsView();
    ASSERT_EQ(row->dataSource().size(), 1u);
    // The row starts below the part of the panel visible without scrolling, so the test calls the
    // selection method directly instead of tapping the cell.
    EXPECT_GE(row->frame().minY(), sms().scrollView()->bounds().size.height);
    row->collectionViewDidSelectItemAtIndexPath(*row->collectionView(), ui::IndexPath::indexPathForItemInSection(0, 0));

    ASSERT_TRUE(pf::testing::runUntil([&] { return hub_->gradeView()->superview() != nullptr || !toastSeen().empty(); },
                                      20)) << lastToast_;
    EXPECT_EQ(platform->asked, (std::vector<std::string>{"wxsession"}));
    const auto third = server_->requestsTo("user/3rdLogin");
    ASSERT_EQ(third.size(), 1u);
    // The second value of the account is what is sent as openId, not the third, "open-1".
    EXPECT_EQ(third[0].field("openId"), "wx-union-new");
    EXPECT_EQ(rootRequests_, 0) << "the main screen waits for the grade";
    ASSERT_EQ(loggedIn_.size(), 1u);

    auto grades = hub_->gradeView();
    // The chooser can be on screen before its grades have loaded, so the buttons need a wait of
    // their own.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !grades->buttonsArray().empty(); }, 20));
    pf::testing::runFor(1);  // the sign-in overlay fades
    pf::testing::tap(grades->jumpButton());
    EXPECT_EQ(rootRequests_, 0) << "no grade chosen yet";
    // The first grade of the shown (senior) page.
    std::shared_ptr<ui::Button> senior;
    // Button tags start at 1 and the grades at 0: the button with tag 4 stands for
    // gradesArray()[3]. The first button of section 3 is kept and later ones are passed over.
    for (const auto& b : grades->buttonsArray())
        if (!senior && grades->gradesArray()[b->tag() - 1]->sectionId() == 3) senior = b;
    ASSERT_TRUE(senior);
    pf::testing::tap(senior);
    pf::testing::tap(grades->jumpButton());
    EXPECT_EQ(rootRequests_, 1);
    // The main screen is requested straight after the tap, while the grade is sent in the
    // background, so the type "8" request has to be waited for.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (const auto& r : server_->requestsTo("user/changeProfile"))
            if (r.field("type") == "8") return true;
        return false;
    }, 20));
    // The avatar from the social platform is copied into the profile.
    EXPECT_TRUE(pf::testing::runUntil([&] {
        for (const auto& r : server_->requestsTo("user/changeProfile"))
            if (r.field("type") == "1") return true;
        return false;
    }, 20));
    pf::testing::runFor(1);
    EXPECT_EQ(grades->superview(), nullptr);
    // The platform and the installed apps are shared by the process and would reach later tests.
    // The picture server stops last, after the avatar has been fetched.
    SocialLoginPlatform::setShared(nullptr);
    pf::ShareService::reset();
    pictures->stop();
}

TEST_F(SignInHub, AParentsClassCodeOpensTheLessonWithoutAnAccount) {
    pf::testing::tap(password().moreFunctionLabel());
    pf::testing::runFor(0.5);
    pf::testing::tap(password().moreSheet()->rowButtons()[1]);
    pf::testing::runFor(0.5);
    auto& parent = *hub_->parentAuditView();
    ASSERT_FALSE(parent.isHidden());
    EXPECT_TRUE(hub_->registerKVRUserButton()->isHidden());

    // A code the server does not know comes first, to show that a refusal leaves no user and the
    // panel stays ready for another code.
    typeInto(*parent.classCodeField(), "NOSUCH01");
    pf::testing::tap(parent.gotoClassBtn());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !toastSeen().empty(); }, 20));
    EXPECT_EQ(lastToast_, "听课码无效");
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_FALSE(parent.isHidden()) << "the panel stays";
    // The field was emptied for the next code: its clear button has nothing to clear.
    EXPECT_TRUE(parent.classCodeField()->text().empty());
    EXPECT_TRUE(parent.classCodeField()->clearButton()->isHidden());
    const std::string folder = pf::testing::outputDirectory() + "/gallery-sign-in";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(ui::render(window_, folder + "/refused-class-code.png"));

    pf::testing::runFor(2);  // the toast goes
    typeInto(*parent.classCodeField(), "KV1004");
    pf::testing::tap(parent.gotoClassBtn());
    ASSERT_TRUE(pf::testing::runUntil([&] { return VNTGlobal::sharedVNTGlobal()->userModel() != nullptr; }, 20));
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->uid(), "0");
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->role(), 2u);
    EXPECT_EQ(server_->requestsTo("user/joinClassroom").back().field("inviteCode"), "KV1004");
    // The classroom's own calls go through as that listener, for that lesson only.
    for (const char* lesson : {"CR1004", "CR1001"}) {
        // Empty means no answer yet, true that the lesson was entered, false that it was refused.
        // The code KV1004 belongs to lesson CR1004, so CR1004 must give true and CR1001 false.
        std::optional<bool> entered;
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestTAVRoomIDWithWithCourseIdStartSuccessFailure(
            std::string(lesson), nullptr, [&](const nlohmann::json&, std::int64_t) { entered = true; },
            [&](const std::string&) { entered = false; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return entered.has_value(); }, 20)) << lesson;
        EXPECT_EQ(*entered, std::string(lesson) == "CR1004") << lesson << ": "
                                                             << server_->requestsTo("course/queryClassroom").back().rtnCode;
    }
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    pf::testing::runFor(1);  // the spinner fades
    hub_->dismissKeyboard();
    pf::testing::tap(parent.gobackLoginBtn());
    EXPECT_FALSE(password().isHidden());
    EXPECT_FALSE(hub_->registerKVRUserButton()->isHidden());
    EXPECT_TRUE(parent.isHidden());
}

// The listen-in's stand-in user lasts as long as the lesson: back on the hub the same code
// lets the parent in again, and a real sign-in is never replaced by a join.
TEST_F(SignInHub, AParentWhoLeftTheLessonCanListenInAgainWithTheSameCode) {
    // A plain screen takes the place of the lesson under the class name the hub looks up, so that
    // there is something to push and to leave.
    ScreenClassRegistry::registerClass("CourseViewController_iPhone", "BaseViewController",
                                       [] { return BaseViewController::create(); });
    pf::testing::tap(password().moreFunctionLabel());
    pf::testing::runFor(0.5);
    pf::testing::tap(password().moreSheet()->rowButtons()[1]);
    pf::testing::runFor(0.5);
    auto& parent = *hub_->parentAuditView();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        clearToasts();
        // Emptied on each visit, or the second code would be typed after the first.
        parent.classCodeField()->setText("");
        typeInto(*parent.classCodeField(), "KV1004");
        pf::testing::tap(parent.gotoClassBtn());
        // Two controllers mean the hub with the lesson on top. A toast ends the wait as well, so a
        // refusal fails at the next line with its text and not after 20 seconds.
        ASSERT_TRUE(pf::testing::runUntil([&] { return nav_->viewControllers().size() == 2 || !toastSeen().empty(); }, 20));
        EXPECT_EQ(lastToast_, "");
        ASSERT_EQ(nav_->viewControllers().size(), 2u);
        ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->userModel());
        EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->uid(), "0");
        pf::testing::runFor(1);
        // The lesson is left: the hub comes back with nobody signed in.
        nav_->popViewControllerAnimated(true);
        pf::testing::runFor(1);
        EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    }
    // The registry outlasts the test, and a name left in it would make other tests push this
    // screen.
    ScreenClassRegistry::unregisterClass("CourseViewController_iPhone");
}

// The hub finds these screens by name at the time of the tap, so the same control does nothing
// before registration and pushes a screen after it.
TEST_F(SignInHub, PushedScreensAreMadeByClassNameWhenRegistered) {
    // Not registered: nothing happens.
    pf::testing::tap(password().forgotPasswordLabel());
    pf::testing::runFor(1);
    EXPECT_EQ(nav_->topViewController(), hub_);

    for (const char* name : {"ForgotPasswordViewControllerFor_iPhone", "RegisterViewControllerFor_iPhone"})
        ScreenClassRegistry::registerClass(name, "BaseViewController", [] { return BaseViewController::create(); });
    pf::testing::tap(password().forgotPasswordLabel());
    pf::testing::runFor(1);
    EXPECT_EQ(nav_->viewControllers().size(), 2u);
    // Back to the hub first, so that the count of 2 after the next tap can come only from the
    // registration screen.
    nav_->popViewControllerAnimated(false);
    pf::testing::runFor(1);
    pf::testing::tap(hub_->registerKVRUserButton());
    pf::testing::runFor(1);
    EXPECT_EQ(nav_->viewControllers().size(), 2u);
    for (const char* name : {"ForgotPasswordViewControllerFor_iPhone", "RegisterViewControllerFor_iPhone"})
        ScreenClassRegistry::unregisterClass(name);
}

TEST_F(SignInHub, TheGradeChooserRetriesAFailedLoad) {
    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    // Set before the chooser opens, so that its first load is the one that fails.
    server_->setFault("baseData/getGrade", fault);
    auto grades = hub_->gradeView();
    grades->showGradeView();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !grades->retryButton()->isHidden(); }, 20));
    EXPECT_TRUE(grades->buttonsArray().empty());

    // The server has to be healthy again before the tap, because the retry sends the request anew.
    server_->clearFaults();
    pf::testing::tap(grades->retryButton());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !grades->buttonsArray().empty(); }, 20));
    EXPECT_TRUE(grades->retryButton()->isHidden());
    // Holds for each grade received: sections other than 2 and 3 are not offered.
    for (const auto& g : grades->gradesArray()) EXPECT_TRUE(g->sectionId() == 2 || g->sectionId() == 3);
}

// Each case signs in successfully and reaches the grade chooser; what must be missing is the
// profile request of type "1", which would carry the avatar.
TEST_F(SignInHub, AnAvatarIsCopiedOnlyFromAPlainWebAddressOfAPictureSize) {
    // A real picture each time: only the address or the size may stop it.
    const auto png = pf::testing::solidImage(ui::Color::red(), {8, 8})->pngData();
    const std::string picture(png.begin(), png.end());
    const std::string file = pf::testing::freshDirectory("TAVLoginPhone/avatar") + "/head.png";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(picture.data(), 1, picture.size(), out);
        std::fclose(out);
    }
    auto pictures = pf::HttpServer::create();
    // The valid picture followed by 5 MiB (5 * 1,048,576 bytes) of zeros. It still begins as a
    // real PNG, so its size is the reason to turn it down.
    const std::string huge = picture + std::string(5u << 20, '\0');
    // The handler refers to huge and does not copy it, so the server must be stopped while that
    // string still exists, as the end of the test does.
    pictures->get("/huge.png", [&huge](const pf::HttpServerRequest&, pf::HttpServerResponse& r) {
        r.setBody(huge, "image/png");
    });
    ASSERT_TRUE(pictures->start(0));
    const std::string local = "http://127.0.0.1:" + std::to_string(pictures->port());
    pf::ShareService::setInstalledApps({"weixin"});
    const std::pair<std::string, std::string> cases[] = {
        {"file", "file://" + file},
        {"too large", local + "/huge.png"},
        {"not a picture", local + "/missing.png"},
    };
    // Gives each case an id not used before, "wx-union-1" to "wx-union-3". A returning account
    // might skip the grade chooser, which the loop waits for.
    int n = 0;
    for (const auto& [name, address] : cases) {
        SCOPED_TRACE(name);
        auto platform = std::make_shared<FixedSocialPlatform>();
        platform->account = {"", "wx-union-" + std::to_string(++n), "", "新同学", address};
        SocialLoginPlatform::setShared(platform);
        rebuildHub();
        auto row = sms().otherLoginMethodsView();
        ASSERT_EQ(row->dataSource().size(), 1u);
        row->collectionViewDidSelectItemAtIndexPath(*row->collectionView(),
                                                    ui::IndexPath::indexPathForItemInSection(0, 0));
        ASSERT_TRUE(pf::testing::runUntil([&] { return hub_->gradeView()->superview() != nullptr; }, 20));
        // Time for a download that is not going to be saved.
        pf::testing::runUntil([] { return false; }, 1.5);
        // Looks through the requests of the earlier cases as well, so an upload that arrives late
        // is still caught, though under a later case's name.
        for (const auto& r : server_->requestsTo("user/changeProfile")) EXPECT_NE(r.field("type"), "1");
        hub_->gradeView()->removeFromSuperview();
    }
    SocialLoginPlatform::setShared(nullptr);
    pf::ShareService::reset();
    pictures->stop();
}

}  // namespace
}  // namespace kvr::testing
