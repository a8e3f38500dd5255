// The scripted start-up against the sandbox, the screen driver on a small screen of its
// own, a picture of every root at phone and pad sizes, and the app in its real window.

#include "AppLaunchFixture.h"


#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomePageMainSplitViewControllerForPad.h"
#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageDownloader.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "KVRTAVPhone/KVRScreenDriver.h"
#include "KVRTAVPhone/KVRStartupWalk.h"
#include "PublicUIClass/Panels/Notices/BannersComboView.h"
#include "Platform/Shell/DesktopShell.h"
#include "Platform/Testing/ShellEvents.h"
#include "Platform/Testing/VirtualDisplay.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/TextField.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "sandbox/lib/MediaRelay.h"
#include "sandbox/lib/SignalRelay.h"

namespace kvr::testing {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

bool nearPixel(Pixel a, Pixel b, int tolerance = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

// With the sandbox's signalling and media relays beside it, so the walk can enter a lesson.
class StartupWalkTest : public AppLaunchFixture {
protected:
    void SetUp() override {
        AppLaunchFixture::SetUp();
        signalRelay_ = sandbox::SignalRelay::createForSandbox(*server_, pf::Config::shared().string("signalling.appId"));
        mediaRelay_ = sandbox::MediaRelay::createForSandbox(*server_);
        std::string error;
        ASSERT_TRUE(signalRelay_->start(0, &error)) << error;
        ASSERT_TRUE(mediaRelay_->start(0, &error)) << error;
        ASSERT_TRUE(pf::Config::shared().mergeText(signalRelay_->clientConfigText()));
        ASSERT_TRUE(pf::Config::shared().mergeText(mediaRelay_->clientConfigText()));
    }
    void TearDown() override {
        // The walk's sign-in logged the shared signalling session in: log it out before its
        // relay goes, or its reconnect prompt would come up in a later test.
        auto session = DorezAzaZoridad::shareInstance();
        if (session->isOnline()) {
            session->logoutSuccessFailed(nullptr, nullptr);
            pf::testing::runUntil([&] { return !session->isOnline(); }, 5);
        }
        if (mediaRelay_) mediaRelay_->stop();
        if (signalRelay_) signalRelay_->stop();
        AppLaunchFixture::TearDown();
    }
    std::shared_ptr<sandbox::SignalRelay> signalRelay_;
    std::shared_ptr<sandbox::MediaRelay> mediaRelay_;
};

TEST_F(StartupWalkTest, WalksFromTheLaunchToTheThreeTabRoot) {
    launch();
    KVRStartupWalk::Options options;
    options.phone = "13800000004";
    options.password = kPassword;
    options.screensDirectory = pf::testing::freshDirectory("StartupWalk");
    // Each step waits as long as a test's default wait grows under the thread sanitizer.
    options.stepTimeoutSeconds *= pf::testing::waitScale();
    options.classroomEntryTimeoutSeconds *= pf::testing::waitScale();
    // The replay is pictured once it has played a second and a half, not the five seconds
    // of a person's walk: it has started playing all the same.
    options.replayPictureSeconds = 1.5;
    KVRStartupWalk walk(options);
    std::vector<std::string> lines;
    bool reached = walk.run([&](const KVRStartupWalk::Step& s) {
        lines.push_back(KVRStartupWalk::describe(s, lines.size() + 1));
    });
    // A first launch: the guide is swiped through and entered, no ad is stored yet, the
    // sign-in screen comes, each step that showed with its picture.
    ASSERT_GE(walk.steps().size(), 4u);
    EXPECT_EQ(lines[0], "步骤 1 引导页: 完成 (已划过) [01-guide.png]");
    EXPECT_EQ(lines[1], "步骤 2 启动广告: 完成 (未显示)");
    EXPECT_EQ(lines[2], "步骤 3 登录页: 完成 (LoginViewControllerFor_iPhone) [03-sign-in.png]");
    for (const auto& s : walk.steps())
        if (!s.picture.empty()) EXPECT_TRUE(std::filesystem::exists(s.picture)) << s.name;
    // Each picture shows its own step: the guide and the notice are not the sign-in screen.
    const auto guidePicture = pf::FileManager::contentsAtPath(walk.steps()[0].picture);
    const auto signInPicture = pf::FileManager::contentsAtPath(walk.steps()[2].picture);
    ASSERT_TRUE(guidePicture && signInPicture);
    EXPECT_NE(*guidePicture, *signInPicture);
    if (walk.steps()[3].detail == "已关闭") {
        ASSERT_FALSE(walk.steps()[3].picture.empty());
        EXPECT_NE(pf::FileManager::contentsAtPath(walk.steps()[3].picture), signInPicture);
    }

    ASSERT_TRUE(reached) << walk.failure();
    // From the root it goes on to the course home with the sample week, uncovered, from
    // there to the calendar, the user centre, back on the home into the lesson in
    // progress, and last to the replay of a finished lesson, pictured mid-way.
    const auto& steps = walk.steps();
    ASSERT_GE(steps.size(), 6u);
    const std::size_t last = steps.size() - 1;
    const auto& home = steps[last - 4];
    EXPECT_EQ(steps[last - 5].name, "主界面");
    EXPECT_EQ(home.name, "课程首页");
    EXPECT_EQ(home.detail, "5 节课, 2 个课程包");
    char homePicture[32];
    std::snprintf(homePicture, sizeof homePicture, "%02zu-course-home.png", last - 3);
    EXPECT_EQ(std::filesystem::path(home.picture).filename(), homePicture);
    const auto& calendar = steps[last - 3];
    EXPECT_EQ(calendar.name, "课程日历");
    EXPECT_EQ(calendar.detail.rfind("今天 ", 0), 0u) << calendar.detail;
    // Then the user centre with the student's header, and its picture.
    const auto& centre = steps[last - 2];
    EXPECT_EQ(centre.name, "个人中心");
    EXPECT_EQ(centre.detail, "小明");
    EXPECT_FALSE(centre.picture.empty());
    EXPECT_EQ(steps[last - 1].name, "进入课堂");
    EXPECT_EQ(steps[last - 1].detail.rfind("CR1004 二元一次方程组, ", 0), 0u) << steps[last - 1].detail;
    EXPECT_EQ(steps[last].name, "课程回放");
    EXPECT_EQ(steps[last].detail.rfind("CR1001 一元一次方程（一）, 00:0", 0), 0u) << steps[last].detail;
    EXPECT_FALSE(steps[last].picture.empty());
    EXPECT_GE(walk.classroomMembers(), 1u);
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid(), "40001");
    for (const auto& line : lines) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

// The next start shows the launch ad the first stored: the walk pictures it once its image
// has faded in, unlike the sign-in screen after it. (No account is typed: the walk stops at
// the sign-in button.)
TEST_F(StartupWalkTest, PicturesTheLaunchAdOfTheNextStart) {
    markInstalled();
    launch();
    ASSERT_TRUE(pf::testing::runUntil(
        [&] {
            auto ads = TAVCommonModuleData::sharedTAVCommonModuleData()->getLocalAdverisementModelList(3);
            return !ads.empty() && ads.front()->imgUrl() &&
                   ui::ImageDownloader::sharedDownloader().diskImageExistsForURL(*ads.front()->imgUrl());
        },
        10));
    delegate_.reset();
    ui::Application::shared().reset();
    launch();
    KVRStartupWalk::Options options;
    options.screensDirectory = pf::testing::freshDirectory("StartupWalkAd");
    options.stepTimeoutSeconds *= pf::testing::waitScale();
    KVRStartupWalk walk(options);
    std::vector<std::string> lines;
    EXPECT_FALSE(walk.run([&](const KVRStartupWalk::Step& s) {
        lines.push_back(KVRStartupWalk::describe(s, lines.size() + 1));
    }));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "步骤 1 引导页: 完成 (未显示)");
    EXPECT_EQ(lines[1], "步骤 2 启动广告: 完成 (已结束) [02-launch-ad.png]");
    const auto adPicture = pf::FileManager::contentsAtPath(walk.steps()[1].picture);
    const auto signInPicture = pf::FileManager::contentsAtPath(walk.steps()[2].picture);
    ASSERT_TRUE(adPicture && signInPicture);
    EXPECT_NE(*adPicture, *signInPicture);
}

// A screen with what the driver looks for, to show it finds, types and taps for real.
class DriverProbeScreen : public BaseViewController {
public:
    static std::shared_ptr<DriverProbeScreen> create() { return ui::make<DriverProbeScreen>(); }
    KVR_CLASS_NAME(DriverProbeScreen)

    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        field = ui::TextField::create(ui::Rect(20, 100, 300, 44));
        field->setPlaceholder(KVRStartupWalk::kPasswordPlaceholder);
        field->addTargetActionForControlEvents([this](ui::Control&) { ++edits; }, ui::ControlEventEditingChanged);
        button = ui::Button::create(ui::Rect(20, 200, 300, 44));
        button->setTitleForState(KVRStartupWalk::kSignInTitle, ui::ControlStateNormal);
        button->addTargetActionForControlEvents([this](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
        view()->addSubview(field);
        view()->addSubview(button);
    }

    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Button> button;
    int edits = 0, taps = 0;

protected:
    DriverProbeScreen() = default;
};

TEST(KVRScreenDriverTest, FindsTypesAndTapsThroughTheWindow) {
    ui::Application::shared().reset();
    auto window = ui::Window::create(ui::Rect(0, 0, 375, 667));
    auto screen = DriverProbeScreen::create();
    window->setRootViewController(BaseNavigationController::initWithRootViewController(screen));
    window->makeKeyAndVisible();
    ui::View::layoutAllWindows();

    EXPECT_EQ(KVRScreenDriver::screenOfClass("DriverProbeScreen"), screen);
    EXPECT_EQ(KVRScreenDriver::screenOfClass("BaseViewController"), nullptr) << "an unregistered class is itself only";
    ScreenClassRegistry::registerClass("DriverProbeScreen", "BaseViewController");
    EXPECT_EQ(KVRScreenDriver::screenOfClass("BaseViewController"), screen) << "a registered subclass counts";
    ScreenClassRegistry::unregisterClass("DriverProbeScreen");
    EXPECT_EQ(KVRScreenDriver::screenOfClass("LoginViewControllerFor_iPhone"), nullptr);
    EXPECT_EQ(KVRScreenDriver::textFieldWithPlaceholder(KVRStartupWalk::kPasswordPlaceholder), screen->field);
    EXPECT_EQ(KVRScreenDriver::textFieldWithPlaceholder(KVRStartupWalk::kPhonePlaceholder), nullptr);
    EXPECT_EQ(KVRScreenDriver::buttonWithTitle(KVRStartupWalk::kSignInTitle), screen->button);
    EXPECT_EQ(KVRScreenDriver::viewOfClass("TextField"), screen->field) << "a platform class by its type's name";

    ASSERT_TRUE(KVRScreenDriver::typeIntoField(*screen->field, "ab密1"));
    EXPECT_EQ(screen->field->text(), "ab密1");
    EXPECT_EQ(screen->edits, 4) << "one key a character";
    EXPECT_TRUE(KVRScreenDriver::tap(*screen->button));
    EXPECT_EQ(screen->taps, 1);
    screen->button->setHidden(true);
    EXPECT_EQ(KVRScreenDriver::buttonWithTitle(KVRStartupWalk::kSignInTitle), nullptr) << "hidden views are not seen";

    // A screen that is not one of the system's named classes goes by its type's name.
    auto ad = LaunchAdViewController::showWithAdFrameSetAdImageShowFinish({}, nullptr, nullptr);
    window->setRootViewController(ad);
    EXPECT_EQ(KVRScreenDriver::screenOfClass("LaunchAdViewController"), ad);
    window->setHidden(true);
    ui::Application::shared().reset();
}

class RootGalleryTest : public AppLaunchFixture {};

TEST_F(RootGalleryTest, EveryRootAtPhoneAndPadSizes) {
    const std::string dir = pf::testing::freshDirectory("RootGallery");
    for (auto device : {ui::ShellDevice::Phone, ui::ShellDevice::Pad}) {
        const char* kind = device == ui::ShellDevice::Phone ? "phone" : "pad";
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        ui::configureScreenForDevice(device);
        markInstalled();
        launch();
        auto window = delegate_->window();
        ASSERT_TRUE(window);
        ui::Size size = window->bounds().size;
        // Signed out, the sandbox's upgrade notice pops up over the window whenever its reply
        // arrives: it is closed first, so that the roots below are seen without it.
        pf::testing::runUntil(
            [] { return KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag) != nullptr; }, 5);
        if (auto notice = std::dynamic_pointer_cast<BannersComboView>(
                KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag))) {
            notice->dismissComboView();
            ASSERT_TRUE(pf::testing::runUntil([&] { return notice->superview() == nullptr; }));
        }

