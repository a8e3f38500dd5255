/*
 * Brings up a local classroom backend in one constructor call: scratch folders, client
 * configuration, app server, both relays, the databases and a signed-in user, in that order
 * because later steps build on earlier ones. A failing step ends the constructor and leaves the
 * members after it null, so a benchmark checks `error` before it calls environment(). Sign-in
 * waits for its answers by pumping the main run loop on the calling thread through runLoopUntil.
 * environment() then hands a classroom screen closures that hold copies of the session, the user
 * and the relay address.
 */
#pragma once
// The loopback sandbox (app server, signalling relay, media relay) and a student signed in
// to it, for the benchmarks that enter a classroom. Each program makes one for the process,
// with keys of its own so that two of them running beside each other share nothing.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Signalling/SignalClient.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "sandbox/lib/MediaRelay.h"
#include "sandbox/lib/SandboxServer.h"
#include "sandbox/lib/SignalRelay.h"
#include "scratch.h"

namespace bench {

// Runs the main loop until `done` or `seconds` of wall time; false when it timed out.
inline bool runLoopUntil(const std::function<bool()>& done, double seconds = 15) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Tested only after `done` said no, so a condition that already holds succeeds without a
        // pump, even with `seconds` at 0.
        if (std::chrono::steady_clock::now() > deadline) return false;
        pf::RunLoop::main().waitForWork(0.002);
        pf::RunLoop::main().runReady();
    }
    return true;
}

struct ClassroomWorldSettings {
    std::string scratchName;  // of the folder below the temporary one
    std::string appId;        // the signalling app id, also the classroom's vendor key
    std::string password;     // every sandbox account's
    std::string signPrefix;
    std::string appSecret;
    std::string aesKey;
    std::string aesIv;
    std::string smsCode;
    bool quietMicrophone = false;  // the media engine's own source sends silence
};

// The sandbox, its relays and the signed-in student. `error` says what failed, if anything.
struct ClassroomWorld {
    std::shared_ptr<kvr::sandbox::SandboxServer> server;
    std::shared_ptr<kvr::sandbox::SignalRelay> signalRelay;
    std::shared_ptr<kvr::sandbox::MediaRelay> mediaRelay;
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::string error;

    explicit ClassroomWorld(ClassroomWorldSettings settings) : settings_(std::move(settings)) {
        // Comes first because signIn below pumps the main loop from this thread.
        pf::RunLoop::main().bindToCurrentThread();
        root_ = scratchFolder(settings_.scratchName);
        const std::filesystem::path root = root_;
        // The folder name ends in the process id, so a leftover can come from an earlier process
        // with the same id, or from an earlier world here with the same scratchName, whose files
        // this deletes.
        std::filesystem::remove_all(root);
        pf::AppFolders::setHome((root / "client").string());
        // The world's settings replace any a benchmark before it loaded.
        pf::Config::shared().loadText(
            nlohmann::json{
                {"security", {{"signPrefix", settings_.signPrefix}, {"test", {{"appSecret", settings_.appSecret}}}}},
                {"crypto", {{"aesKey", settings_.aesKey}, {"aesIv", settings_.aesIv}}},
                {"app", {{"appId", "kvr"}}},
                {"signalling", {{"appId", settings_.appId}}},
                {"sandbox", {{"smsCode", settings_.smsCode}, {"accountPassword", settings_.password}}}}
                .dump());
        kvr::sandbox::SandboxOptions options;
        options.dataDirectory = (root / "sandbox").string();
        // The server gets the very text the client just loaded, so both sides work with the same
        // keys and password.
        options.configText = pf::Config::shared().text();
        server = kvr::sandbox::SandboxServer::create(options);
        if (!server->start(0, &error)) return;
        // Asked for only once the server has started, and merged so that the settings loaded above
        // are kept beside it.
        pf::Config::shared().mergeText(server->clientConfigText());
        signalRelay = kvr::sandbox::SignalRelay::createForSandbox(*server, settings_.appId);
        mediaRelay = kvr::sandbox::MediaRelay::createForSandbox(*server);
        // The media relay is not started when the signalling relay fails, so `error` keeps the
        // first reason.
        if (!signalRelay->start(0, &error) || !mediaRelay->start(0, &error)) return;
        if (auto reach = kvr::NetworkHelper::sharedNetworkHelper()->reach())
            reach->setStatus(pf::NetworkStatus::ReachableViaWiFi);
        auto db = kvr::GlobalDbHelper::sharedGlobalDbHelper();
        // Both must be open before signIn, which opens the role's database on the same helper.
        if (!db->initWithPublicDb() || !db->initWithOutRoleDb()) {
            error = "databases";
            return;
        }
        signIn("student01");
        // signIn returns nothing; a null `user` is the sign of failure, with the reason already in
        // `error`.
        if (!user) return;
        kvr::SignalSessionEnvironment signal;
        const std::string relayUrl = signalRelay->url();
        // Captures the address by value and not `this`, so the factory does not depend on the
        // world object staying in place.
        signal.makeClient = [relayUrl](const std::string&) {
            pf::SignalClientOptions o;
            o.relayUrl = relayUrl;
            return pf::makeWebSocketSignalClient(o);
        };
        // The session keeps this user: a later signIn with another account replaces `user` but not
        // what the session sees.
        auto u = user;
        signal.currentUser = [u] { return u; };
        // Reports completion at once, without a request, so a caller waiting for the refresh goes
        // on with the same user.
        signal.refreshUser = [](std::function<void()> done) { done(); };
        // Neither callback is ever called, so a prompt to reconnect stays unanswered.
        signal.showReconnectPrompt = [](std::function<void()>, std::function<void()>) {};
        signal.showSignedInElsewhere = [](std::function<void()>) {};
        signal.clearSessionUser = [] {};
        session = kvr::DorezAzaZoridad::create(signal);
    }
    ClassroomWorld(const ClassroomWorld&) = delete;
    ClassroomWorld& operator=(const ClassroomWorld&) = delete;

