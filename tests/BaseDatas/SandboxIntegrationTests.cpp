// The client's own classes against the loopback sandbox, end to end: every sign-in
// style, the role choice and the stored account, the session restore, the token
// renewal, the log upload and sign-out.

#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <sstream>
#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/SocialLoginPlatform.h"
#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/FileUploadModel.h"
#include "BaseDatas/Model/FileUploadParam.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/SysReportModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/RVDeviceHelper.h"
#include "SandboxClientFixture.h"

namespace kvr::testing {
namespace {

using nlohmann::json;

// The sandbox has this open id bound to account 40002, as the social sign-in cases below expect;
// the two must change together.
constexpr const char* kSocialOpenId = "wx-sample-openid-40002";

// Counts signalling logins and logouts and does nothing more. Neither Done callback is called, so
// nothing in these tests may depend on one arriving.
class RecordingFront : public SignalLoginFront {
public:
    bool isOnline() const override { return false; }
    void setLoginFromAppDelegate(bool) override {}
    void loginWithUserAndSuccessFailed(const std::shared_ptr<UserModel>&, Done, Done) override { ++logins; }
    void logoutWithUserAndSuccessFailed(const std::shared_ptr<UserModel>&, Done, Done) override { ++logouts; }
    std::atomic<int> logins{0};
    std::atomic<int> logouts{0};
};

// Adds what the app sets up at launch to the base fixture: device facts, a recording signalling
// front, a presenter that collects texts, and the session load from disk. The helpers below turn
// the callback-style service calls into steps that return when the answer is in.
class SandboxIntegration : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // rest would run with no started server.
        if (HasFatalFailure()) return;
        pf::Device::setBundleName("KVRTAVPhone");
        pf::Device::setDataNetworkType(pf::DataNetworkType::WiFi);
        // The device facts are cached, so they have to be dropped after the overrides above or
        // values from an earlier test would stay in use.
        RVDeviceHelper::resetCachedFacts();
        // The GUID is cached in a shared object. The log test waits for it to turn from empty to
        // filled, which a leftover value would satisfy at once.
        SysReportModuleData::sharedSysReportModuleData()->resetCachedGUID();
        LogService::resumeUploadLog();

        front_ = std::make_shared<RecordingFront>();
        // Set before the session load below, so that anything the load starts meets the recording
        // front.
        SignalLoginFront::setShared(front_);
        UserManagerHelper::setCommonDataRequester([] {});
        // The base SetUp installs an empty presenter, so this one has to come after it. Its
        // lambdas hold this fixture, and the base TearDown replaces it before the fixture is gone.
        NetworkPresenter presenter;
        presenter.showToast = [this](const std::string& text) { toasts_.push_back(text); };
        presenter.showAlert = [this](const std::string& message, const std::string&, std::function<void()> tapped) {
            alerts_.push_back(message);
            // Kept instead of run, so a test decides when the alert's button is pressed.
            alertButton_ = std::move(tapped);
        };
        NetworkHelper::setPresenter(std::move(presenter));
        pf::testing::drainMain();
        // What the launch does: hooks, public and signed-out databases.
        UserManagerHelper::sharedUserManagerHelper()->loadGlobalUserFromDisk();
        service_ = UserModuleData::sharedUserModuleData();
    }
    // The launch above opens them.
    void openDatabases() override {}