        // The sign-in root: the window is the screen's size, the screen fills it.
        auto image = ui::renderToImage(*window, 1, true);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), int(size.width));
        EXPECT_TRUE(ui::render(*window, dir + "/" + kind + "-sign-in.png", 1));

        pf::NotificationCenter::defaultCenter().postNotificationName(AppDelegate::kSetRootViewControllerNotification);
        ASSERT_TRUE(tabs());
        const char* names[] = {"course", "messages", "ucenter"};
        for (long tab = 0; tab < 3; ++tab) {
            tabs()->setSelectedIndex(tab);
            ui::View::layoutAllWindows();
            image = ui::renderToImage(*window, 1, true);
            ASSERT_TRUE(image);
            // A tab is a navigation screen, but a tablet's tabs are split views: a list at the
            // left, the chosen pane with its own bar at the right.
            auto tabRoot = tabs()->viewControllers()[std::size_t(tab)];
            const bool split = std::dynamic_pointer_cast<ui::NavigationController>(tabRoot) == nullptr;
            EXPECT_EQ(split, device == ui::ShellDevice::Pad);
            const int barX = split ? int(size.width) - 3 : 2;
            // The bar's plain f5f5f5 background at the foot, the navigation bar's f7f7f7 at the
            // top, and an empty page of the base background between them: nothing that pretends
            // to be content. The selected tab's title is drawn dark in the bar.
            EXPECT_TRUE(nearPixel(image->rgbaAtPixel(2, int(size.height) - 3), Pixel{0xf5, 0xf5, 0xf5, 255}));
            EXPECT_TRUE(nearPixel(image->rgbaAtPixel(barX, 40), Pixel{0xf7, 0xf7, 0xf7, 255}));
            // (The course home and the user centre draw their own rows; their galleries check them.)
            for (int y = 80; tab == 1 && y < int(size.height) - 60; y += 37)
                EXPECT_TRUE(nearPixel(image->rgbaAtPixel(int(size.width) / 2, y), Pixel{0xf7, 0xf7, 0xf7, 255})) << y;
            auto item = tabs()->tabBar()->items()[std::size_t(tab)];
            ASSERT_TRUE(split || !tabRoot->childViewControllers().empty());
            auto tabScreen = split ? tabRoot : tabRoot->childViewControllers()[0];
            EXPECT_EQ(item->title(), tabScreen->tabBarItem()->title());
            int darkest = 255;
            ui::Float slot = size.width / 3;
            for (int x = int(slot * tab); x < int(slot * (tab + 1)); ++x)
                for (int y = int(size.height) - 49; y < int(size.height); ++y)
                    darkest = std::min(darkest, int(image->rgbaAtPixel(x, y)[1]));
            EXPECT_LT(darkest, 200) << "the tab's title is drawn";
            EXPECT_TRUE(ui::render(*window, dir + "/" + kind + "-root-" + names[tab] + ".png", 1));
        }
    }
}

