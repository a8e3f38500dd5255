// links: TAVCourse Sandbox
// The classroom against the loopback sandbox (app server, signalling relay, media relay),
// one process standing for a phone student:
// - BM_ClassroomEntry: from the tap (the classroom screen created and pushed) to both
//   channels joined (its entry overlay completes), every server reply and relay answer on
//   loopback; counters give the time to the signalling channel joined. The overlay's
//   animation runs on its own and holds nothing up, so no deliberate wait is inside.
// - BM_ClassroomFrameFourVideos: the entered classroom with four video windows, each given
//   a new 320x240 frame as the media engine hands one over at 15 frames a second, then the
//   window drawn: the time of one such frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Base/BaseViewController/BaseNavigationController.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "CourseBase/InCourseLoadingView.h"
#include "CourseBase/InCourseLoadingViewHelper.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "sandbox/lib/MediaRelay.h"
#include "sandbox/lib/SandboxServer.h"
#include "sandbox/lib/SignalRelay.h"

namespace {

using Stage = kvr::CourseViewControllerCore::Stage;
constexpr const char* kBenchClassroomAppId = "0123456789abcdef0123456789abcdef";
constexpr const char* kBenchClassroomPassword = "bench-classroom-pass";

bool benchClassroomPump(const std::function<bool()>& done, double seconds = 15) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pf::RunLoop::main().waitForWork(0.002);
        pf::RunLoop::main().runReady();
    }
    return true;
}

// The sandbox, the relays and the signed-in student, made once for the process.
struct BenchClassroomWorld {
    std::shared_ptr<kvr::sandbox::SandboxServer> server;
    std::shared_ptr<kvr::sandbox::SignalRelay> signalRelay;
    std::shared_ptr<kvr::sandbox::MediaRelay> mediaRelay;
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::string error;

    static BenchClassroomWorld& shared() {
        static BenchClassroomWorld world;
        return world;
    }

    BenchClassroomWorld() {
        pf::RunLoop::main().bindToCurrentThread();
        const auto root = std::filesystem::temp_directory_path() / ("kvr-bench-classroom-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        pf::AppFolders::setHome((root / "client").string());
        pf::Config::shared().mergeText(
            nlohmann::json{{"security", {{"signPrefix", "bchpre"}, {"test", {{"appSecret", "b1e2n3c4h5c6l7a8s9s0r1o2o3m4k5e6"}}}}},
                           {"crypto", {{"aesKey", "BenchClassroom16"}, {"aesIv", "1029384756102938"}}},
                           {"app", {{"appId", "kvr"}}},
                           {"signalling", {{"appId", kBenchClassroomAppId}}},
                           {"sandbox", {{"smsCode", "246810"}, {"accountPassword", kBenchClassroomPassword}}}}
                .dump());
        kvr::sandbox::SandboxOptions options;
        options.dataDirectory = (root / "sandbox").string();
        options.configText = pf::Config::shared().text();
        server = kvr::sandbox::SandboxServer::create(options);
        if (!server->start(0, &error)) return;
        pf::Config::shared().mergeText(server->clientConfigText());
        signalRelay = kvr::sandbox::SignalRelay::createForSandbox(*server, kBenchClassroomAppId);
        mediaRelay = kvr::sandbox::MediaRelay::createForSandbox(*server);
        if (!signalRelay->start(0, &error) || !mediaRelay->start(0, &error)) return;
        if (auto reach = kvr::NetworkHelper::sharedNetworkHelper()->reach())
            reach->setStatus(pf::NetworkStatus::ReachableViaWiFi);
        auto db = kvr::GlobalDbHelper::sharedGlobalDbHelper();
        if (!db->initWithPublicDb() || !db->initWithOutRoleDb()) {
            error = "databases";
            return;
        }
        signIn("student01");
        if (!user) return;
        kvr::SignalSessionEnvironment signal;
        const std::string relayUrl = signalRelay->url();
        signal.makeClient = [relayUrl](const std::string&) {
            pf::SignalClientOptions o;
            o.relayUrl = relayUrl;
            return pf::makeWebSocketSignalClient(o);
        };
        auto u = user;
        signal.currentUser = [u] { return u; };
        signal.refreshUser = [](std::function<void()> done) { done(); };
        signal.showReconnectPrompt = [](std::function<void()>, std::function<void()>) {};
        signal.showSignedInElsewhere = [](std::function<void()>) {};
        signal.clearSessionUser = [] {};
        session = kvr::DorezAzaZoridad::create(signal);
    }

    void signIn(const std::string& account) {
        auto service = kvr::UserModuleData::sharedUserModuleData();
        kvr::VNTGlobal::UserList users;
        bool answered = false;
        service->requestLoginWithUsernamePasswordStartSuccessFailure(
            account, kBenchClassroomPassword, nullptr,
            [&](const kvr::VNTGlobal::UserList& list) { users = list, answered = true; },
            [&](const std::string& why) { error = why, answered = true; });
        if (!benchClassroomPump([&] { return answered; }) || users.empty()) {
            if (error.empty()) error = "sign-in";
            return;
        }
        auto candidate = users.front();
        std::string token;
        answered = false;
        service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
            candidate->uid().value_or(""), candidate->validToken().value_or(""), std::int64_t(candidate->role()),
            false, nullptr, [&](const std::string& t) { token = t, answered = true; },
            [&](const std::string& why) { error = why, answered = true; });
        if (!benchClassroomPump([&] { return answered; }) || token.empty()) {
            if (error.empty()) error = "role sign-in";
            return;
        }
        candidate->setAccess_token(token);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(candidate);
        kvr::VNTGlobal::sharedVNTGlobal()->setUsers(users);
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(candidate);
        user = candidate;
    }