    void TearDown() override {
        // A running log upload still needs the sandbox, which the base TearDown stops, so it is
        // waited for first.
        pf::testing::runUntil([] { return !LogService::isUploading(); }, 10);
        SandboxClientFixture::TearDown();
        // The observers hold this fixture and the notification center outlives it. They are
        // removed after the base TearDown, once the work posted to the main queue has run.
        for (auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
        SignalLoginFront::setShared(nullptr);
        SocialLoginPlatform::setShared(nullptr);
        UserManagerHelper::setCommonDataRequester(nullptr);
        pf::Device::resetOverrides();
        RVDeviceHelper::resetCachedFacts();
    }

    // Waits for a one-shot callback pair and lets what it posted run.
    template <class Run>
    std::optional<std::string> await(Run run) {
        // The qualified name reaches the free function of the namespace; a plain await here would
        // name this member and call itself.
        auto failure = testing::await(std::move(run));
        pf::testing::drainMain();
        return failure;
    }

    // Returns one record per role of the account, and an empty list when the sign-in fails. The
    // failure is recorded but the test goes on, so callers check the size where it matters.
    VNTGlobal::UserList passwordSignIn(const std::string& account, const std::string& password = kPassword) {
        VNTGlobal::UserList users;
        auto failure = await([&](auto ok, auto fail) {
            service_->requestLoginWithUsernamePasswordStartSuccessFailure(
                account, password, nullptr,
                [&users, ok](const VNTGlobal::UserList& list) {
                    users = list;
                    ok();
                },
                fail);
        });
        // The streamed text is evaluated only when the expectation fails, that is when failure
        // holds a value, so the dereference is valid here and in the same pattern below.
        EXPECT_FALSE(failure) << *failure;
        return users;
    }

    // A missing role marks the test as failed and returns a blank record, so callers can use the
    // result without a null check.
    static std::shared_ptr<UserModel> roleOf(const VNTGlobal::UserList& users, std::uint64_t role) {
        for (const auto& user : users)
            if (user->role() == role) return user;
        ADD_FAILURE() << "no record of role " << role;
        return UserModel::create();
    }

    // What the role choice of the sign-in screen does with a record.
    void chooseRole(const std::shared_ptr<UserModel>& user) {
        // The sandbox's log grows over the whole test, so the counts are taken before the choice
        // and compared with "greater than" later. That way replies to an earlier choice are not
        // mistaken for these.
        const std::size_t details = answered("user/detail");
        const std::size_t levels = answered("user/getLevel");
        std::string token;
        auto failure = await([&](auto ok, auto fail) {
            service_->requestLoginWithUidPasswordRoleStartSuccessFailure(
                user->uid().value_or(""), user->validToken().value_or(""), static_cast<std::int64_t>(user->role()),
                nullptr,
                [&token, user, ok](const std::string& t) {
                    token = t;
                    // The token goes into the record before the record becomes the current user
                    // and before changeUserRole. The follow-up requests read it from there, and
                    // the copy saved to disk below must hold it too.
                    user->setAccess_token(t);
                    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
                    UserManagerHelper::sharedUserManagerHelper()->changeUserRole();
                    UserModuleData::sharedUserModuleData()->saveSelectedUserToDisk(user);
                    ok();
                },
                fail);
        });
        // A fatal failure here leaves this helper but not the test that called it.
        ASSERT_FALSE(failure) << *failure;
        EXPECT_FALSE(token.empty());
        // The detail and level follow-ups go out with the new token.
        EXPECT_TRUE(pf::testing::runUntil(
            [&] { return answered("user/detail") > details && answered("user/getLevel") > levels; }, 20));
        pf::testing::drainMain();
    }

    // The number of requests the sandbox has logged for the path. clearRequestLog starts the log
    // over, so two counts compare only when no clearing lies between them.
    std::size_t answered(const std::string& path) const { return server_->requestsTo(path).size(); }

    // Writes the level through the pointer on success and leaves it alone on failure, so a caller
    // can preset a value that no reply gives.
    std::optional<std::string> refreshLevel(std::int64_t* level = nullptr) {
        return await([&](auto ok, auto fail) {
            service_->requestUserLeverStartSuccessFailure(
                nullptr,
                [level, ok](std::int64_t l) {
                    if (level) *level = l;
                    ok();
                },
                fail);
        });
    }

    // Collects names in the order they arrive. Tests compare the whole list, so an extra, missing
    // or reordered notification fails as well.
    void observe(const char* name) {
        observers_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, [this](const pf::Notification& n) { notes_.push_back(n.name); }));
    }

    // The raw bytes of the user-defaults file.
    static std::string defaultsText() {
        // Reads the file as bytes instead of asking for keys, so a secret stored under an
        // unexpected key would be found too.
        std::ifstream in(pf::UserDefaults::standardUserDefaults().filePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::shared_ptr<RecordingFront> front_;
    std::shared_ptr<UserModuleData> service_;
    std::vector<std::string> toasts_;
    std::vector<std::string> alerts_;
    // The action of the latest alert; calling it stands in for the user's tap.
    std::function<void()> alertButton_;
    std::vector<std::string> notes_;
    // Kept so that TearDown can remove each observer.
    std::vector<pf::NotificationCenter::ObserverId> observers_;
};

TEST_F(SandboxIntegration, PasswordSignInChoosesRoleStoresAndRestoresTheSession) {
    // A wrong password is the server's refusal text.
    auto refused = await([&](auto ok, auto fail) {
        service_->requestLoginWithUsernamePasswordStartSuccessFailure(
            "multi01", "not-it", nullptr, [ok](const VNTGlobal::UserList&) { ok(); }, fail);
    });
    ASSERT_TRUE(refused);
    // The server's text reaches the caller unchanged, ready to show.
    EXPECT_EQ(*refused, "账号/密码错误");

    auto users = passwordSignIn("multi01");
    // This account has two roles, and the sign-in gives a record for each.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(service_->isRemeberPassword(), true);
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(UserModuleData::kUserNameKey), "multi01");
    auto parent = roleOf(users, 2);
    EXPECT_EQ(parent->uid().value_or(""), "20002");
    ASSERT_TRUE(parent->validToken());

    chooseRole(parent);
    const std::string token = parent->access_token().value_or("");
    // The detail request went out after the role choice, so it must carry the new token and be
    // accepted with it.
    EXPECT_TRUE(server_->requestsTo("user/detail").back().hasToken);
    EXPECT_EQ(server_->requestsTo("user/detail").back().rtnCode, "0000000");
    // The detail follow-up merges into the chosen record.
    EXPECT_TRUE(pf::testing::runUntil([&] { return parent->nickname().value_or("") == "乐乐爸爸"; }, 10));

    // Nothing secret in the settings store.
    const std::string stored = defaultsText();
    // The password, the access token and the token used for signing in by uid are searched for as
    // plain text; none may appear in the file.
    EXPECT_EQ(stored.find(kPassword), std::string::npos);
    EXPECT_EQ(stored.find(token), std::string::npos);
    EXPECT_EQ(stored.find(*parent->validToken()), std::string::npos);

    // A new launch brings the same session back from storage.
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    // With the user and the list dropped from memory, whatever the load below brings back must
    // come from storage.
    VNTGlobal::sharedVNTGlobal()->setUsers({});
    UserManagerHelper::sharedUserManagerHelper()->loadGlobalUserFromDisk();
    auto restored = VNTGlobal::sharedVNTGlobal()->userModel();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->uid().value_or(""), "20002");
    // The token comes back whole although its plain text was not in the defaults file searched
    // above.
    EXPECT_EQ(restored->access_token().value_or(""), token);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->users().size(), 2u);

    std::int64_t level = -1;
    auto failure = refreshLevel(&level);
    EXPECT_FALSE(failure) << *failure;
    // level was preset to -1, so 1 must have come from the reply.
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(server_->requestsTo("user/getLevel").back().hasToken);

    // The foreground restore refreshes the level; a parent starts no signalling login.
    const auto levels = answered("user/getLevel");
    UserModuleData::restoreLoginStatus();
    EXPECT_TRUE(pf::testing::runUntil([&] { return answered("user/getLevel") > levels; }, 20));
    pf::testing::drainMain();
    // The queue was drained first, so a login started by the restore would already be counted.
    EXPECT_EQ(front_->logins.load(), 0);
}

