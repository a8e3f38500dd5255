// links: KVRTAVPhone PlatformShell
// An idle window draws nothing: the app in its real window on the sign-in screen, left
// alone for a quarter second at a time; counts the frames drawn (counter idle_frames, the
// goal 0), and for contrast the frames one change gets (frames_per_change, at least 1).
// Needs a display: run under xvfb-run where there is none.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "KVRTAVPhone/AppDelegate.h"
#include "KVRTAVPhone/KVRAppLaunch.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Shell/DesktopShell.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace {

void BM_IdleWindowFrames(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    std::string why;
    auto shell = ui::DesktopShell::open({}, &why);
    if (!shell) {
        state.SkipWithError(("no window (" + why + "): run under xvfb-run").c_str());
        return;
    }
    const auto home = std::filesystem::temp_directory_path() / ("kvr-bench-idle-" + std::to_string(getpid()));
    pf::AppFolders::setHome(home.string());
    pf::Config::shared().loadText(R"({"server": {"test": {"appBaseUrl": "http://127.0.0.1:9/",
        "reportBaseUrl": "http://127.0.0.1:9/", "fileBaseUrl": "http://127.0.0.1:9/"}}})");
    auto delegate = kvr::KVRAppLaunch::launch();
    shell->runFor(1.0);  // the launch's own work and its failed requests settle
    std::uint64_t idle = 0, changed = 0;
    std::int64_t changes = 0;
    for (auto _ : state) {
        const auto before = shell->frameCount();
        shell->runFor(0.25);
        idle += shell->frameCount() - before;
        // One change, for contrast: it is drawn (at least one frame) and then the window rests.
        const auto beforeChange = shell->frameCount();
        delegate->window()->setBackgroundColor(changes % 2 ? ui::Color::whiteColor() : ui::Color::white(0.99));
        pf::RunLoop::main().post([] {});
        shell->runFor(0.05);
        changed += shell->frameCount() - beforeChange;
        ++changes;
    }
    state.counters["idle_frames"] = double(idle);
    if (changes) state.counters["frames_per_change"] = double(changed) / double(changes);
    delegate->window()->setHidden(true);
    shell.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_IdleWindowFrames)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