    kvr::CourseViewControllerEnvironment environment() const {
        kvr::CourseViewControllerEnvironment env;
        auto s = session;
        env.signalSession = [s] { return s; };
        env.commandSession = [](const std::shared_ptr<kvr::DorezAzaZoridad>& d) {
            return kvr::LessonCommandSession::attach(d);
        };
        const std::string relay = mediaRelay->address();
        env.media.makeEngine = [relay](const std::string&, std::weak_ptr<pf::MediaEngineDelegate> receiver) {
            pf::MediaEngineOptions o;
            o.relayAddress = relay;
            return pf::MediaEngine::create(o, std::move(receiver));
        };
        auto u = user;
        env.media.currentUser = [u] { return u; };
        env.currentUser = [u] { return u; };
        env.freeDiskSpace = [] { return 10000.0f; };
        env.micPermitted = [] { return true; };
        env.vendorKey = std::string(kBenchClassroomAppId);
        return env;
    }
};

// One phone classroom of the lesson in progress, pushed on a navigation stack of its own.
struct BenchClassroomScreen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kvr::BaseNavigationController> nav;
    std::shared_ptr<kvr::CourseViewController_iPhone> screen;

    void open(const BenchClassroomWorld& world) {
        kvr::InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper()->setLoadingView(nullptr);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        nav = kvr::BaseNavigationController::initWithRootViewController(kvr::BaseViewController::create());
        window->setRootViewController(nav);
        auto course = kvr::MyCourseModel::create();
        course->setCourseId(std::string("CR1004"));
        screen = kvr::CourseViewController_iPhone::initWithCourseAndHasComment(course, false);
        screen->setEnvironment(world.environment());
        nav->pushViewControllerAnimated(screen, false);
        screen->loadViewIfNeeded();
    }
    void close() {
        if (!screen) return;
        screen->close();
        benchClassroomPump([] { return false; }, 0.05);
        if (auto overlay = screen->loadingView()) overlay->removeFromSuperview();
        window->setRootViewController(nullptr);
        screen.reset();
        nav.reset();
        window.reset();
    }
};