TEST_F(SandboxIntegration, SmsCodeSignInAfterRequestingTheCode) {
    // A password sign-in first, so that the remembered password is set and the later check shows
    // the code sign-in clearing it.
    passwordSignIn("student01");
    ASSERT_TRUE(service_->isRemeberPassword());

    std::string alert;
    // The code is requested before it is used, and the same phone number is given again with each
    // attempt below.
    auto failure = await([&](auto ok, auto fail) {
        service_->requestVerifyCodeWithPhoneTypeStartSuccessFailure(
            "13800000004", 1, nullptr,
            [&alert, ok](const std::string& text, std::int64_t) {
                alert = text;
                ok();
            },
            fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_FALSE(alert.empty());

    struct Case {
        const char* code;
        bool accepted;
    };
    // The wrong code goes first: it must be refused, and it must not use up the right one, which
    // is accepted straight after.
    for (const Case& c : {Case{"000000", false}, Case{kSmsCode, true}}) {
        SCOPED_TRACE(c.code);
        VNTGlobal::UserList users;
        failure = await([&](auto ok, auto fail) {
            service_->requestVerifyLoginWithUsernameVerifyCodeStartSuccessFailure(
                "13800000004", c.code, nullptr,
                [&users, ok](const VNTGlobal::UserList& list) {
                    users = list;
                    ok();
                },
                fail);
        });
        // One line checks both cases: there is a failure text exactly when the code should be
        // refused.
        EXPECT_EQ(failure.has_value(), !c.accepted);
        if (!c.accepted) continue;
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0]->uid().value_or(""), "40001");
        // The code sign-in forgets the remembered password.
        EXPECT_FALSE(service_->isRemeberPassword());
        chooseRole(users[0]);
        // Compares pointers: the current user is the very record chosen, not a copy.
        EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel(), users[0]);
    }
    // The code itself never reaches the settings store.
    EXPECT_EQ(defaultsText().find(kSmsCode), std::string::npos);
}

