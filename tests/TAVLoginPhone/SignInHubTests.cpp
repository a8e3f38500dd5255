// The sign-in screen against a loopback sandbox, driven as a person would: typing into
// its real fields, tapping its real buttons, the toasts and the session it leaves.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Base/BaseViewController/BaseNavigationController.h"
#include "Base/View/ProgressHUD.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "PublicUIClass/PublicView/ClearButtonTextField.h"
#include "PublicUIClass/PublicView/SelectRolesView.h"
#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"
#include "TAVLoginPhone/LoginViewFor_iPhone.h"
#include "TAVLoginPhone/ParentAuditView_iPhone.h"
#include "TAVLoginPhone/SMSVerificationLoginViewFor_iPhone.h"

namespace kvr::testing {
namespace {

class SignInHub : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Screen::mainScreen().configureAsPhone();
        hub_ = LoginViewControllerFor_iPhone::create();
        nav_ = BaseNavigationController::initWithRootViewController(hub_);
        window_ = ui::Window::create();
        window_->setRootViewController(nav_);
        window_->makeKeyAndVisible();
        pf::testing::drainMain();
        auto& center = pf::NotificationCenter::defaultCenter();
        center.addObserver(this, LoginViewControllerFor_iPhone::kSetRootViewControllerNotification,
                           [this](const pf::Notification&) { ++rootRequests_; });
        center.addObserver(this, LoginViewControllerFor_iPhone::kLoginSuccessNotification,
                           [this](const pf::Notification& n) {
                               if (auto user = n.objectAs<std::shared_ptr<UserModel>>()) loggedIn_.push_back(user);
                           });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        pf::testing::runUntil([] { return false; }, 0.05);
        window_->setHidden(true);
        hub_.reset(), nav_.reset(), window_.reset();
        SandboxClientFixture::TearDown();
    }

    LoginViewFor_iPhone& password() { return *hub_->loginViewForiPhone(); }
    SMSVerificationLoginViewFor_iPhone& sms() { return *hub_->smsVerificationLoginView(); }

    static void typeInto(ui::TextField& field, const std::string& text) {
        pf::testing::tap(field);
        field.becomeFirstResponder();
        pf::testing::typeText(text);
    }

    // The text of the toast on top, "" when none is up.
    static std::string toast() {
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
        for (const auto& w : ui::Application::shared().windows())
            while (auto hud = ProgressHUD::HUDForView(w)) hud->removeFromSuperview();
        lastToast_.clear();
    }
    bool waitForToastOrRoot() {
        return pf::testing::runUntil([&] { return rootRequests_ > 0 || !toastSeen().empty(); }, 20);
    }
    std::string toastSeen() {
        std::string t = toast();
        if (!t.empty() && t != LoginViewControllerFor_iPhone::kSigningInText) lastToast_ = t;
        return lastToast_;
    }

    // Gives the account of `account` one more student role (the seed has none with two).
    void addStudentRole(const std::string& account, const std::string& uid, const std::string& name) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((server_->dataDirectory() + "/sandbox.db").c_str(), &db), SQLITE_OK);
        const std::string sql =
            "INSERT INTO roles(uid, accountId, role, name, nickname, schoolCode, schoolName, sectionId, agoraUId, "
            "validToken, points) SELECT '" + uid + "', id, 4, '" + name + "', '" + name +
            "', 'S1001', '启明实验中学', 2, 649999, 'second-valid-token', '0' FROM accounts WHERE username = '" +
            account + "'";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    std::shared_ptr<LoginViewControllerFor_iPhone> hub_;
    std::shared_ptr<BaseNavigationController> nav_;
    std::shared_ptr<ui::Window> window_;
    int rootRequests_ = 0;
    std::vector<std::shared_ptr<UserModel>> loggedIn_;
    std::string lastToast_;
};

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
    EXPECT_EQ(loggedIn_[0], user);
    EXPECT_EQ(server_->requestsTo("user/loginByUid").size(), 1u);
}

TEST_F(SignInHub, FailuresShowTheServiceTextAndLeaveTheSessionAlone) {
    struct Case {
        std::string account, password, toast;
    } cases[] = {
        {"13800000004", "not-the-password", "账号/密码错误"},
        {"13800000001", kPassword, LoginViewControllerFor_iPhone::kNoStudentText},  // teacher only
        {"13800000005", kPassword, LoginViewControllerFor_iPhone::kNoStudentText},  // teacher and parent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        clearToasts();
        hub_->autoLoginWithUserNamePassword(c.account, c.password);
        EXPECT_EQ(password().phoneNumberStr(), c.account);
        EXPECT_TRUE(password().loginBtn()->isEnabled());
        ASSERT_TRUE(waitForToastOrRoot());
        EXPECT_EQ(lastToast_, c.toast);
        EXPECT_EQ(rootRequests_, 0);
        EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
        EXPECT_TRUE(loggedIn_.empty());
    }
}

TEST_F(SignInHub, ABuildOfAnotherBundleLetsNoRolePass) {
    pf::Device::setBundleName("KVRTAVPad");
    hub_->autoLoginWithUserNamePassword("13800000004", kPassword);
    ASSERT_TRUE(waitForToastOrRoot());
    EXPECT_EQ(lastToast_, LoginViewControllerFor_iPhone::kNoStudentText);
    pf::Device::resetOverrides();
}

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
    pf::testing::runFor(0.4);
    ASSERT_TRUE(pf::testing::tapCell(*chooser->tableView(), ui::IndexPath::indexPathForRowInSection(1, 0)));
    EXPECT_TRUE(loggedIn_.empty()) << "announced only once the sign-in by user id succeeded";
    ASSERT_TRUE(pf::testing::runUntil([&] { return rootRequests_ > 0 || !toastSeen().empty(); }, 20));
    EXPECT_EQ(rootRequests_, 1) << lastToast_;
    ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->uid(), "40077");
    ASSERT_EQ(loggedIn_.size(), 1u);
    EXPECT_EQ(loggedIn_[0]->uid(), "40077");
}

TEST_F(SignInHub, AFailedSignInByUidRestoresTheSessionBeforeIt) {
    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    server_->setFault("user/loginByUid", fault);
    hub_->autoLoginWithUserNamePassword("13800000004", kPassword);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !server_->requestsTo("user/loginByUid").empty() &&
                                                   server_->requestsInFlight() == 0; }, 20));
    pf::testing::runUntil([&] { return !toastSeen().empty(); }, 5);
    EXPECT_EQ(rootRequests_, 0);
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->users().empty());
    EXPECT_TRUE(loggedIn_.empty());
}

}  // namespace
}  // namespace kvr::testing
