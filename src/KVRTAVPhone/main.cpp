// kvr --version
// kvr --home DIR --config FILE [--device phone|phone-large|pad] [--headless]
//     [--screens DIR] [--first-frame] [--job] [--account NAME] [--stay SECONDS]
//     [--lesson-script FILE] [--enter-after FILE] [--class-code CODE] [--open-url LINK]...
//     [--sound]
// Starts the app in its launch order. With a display it runs in a desktop window until the
// window is closed. Headless (no display, or --headless) it walks the start-up as a person
// would (KVRStartupWalk) with the account of the configuration ("run.phone",
// "run.password"), a PNG of each step under --screens, then prints the course home's
// summary; 0 only when every step reached its screen. --first-frame prints the time to the
// first frame (the guide's on a fresh home, passed then as a person does) and stops at the
// first frame of the sign-in screen; --job is the job without screens
// (sign in through the service clients, then the summary). The summary ends with the time
// from the process's start to the summary. --account picks another sample account of
// "run.accounts" by the start of its name or by its phone (a teacher or an assistant on the
// tablet); --stay keeps the lesson the walk entered open that long before leaving;
// --lesson-script runs that file's steps in it instead (KVRLessonScript) and, after it,
// the script's steps outside the classroom instead of the finished lesson's replay.
// --enter-after has the headless walk wait on the course home until that file exists
// before it enters the lesson (a test freezes the service or its line meanwhile).
// A parent (--account parent) listens in by class code from the sign-in screen, headless
// too: --class-code, else the run's "run.classCode".
// --sound gives the headless walk the desktop's sound too: the lesson plays on SDL's
// default audio device and takes its default capture device as the microphone.
// --open-url hands the app a link once it has launched, as another app opening it would
// (a payment's return link reaches the app delegate's open-URL path).

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <vector>

#include "BaseDatas/ApplicationService/LogService.h"
#include "DataTransfer/LoginHandler.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "KVRTAVPhone/AppDelegate.h"
#include "KVRTAVPhone/KVRAppLaunch.h"
#include "KVRTAVPhone/KVRHeadlessRun.h"
#include "KVRTAVPhone/KVRScreenDriver.h"
#include "KVRTAVPhone/KVRStartupWalk.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Media/MediaTestCardCamera.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Shell/DesktopShell.h"
#include "KVRTAVPhone/KVRLessonScript.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/Shell/ShellSound.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ExternalURL.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"
#include "Platform/Web/WebEngine.h"

namespace {

// The earliest moment the program itself sees: before the static constructors of its
// own code, after the loader has mapped and set up the shared libraries.
std::chrono::steady_clock::time_point firstConstructor;
__attribute__((constructor(101))) void noteFirstConstructor() { firstConstructor = std::chrono::steady_clock::now(); }

// The launcher's stamp of the moment it started the process, in microseconds of the
// real-time clock (KVR_LAUNCH_US, set by scripts/run): it also covers loading the
// libraries. None when absent or implausible (not within the last ten minutes).
std::optional<double> millisecondsSinceLaunch() {
    const char* text = std::getenv("KVR_LAUNCH_US");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const unsigned long long launched = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    if (now < 0 || launched > static_cast<unsigned long long>(now)) return std::nullopt;
    const double elapsed = double(static_cast<unsigned long long>(now) - launched) / 1000.0;
    if (elapsed > 10 * 60 * 1000.0) return std::nullopt;
    return elapsed;
}

std::string elapsedText() {
    char text[96];
    if (auto launched = millisecondsSinceLaunch()) {
        std::snprintf(text, sizeof text, "用时: %.1f ms (从进程启动到摘要)", *launched);
    } else {
        const double own =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstConstructor).count();
        std::snprintf(text, sizeof text, "用时: %.1f ms (从程序初始化到摘要)", own);
    }
    return text;
}

// Ends the process as a phone ends an app: the shared services are not torn down one by
// one, because their background work (the log upload pass, requests in flight) may still be
// running on the worker threads while static objects would be destroyed under it.
[[noreturn]] void leave(int status) {
    kvr::LogService::sharedLogService()->stopUploadLogTimer();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

double millisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstConstructor).count();
}

// Sandbox data, not secrets of the client: the sample accounts a person may sign in with.
void printSampleAccounts() {
    auto accounts = pf::Config::shared().strings("run.accounts");
    if (accounts.empty()) return;
    std::printf("示例账号 (密码 %s):\n", pf::Config::shared().string(kvr::KVRHeadlessRun::kPasswordKey).c_str());
    for (const auto& account : accounts) std::printf("  %s\n", account.c_str());
    std::fflush(stdout);
}