TEST_F(SandboxIntegration, SocialSignInWithoutAPlatformThenWithAGivenAccount) {
    // No platform client: the stand-in refuses and nothing is sent.
    bool answered = false;
    std::shared_ptr<ThirdLoginParam> authorized;
    std::string reason;
    // The completion may arrive later through the main queue, so its values are stored in locals
    // and waited for.
    SocialLoginPlatform::shared()->authorizeWithTypeCompletion(
        1, [&](const std::shared_ptr<ThirdLoginParam>& account, const std::string& error) {
            authorized = account;
            reason = error;
            answered = true;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return answered; }, 5));
    EXPECT_FALSE(SocialLoginPlatform::shared()->isInstalled(1));
    EXPECT_FALSE(authorized);
    EXPECT_EQ(reason, SocialLoginPlatform::kNotInstalledText);
    // The refusal happens on the client, so no sign-in request may reach the sandbox.
    EXPECT_TRUE(server_->requestsTo("user/3rdLogin").empty());

    struct Case {
        const char* openId;
        std::int64_t type;
        const char* uid;  // "" refused, "*" a newly opened account
    };
    // Three outcomes in turn: type 0 is refused, an unknown open id opens a new account, and the
    // known one leads to its existing account 40002.
    for (const Case& c : {Case{"wx-no-type", 0, ""}, Case{"qq-first-time", 2, "*"}, Case{kSocialOpenId, 1, "40002"}}) {
        SCOPED_TRACE(c.openId);
        auto param = ThirdLoginParam::create();
        param->setOpenId(std::string(c.openId));
        param->setNickname(std::string("一鸣"));
        param->setType(c.type);
        VNTGlobal::UserList users;
        auto failure = await([&](auto ok, auto fail) {
            service_->requestLoginWithThirdInfoStartSuccessFailure(
                param, nullptr,
                [&users, ok](const VNTGlobal::UserList& list) {
                    users = list;
                    ok();
                },
                fail);
        });
        // Checked before the refused case leaves the loop, so the request style holds for refused
        // sign-ins as well.
        EXPECT_EQ(server_->requestsTo("user/3rdLogin").back().style, "AES");
        const std::string uid = c.uid;
        EXPECT_EQ(failure.has_value(), uid.empty());
        if (uid.empty()) continue;
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0]->role(), 4u);
        // The uid of a newly opened account is not known beforehand, so for "*" only its role is
        // checked.
        if (uid != "*") {
            EXPECT_EQ(users[0]->uid().value_or(""), uid);
        }
        // The account details used are kept on disk after an accepted sign-in. The second accepted
        // case must replace the first, as the open id is compared with the current case.
        auto kept = service_->getThirdLoginParamFromDisk();
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->openId().value_or(""), c.openId);
        chooseRole(users[0]);
    }
}

