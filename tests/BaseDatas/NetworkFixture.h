/*
 * SetUp starts the server, points the settings at it and installs presenter hooks that record what
 * the engine shows. A test then registers answers with route or answer, signs in, sends through
 * request and runs the loop with waitFor until the outcome is done. On the server side serve turns
 * each POST into a SeenRequest, stores it and replies from the registered routes. The recorded
 * lists and the routes are shared between the handler and the test, so mutex_ guards them and the
 * accessors hand out copies.
 */
#pragma once
// A loopback app server (and report and file server) for the request engine's tests:
// each test gets a fresh home, its own settings pointing at the server, a signed-out
// session, and records of what the engine sent, showed and logged.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/SecurityHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"

namespace kvr::testing {

using nlohmann::json;

// One request as the server saw it; "fields" are the decrypted or plain fields.
struct SeenRequest {
    std::string path;
    std::string token;  // the access_token query value, decoded
    // Tells a request that carries no access_token from one that carries an empty value.
    bool hasToken = false;
    // The parsed body: null for a multipart request, a discarded value when the body is not valid
    // JSON.
    json envelope;
    // Stays null when the envelope has neither "styledData" nor "data", or when decryption fails.
    json fields;
    std::vector<pf::HttpServerFile> files;
    std::map<std::string, std::string> formFields;  // the multipart parts that are no file
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

inline std::string replyJson(const std::string& code, const json& bizData = nullptr, const std::string& msg = "") {
    json reply = {{"rtnCode", code}, {"msg", msg}};
    // A null bizData leaves the key out, while an empty object is kept, so the two give different
    // replies.
    if (!bizData.is_null()) reply["bizData"] = bizData;
    return reply.dump();
}

// A request's fields without the ones the engine adds to every request.
inline json ownFields(json fields) {
    // Expects a JSON object: erasing a missing key does nothing, but erasing by key from a null
    // value throws. The argument is a copy, so the recorded request keeps its fields.
    for (const char* common : {"appChannel", "appVersion", "guid", "model", "role", "system", "uid", "schoolCode"})
        fields.erase(common);
    return fields;
}

// A small opaque picture for the upload paths.
inline std::shared_ptr<ui::Image> smallPicture(std::uint32_t argb = 0xFF336699u) {
    ui::Bitmap bitmap;
    bitmap.width = 4;
    bitmap.height = 4;
    // The pixel count has to match the size above: 4 x 4 = 16.
    bitmap.pixels.assign(16, argb);
    return ui::Image::imageWithBitmap(std::move(bitmap));
}

class NetworkFixture : public ::testing::Test {
protected:
    static constexpr const char* kAesKey = "k3Iy6p0Bt1Tx0xGw";
    static constexpr const char* kAesIv = "0192837465102938";

    void SetUp() override {
        // The skip leaves server_ null and ends only this SetUp; a derived fixture has to check
        // IsSkipped() before it continues.
        if (!pf::HttpServer::isAvailable()) GTEST_SKIP() << "no HTTP server library";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(
            pf::testing::freshDirectory(std::string("BaseDatas/") + info->test_suite_name() + "." + info->name())));

        server_ = pf::HttpServer::create();
        auto handler = [this](const pf::HttpServerRequest& request, pf::HttpServerResponse& response) {
            serve(request, response);
        };
        server_->post("/.*", handler);
        std::string error;
        // Port 0 lets the system pick a free port, so the base URL is known only after start and
        // the settings are built from it afterwards.
        ASSERT_TRUE(server_->start(0, "127.0.0.1", &error)) << error;
        std::string base = server_->baseUrl();
        json settings = {
            {"server", {{"test", {{"appBaseUrl", base + "/app"}, {"classAppBaseUrl", base + "/class/"},
                                  {"reportBaseUrl", base + "/report/"}, {"fileBaseUrl", base + "/file/"},
                                  {"ipBaseUrl", base + "/ip/"}}}}},
            {"crypto", {{"aesKey", kAesKey}, {"aesIv", kAesIv}}},
            {"security", {{"signPrefix", "pf2k9a"}, {"test", {{"appSecret", "t0d3i3a3i2y8k8w7m5i3e2x0i5m0g2s8"}}}}},
            {"app", {{"appId", "kvr"}}},
        };
        ASSERT_TRUE(pf::Config::shared().mergeText(settings.dump()));