void BM_ClassroomEntry(benchmark::State& state) {
    auto& world = BenchClassroomWorld::shared();
    if (!world.error.empty() || !world.user) {
        state.SkipWithError(("sandbox: " + world.error).c_str());
        return;
    }
    ui::Screen::mainScreen().configureAsPhone();
    // The first entry logs the session into the relay, as the sign-in does before a
    // person ever taps a lesson: not timed.
    {
        BenchClassroomScreen warm;
        warm.open(world);
        if (!benchClassroomPump([&] { return warm.screen->stage() == Stage::Entered; })) {
            state.SkipWithError("the classroom did not enter");
            return;
        }
        warm.close();
    }
    double channelMs = 0;
    for (auto _ : state) {
        BenchClassroomScreen room;
        const auto tap = std::chrono::steady_clock::now();
        room.open(world);
        bool signalled = false;
        const bool entered = benchClassroomPump([&] {
            if (!signalled && room.screen->stage() >= Stage::MediaChannel) {
                signalled = true;
                channelMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tap).count();
            }
            return room.screen->stage() == Stage::Entered || room.screen->stage() == Stage::Failed ||
                   room.screen->stage() == Stage::Closed;
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tap).count();
        state.SetIterationTime(seconds);
        if (!entered || room.screen->stage() != Stage::Entered) {
            state.SkipWithError("the classroom did not enter");
            room.close();
            return;
        }
        state.PauseTiming();
        room.close();
        state.ResumeTiming();
    }
    state.counters["signalling_channel_ms"] = channelMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClassroomEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_ClassroomFrameFourVideos(benchmark::State& state) {
    auto& world = BenchClassroomWorld::shared();
    if (!world.error.empty() || !world.user) {
        state.SkipWithError(("sandbox: " + world.error).c_str());
        return;
    }
    ui::Screen::mainScreen().configureAsPhone();
    BenchClassroomScreen room;
    room.open(world);
    if (!benchClassroomPump([&] { return room.screen->stage() == Stage::Entered; }) ||
        !benchClassroomPump([&] { return !room.screen->loadingView() || !room.screen->loadingView()->superview(); })) {
        state.SkipWithError("the classroom did not enter");
        room.close();
        return;
    }
    benchClassroomPump([] { return false; }, 0.5);
    // The classroom's own video window and three more over the board.
    std::vector<std::shared_ptr<ui::View>> videoViews;
    auto own = room.screen->videoSessionView();
    if (own) {
        own->setHidden(false);
        videoViews.push_back(own->fullScreenVideoHotView());
    }
    const ui::Rect bounds = room.screen->view()->bounds();
    while (videoViews.size() < 4) {
        auto extra = kvr::KVRVideoSessionView::create();
        room.screen->view()->addSubview(extra);
        extra->showKVRVideoSessionView();
        const auto n = static_cast<ui::Float>(videoViews.size());
        extra->setFrame({bounds.size.width * 0.1f + n * 150, bounds.size.height * 0.5f, 140, 105});
        videoViews.push_back(extra->fullScreenVideoHotView());
    }
    // A second of frames from each side, decoded already, as the engine hands them over.
    std::vector<std::shared_ptr<ui::Image>> frames;
    for (int i = 0; i < 15; ++i)
        frames.push_back(ui::Image::imageWithBitmap(pf::mediaTestCard(320, 240, "bench", i / 15.0)));
    std::size_t tick = 0;
    for (auto _ : state) {
        for (std::size_t v = 0; v < videoViews.size(); ++v) {
            auto& view = videoViews[v];
            if (!view) continue;
            view->layer()->setContentsGravity(ui::ContentMode::ScaleAspectFill);
            view->layer()->setContents(frames[(tick + v) % frames.size()]);
            view->setNeedsDisplay();
        }
        ++tick;
        auto image = ui::renderToImage(*room.window);
        benchmark::DoNotOptimize(image);
    }
    state.counters["video_windows"] = static_cast<double>(videoViews.size());
    room.close();
}
BENCHMARK(BM_ClassroomFrameFourVideos)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