TEST_F(SandboxIntegration, ExpiredTokenIsRenewedOnceForConcurrentRequests) {
    auto users = passwordSignIn("student01");
    auto student = roleOf(users, 4);
    chooseRole(student);
    const std::string oldToken = student->access_token().value_or("");
    observe(kRenewalTokenSucNotification);
    // Clearing the log here makes the counts below cover just the requests sent after the expiry.
    server_->clearRequestLog();
    server_->expireAccessTokens();

    // Two requests meet the expiry together: one renewal, both then succeed.
    int successes = 0;
    std::vector<std::string> failures;
    // Both requests are started before the main queue runs again, so both go out with the expired
    // token and meet the same renewal.
    service_->requestUserLeverStartSuccessFailure(
        nullptr, [&](std::int64_t) { ++successes; }, [&](const std::string& t) { failures.push_back(t); });
    service_->requestUserDetailInfoStartSuccessFailure(
        nullptr, [&](const auto&) { ++successes; }, [&](const std::string& t) { failures.push_back(t); });
    // Waits until each request has answered one way or the other, so a failure ends the wait at
    // once and not after the 30 seconds.
    ASSERT_TRUE(pf::testing::runUntil([&] { return successes + failures.size() == 2; }, 30));
    pf::testing::drainMain();
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(failures.empty());
    // A renewal per request would show as two sign-ins by uid here.
    EXPECT_EQ(server_->requestsTo("user/loginByUid").size(), 1u);
    EXPECT_EQ(notes_, std::vector<std::string>{kRenewalTokenSucNotification});
    // Read from the same record as before: the renewal updates the current user in place.
    const std::string newToken = student->access_token().value_or("");
    EXPECT_NE(newToken, oldToken);
    // The level request appears in the log at least twice: first refused with the old token, then
    // sent again after the renewal and accepted. The caller sees just the final success.
    EXPECT_EQ(server_->requestsTo("user/getLevel").front().rtnCode, "0000008");
    EXPECT_EQ(server_->requestsTo("user/getLevel").back().rtnCode, "0000000");
    EXPECT_TRUE(alerts_.empty());

    // The renewed token is what a new launch finds.
    auto stored = service_->getSelectedUserFromDisk();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->access_token().value_or(""), newToken);
}

TEST_F(SandboxIntegration, FailedRenewalAsksToSignInAgainAndSignsOutOnTheButton) {
    auto users = passwordSignIn("teacher01");
    auto teacher = roleOf(users, 1);
    chooseRole(teacher);
    // The renewal signs in by uid with this token, so spoiling it makes the renewal fail as soon
    // as the access token has expired.
    teacher->setValidToken(std::string("no-longer-valid"));
    // The record was edited in place, so the holder of the current user has to be told about the
    // change.
    VNTGlobal::sharedVNTGlobal()->userModelChanged();
    server_->expireAccessTokens();
    observe(UserModuleData::kLogoutSuccessNotification);

    auto failure = refreshLevel();
    ASSERT_TRUE(failure);
    // The waiting request fails with an empty text, which leaves the message to the alert checked
    // next.
    EXPECT_EQ(*failure, "");
    ASSERT_TRUE(pf::testing::runUntil([&] { return !alerts_.empty(); }, 20));
    // Comparing the whole list also proves that the alert was shown once.
    EXPECT_EQ(alerts_, std::vector<std::string>{"账号密码错误，请重新登录"});
    // The current user is dropped while the alert is still open, before its button is pressed.
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    ASSERT_TRUE(alertButton_);

    alertButton_();
    pf::testing::drainMain();
    EXPECT_EQ(notes_, std::vector<std::string>{UserModuleData::kLogoutSuccessNotification});
    // After the button the stored selection is gone as well, so a new launch would not bring this
    // session back.
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().objectForKey(UserModuleData::kSelectedUserKey).is_object());
}