    // Signs in with the sandbox's password and takes the account's first role.
    void signIn(const std::string& account) {
        auto service = kvr::UserModuleData::sharedUserModuleData();
        kvr::VNTGlobal::UserList users;
        bool answered = false;
        // Success and failure both set `answered`, so a refusal ends the wait at once instead of
        // running into the 15 second limit.
        service->requestLoginWithUsernamePasswordStartSuccessFailure(
            account, settings_.password, nullptr,
            [&](const kvr::VNTGlobal::UserList& list) { users = list, answered = true; },
            [&](const std::string& why) { error = why, answered = true; });
        if (!runLoopUntil([&] { return answered; }) || users.empty()) {
            // A reason given by the service is kept; the plain word covers a timeout or an empty
            // user list.
            if (error.empty()) error = "sign-in";
            return;
        }
        auto candidate = users.front();
        std::string token;
        // Without this reset the second wait would return immediately, with the token still empty.
        answered = false;
        service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
            candidate->uid().value_or(""), candidate->validToken().value_or(""), std::int64_t(candidate->role()),
            false, nullptr, [&](const std::string& t) { token = t, answered = true; },
            [&](const std::string& why) { error = why, answered = true; });
        if (!runLoopUntil([&] { return answered; }) || token.empty()) {
            if (error.empty()) error = "role sign-in";
            return;
        }
        // The token goes in before the user is published, so readers of the shared globals find it
        // complete.
        candidate->setAccess_token(token);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(candidate);
        kvr::VNTGlobal::sharedVNTGlobal()->setUsers(users);
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(candidate);
        // Set last, so a failed attempt leaves the previous value, null on the first call.
        user = candidate;
    }

    // What a classroom screen is given to reach this world.
    kvr::CourseViewControllerEnvironment environment() const {
        kvr::CourseViewControllerEnvironment env;
        auto s = session;
        env.signalSession = [s] { return s; };
        env.commandSession = [](const std::shared_ptr<kvr::DorezAzaZoridad>& d) {
            return kvr::LessonCommandSession::attach(d);
        };
        // Needs a media relay, so the constructor must have got past creating it.
        const std::string relay = mediaRelay->address();
        const bool quiet = settings_.quietMicrophone;
        env.media.makeEngine = [relay, quiet](const std::string&, std::weak_ptr<pf::MediaEngineDelegate> receiver) {
            pf::MediaEngineOptions o;
            o.relayAddress = relay;
            // Otherwise the engine options keep their default source.
            if (quiet) o.source.toneFrequency = 0;
            return pf::MediaEngine::create(o, std::move(receiver));
        };
        auto u = user;
        env.media.currentUser = [u] { return u; };
        env.currentUser = [u] { return u; };
        // Fixed answers, so a run does not depend on the machine's disk or microphone permission.
        env.freeDiskSpace = [] { return 10000.0f; };
        env.micPermitted = [] { return true; };
        env.vendorKey = settings_.appId;
        return env;
    }

private:
    ClassroomWorldSettings settings_;
    std::string root_;
};

}  // namespace bench
