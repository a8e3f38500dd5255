// links: KVRTAVPhone PlatformShell TAVCourse Sandbox
// A window at rest draws nothing. Both programs run the app in its real window; each
// stretch of the shell's loop counts the frames put up (`*_frames_per_s`) and the CPU of
// the main thread (`*_main_cpu_pct`) and of the GL renderer's rasteriser threads
// (`*_draw_cpu_pct`, Mesa's software ones under Xvfb: what a laptop's GPU would do).
// - BM_IdleWindowFrames: the sign-in screen, left alone for a quarter second at a time;
//   idle_frames (the goal 0), and for contrast the frames one change gets
//   (frames_per_change, at least 1).
// - BM_IdleClassroomFrames/0 (phone), /1 (tablet): the lesson in progress entered against
//   the loopback sandbox with a silent microphone, at rest before any chat line (`quiet`)
//   and once a chat line has faded (`faded`). The goal: no more frames than what changes
//   on the screen, the class clock's label once a second at most, and none more for the
//   faded line.
// Needs a display: run under xvfb-run where there is none.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "CourseBase/InCourseLoadingView.h"
#include "CourseBase/InCourseLoadingViewHelper.h"
#include "DataTransfer/CourseChat.h"
#include "KVRTAVPhone/AppDelegate.h"
#include "KVRTAVPhone/KVRAppLaunch.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Shell/DesktopShell.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "classroom_world.h"
#include "once.h"
#include "scratch.h"

namespace {

// The main thread's CPU seconds so far.
double idleThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds so far of the process's threads that draw for the GL renderer (Mesa's
// software rasteriser, what a laptop's GPU does): they are counted apart from the app's own.
double idleRasteriserCpuSeconds() {
    double ticks = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (line.compare(open + 1, 8, "llvmpipe") != 0) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int n = 3; n < 14 && rest >> field; ++n) {
        }
        long user = 0, system = 0;
        rest >> user >> system;
        ticks += double(user + system);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Frames put up and CPU over a stretch of the shell's loop.
struct IdleStretch {
    double frames = 0, mainCpu = 0, drawCpu = 0, seconds = 0;
    static IdleStretch measure(ui::DesktopShell& shell, double seconds) {
        IdleStretch s;
        const auto frames = shell.frameCount();
        const double main = idleThreadCpuSeconds(), draw = idleRasteriserCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        shell.runFor(seconds);
        s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        s.frames = double(shell.frameCount() - frames);
        s.mainCpu = idleThreadCpuSeconds() - main;
        s.drawCpu = idleRasteriserCpuSeconds() - draw;
        return s;
    }
    void add(const IdleStretch& o) {
        frames += o.frames, mainCpu += o.mainCpu, drawCpu += o.drawCpu, seconds += o.seconds;
    }
    void report(benchmark::State& state, const std::string& name) const {
        if (seconds <= 0) return;
        state.counters[name + "_frames_per_s"] = frames / seconds;
        state.counters[name + "_main_cpu_pct"] = 100 * mainCpu / seconds;
        state.counters[name + "_draw_cpu_pct"] = 100 * drawCpu / seconds;
    }
};

void BM_IdleWindowFrames(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    std::string why;
    auto shell = ui::DesktopShell::open({}, &why);
    if (!shell) {
        state.SkipWithError(("no window (" + why + "): run under xvfb-run").c_str());
        return;
    }
    const auto home = bench::scratchFolder("kvr-bench-idle");
    pf::AppFolders::setHome(home);
    pf::Config::shared().loadText(R"({"server": {"test": {"appBaseUrl": "http://127.0.0.1:9/",
        "reportBaseUrl": "http://127.0.0.1:9/", "fileBaseUrl": "http://127.0.0.1:9/"}}})");
    auto delegate = kvr::KVRAppLaunch::launch();
    shell->runFor(1.0);  // the launch's own work and its failed requests settle
    std::uint64_t changed = 0;
    std::int64_t changes = 0;
    IdleStretch idle;
    for (auto _ : state) {
        idle.add(IdleStretch::measure(*shell, 0.25));
        // One change, for contrast: it is drawn (at least one frame) and then the window rests.
        const auto beforeChange = shell->frameCount();
        delegate->window()->setBackgroundColor(changes % 2 ? ui::Color::whiteColor() : ui::Color::white(0.99));
        pf::RunLoop::main().post([] {});
        shell->runFor(0.05);
        changed += shell->frameCount() - beforeChange;
        ++changes;
    }
    state.counters["idle_frames"] = idle.frames;
    idle.report(state, "idle");
    if (changes) state.counters["frames_per_change"] = double(changed) / double(changes);
    delegate->window()->setHidden(true);
    shell.reset();
    std::error_code ec;  // the classroom benchmarks make a home of their own
    std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_IdleWindowFrames)->Iterations(bench::iterations(8))->Unit(benchmark::kMillisecond);