        helper_ = NetworkHelper::sharedNetworkHelper();
        helper_->setTimeoutAlert(std::nullopt);
        helper_->setIsAutoLogin(false);
        NetworkPresenter presenter;
        // The hooks capture this fixture, so TearDown has to replace the presenter before the
        // fixture is gone.
        presenter.showToast = [this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            toasts_.push_back(text);
        };
        presenter.showAlert = [this](const std::string& message, const std::string& button,
                                     std::function<void()> tapped) {
            std::lock_guard<std::mutex> lock(mutex_);
            alerts_.push_back(message);
            // Only the latest alert keeps its button and tap action, while alerts_ keeps every
            // message. A test calls alertTap_ to act as the user's tap.
            alertButton_ = button;
            alertTap_ = std::move(tapped);
        };
        presenter.saveLog = [this](std::uint64_t level, std::uint64_t module, const std::string& keyword,
                                   const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            logs_.push_back({std::to_string(level) + "/" + std::to_string(module), keyword, text});
        };
        presenter.saveSelectedUser = [this](const std::shared_ptr<UserModel>&) { ++savedUsers_; };
        presenter.logoutLocalAccount = [this] { ++logouts_; };
        NetworkHelper::setPresenter(presenter);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
    }

    void TearDown() override {
        // The order matters: with the server stopped no handler touches the fixture any more, and
        // the drain then runs waiting main-queue work while the hooks are still in place. server_
        // is null after a skipped SetUp.
        if (server_) server_->stop();
        pf::testing::drainMain();
        NetworkHelper::setPresenter({});
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        // The engine keeps its sign-in-again alert, shown or not, for the whole process:
        // a test that met an expiry must not leave it to the next one.
        NetworkHelper::sharedNetworkHelper()->setTimeoutAlert(std::nullopt);
        NetworkHelper::sharedNetworkHelper()->setIsAutoLogin(false);
    }

    // What the server answers, by path without the "/app/v1.0.3/rest/" prefix.
    void route(const std::string& endpoint, std::function<Reply(const SeenRequest&)> answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Registering an endpoint again replaces its answer, so a test can change the reply
        // between two requests.
        routes_[endpoint] = std::move(answer);
    }
    void route(const std::string& endpoint, const std::string& body) {
        route(endpoint, [body](const SeenRequest&) { return Reply{200, body}; });
    }
    // A success carrying `bizData`.
    void answer(const std::string& endpoint, const json& bizData) { route(endpoint, replyJson("0000000", bizData)); }

    // The default token holds "/" and "+", which need escaping in a query string; comparing it
    // with SeenRequest::token shows whether it arrived intact.
    std::shared_ptr<UserModel> signIn(const std::string& uid = "u1", std::uint64_t role = 4,
                                      const std::string& token = "tok/en+1") {
        auto user = UserModel::create();
        user->setUid(uid);
        user->setRole(role);
        user->setAccess_token(token);
        user->setValidToken("long-lived-secret");
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        return user;
    }