// Pixels of the rectangle that are neither white nor the screen's plain background.
int drawnPixels(const ui::Image& image, int x0, int y0, int x1, int y1) {
    int drawn = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const Pixel p = image.rgbaAtPixel(x, y);
            if (!nearPixel(p, Pixel{255, 255, 255, 255}, 12) && !nearPixel(p, Pixel{0xf7, 0xf7, 0xf7, 255}, 12) &&
                !nearPixel(p, Pixel{0xf5, 0xf5, 0xf5, 255}, 12))
                ++drawn;
        }
    return drawn;
}

TEST_F(RootGalleryTest, APadsCourseHomeShowsTheLogoThenAPackageBesideItsList) {
    const std::string dir = pf::testing::freshDirectory("PadCourseHome");
    ui::configureScreenForDevice(ui::ShellDevice::Pad);
    markInstalled();
    storeSignedIn("student01");
    launch();
    ASSERT_TRUE(tabs());
    auto split = std::dynamic_pointer_cast<CourseHomePageMainSplitViewControllerForPad>(tabs()->viewControllers()[0]);
    ASSERT_TRUE(split) << "the home tab is the split view";
    EXPECT_EQ(split->tabBarItem()->title(), "我的课程");
    EXPECT_TRUE(split->tabBarItem()->image());
    EXPECT_TRUE(split->tabBarItem()->selectedImage());
    EXPECT_EQ(tabs()->tabBar()->items()[0]->title(), "我的课程");

    ui::View::layoutAllWindows();
    auto home = split->homePage();
    ASSERT_TRUE(home);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !home->allSketchList().empty(); }, 10));
    // The first visit's notice is put away, as the user does, so the columns are seen.
    pf::testing::runUntil(
        [] { return KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag) != nullptr; }, 3);
    if (auto notice = std::dynamic_pointer_cast<BannersComboView>(
            KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag))) {
        notice->dismissComboView();
        ASSERT_TRUE(pf::testing::runUntil([&] { return notice->superview() == nullptr; }));
    }

    auto detail = split->detailNavigationController();
    ASSERT_TRUE(detail);
    ASSERT_FALSE(detail->viewControllers().empty());
    EXPECT_EQ(ScreenClassRegistry::classNameOf(*detail->viewControllers().front()), "DefaultLogoViewControllerForPad");

    auto window = delegate_->window();
    const ui::Size size = window->bounds().size;
    // The detail column starts right of the 360-point list; its content stops above the tab bar.
    const int x0 = 361, y0 = 64, x1 = int(size.width), y1 = int(size.height) - 49;
    auto image = ui::renderToImage(*window, 1, true);
    ASSERT_TRUE(image);
    EXPECT_TRUE(ui::render(*window, dir + "/pad-home-logo.png", 1));
    EXPECT_GT(drawnPixels(*image, x0, y0, x1, y1), 50) << "the logo is drawn in the detail column";
    EXPECT_GT(drawnPixels(*image, 0, y0, 360, y1), 500) << "the list is drawn in the master column";

    // A package row: its detail takes the right column, over the logo page.
    home->tableViewDidSelectRowAtIndexPath(*home->mainTableView(), ui::IndexPath::indexPathForRowInSection(0, 1));
    ASSERT_TRUE(pf::testing::runUntil(
        [&] {
            auto shown = split->detailNavigationController();
            auto top = shown ? shown->topViewController() : nullptr;
            return top && ScreenClassRegistry::classNameOf(*top) == "SketchDetailViewControllerForPad" &&
                   top->view()->window() && !shown->viewControllers().front()->view()->window();
        },
        10));
    pf::testing::runFor(1.0);
    ui::View::layoutAllWindows();
    image = ui::renderToImage(*window, 1, true);
    ASSERT_TRUE(image);
    EXPECT_TRUE(ui::render(*window, dir + "/pad-home-package.png", 1));
    EXPECT_GT(drawnPixels(*image, x0, y0, x1, y1), 500) << "the package's detail is drawn in the detail column";
}

