#pragma once
// Classrooms against the sandbox: its app server, its signalling relay and its media
// relay on loopback. Each side is one signed-in user with a signalling session and a
// media engine of its own, and one classroom screen (tablet presented, phone pushed) in a
// window of its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "BaseDatas/Helper/FreespaceAlertViewHelper.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "CourseBase/InCourseLoadingView.h"
#include "CourseBase/InCourseLoadingViewHelper.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/Testing/LineProxy.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "sandbox/lib/MediaRelay.h"
#include "sandbox/lib/SignalRelay.h"

namespace classroomtest {

inline constexpr const char* kClassroomAppId = "0123456789abcdef0123456789abcdef";
inline constexpr std::uint64_t kClassroomTeacherUid = 610001;
inline constexpr std::uint64_t kClassroomStudentUid = 640001;
// The sandbox seeds CR1004 as a class already running; a teacher's button there continues it
// on its first tick and sends no start. A test that starts the class opens this lesson.
inline constexpr const char* kClassroomNotStartedLesson = "CR1005";

struct ClassroomSide {
    std::string account;
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kvr::BaseViewController> host;
    std::shared_ptr<kvr::BaseNavigationController> nav;
    std::shared_ptr<kvr::CourseViewControllerCore> screen;
    std::shared_ptr<kvr::InCourseLoadingView> overlay;
    float freeSpace = 10000;
    // What a classroom of this device is opened with: one command side a session, as the
    // app has, so that a classroom entered again finds what the last one left waiting.
    kvr::CourseViewControllerEnvironment env;
    std::shared_ptr<kvr::LessonCommandSession> commands;
};

class ClassroomSandboxTest : public kvr::testing::SandboxClientFixture {
protected:
    // The pause before a lost signalling connection is tried again (real time): short, so
    // a cut side is back at once; a test that looks at the side while it is away makes it
    // longer, or a busy loop may hear the loss and the return in one turn.
    double signalRetryInterval_ = 0.05;
    // The class states the sandbox was sent, in order.
    std::vector<std::string> classStates() const {
        std::vector<std::string> out;
        for (auto& r : server_->requestLog())
            if (r.path.find("classStatus") != std::string::npos) out.push_back(r.field("status"));
        return out;
    }
    static kvr::CourseViewController& pad(ClassroomSide& side) {
        return static_cast<kvr::CourseViewController&>(*side.screen);
    }
    void SetUp() override {
        SandboxClientFixture::SetUp();
        signalRelay_ = kvr::sandbox::SignalRelay::createForSandbox(*server_, kClassroomAppId);
        mediaRelay_ = kvr::sandbox::MediaRelay::createForSandbox(*server_);
        std::string error;
        ASSERT_TRUE(signalRelay_->start(0, &error)) << error;
        ASSERT_TRUE(mediaRelay_->start(0, &error)) << error;
        kvr::FreespaceAlertPresenter presenter;
        presenter.showAlert = [this](const kvr::FreespaceAlert& alert) { freespaceAlerts_.push_back(alert.kind); };
        kvr::FreespaceAlertViewHelper::setPresenter(presenter);
        ui::Device::currentDevice().reset();
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }
    // Once the sides' classrooms are closed: each device signs out and lets its screen go,
    // so the next case starts with no side online.
    void signOutAllSides() {
        pf::testing::runFor(0.5);
        for (auto& s : sides_) {
            if (s->overlay) s->overlay->removeFromSuperview();
            if (s->window) s->window->setRootViewController(nullptr);
            s->session->logoutSuccessFailed(nullptr, nullptr);
            pf::testing::runUntil([&] { return !s->session->isOnline(); });
            s->screen.reset();
        }
        sides_.clear();
    }
    void TearDown() override {
        for (auto& s : sides_)
            if (s->screen) s->screen->close();
        pf::testing::runFor(0.3);
        for (auto& s : sides_) {
            // An error screen stays on its window until its button; take it off.
            if (s->overlay) s->overlay->removeFromSuperview();
            if (s->window) s->window->setRootViewController(nullptr);
            s->screen.reset();
        }
        sides_.clear();
        kvr::InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper()->setLoadingView(nullptr);
        kvr::FreespaceAlertViewHelper::setPresenter({});
        ui::Device::currentDevice().reset();
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
        if (mediaRelay_) mediaRelay_->stop();
        if (signalRelay_) signalRelay_->stop();
        pf::RunLoop::main().reset();
        SandboxClientFixture::TearDown();
    }