    std::vector<SeenRequest> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    std::vector<SeenRequest> seenAt(const std::string& endpoint) {
        std::vector<SeenRequest> out;
        // Works on the copy from seen() and takes no lock itself, since mutex_ is not recursive
        // and seen() already locks it.
        for (auto& r : seen())
            if (r.path == endpoint) out.push_back(r);
        return out;
    }
    std::vector<std::string> toasts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return toasts_;
    }
    std::vector<std::string> alerts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return alerts_;
    }
    struct LogRow {
        std::string levelModule, keyword, text;
    };
    std::vector<LogRow> logs() {
        std::lock_guard<std::mutex> lock(mutex_);
        return logs_;
    }

    // One outcome of a request through the engine.
    struct Outcome {
        bool done = false;
        bool succeeded = false;
        ResultList values;
        std::string message;
    };
    std::shared_ptr<Outcome> request(const std::string& module, const json& params, HandleBlock handle) {
        // Shared by both callbacks and the caller, so a callback that comes after the test has let
        // go of it still writes to live memory. While done is false the other members mean
        // nothing.
        auto outcome = std::make_shared<Outcome>();
        NetworkHelper::requestForModuleParamsHandleSuccessFailure(
            module, params, std::move(handle),
            [outcome](const ResultList& values) {
                outcome->done = true;
                outcome->succeeded = true;
                outcome->values = values;
            },
            [outcome](const std::string& message) {
                outcome->done = true;
                outcome->message = message;
            });
        return outcome;
    }
    // Gives a handler that ignores the reply and always yields the same list, for tests that do
    // not look at parsing.
    static HandleBlock returning(ResultList list) {
        return [list](const json&) { return list; };
    }
    // Returns false when the condition is not met in time, so the result has to be checked.
    bool waitFor(const std::function<bool()>& done) { return pf::testing::runUntil(done, 10); }

    std::shared_ptr<pf::HttpServer> server_;
    std::shared_ptr<NetworkHelper> helper_;
    std::atomic<int> savedUsers_{0};
    std::atomic<int> logouts_{0};
    std::string alertButton_;
    std::function<void()> alertTap_;

private:
    void serve(const pf::HttpServerRequest& request, pf::HttpServerResponse& response) {
        SeenRequest seen;
        std::string path = request.path;
        // "/app/v1.0.3/rest/course/x" becomes "course/x", the form that route and seenAt use. A
        // path under another base, such as "/class/", stays whole with its leading slash.
        for (const char* prefix : {"/app/v1.0.3/rest/", "/report/rest/", "/file/"})
            if (path.rfind(prefix, 0) == 0) path = path.substr(std::string(prefix).size());
        seen.path = path;
        seen.hasToken = request.hasParam("access_token");
        seen.token = request.param("access_token");
        seen.files = request.files;
        // Parts without a file name are copied into formFields and remain in files as well, so
        // files.size() counts both kinds.
        for (auto& part : request.files)
            if (part.fileName.empty()) seen.formFields[part.name] = part.content;
        if (request.files.empty()) {
            // Parsing with exceptions off gives a discarded value for a bad body; the is_object()
            // tests below then fail and fields stays null.
            seen.envelope = json::parse(request.body, nullptr, false);
            if (seen.envelope.is_object() && seen.envelope.contains("styledData")) {
                auto text = SecurityHelper::decryptAESData(seen.envelope["styledData"].get<std::string>());
                seen.fields = text ? json::parse(*text, nullptr, false) : json();
            } else if (seen.envelope.is_object() && seen.envelope.contains("data")) {
                seen.fields = seen.envelope["data"];
            }
        }
        std::function<Reply(const SeenRequest&)> answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the answer is worked out, so a test can see a request whose reply
            // the engine has not yet received.
            seen_.push_back(seen);
            auto it = routes_.find(path);
            // The answer is copied out and called after the lock is released, so a route callback
            // may itself call seen() or route() without a deadlock.
            if (it != routes_.end()) answer = it->second;
        }
        // An endpoint without a route gets a success with an empty object, so a test registers
        // only the answers it cares about.
        Reply reply = answer ? answer(seen) : Reply{200, replyJson("0000000", json::object())};
        response.status = reply.status;
        response.setBody(reply.body, reply.contentType);
    }

    std::mutex mutex_;
    std::map<std::string, std::function<Reply(const SeenRequest&)>> routes_;
    std::vector<SeenRequest> seen_;
    std::vector<std::string> toasts_;
    std::vector<std::string> alerts_;
    std::vector<LogRow> logs_;
};

}  // namespace kvr::testing
