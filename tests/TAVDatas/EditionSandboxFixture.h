#pragma once
// A loopback sandbox for the edition's clients: settings both sides read, the client
// pointed at the sandbox, a signed-out session with the public and signed-out
// databases open, and a password sign-in of an account's only role.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../../sandbox/lib/SandboxServer.h"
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

class EditionSandboxFixture : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "edition-pass-5";

    void SetUp() override {
        using nlohmann::json;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string root = pf::testing::freshDirectory(std::string("EditionSandbox/") +
                                                             info->test_suite_name() + "." + info->name());
        ASSERT_TRUE(pf::AppFolders::setHome(root + "/client"));
        savedConfig_ = pf::Config::shared().text();
        ASSERT_TRUE(pf::Config::shared().mergeText(
            json{{"security", {{"signPrefix", "edtpre"}, {"test", {{"appSecret", "e1d2i3t4i5o6n7s8e9c0r1e2t3k4e5y6"}}}}},
                 {"crypto", {{"aesKey", "EditionTestKey16"}, {"aesIv", "5647382910564738"}}},
                 {"app", {{"appId", "kvr"}}},
                 {"sandbox", {{"smsCode", "556677"}, {"accountPassword", kPassword}}}}
                .dump()));
        kvr::sandbox::SandboxOptions options;
        options.dataDirectory = root + "/sandbox";
        server_ = kvr::sandbox::SandboxServer::create(options);
        std::string error;
        ASSERT_TRUE(server_->start(0, &error)) << error;
        ASSERT_TRUE(pf::Config::shared().mergeText(server_->clientConfigText()));
        NetworkHelper::setPresenter({});
        auto helper = NetworkHelper::sharedNetworkHelper();
        if (helper->reach()) helper->reach()->setStatus(pf::NetworkStatus::ReachableViaWiFi);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb());
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb());
    }

    void TearDown() override {
        pf::testing::runUntil([this] { return !server_ || server_->requestsInFlight() == 0; }, 10);
        pf::testing::drainMain();
        if (server_) server_->stop();
        NetworkHelper::setPresenter({});
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        GlobalDbHelper::setDocumentsDirectory("");
        pf::Config::shared().loadText(savedConfig_);
    }

    // Runs one request and waits for its callback; the failure text, none on success.
    template <class Run>
    std::optional<std::string> await(Run run) {
        bool done = false;
        std::optional<std::string> failure;
        run([&] { done = true; }, [&](const std::string& text) {
            failure = text;
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }, 20));
        return failure;
    }

    // Signs in with the account's only role and opens its database.
    std::shared_ptr<UserModel> signIn(const std::string& account) {
        auto service = UserModuleData::sharedUserModuleData();
        VNTGlobal::UserList users;
        EXPECT_FALSE(await([&](auto ok, auto fail) {
            service->requestLoginWithUsernamePasswordStartSuccessFailure(
                account, kPassword, nullptr,
                [&users, ok](const VNTGlobal::UserList& list) {
                    users = list;
                    ok();
                },
                fail);
        }));
        if (users.empty()) return nullptr;
        auto user = users[0];
        EXPECT_FALSE(await([&](auto ok, auto fail) {
            service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
                user->uid().value_or(""), user->validToken().value_or(""), std::int64_t(user->role()), false, nullptr,
                [user, ok](const std::string& token) {
                    user->setAccess_token(token);
                    ok();
                },
                fail);
        }));
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        VNTGlobal::sharedVNTGlobal()->setUsers(users);
        EXPECT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(user));
        return user;
    }

    std::shared_ptr<kvr::sandbox::SandboxServer> server_;
    std::string savedConfig_;
};

}  // namespace kvr::testing