Pixel shownPixel(const ui::DesktopShell& shell, ui::Point p) {
    const std::uint32_t v = pf::testing::windowPixel(shell, p);
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255};
}

// The window draws through SDL's software renderer here: its GL renderer loads Mesa and its
// compiler after the process started, whose thread-local storage the leak checker, walking
// every thread at exit, now and then crashed on (more often the busier the machine). What
// this test checks, clicks, typing and frames, is the same either way.
class AppWindowTest : public AppLaunchFixture {
protected:
    void SetUp() override {
        AppLaunchFixture::SetUp();
        // The renderer, and the window surface under it (which SDL would back with GL too).
        for (auto [name, value] : {std::pair{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}}) {
            const char* was = std::getenv(name);
            savedSdlHints_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            ::setenv(name, value, 1);
        }
    }
    void TearDown() override {
        for (const auto& [name, was] : savedSdlHints_) {
            if (was) ::setenv(name, was->c_str(), 1);
            else ::unsetenv(name);
        }
        savedSdlHints_.clear();
        AppLaunchFixture::TearDown();
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> savedSdlHints_;
};

TEST_F(AppWindowTest, SignsInByClicksAndTypingInTheRealWindow) {
    pf::testing::VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no virtual X display: " << x.whyNot();
    pf::testing::DisplayEnvironment env(x.display());
    std::string why;
    auto shell = ui::DesktopShell::open({}, &why);
    ASSERT_TRUE(shell) << why;
    markInstalled();
    launch();
    ASSERT_TRUE(shell->runFor(0.5));
    ASSERT_TRUE(KVRAppLaunch::showsSignInRoot(*delegate_));
    auto centre = [](const std::shared_ptr<ui::View>& v) {
        ui::Rect b = v->bounds();
        return v->convertPointToView({b.midX(), b.midY()}, nullptr);
    };
    // Waits end as soon as they are met; their bound leaves a loaded machine ten seconds.
    auto waitFor = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) shell->runFor(0.05);
    };
    auto noticeShows = [] {
        return KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag) != nullptr;
    };
    // Signed out, the sandbox's upgrade notice pops up over the sign-in screen: close it.
    waitFor(noticeShows);
    auto notice = std::dynamic_pointer_cast<BannersComboView>(
        KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag));
    ASSERT_TRUE(notice && notice->closeButton()) << "the upgrade notice of a signed-out launch";
    // It takes no clicks while it fades in, so click once it has.
    waitFor([&] { return !notice->layer()->isInteractionBlockedByAnimation(); });
    EXPECT_TRUE(shell->writePNG(pf::testing::outputDirectory() + "/app-window-notice.png"));
    pf::testing::pushClick(*shell, centre(notice->closeButton()));
    waitFor([&] { return !noticeShows(); });
    ASSERT_FALSE(noticeShows()) << "closed by a click";
    // Its fade-out ends; then the window settles and draws nothing more while idle.
    waitFor([&] { return !notice->superview(); });
    // An idle window draws nothing: it settles into quiet spells of 0.3 s, two in a row.
    // Every task the main loop runs draws a frame, so a late reply on a loaded machine
    // breaks a spell; a window that kept drawing would never have one.
    int quiet = 0;
    for (int i = 0; i < 30 * pf::testing::waitScale() && quiet < 2; ++i) {
        auto before = shell->frameCount();
        shell->runFor(0.3);
        quiet = shell->frameCount() == before ? quiet + 1 : 0;
    }
    EXPECT_EQ(quiet, 2) << "an idle window draws nothing";
    // The app's window drawn: the sign-in screen fills the desktop window.
    EXPECT_TRUE(shell->writePNG(pf::testing::outputDirectory() + "/app-window-sign-in.png"));
    EXPECT_TRUE(nearPixel(shownPixel(*shell, {187, 560}), Pixel{0xf7, 0xf7, 0xf7, 255}))
        << "the window shows the screen's base background";

    auto phone = KVRScreenDriver::textFieldWithPlaceholder(KVRStartupWalk::kPhonePlaceholder);
    auto password = KVRScreenDriver::textFieldWithPlaceholder(KVRStartupWalk::kPasswordPlaceholder);
    ASSERT_TRUE(password && phone) << "the password panel's fields";
    auto type = [&](const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        field->setText("");
        pf::testing::pushClick(*shell, centre(field));
        shell->runFor(0.2);
        for (char c : text) pf::testing::pushText(std::string(1, c));
        shell->runFor(0.3);
        EXPECT_EQ(field->text(), text);
    };
    type(phone, "13800000004");
    auto button = KVRScreenDriver::buttonWithTitle(KVRStartupWalk::kSignInTitle);
    ASSERT_TRUE(button);
    // A wrong password first: the server's refusal shows in the window, in its dark toast.
    type(password, "not-the-password");
    pf::testing::pushClick(*shell, centre(button));
    auto refusalShown = [] {
        for (const auto& w : ui::Application::shared().windows())
            if (auto hud = ProgressHUD::HUDForView(w); hud && !w->isHidden() && hud->detailsLabelText() == "账号/密码错误")
                return true;
        return false;
    };
    waitFor(refusalShown);
    ASSERT_TRUE(refusalShown()) << "the refusal is on a window on screen";
    shell->runFor(0.4);
    EXPECT_TRUE(shell->writePNG(pf::testing::outputDirectory() + "/app-window-wrong-password.png"));
    const Pixel toast = shownPixel(*shell, {140, 312});
    EXPECT_TRUE(toast[0] < 0x60 && toast[1] < 0x60 && toast[2] < 0x60) << int(toast[0]) << " " << int(toast[1]);
    waitFor([&] { return !refusalShown(); });
    shell->runFor(0.5);
    type(password, kPassword);
    pf::testing::pushClick(*shell, centre(button));
    for (int i = 0; i < 100 && !tabs(); ++i) shell->runFor(0.1);
    ASSERT_TRUE(tabs()) << "the click signed in and the root switched";
    shell->runFor(0.3);
    // The course home shows the signed-in user's notice over the root: closed by a click too.
    for (int i = 0; i < 30 && !KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag); ++i)
        shell->runFor(0.05);
    if (auto homeNotice = std::dynamic_pointer_cast<BannersComboView>(
            KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag))) {
        for (int i = 0; i < 40 && homeNotice->superview(); ++i) {
            if (homeNotice->closeButton()) pf::testing::pushClick(*shell, centre(homeNotice->closeButton()));
            shell->runFor(0.1);
        }
    }
    EXPECT_TRUE(shell->writePNG(pf::testing::outputDirectory() + "/app-window-root.png"));
    EXPECT_TRUE(nearPixel(shownPixel(*shell, {2, ui::Screen::mainScreen().bounds().height() - 3}),
                          Pixel{0xf5, 0xf5, 0xf5, 255}));
    shell.reset();
}

}  // namespace
}  // namespace kvr::testing