TEST_F(SandboxIntegration, LogRowsReachTheReportServerAndTheMarkerMoves) {
    // Two log rows and one report, all in the same local table; the upload later sends them as
    // separate lists.
    LogService::saveLocalLogWithLevelModuleKeywordText(1, 9, "integ-first", "first row");
    LogService::saveLocalLogWithLevelModuleKeywordText(4, 2, "integ-second", "second row");
    LogService::reportWithIdKeywordText(5000008, "integ-report", "a report");
    auto rows = LogService::getAllLogFromDb();
    ASSERT_EQ(rows.size(), 3u);
    std::uint64_t last = 0;
    // Takes the highest id whatever order the rows come in, because the upload marker is compared
    // with it below.
    for (const auto& row : rows) last = std::max(last, row->logId());

    // The first pass only registers the device.
    bool done = false;
    // This pass calls neither block, as the check on done shows, so the wait is for the GUID that
    // the registration brings.
    LogService::uploadToKVRServerWithSuccessBlockFailBlock([&] { done = true; }, [&] { done = true; });
    auto report = SysReportModuleData::sharedSysReportModuleData();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !report->getLocalGUID().empty(); }, 20));
    EXPECT_FALSE(done);
    EXPECT_TRUE(server_->requestsTo("report/push").empty());
    EXPECT_EQ(server_->reportRows("device").size(), 1u);

    // The batch's rows are the user's own records: the trace shows only its size.
    ::testing::internal::CaptureStderr();
    // The same call as before. The device now has a GUID, so this pass pushes the rows.
    LogService::uploadToKVRServerWithSuccessBlockFailBlock([&] { done = true; }, [&] { done = true; });
    // The result is kept and asserted after the capture has ended; an ASSERT in between would
    // leave stderr captured.
    const bool pushed = pf::testing::runUntil([&] { return done; }, 20);
    const std::string traced = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(pushed);
    EXPECT_NE(traced.find("logs:2 reports:1"), std::string::npos) << traced;
    // The trace is meant to tell the size of the batch without the text of its rows.
    EXPECT_EQ(traced.find("second row"), std::string::npos) << traced;
    ASSERT_EQ(server_->requestsTo("report/push").size(), 1u);
    EXPECT_EQ(server_->requestsTo("report/push").back().rtnCode, "200");

    auto logs = server_->reportRows("log");
    auto reports = server_->reportRows("report");
    ASSERT_EQ(logs.size(), 2u);
    ASSERT_EQ(reports.size(), 1u);
    const std::string guid = report->getLocalGUID();
    for (const auto& text : {logs[0], logs[1], reports[0]}) {
        // Parsing with exceptions off gives a discarded value for malformed text, which the
        // is_object check then reports together with the row.
        json row = json::parse(text, nullptr, false);
        ASSERT_TRUE(row.is_object()) << text;
        EXPECT_EQ(row.value("guid", ""), guid) << text;
    }
    EXPECT_NE(reports[0].find("integ-report"), std::string::npos);
    // The marker moves to the highest uploaded id, and the next pass starts from there.
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey("KVRUploadLogToServerKey"), static_cast<std::int64_t>(last));

    // Nothing new: the next pass sends nothing.
    done = false;
    LogService::uploadToKVRServerWithSuccessBlockFailBlock([&] { done = true; }, [&] { done = true; });
    pf::testing::drainMain();
    // Still the one push from before: with no row past the marker, no empty batch is sent.
    EXPECT_EQ(server_->requestsTo("report/push").size(), 1u);
}