// How long each stretch at rest is watched.
const double kIdleClassroomStretch = bench::scaled(4.0, 0.5);

// The sandbox, its relays and the signed-in student, made once for the process; a quiet
// room: no one speaks.
bench::ClassroomWorld& idleClassroomWorld() {
    static bench::ClassroomWorld world({
        .scratchName = "kvr-bench-idle-classroom",
        .appId = "0123456789abcdef0123456789abcdef",
        .password = "bench-idle-classroom-pass",
        .signPrefix = "idlpre",
        .appSecret = "i1d2l3e4c5l6a7s8s9r0o1o2m3k4e5y6",
        .aesKey = "IdleClassroom16b",
        .aesIv = "5647382910564738",
        .smsCode = "135790",
        .quietMicrophone = true,
    });
    return world;
}

void BM_IdleClassroomFrames(benchmark::State& state) {
    const bool pad = state.range(0) == 1;
    auto& world = idleClassroomWorld();
    if (!world.error.empty() || !world.user) {
        state.SkipWithError(("sandbox: " + world.error).c_str());
        return;
    }
    ui::ShellOptions options;
    options.device = pad ? ui::ShellDevice::Pad : ui::ShellDevice::Phone;
    std::string why;
    auto shell = ui::DesktopShell::open(options, &why);
    if (!shell) {
        state.SkipWithError(("no window (" + why + "): run under xvfb-run").c_str());
        return;
    }
    ui::Application::shared().setStatusBarOrientation(pad ? ui::InterfaceOrientation::LandscapeRight
                                                          : ui::InterfaceOrientation::Portrait);
    kvr::InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper()->setLoadingView(nullptr);
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto host = kvr::BaseViewController::create();
    std::shared_ptr<kvr::BaseNavigationController> nav;
    std::shared_ptr<kvr::CourseViewControllerCore> screen;
    auto course = kvr::MyCourseModel::create();
    course->setCourseId(std::string("CR1004"));
    if (pad) {
        window->setRootViewController(host);
        auto tablet = kvr::CourseViewController::initWithCourseAndHasComment(course, false);
        tablet->setEnvironment(world.environment());
        screen = tablet;
        host->presentViewControllerAnimatedCompletion(tablet, false);
    } else {
        nav = kvr::BaseNavigationController::initWithRootViewController(host);
        window->setRootViewController(nav);
        auto phone = kvr::CourseViewController_iPhone::initWithCourseAndHasComment(course, false);
        phone->setEnvironment(world.environment());
        screen = phone;
        nav->pushViewControllerAnimated(phone, false);
    }
    screen->loadViewIfNeeded();
    using Stage = kvr::CourseViewControllerCore::Stage;
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) shell->runFor(0.05);
        return done();
    };
    const bool entered = until([&] { return screen->stage() == Stage::Entered; }) &&
                         until([&] { return !screen->loadingView() || !screen->loadingView()->superview(); });
    if (!entered) {
        state.SkipWithError("the classroom did not enter");
    } else {
        shell->runFor(bench::scaled(2.0, 0.5));  // the entry's last animations and answers
        IdleStretch quiet, faded;
        for (auto _ : state) {
            quiet.add(IdleStretch::measure(*shell, kIdleClassroomStretch));
            // A line, aged as if posted 20 ticks ago less one: the next tick fades it.
            auto chat = kvr::CourseChat::create();
            chat->setUserid("610001");
            chat->setRole(1);
            chat->setContent("同学们好");
            chat->setMsgtype(kvr::CourseChat::kTypeText);
            auto layer = screen->chatView();
            layer->setModel(chat);
            layer->currentArr().back()->setIndex(layer->index() - kvr::KVRChatView::kFadeAge + 1);
            shell->runFor(kvr::KVRChatView::kTick + kvr::KVRChatView::kFadeDuration + 0.5);
            faded.add(IdleStretch::measure(*shell, kIdleClassroomStretch));
        }
        quiet.report(state, "quiet");
        faded.report(state, "faded");
    }
    screen->close();
    shell->runFor(0.3);
    if (auto overlay = screen->loadingView()) overlay->removeFromSuperview();
    window->setRootViewController(nullptr);
    window->setHidden(true);
    screen.reset();
    nav.reset();
    shell.reset();
    pf::RunLoop::main().runReady();
}
BENCHMARK(BM_IdleClassroomFrames)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