    // Signs `account` in and opens the classroom of `lessonId` on a tablet or a phone;
    // the entry runs from here (the test waits for the stage it needs).
    // `viewerRole` (not 0): the screen takes the signed-in user for that role (the sandbox
    // lets parents in only by class code).
    ClassroomSide& open(const std::string& account, const std::string& lessonId, bool pad, float freeSpace = 10000,
                        std::uint64_t viewerRole = 0) {
        // A device signs an account in once: an earlier side of the same account signs
        // out first, or the relay would log it out as "signed in elsewhere", a notice every
        // classroom of this process hears.
        for (auto& earlier : sides_)
            if (earlier->account == account && earlier->session->isOnline()) {
                earlier->session->logoutSuccessFailed(nullptr, nullptr);
                pf::testing::runUntil([&] { return !earlier->session->isOnline(); });
            }
        auto side = std::make_unique<ClassroomSide>();
        side->account = account;
        side->user = signIn(account);
        side->freeSpace = freeSpace;
        kvr::SignalSessionEnvironment signal;
        // The account whose line the test cuts reaches the relay through `signalLine_`, and
        // keeps trying while the line is down.
        const bool onLine = signalLine_ && account == signalLineAccount_;
        const std::string relayUrl =
            onLine ? "ws://127.0.0.1:" + std::to_string(signalLine_->port()) : signalRelay_->url();
        signal.makeClient = [relayUrl, onLine, interval = signalRetryInterval_](const std::string&) {
            pf::SignalClientOptions options;
            options.relayUrl = relayUrl;
            options.retryInterval = interval;
            options.maxRetries = onLine ? 100000 : 3;
            return pf::makeWebSocketSignalClient(options);
        };
        auto user = side->user;
        signal.currentUser = [user] { return user; };
        signal.refreshUser = [](std::function<void()> done) { done(); };
        signal.showReconnectPrompt = [](std::function<void()>, std::function<void()>) {};
        signal.showSignedInElsewhere = [](std::function<void()>) {};
        signal.clearSessionUser = [] {};
        side->session = kvr::DorezAzaZoridad::create(signal);

        kvr::CourseViewControllerEnvironment env;
        auto session = side->session;
        auto* raw = side.get();
        env.signalSession = [session] { return session; };
        env.commandSession = [raw](const std::shared_ptr<kvr::DorezAzaZoridad>& s) {
            if (raw->commands) return raw->commands;
            kvr::LessonMuteStore mutes;
            mutes.isSelfMuted = [](const std::string&) { return false; };
            mutes.storeAll = [](const std::string&, bool) {};
            mutes.storeUser = [](const std::string&, const std::string&, bool) {};
            raw->commands = kvr::LessonCommandSession::attach(s, mutes);
            return raw->commands;
        };
        const std::string relay = mediaRelay_->address();
        env.media.makeEngine = [relay, account](const std::string&, std::weak_ptr<pf::MediaEngineDelegate> receiver) {
            pf::MediaEngineOptions options;
            options.relayAddress = relay;
            options.source.displayName = account;
            options.keepaliveInterval = 0.1;
            options.lostAfter = 2;
            return pf::MediaEngine::create(options, std::move(receiver));
        };
        env.media.currentUser = [user] { return user; };
        auto viewer = user;
        if (viewerRole != 0 && user) {
            viewer = kvr::UserModel::create();
            viewer->setUid(user->uid());
            viewer->setRole(viewerRole);
            viewer->setAgoraUId(user->agoraUId());
            viewer->setNickname(user->nickname());
        }
        env.currentUser = [viewer] { return viewer; };
        env.freeDiskSpace = [raw] { return raw->freeSpace; };
        env.micPermitted = [] { return true; };
        env.pauseRecordingUploads = [this](bool pause) { uploads_.push_back(pause ? "pause" : "resume"); };
        env.vendorKey = std::string(kClassroomAppId);
        side->env = env;
        sides_.push_back(std::move(side));
        auto& opened = *sides_.back();
        present(opened, lessonId, pad);
        return opened;
    }