int printSummary(kvr::KVRHeadlessRun& run, int status) {
    if (status != 0) {
        std::fprintf(stderr, "kvr: %s\n", run.error().c_str());
        return status;
    }
    std::printf("%s%s\n", run.summary().c_str(), elapsedText().c_str());
    std::fflush(stdout);
    run.settle();
    return 0;
}

// The service clients' sign-in and the summary, without screens.
int runJob() {
    kvr::KVRHeadlessRun::Options options;
    options.username = pf::Config::shared().string(kvr::KVRHeadlessRun::kUsernameKey);
    options.password = pf::Config::shared().string(kvr::KVRHeadlessRun::kPasswordKey);
    auto run = kvr::KVRHeadlessRun::create(options);
    return printSummary(*run, run->run());
}

// Launches headless and prints the time to the first frame of the first screen shown (the
// first-install guide on a fresh home, else the sign-in screen); past a guide, passed as a
// person does, it stops once the sign-in screen has drawn its first frame too.
int runToFirstFrame() {
    auto delegate = kvr::KVRAppLaunch::launch();
    auto firstFrame = [&](const char* what) {
        auto window = delegate->window();
        if (!window || !ui::renderToImage(*window)) {
            std::fprintf(stderr, "kvr: the first frame could not be drawn\n");
            return false;
        }
        std::printf("%s: %.1f ms\n", what, millisecondsSinceStart());
        std::fflush(stdout);
        return true;
    };
    auto signIn = [&] { return kvr::KVRAppLaunch::showsSignInRoot(*delegate); };
    if (!kvr::KVRScreenDriver::runUntil([&] { return signIn() || kvr::KVRStartupWalk::showsFirstInstallGuide(); }, 10)) {
        std::fprintf(stderr, "kvr: neither the guide nor the sign-in screen came\n");
        return 1;
    }
    if (!signIn()) {
        if (!firstFrame("首帧 (引导页)")) return 1;
        if (!kvr::KVRStartupWalk::passFirstInstallGuide(10) || !kvr::KVRScreenDriver::runUntil(signIn, 10)) {
            std::fprintf(stderr, "kvr: the sign-in screen did not come after the guide\n");
            return 1;
        }
        return firstFrame("登录页首帧") ? 0 : 1;
    }
    return firstFrame("首帧") ? 0 : 1;
}

// The sample account named by --account: the first of "run.accounts" ("name phone role")
// whose name or phone begins with the text; none when nothing matches.
std::optional<std::pair<std::string, std::string>> sampleAccountNamed(const std::string& wanted) {
    for (const auto& entry : pf::Config::shared().strings("run.accounts")) {
        std::istringstream words(entry);
        std::string name, phone;
        words >> name >> phone;
        if (!wanted.empty() && (name.rfind(wanted, 0) == 0 || phone == wanted)) return std::make_pair(name, phone);
    }
    return std::nullopt;
}

// The sign-in screen of this edition takes students only: a teacher or an assistant is
// signed in through the service clients first, and the launch then restores that session.
bool signInTabletAccount(const std::string& account, std::uint64_t role) {
    if (account.empty()) return true;
    kvr::KVRHeadlessRun::Options signIn;
    signIn.username = account;
    signIn.password = pf::Config::shared().string(kvr::KVRHeadlessRun::kPasswordKey);
    signIn.role = role;
    auto run = kvr::KVRHeadlessRun::create(signIn);
    if (run->run() != 0) {
        std::fprintf(stderr, "kvr: %s\n", run->error().c_str());
        return false;
    }
    run->settle();
    return true;
}

// Launches, then hands the app the links it was opened with, as the phone does.
std::shared_ptr<kvr::AppDelegate> launchWithLinks(const std::vector<std::string>& links) {
    auto delegate = kvr::KVRAppLaunch::launch();
    for (const auto& link : links)
        if (!ui::ExternalURL::open(link)) std::fprintf(stderr, "kvr: the app did not take the link it was opened with\n");
    return delegate;
}

