#pragma once
// The client's own classes against a loopback sandbox: settings both sides read, the
// client pointed at the sandbox, a signed-out session with the public and signed-out
// databases open, and a password sign-in of an account's only role.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../../sandbox/lib/SandboxServer.h"
#include "Awaiting.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Testing/Testing.h"

namespace kvr::testing {

// The sandbox's requests as the background work a pause on the virtual clock waits for.
// Holds the fixture's server pointer by reference: the server is made in SetUp.
class SandboxWorkScope : public pf::testing::BackgroundWorkScope {
public:
    explicit SandboxWorkScope(const std::shared_ptr<kvr::sandbox::SandboxServer>& server)
        : BackgroundWorkScope([&server] { return server && server->requestsInFlight() > 0; },
                              [&server] { return server ? server->requestLog().size() : std::size_t(0); }) {}
};

class SandboxClientFixture : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "sandbox-pass-5";
    static constexpr const char* kSmsCode = "135790";

    void SetUp() override {
        using nlohmann::json;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string root = pf::testing::freshDirectory(std::string("SandboxClient/") +
                                                             info->test_suite_name() + "." + info->name());
        ASSERT_TRUE(pf::AppFolders::setHome(root + "/client"));
        savedConfig_ = pf::Config::shared().text();
        // Passwords hashed in a few rounds: each world seeds its accounts, hundreds of them a run.
        ASSERT_TRUE(pf::Config::shared().mergeText(
            json{{"security", {{"signPrefix", "sbcpre"}, {"test", {{"appSecret", "s1a2n3d4b5o6x7c8l9i0e1n2t3k4e5y6"}}}}},
                 {"crypto", {{"aesKey", "SandboxClient016"}, {"aesIv", "5647382910564738"}}},
                 {"app", {{"appId", "kvr"}}},
                 {"sandbox", {{"smsCode", kSmsCode}, {"accountPassword", kPassword}, {"passwordHashRounds", 64}}}}
                .dump()));
        kvr::sandbox::SandboxOptions options;
        options.dataDirectory = root + "/sandbox";
        options.configText = pf::Config::shared().text();
        options.replyForm = replyForm();
        server_ = kvr::sandbox::SandboxServer::create(options);
        std::string error;
        ASSERT_TRUE(server_->start(0, &error)) << error;
        ASSERT_TRUE(pf::Config::shared().mergeText(server_->clientConfigText()));
        NetworkHelper::setPresenter({});
        auto helper = NetworkHelper::sharedNetworkHelper();
        // The engine's sign-in-again alert lives as long as the process: one kept from an
        // earlier test (still showing, or with its first message) would stand in for ours.
        helper->setTimeoutAlert(std::nullopt);
        helper->setIsAutoLogin(false);
        if (helper->reach()) helper->reach()->setStatus(pf::NetworkStatus::ReachableViaWiFi);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        openDatabases();
    }

    void TearDown() override {
        pf::testing::runUntil([this] { return !server_ || server_->requestsInFlight() == 0; }, 10);
        pf::testing::drainMain();
        if (server_) server_->stop();
        NetworkHelper::setPresenter({});
        NetworkHelper::sharedNetworkHelper()->setTimeoutAlert(std::nullopt);
        NetworkHelper::sharedNetworkHelper()->setIsAutoLogin(false);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        GlobalDbHelper::setDocumentsDirectory("");
        pf::Config::shared().loadText(savedConfig_);
    }

    // How the sandbox writes its replies; suites that read lessons, class times and
    // courseware run in both forms.
    virtual kvr::sandbox::ReplyForm replyForm() const { return kvr::sandbox::ReplyForm::Full; }

    // The signed-out databases; a fixture that runs the launch itself opens none here.
    virtual void openDatabases() {
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb());
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb());
    }

    // Signs in with the account's only role and opens its database.
    std::shared_ptr<UserModel> signIn(const std::string& account) {
        auto service = UserModuleData::sharedUserModuleData();
        VNTGlobal::UserList users;
        EXPECT_FALSE(awaitValue(users, [&](auto deliver, auto fail) {
            service->requestLoginWithUsernamePasswordStartSuccessFailure(account, kPassword, nullptr, deliver, fail);
        }));
        EXPECT_EQ(users.size(), 1u) << account;
        if (users.empty()) return nullptr;
        auto user = users[0];
        std::string token;
        EXPECT_FALSE(awaitValue(token, [&](auto deliver, auto fail) {
            service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
                user->uid().value_or(""), user->validToken().value_or(""), std::int64_t(user->role()), false, nullptr,
                deliver, fail);
        }));
        user->setAccess_token(token);
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        VNTGlobal::sharedVNTGlobal()->setUsers(users);
        EXPECT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(user));
        return user;
    }

    std::shared_ptr<kvr::sandbox::SandboxServer> server_;
    std::string savedConfig_;
};

// A suite of the fixture `Base` run once per reply form of the sandbox.
template <class Base>
class InEveryReplyForm : public Base, public ::testing::WithParamInterface<kvr::sandbox::ReplyForm> {
protected:
    kvr::sandbox::ReplyForm replyForm() const override { return this->GetParam(); }
};

inline std::string replyFormName(const ::testing::TestParamInfo<kvr::sandbox::ReplyForm>& info) {
    return info.param == kvr::sandbox::ReplyForm::Varied ? "VariedReplies" : "FullReplies";
}

}  // namespace kvr::testing

// Instantiates a suite made with InEveryReplyForm for both reply forms.
#define KVR_IN_EVERY_REPLY_FORM(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(ReplyForms, Suite,                                                          \
                             ::testing::Values(kvr::sandbox::ReplyForm::Full, kvr::sandbox::ReplyForm::Varied), \
                             kvr::testing::replyFormName)