TEST_F(SandboxIntegration, SignedInFileUploadIsFiledUnderTheUser) {
    auto users = passwordSignIn("teacher01");
    chooseRole(roleOf(users, 1));
    auto param = FileUploadParam::create();
    param->setFileName("notes.txt");
    param->setData("lesson notes");
    // A random name concerns the stored file; the upload itself still carries "notes.txt", as the
    // log check below shows.
    param->setIsRandomName(true);
    std::string url;
    auto failure = await([&](auto ok, auto fail) {
        NetworkHelper::requestUploadFileHandleProgressSuccessFailure(
            param,
            [](const json& bizData) -> ResultList {
                auto record = BaseModel::modelWithJson<FileUploadModel>(bizData.value("file", json::object()));
                // The leading flag tells the helper whether the reply could be read. It is not
                // passed on: from {true, record} the success block receives the record at index 0.
                if (!record) return {false};
                return {true, record};
            },
            nullptr,
            [&url, ok](const ResultList& results) {
                // The cast has to name the exact type that the converter stored, a shared pointer
                // to the model; any other type throws.
                url = std::any_cast<std::shared_ptr<FileUploadModel>>(results.at(0))->fileUrl();
                ok();
            },
            fail);
    });
    ASSERT_FALSE(failure) << *failure;
    // rfind with start position 0 tests for a prefix: the address must begin with the sandbox's
    // own files path.
    EXPECT_EQ(url.rfind(server_->baseUrl() + "/files/", 0), 0u) << url;
    auto seen = server_->requestsTo("rest/v1/uploadFile");
    ASSERT_EQ(seen.size(), 1u);
    // The parameters name no user, so the id was added from the signed-in account.
    EXPECT_EQ(seen[0].field("userId"), "10001");
    EXPECT_EQ(seen[0].fileNames, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(server_->storedFiles().size(), 1u);
}

TEST_F(SandboxIntegration, SignOutPostsTheNotificationsAndClearsTheStoredAccount) {
    auto users = passwordSignIn("assistant01");
    chooseRole(roleOf(users, 3));
    observe(UserModuleData::kLogoutJusTalkSuccessNotification);
    observe(UserModuleData::kLogoutSuccessNotification);
    // The role choice may already have reached the front, so the count is compared with this value
    // and not with zero.
    const int logoutsBefore = front_->logouts.load();

    std::string alert;
    auto failure = await([&](auto ok, auto fail) {
        service_->requestLogoutSuccessFailure(
            [&alert, ok](const std::string& text) {
                alert = text;
                ok();
            },
            fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_FALSE(alert.empty());
    // The sign-out request still carries the token, so the session may be cleared only after the
    // request has been built.
    EXPECT_TRUE(server_->requestsTo("user/safeout").back().hasToken);
    // The order matters here: the signalling sign-out is announced before the general one.
    EXPECT_EQ(notes_, (std::vector<std::string>{UserModuleData::kLogoutJusTalkSuccessNotification,
                                                UserModuleData::kLogoutSuccessNotification}));
    EXPECT_GT(front_->logouts.load(), logoutsBefore);
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->users().empty());
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // The selected user and the list of signed-in users are both removed, so neither can bring the
    // session back at the next launch.
    EXPECT_TRUE(defaults.objectForKey(UserModuleData::kSelectedUserKey).is_null());
    EXPECT_TRUE(defaults.objectForKey(UserModuleData::kLoginUserKey).is_null());
    // The account name stays for the sign-in screen.
    EXPECT_EQ(defaults.stringForKey(UserModuleData::kUserNameKey), "assistant01");
    EXPECT_FALSE(service_->getSelectedUserFromDisk());

    // Signed out, requests go without token and the level refresh sends nothing.
    const auto before = server_->requestsTo("user/getLevel").size();
    // Null is accepted for all three callbacks. With no user signed in the call returns without
    // sending, so the count of requests stays the same.
    service_->requestUserLeverStartSuccessFailure(nullptr, nullptr, nullptr);
    pf::testing::drainMain();
    EXPECT_EQ(server_->requestsTo("user/getLevel").size(), before);
}

}  // namespace
}  // namespace kvr::testing
