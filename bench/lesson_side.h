#pragma once
// One side of a lesson over the loopback signalling relay, for the benchmarks that pass
// board commands between a teacher and a student: the user, the signalling session (keys
// come back as "key-<account>"), the command session in channel "CR1004" and the board
// drawing into a view of the benchmark's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BaseDatas/Model/UserModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Signalling/SignalClient.h"

namespace bench {

template <class View>
struct LessonSide {
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<View> view = std::make_shared<View>();
    bool loggedIn = false;
};

// Builds the side and starts its login; `loggedIn` turns true once the relay let it in.
// `Side` is a LessonSide or a struct that extends one.
template <class Side>
std::unique_ptr<Side> lessonSide(const std::string& url, const std::string& uid, std::uint64_t role,
                                 std::int64_t mediaUid) {
    auto side = std::make_unique<Side>();
    auto user = kvr::UserModel::create();
    user->setUid(uid);
    user->setRole(role);
    user->setAgoraUId(mediaUid);
    kvr::SignalSessionEnvironment env;
    env.makeClient = [url](const std::string&) {
        pf::SignalClientOptions options;
        options.relayUrl = url;
        return pf::makeWebSocketSignalClient(options);
    };
    env.currentUser = [user] { return user; };
    env.refreshUser = [](std::function<void()> done) { done(); };
    env.fetchSignalingKey = [](const std::string& account, std::int64_t,
                               std::function<void(std::optional<std::string>)> done) { done("key-" + account); };
    env.showReconnectPrompt = [](std::function<void()>, std::function<void()>) {};
    env.showSignedInElsewhere = [](std::function<void()>) {};
    env.clearSessionUser = [] {};
    side->session = kvr::DorezAzaZoridad::create(env);
    side->session->setChannelName("CR1004");
    kvr::LessonMuteStore mutes;
    mutes.isSelfMuted = [](const std::string&) { return false; };
    mutes.storeAll = [](const std::string&, bool) {};
    mutes.storeUser = [](const std::string&, const std::string&, bool) {};
    side->commands = kvr::LessonCommandSession::attach(side->session, mutes);
    side->commands->setBoard(side->board);
    side->board->setDoodleMainView(side->view);
    side->board->setCanTouch(true);
    Side* raw = side.get();
    side->session->requestKeyAndLoginAgroaSucessFailed([raw] { raw->loggedIn = true; }, nullptr);
    return side;
}

}  // namespace bench