int runWalk(const std::string& screens, const std::string& phone, double stay, const std::string& tabletAccount,
            std::uint64_t tabletRole, const std::vector<std::string>& links, const std::string& scriptFile,
            const std::string& enterAfter, const std::string& classCode) {
    std::shared_ptr<kvr::KVRLessonScript> script;
    if (!scriptFile.empty()) {
        std::string why;
        script = std::make_shared<kvr::KVRLessonScript>(kvr::KVRLessonScript::load(scriptFile, &why));
        if (!why.empty()) {
            std::fprintf(stderr, "kvr: %s\n", why.c_str());
            return 2;
        }
    }
    if (!signInTabletAccount(tabletAccount, tabletRole)) return 1;
    launchWithLinks(links);
    kvr::KVRStartupWalk::Options options;
    options.signedIn = !tabletAccount.empty();
    options.phone = phone.empty() ? pf::Config::shared().string("run.phone") : phone;
    options.classroomStaySeconds = stay;
    options.lessonScript = script;
    options.enterAfterFile = enterAfter;
    options.password = pf::Config::shared().string(kvr::KVRHeadlessRun::kPasswordKey);
    options.screensDirectory = screens;
    options.classCode = classCode;
    kvr::KVRStartupWalk walk(options);
    std::size_t number = 0;
    bool reached = walk.run([&](const kvr::KVRStartupWalk::Step& step) {
        std::printf("%s\n", kvr::KVRStartupWalk::describe(step, ++number).c_str());
        std::fflush(stdout);
    });
    if (!reached) {
        std::fprintf(stderr, "kvr: 启动流程未完成: %s\n", walk.failure().c_str());
        return 1;
    }
    std::printf("课堂成员: %zu\n", walk.classroomMembers());
    // A listener signed nobody in: there is no course home to sum up.
    if (!classCode.empty()) return 0;
    kvr::KVRHeadlessRun::Options summary;
    auto run = kvr::KVRHeadlessRun::create(summary);
    return printSummary(*run, run->summarise());
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures (decoded pages, frames, surfaces of a screen) come and go in blocks of
    // megabytes on many threads. With the allocator's defaults its threshold for giving
    // such a block its own mapping rises after the first is freed, and each thread's arena
    // then keeps the freed blocks: a tablet teacher entering a lesson peaked 50-60 MB higher.
    // A fixed threshold hands every large block back when it is freed; four arenas at most.
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 4);
#endif
    pf::RunLoop::main().bindToCurrentThread();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string configFile, screens, account, lessonScript, enterAfter, classCode;
    bool firstFrame = false, job = false, desktopSound = false;
    double stay = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version") {
            std::printf("kvr %s\n", pf::Device::appVersion().c_str());
            return 0;
        }
        if (arg == "--config" && i + 1 < args.size())
            configFile = args[++i];
        else if (arg.rfind("--config=", 0) == 0)
            configFile = arg.substr(9);
        else if (arg == "--screens" && i + 1 < args.size())
            screens = args[++i];
        else if (arg == "--first-frame")
            firstFrame = true;
        else if (arg == "--job")
            job = true;
        else if (arg == "--sound")
            desktopSound = true;
        else if (arg == "--account" && i + 1 < args.size())
            account = args[++i];
        else if (arg == "--lesson-script" && i + 1 < args.size())
            lessonScript = args[++i];
        else if (arg == "--enter-after" && i + 1 < args.size())
            enterAfter = args[++i];
        else if (arg == "--class-code" && i + 1 < args.size())
            classCode = args[++i];
        else if (arg == "--stay" && i + 1 < args.size()) {
            char* end = nullptr;
            const std::string& text = args[++i];
            stay = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !(stay >= 0 && stay <= 3600)) stay = -1;
        }
    }
    // Teachers and assistants sign in on the tablet edition only.
    const bool padAccount = account.rfind("teacher", 0) == 0 || account.rfind("assistant", 0) == 0;
    const bool deviceGiven = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--device" || a.rfind("--device=", 0) == 0;
    });
    if (padAccount && !deviceGiven) {
        args.push_back("--device");
        args.push_back("pad");
    }
    std::string error;
    auto shellOptions = ui::parseShellOptions(args, &error);
    if (stay < 0) error = "--stay takes seconds from 0 to 3600";
    if (configFile.empty() || !shellOptions || stay < 0) {
        if (!error.empty()) std::fprintf(stderr, "kvr: %s\n", error.c_str());
        std::fprintf(stderr,
                     "usage: kvr --version | kvr --home DIR --config FILE [--device phone|phone-large|pad] "
                     "[--headless] [--screens DIR] [--first-frame] [--job] [--account NAME] [--stay SECONDS] "
                     "[--lesson-script FILE] [--enter-after FILE] [--class-code CODE] [--open-url LINK] [--sound]\n");
        return 2;
    }
    if (!job) kvr::KVRAppLaunch::prepareFirstScreenFonts();
    if (!pf::AppFolders::configure(argc, argv)) {
        std::fprintf(stderr, "kvr: the home folder cannot be made\n");
        return 1;
    }
    // The image picker's camera takes the media engine's test card.
    pf::installTestCardCamera();
    if (!pf::Config::shared().loadFile(configFile, &error)) {
        std::fprintf(stderr, "kvr: %s: %s\n", configFile.c_str(), error.c_str());
        return 1;
    }
    // Sign-in, restore and role switches log into the signalling relay from here on.
    kvr::LoginHandler::install();
    std::string phone, tabletAccount, windowAccount;
    std::uint64_t windowRole = 4;
    const std::uint64_t tabletRole = account.rfind("teacher", 0) == 0 ? 1 : 3;
    if (!account.empty()) {
        auto sample = sampleAccountNamed(account);
        if (!sample) {
            std::fprintf(stderr, "kvr: no sample account named \"%s\"\n", account.c_str());
            return 2;
        }
        phone = sample->second;
        if (padAccount) tabletAccount = sample->first;
        // A student or a parent signs in on the phone's screens when walking; the window
        // opens signed in instead, as a tablet account's does.
        if (sample->first.rfind("student", 0) == 0) windowAccount = sample->first, windowRole = 4;
        else if (sample->first.rfind("parent", 0) == 0) windowAccount = sample->first, windowRole = 2;
        std::printf("账号: %s (%s)\n", sample->first.c_str(), sample->second.c_str());
    }
    if (job) leave(runJob());
    ui::configureScreenForDevice(shellOptions->device);
    // Date data, the stored items and the guide's picture, while the launch runs.
    kvr::KVRAppLaunch::warmUpInBackground();
    // A tablet's screen comes up landscape, held that way: the device, the status bar and
    // the allowed orientations must all say so, or the first turn would swap its sides.
    if (shellOptions->device == ui::ShellDevice::Pad) {
        kvr::SupportedInterfaceOrientations::sharedInstance().setOrientationMask(
            ui::InterfaceOrientationMaskLandscape);
        ui::Device::currentDevice().setOrientation(ui::DeviceOrientation::LandscapeLeft);
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight);
    }
    if (firstFrame) leave(runToFirstFrame());
    printSampleAccounts();
    std::string why;
    auto shell = ui::DesktopShell::open(*shellOptions, &why);
    if (!shell) {
        std::printf("无窗口运行 (%s)\n", why.c_str());
        // The phone's sign-in screen takes students only; a parent listens in by the lesson's
        // class code from the sign-in screen's parent panel (the run's sample code unless
        // --class-code names another).
        if (windowRole == 2) {
            if (classCode.empty()) classCode = pf::Config::shared().string("run.classCode");
            if (classCode.empty()) {
                std::fprintf(stderr, "kvr: 家长账号无窗口运行要听课码 (--class-code)\n");
                leave(2);
            }
        } else {
            classCode.clear();
        }
        // Kept to the end: leave() ends the process without unwinding.
        static std::unique_ptr<ui::ShellSound> sound;
        if (desktopSound) sound = ui::ShellSound::open();
        leave(runWalk(screens, phone, stay, tabletAccount, tabletRole, shellOptions->openURLs, lessonScript, enterAfter,
                      classCode));
    }
    // Web pages run in the real engine on the window's display.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        ui::WebEngine::setProxyURL(pf::Config::shared().string("web.proxy"));
        std::string engineWhy;
        if (!ui::WebEngine::start(display, &engineWhy)) std::printf("网页引擎未启动 (%s)\n", engineWhy.c_str());
    }
    // The window opens signed in as the named account, whose home lists the lesson to
    // enter: a tablet account as in the walk, a student or a parent in their role.
    if (!signInTabletAccount(tabletAccount.empty() ? windowAccount : tabletAccount,
                             tabletAccount.empty() ? windowRole : tabletRole))
        leave(1);
    launchWithLinks(shellOptions->openURLs);
    std::printf("窗口已打开；关闭窗口即退出\n");
    std::fflush(stdout);
    shell->run();
    shell.reset();
    ui::WebEngine::shutdown();
    leave(0);
}
