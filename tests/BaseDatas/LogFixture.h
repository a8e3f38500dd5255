/*
 * SetUp gives each test a fresh process state and, unless wantsServer is overridden, starts a
 * local HTTP server and points the configuration at it. The server handler records requests in
 * seen_ and answers from routes_, both shared with the test body under mutex_. An upload test
 * typically stores a GUID, writes rows, calls uploadPass and then inspects seenAt, changing a
 * reply through route beforehand. TearDown waits for a running upload before it stops the server
 * and resets the globals.
 */
#pragma once
// A temporary database home, a signed-out session, Wi-Fi, and a loopback server that
// stands in for the report server ("rest/report/...") and the app server.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/SysReportModuleData.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr::testing {

using nlohmann::json;

struct SeenCall {
    std::string path;  // after "/report/rest/" or "/app/v1.0.3/rest/"
    json body;
};

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Must come before the databases are opened, since they live under this home. The suite
        // and test names make the folder, so tests do not see each other's rows.
        ASSERT_TRUE(pf::AppFolders::setHome(
            pf::testing::freshDirectory(std::string("BaseDatas/") + info->test_suite_name() + "." + info->name())));
        auto db = GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(db->initWithPublicDb());
        ASSERT_TRUE(db->initWithOutRoleDb());

        pf::Device::setBundleName("KVRTAVPhone");
        pf::Device::setDataNetworkType(pf::DataNetworkType::WiFi);
        // These singletons outlive a test, so cached device facts, the user, the GUID and the log
        // service are reset here; otherwise values from the previous test would carry over.
        RVDeviceHelper::resetCachedFacts();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        SysReportModuleData::sharedSysReportModuleData()->resetCachedGUID();
        LogService::resetSharedLogService();

        if (!wantsServer()) return;
        // Skipping in SetUp means the test body does not run, but TearDown still does, which is
        // why it checks server_ for null.
        if (!pf::HttpServer::isAvailable()) GTEST_SKIP() << "no HTTP server library";
        server_ = pf::HttpServer::create();
        server_->post("/.*", [this](const pf::HttpServerRequest& request, pf::HttpServerResponse& response) {
            serve(request, response);
        });
        // Port 0 lets the system pick a free port, so the base URL is known only once the server
        // has started and the settings have to be merged after that.
        std::string error;
        ASSERT_TRUE(server_->start(0, "127.0.0.1", &error)) << error;
        const std::string base = server_->baseUrl();
        json settings = {
            {"server", {{"test", {{"appBaseUrl", base + "/app/"}, {"reportBaseUrl", base + "/report/"}}}}},
            {"security", {{"signPrefix", "pf2k9a"}, {"test", {{"appSecret", "t0d3i3a3i2y8k8w7m5i3e2x0i5m0g2s8"}}}}},
        };
        ASSERT_TRUE(pf::Config::shared().mergeText(settings.dump()));
        // First use on the main thread, where the engine sets up its watcher.
        auto helper = NetworkHelper::sharedNetworkHelper();
        if (helper->reach()) helper->reach()->setStatus(pf::NetworkStatus::ReachableViaWiFi);
        // Runs whatever the status change queued on the main thread, so the test starts with the
        // network state settled.
        pf::testing::drainMain();
        route("report/push", R"({"status":"200"})");
        route("report/init", R"({"status":"200","guid":"dev-guid"})");
    }

    void TearDown() override {
        // No pass may still be in flight for the next test.
        pf::testing::runUntil([] { return !LogService::isUploading(); }, 10);
        // The request handler captures this, so the server has to stop before the fixture is
        // destroyed.
        if (server_) server_->stop();
        pf::testing::drainMain();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        pf::Device::resetOverrides();
        RVDeviceHelper::resetCachedFacts();
        GlobalDbHelper::setDocumentsDirectory("");
    }

    virtual bool wantsServer() const { return true; }

    // Makes the user current and opens that user's database. The returned object is the one in
    // use, so a test can still change its fields after signing in.
    std::shared_ptr<UserModel> signIn(const std::string& uid, std::uint64_t role) {
        auto user = UserModel::create();
        user->setUid(uid);
        user->setRole(role);
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        EXPECT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(user));
        return user;
    }

    // With a GUID stored, a pass sends rows straight away instead of registering the device first.
    // The cached copy is dropped so that the next read takes the value from the defaults.
    void storeGuid(const std::string& guid) {
        pf::UserDefaults::standardUserDefaults().setStringForKey(
            guid, SysReportModuleData::guidKeyFor(DataConfig::isProduction()));
        SysReportModuleData::sharedSysReportModuleData()->resetCachedGUID();
    }

    // Replaces any earlier reply for the path, which is given without its prefix. The status
    // argument is the HTTP code and is separate from the status inside the JSON body, so a test
    // can refuse a push at either level.
    void route(const std::string& path, const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = {status, body};
    }
    // Returns copies taken under the lock, so the caller can go through them while further
    // requests arrive.
    std::vector<SeenCall> seenAt(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<SeenCall> out;
        for (auto& c : seen_)
            if (c.path == path) out.push_back(c);
        return out;
    }
    std::size_t seenCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.size();
    }

    // One upload pass; true when a callback came (`succeeded` tells which).
    bool uploadPass(bool* succeeded = nullptr) {
        bool done = false, ok = false;
        LogService::uploadToKVRServerWithSuccessBlockFailBlock([&] { done = ok = true; }, [&] { done = true; });
        // A pass that was not allowed to start, or had nothing to send, leaves isUploading false
        // and gives no callback, so the helper returns false at once instead of waiting out the
        // ten seconds.
        if (LogService::isUploading()) pf::testing::runUntil([&] { return done; }, 10);
        if (succeeded) *succeeded = ok;
        return done;
    }

    std::shared_ptr<pf::HttpServer> server_;
    // Fixes the time zone for the life of the fixture, so results do not depend on the machine's
    // setting.
    pf::TimeZoneScope zone_{"Asia/Shanghai"};

private:
    void serve(const pf::HttpServerRequest& request, pf::HttpServerResponse& response) {
        std::string path = request.path;
        // "/report/rest/report/push" becomes "report/push", the form used as key by route and
        // seenAt.
        for (const char* prefix : {"/report/rest/", "/app/v1.0.3/rest/"})
            if (path.rfind(prefix, 0) == 0) path = path.substr(std::string(prefix).size());
        // A path without a route still gets HTTP 200; the refusal is in the JSON status.
        std::pair<int, std::string> reply{200, R"({"status":"404"})"};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // With exceptions turned off, a body that is not JSON is recorded as a discarded value
            // instead of throwing inside the handler.
            seen_.push_back({path, json::parse(request.body, nullptr, false)});
            if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
        }
        response.status = reply.first;
        response.setBody(reply.second, "application/json");
    }

    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> routes_;
    std::vector<SeenCall> seen_;
};

}  // namespace kvr::testing