    // Opens a classroom of `lessonId` on the side's device, after its last one closed.
    void present(ClassroomSide& side, const std::string& lessonId, bool pad) {
        if (side.overlay) side.overlay->removeFromSuperview();
        if (side.window) side.window->setRootViewController(nullptr);
        // One overlay a process: each side stands for a device of its own.
        kvr::InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper()->setLoadingView(nullptr);
        const auto& env = side.env;
        auto course = kvr::MyCourseModel::create();
        course->setCourseId(lessonId);
        course->setTitle(std::string("二元一次方程组"));
        if (pad) {
            // The tablet's screen is configured landscape; its status bar says so too.
            ui::Screen::mainScreen().configureAsPad();
            ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight);
            side.window = ui::Window::create();
            side.window->makeKeyAndVisible();
            side.host = kvr::BaseViewController::create();
            side.window->setRootViewController(side.host);
            auto screen = kvr::CourseViewController::initWithCourseAndHasComment(course, false);
            screen->setEnvironment(env);
            side.screen = screen;
            side.host->presentViewControllerAnimatedCompletion(screen, false);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            side.window = ui::Window::create();
            side.window->makeKeyAndVisible();
            side.host = kvr::BaseViewController::create();
            side.nav = kvr::BaseNavigationController::initWithRootViewController(side.host);
            side.window->setRootViewController(side.nav);
            auto screen = kvr::CourseViewController_iPhone::initWithCourseAndHasComment(course, false);
            screen->setInviteCode("K7Q2XW");
            screen->setEnvironment(env);
            side.screen = screen;
            side.nav->pushViewControllerAnimated(screen, false);
        }
        side.screen->loadViewIfNeeded();
        side.overlay = side.screen->loadingView();
    }

    static bool reaches(ClassroomSide& side, kvr::CourseViewControllerCore::Stage stage, double seconds = 30) {
        return pf::testing::runUntil([&] { return side.screen->stage() == stage; }, seconds);
    }
    // Waits until the entry has ended one way or the other.
    static bool settles(ClassroomSide& side) {
        using Stage = kvr::CourseViewControllerCore::Stage;
        return pf::testing::runUntil([&] {
            auto s = side.screen->stage();
            return s == Stage::Entered || s == Stage::Failed || s == Stage::Closed;
        });
    }
    static bool hasMember(const kvr::CourseViewControllerCore& screen, const std::string& account) {
        for (auto& m : screen.allUsers())
            if (m && m->userUri().value_or("") == account) return true;
        return false;
    }

    std::shared_ptr<kvr::sandbox::SignalRelay> signalRelay_;
    std::shared_ptr<kvr::sandbox::MediaRelay> mediaRelay_;
    // Set before open(): that account's signalling goes through this line, which a test
    // takes down (cut, new connections refused) and up again.
    std::shared_ptr<pf::testing::LineProxy> signalLine_;
    std::string signalLineAccount_;
    std::vector<std::unique_ptr<ClassroomSide>> sides_;
    std::vector<int> freespaceAlerts_;
    std::vector<std::string> uploads_;
};

}  // namespace classroomtest
