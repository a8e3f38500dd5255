#include "KVRTAVPhone/KVRStartupWalk.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "Platform/UI/Button.h"
#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "CourseHandle/DoodleMainManager.h"
#include "KVRTAVPhone/KVRLessonScript.h"
#include "KVRTAVPhone/KVRScreenDriver.h"
#include "PublicUIClass/Panels/Notices/BannersComboView.h"
#include "PublicUIClass/Panels/Guides/FirstInstallPageView.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "BaseDatas/Model/PullParams.h"
#include "TAVCourse/Home/BaseCourseHomePageMainViewController.h"
#include "CourseCalendar/Classes/ViewControllers/CourseCalendarListViewController.h"
#include "CourseCalendar/Classes/Views/Views/CourseCalendarListInfoView.h"
#include "TAVUCenter/Cells/PersonalHeaderView.h"
#include "TAVUCenter/Pad/MyInformationMainViewController.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/TableView.h"
#include "CourseBase/InCourseLoadingView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/RecentCourseCell.h"
#include "TAVCourse/Home/CourseHomeHandOver.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "Base/Routing/RouteHelper.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/NavigationItem.h"

namespace kvr {

namespace {

// The notice pop-up over the key window, when one shows.
std::shared_ptr<BannersComboView> startupWalkNotice() {
    return std::dynamic_pointer_cast<BannersComboView>(KVRScreenDriver::visibleViewWithTag(BannersComboView::kBannersComboViewTag));
}

// Taps the notice's close button until the notice is gone; false when it stays or has no
// close button (a forced upgrade).
bool startupWalkCloseNotice(double wait) {
    auto notice = startupWalkNotice();
    if (!notice) return true;
    // Gone once its fade-out has ended and it left the window.
    return KVRScreenDriver::runUntil(
        [&] {
            if (!notice->superview()) return true;
            const auto& close = notice->closeButton();
            // Not while it fades in or out: a tap then goes through to whatever lies
            // under the button.
            if (startupWalkNotice() && close && !close->isHidden() &&
                !notice->layer()->isInteractionBlockedByAnimation())
                KVRScreenDriver::tap(*close);
            return false;
        },
        wait);
}

using Driver = KVRScreenDriver;

// What comes over the screen by itself while the walk goes on, answered before the walk's
// next tap as a person would, or the tap would land on it: the notice pop-up, which may
// come late on a slow line (closed), and the signalling session's reconnect prompt after
// the service was out of reach (its "确定" logs in again). True once neither shows.
bool startupWalkUncover(double wait) {
    return Driver::runUntil(
        [&] {
            if (startupWalkNotice()) {
                startupWalkCloseNotice(wait);
                return false;
            }
            if (Driver::labelWithText(KVRStartupWalk::kReconnectPromptText)) {
                if (auto retry = Driver::buttonWithTitle(KVRStartupWalk::kReconnectPromptRetry)) Driver::tap(*retry);
                return false;
            }
            return true;
        },
        wait);
}

// A tap on what the screen shows once nothing covers it.
bool startupWalkTap(ui::View& view, double wait) { return startupWalkUncover(wait) && Driver::tap(view); }

// A tap that opens a screen: when the screen has not come and a late notice or prompt came
// over it meanwhile (the tap met it on its way in), that is answered and the tap made again,
// as a person would. True once `opened` holds.
bool startupWalkTapOpening(ui::View& view, const std::function<bool()>& opened, double wait) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!startupWalkTap(view, wait)) return false;
        bool covered = false;
        Driver::runUntil(
            [&] {
                if (opened()) return true;
                covered = startupWalkNotice() || Driver::labelWithText(KVRStartupWalk::kReconnectPromptText);
                return covered;
            },
            wait);
        if (opened()) return true;
        if (!covered) return false;
    }
    return false;
}

// Whether what the view shows has come to rest: no animation on any layer of it, and no
// scroll view in it moving or between pages.
bool startupWalkSettled(ui::View& view) {
    if (!view.layer()->animationKeys().empty()) return false;
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(&view)) {
        if (scroll->isDragging() || scroll->isDecelerating()) return false;
        const ui::Float width = scroll->bounds().size.width;
        if (scroll->isPagingEnabled() && width > 0) {
            const ui::Float offset = scroll->contentOffset().x / width;
            if (std::fabs(offset - std::round(offset)) > 0.01) return false;
        }
    }
    for (const auto& sub : view.subviews())
        if (sub && !startupWalkSettled(*sub)) return false;
    return true;
}

bool startupWalkAtRoot() {
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(Driver::screenOfClass("BaseTabBarViewController"));
    return tabs && tabs->viewControllers().size() == 3;
}

// The course home of the first tab once both of its lists have answered.
std::shared_ptr<BaseCourseHomePageMainViewController> startupWalkLoadedHome() {
    // A tablet's home page is the master column of its split view.
    auto screen = Driver::screenOfClass(ui::Screen::mainScreen().isPad() ? "CourseHomePageMainViewControllerForPad"
                                                                         : "CourseHomePageMainViewControllerForPhone");
    auto home = std::dynamic_pointer_cast<BaseCourseHomePageMainViewController>(screen);
    if (!home || !home->isViewLoaded()) return nullptr;
    return home->allSketchListParam()->pageNo() >= 2 && home->moreBtnEnable() ? home : nullptr;
}

// Steps through the homework guide and closes the notice pop-up that a first visit of the
// home shows over it, as a person would; true once neither covers the home.
bool startupWalkUncoverHome(double wait) {
    return Driver::runUntil(
        [&] {
            if (!startupWalkUncover(wait)) return false;
            auto guide = std::dynamic_pointer_cast<LeaderView>(Driver::viewOfClass("LeaderView"));
            if (guide && guide->window()) {
                auto buttons = guide->itemButtons();
                if (buttons.empty()) guide->close();
                else Driver::tap(*buttons.front());
                return false;
            }
            return true;
        },
        wait);
}

}  // namespace

std::string KVRStartupWalk::picture(const std::string& name, std::size_t number) {
    if (options_.screensDirectory.empty()) return {};
    auto window = Driver::frontWindow();
    if (!window) return {};
    std::error_code ec;
    std::filesystem::create_directories(options_.screensDirectory, ec);
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", number ? number : steps_.size() + 1);
    std::string path = options_.screensDirectory + "/" + prefix + name + ".png";
    return ui::render(*window, path) ? path : std::string();
}

bool KVRStartupWalk::finish(Step step, const std::function<void(const Step&)>& onStep) {
    steps_.push_back(std::move(step));
    if (onStep) onStep(steps_.back());
    return steps_.back().reached;
}

bool KVRStartupWalk::showsFirstInstallGuide() {
    auto guide = Driver::screenOfClass("FirstInstallPageView");
    return guide && guide->isViewLoaded();
}

bool KVRStartupWalk::passFirstInstallGuide(double seconds, bool* shown, const std::function<void()>& beforeEnter) {
    if (shown) *shown = false;
    bool entered = false;
    return Driver::runUntil(
        [&] {
            auto guide = Driver::screenOfClass("FirstInstallPageView");
            if (!guide || !guide->isViewLoaded()) return !guide;
            if (shown) *shown = true;
            // One swipe a page, each once the page before has come to rest.
            if (!startupWalkSettled(*guide->view())) return false;
            if (auto enter = Driver::visibleViewWithTag(FirstInstallPageView::kFirstInstallEnterTag)) {
                if (!entered && beforeEnter) beforeEnter();
                entered = true;
                Driver::tap(*enter);
            } else {
                Driver::swipeLeft(*guide->view());
            }
            return false;
        },
        seconds);
}

bool KVRStartupWalk::run(const std::function<void(const Step&)>& onStep) {
    steps_.clear();
    const double wait = options_.stepTimeoutSeconds;
    auto step = [&](const char* name, const char* file, bool reached, std::string detail) {
        Step s{name, reached, std::move(detail), {}};
        s.picture = picture(file);
        return finish(std::move(s), onStep);
    };
    // A step whose picture was taken while its screen was up (none when it never came).
    auto stepShown = [&](const char* name, std::string shot, bool reached, std::string detail) {
        return finish(Step{name, reached, std::move(detail), std::move(shot)}, onStep);
    };

    // The guide (first launch of a version) comes first. Its picture is its last page.
    bool guideShown = false;
    std::string guidePicture;
    bool guideGone = passFirstInstallGuide(wait, &guideShown, [&] { guidePicture = picture("guide"); });
    if (!stepShown("引导页", guidePicture, guideGone, !guideGone ? "引导页未结束" : guideShown ? "已划过" : "未显示"))
        return false;

    // Then the launch ad, when an earlier start stored one: pictured once its image has
    // faded in, then waited out (its countdown or a missing picture ends it).
    bool adShown = false;
    std::string adPicture;
    bool adGone = Driver::runUntil(
        [&] {
            auto ad = std::dynamic_pointer_cast<LaunchAdViewController>(Driver::screenOfClass("LaunchAdViewController"));
            if (!ad) return true;
            adShown = true;
            auto image = ad->adImgView();
            if (adPicture.empty() && image && image->image() && image->superview() && startupWalkSettled(*ad->view()))
                adPicture = picture("launch-ad");
            return false;
        },
        wait);
    if (!stepShown("启动广告", adPicture, adGone, !adGone ? "广告未结束" : adShown ? "已结束" : "未显示")) return false;

    // Signed in already (a session the launch restores), the root comes without the
    // sign-in screen.
    auto signIn = [&]() -> bool {
        bool hub = Driver::runUntil([] { return Driver::screenOfClass("LoginViewControllerFor_iPhone") != nullptr; }, wait);
        auto windowSettled = [] {
            auto window = Driver::frontWindow();
            return !window || startupWalkSettled(*window);
        };
        // Pictured once its own appearance has ended; when the notice comes over it first,
        // once the notice has gone again.
        const std::size_t signInNumber = steps_.size() + 1;
        bool noticeFirst = false;
        if (hub)
            Driver::runUntil([&] { return (noticeFirst = startupWalkNotice() != nullptr) || windowSettled(); },
                             kSettleWaitSeconds);
        std::string signInPicture = hub && !noticeFirst ? picture("sign-in", signInNumber) : std::string();

        // Signed out, the launch asks for an upgrade notice, which pops up over the sign-in
        // screen once the server answers: give it a moment, picture it once it has faded
        // in, then close it as a person would.
        bool noticeShown =
            hub && Driver::runUntil([] { return startupWalkNotice() != nullptr; }, kNoticeWaitSeconds);
        std::string noticePicture;
        if (noticeShown && Driver::runUntil(
                               [] {
                                   auto notice = startupWalkNotice();
                                   return !notice || startupWalkSettled(*notice);
                               },
                               wait) &&
            startupWalkNotice())
            noticePicture = picture("notice", signInNumber + 1);
        bool noticeClosed = !noticeShown || startupWalkCloseNotice(wait);
        if (hub && signInPicture.empty() && noticeClosed) {
            Driver::runUntil(windowSettled, kSettleWaitSeconds);
            signInPicture = picture("sign-in", signInNumber);
        }
        if (!stepShown("登录页", signInPicture, hub, hub ? "LoginViewControllerFor_iPhone" : "没有出现登录页"))
            return false;
        if (!stepShown("升级提示", noticePicture, noticeClosed,
                       !noticeShown ? "未显示" : noticeClosed ? "已关闭" : "关不掉"))
            return false;
        // A parent listens in by class code instead of signing in.
        if (!options_.classCode.empty()) return true;

        auto phoneField = Driver::textFieldWithPlaceholder(kPhonePlaceholder);
        auto passwordField = Driver::textFieldWithPlaceholder(kPasswordPlaceholder);
        if (!passwordField || !phoneField) return step("输入手机号", "phone", false, kNoSignInFields);
        phoneField->setText("");
        bool typed = startupWalkUncover(wait) && Driver::typeIntoField(*phoneField, options_.phone);
        if (!step("输入手机号", "phone", typed, typed ? "已输入" : "输入框不能输入")) return false;

        passwordField->setText("");
        typed = startupWalkUncover(wait) && Driver::typeIntoField(*passwordField, options_.password);
        if (!step("输入密码", "password", typed, typed ? "已输入" : "输入框不能输入")) return false;

        auto button = Driver::buttonWithTitle(kSignInTitle);
        bool tapped = button && button->isEnabled() && startupWalkTap(*button, wait);
        bool answered = tapped && Driver::runUntil(
                                      [] { return startupWalkAtRoot() || Driver::labelWithText(kRolePickerTitle); }, wait);
        if (!step("点击登录", "tap-sign-in", answered,
                  !button ? "没有登录按钮" : !tapped ? "登录按钮不可点" : answered ? "已登录" : "登录没有结果"))
            return false;

        bool asked = Driver::labelWithText(kRolePickerTitle) != nullptr;
        bool chosen = true;
        if (asked) {
            auto role = Driver::labelWithText(kStudentRoleName);
            chosen = role && startupWalkTap(*role, wait);
        }
        if (!step("选择角色", "role", chosen, !asked ? "未询问" : chosen ? "已选学生" : "没有学生角色")) return false;
        return true;
    };
    // A session the launch restored (a start with the home of an earlier signed-in run)
    // comes to the root without the sign-in screen.
    bool restored = options_.signedIn;
    if (!restored) {
        Driver::runUntil(
            [] { return Driver::screenOfClass("LoginViewControllerFor_iPhone") != nullptr || startupWalkAtRoot(); },
            wait);
        restored = startupWalkAtRoot();
    }
    if (!restored && !signIn()) return false;
    if (!options_.classCode.empty()) return listenInByClassCode(onStep);

    bool root = Driver::runUntil(startupWalkAtRoot, wait);
    if (!step("主界面", "root", root, root ? "三个标签" : "没有出现主界面")) return false;

    // The first tab is the course home: its lessons and packages arrive, and what covers it
    // on a first visit is put away.
    std::shared_ptr<BaseCourseHomePageMainViewController> home;
    bool loaded = Driver::runUntil([&] { return (home = startupWalkLoadedHome()) != nullptr; }, wait);
    bool uncovered = loaded && startupWalkUncoverHome(wait);
    std::string detail = !loaded      ? "课程首页没有加载"
                         : !uncovered ? "课程首页被遮住"
                                      : std::to_string(home->recentServerData().size()) + " 节课, " +
                                            std::to_string(home->allSketchList().size()) + " 个课程包";
    if (!step("课程首页", "course-home", loaded && uncovered, detail)) return false;

    // The calendar, from the home's bar button: the month's lesson days, then today's lessons.
    auto item = home->navigationItem()->rightBarButtonItem();
    auto calendarButton = item ? item->customView() : nullptr;
    const bool opened = calendarButton != nullptr;
    std::shared_ptr<CourseCalendarListViewController> calendar;
    auto calendarShown = [&] {
        calendar = std::dynamic_pointer_cast<CourseCalendarListViewController>(
            Driver::screenOfClass("CourseCalendarListViewController"));
        // The push has ended once the page under the calendar has left the window (the
        // phone's home; a tablet's logo page in the detail column).
        if (!calendar || !calendar->isViewLoaded() || calendar->isFirstLoding()) return false;
        auto nav = calendar->navigationController();
        if (!nav) return false;
        const auto& stack = nav->viewControllers();
        return stack.size() >= 2 && stack.back() == calendar && !stack[stack.size() - 2]->view()->window();
    };
    bool month = opened && startupWalkTapOpening(*calendarButton, calendarShown, wait);
    if (month)
        Driver::runUntil([&] { return !calendar->courseCalendarListInfoView()->dataCourseSources().empty(); },
                         kCalendarDayWaitSeconds);
    detail = !opened ? "没有日历按钮"
             : !month ? "日历没有加载"
                      : "今天 " + std::to_string(calendar->courseCalendarListInfoView()->dataCourseSources().size()) +
                            " 节课";
    if (!step("课程日历", "calendar", month, detail)) return false;

    // The user centre, the third tab: the signed-in user's header and menu.
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(Driver::screenOfClass("BaseTabBarViewController"));
    startupWalkUncover(wait);
    if (tabs) tabs->setSelectedIndex(2);
    // A phone shows its table, a tablet its split view with the menu's header.
    std::string header;
    const bool shown = Driver::runUntil(
        [&] {
            if (auto centre = std::dynamic_pointer_cast<UCenterMainViewControllerForPhone>(
                    Driver::screenOfClass("UCenterMainViewControllerForPhone"));
                centre && centre->view()->window() != nullptr && !centre->dataSource().empty() &&
                !centre->dataSource()[0].empty() && !centre->dataSource()[0][0].title.empty()) {
                header = centre->dataSource()[0][0].title;
                return true;
            }
            if (auto pad = std::dynamic_pointer_cast<UCenterMainViewControllerForPad>(
                    Driver::screenOfClass("UCenterMainViewControllerForPad"));
                pad && pad->view()->window() != nullptr && pad->viewControllers().size() == 2 &&
                pad->myInformationMainVC() && !pad->myInformationMainVC()->headerView()->nameLabel()->text().empty()) {
                header = pad->myInformationMainVC()->headerView()->nameLabel()->text();
                return true;
            }
            return false;
        },
        wait);
    if (!step("个人中心", "user-centre", shown, shown ? header : "个人中心没有出现")) return false;
    if (tabs) tabs->setSelectedIndex(0);
    return enterLessonInProgress(onStep);
}

// Back on the course home, the lesson in progress is entered from its row: the phone taps
// the row's classroom button as a person would; a tablet opens the tablet classroom through
// the same hand-over its own home uses. The step ends once the classroom has joined both
// channels and its entry overlay has gone.
bool KVRStartupWalk::enterLessonInProgress(const std::function<void(const Step&)>& onStep) {
    const double wait = options_.stepTimeoutSeconds;
    auto home = startupWalkLoadedHome();
    auto fail = [&](const std::string& why) { return finish(Step{"进入课堂", false, why, picture("classroom")}, onStep); };
    if (!home || !home->navigationController()) return fail("没有课程首页");
    home->navigationController()->popToRootViewControllerAnimated(false);
    if (!Driver::runUntil([&] { return home->view()->window() != nullptr; }, wait)) return fail("回不到课程首页");
    if (!options_.enterAfterFile.empty()) {
        std::printf("等待进入课堂: %s\n", options_.enterAfterFile.c_str());
        std::fflush(stdout);
        std::error_code ec;
        if (!Driver::runUntil([&] { return std::filesystem::exists(options_.enterAfterFile, ec); },
                              kEnterAfterWaitSeconds))
            return fail("没有等到 " + options_.enterAfterFile);
    }

    std::shared_ptr<CourseTAVModel> lesson;
    for (const auto& l : home->recentServerData())
        if (l && l->status() == 2 && l->classroomStatus() != 0) lesson = l;
    if (!lesson) return fail("没有进行中的课");
    const bool pad = ui::Screen::mainScreen().isPad();
    const auto orientationBefore = ui::Application::shared().statusBarOrientation();
    if (!startupWalkUncover(wait)) return fail("课程首页被遮住");
    if (pad) {
        CourseHomeHandOver::openClassroom(home, lesson, false);
    } else {
        std::shared_ptr<RecentCourseCell> row;
        for (const auto& cell : home->mainTableView()->visibleCells())
            if (auto c = std::dynamic_pointer_cast<RecentCourseCell>(cell); c && c->model() == lesson) row = c;
        if (!row || !row->classroomEntryBtn() || !startupWalkTap(*row->classroomEntryBtn(), wait)) return fail("进入教室按钮点不到");
    }

    bool entered = false;
    const bool reached =
        runClassroom(lesson->courseId().value_or("") + " " + lesson->title().value_or(""), orientationBefore, onStep, &entered);
    if (!entered) return reached;
    auto script = options_.lessonScript;
    // The script closed the classroom to enter it again: its next steps run there.
    if (script && reached && script->takeReentry()) return enterLessonInProgress(onStep);
    if (script) {
        const bool after = reached && script->runAfterClassroom(lesson->courseId().value_or(""), [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        return finish(Step{"课堂脚本", after, after ? "完成" : "未完成", ""}, onStep);
    }
    return replayFinishedLesson(onStep);
}

// From the sign-in screen, as a parent with the lesson's class code: "更多", "家长登录" in
// the sheet it opens, the code typed into the parent's panel, and "进入旁听".
bool KVRStartupWalk::listenInByClassCode(const std::function<void(const Step&)>& onStep) {
    const double wait = options_.stepTimeoutSeconds;
    auto step = [&](const char* name, const char* file, bool reached, std::string detail) {
        Step s{name, reached, std::move(detail), {}};
        s.picture = picture(file);
        return finish(std::move(s), onStep);
    };
    auto more = Driver::labelWithText(kMoreTitle);
    // The sheet's row is its title under a plain button: a tap on the title reaches the button.
    std::shared_ptr<ui::Label> parent;
    const bool sheet = more && Driver::tap(*more) &&
                       Driver::runUntil([&] { return (parent = Driver::labelWithText(kParentSignInTitle)) != nullptr; }, wait);
    // The sheet slides in: a tap lands once it is at rest.
    if (sheet) Driver::runUntil([] {
        auto window = Driver::frontWindow();
        return !window || startupWalkSettled(*window);
    }, kSettleWaitSeconds);
    if (!step("更多", "more", sheet, !more ? "没有更多" : sheet ? "已打开" : "没有家长登录")) return false;

    std::shared_ptr<ui::TextField> field;
    const bool panel = Driver::tap(*parent) &&
                       Driver::runUntil([&] { return (field = Driver::textFieldWithPlaceholder(kClassCodePlaceholder)) != nullptr; }, wait);
    if (panel) Driver::runUntil([] {
        auto window = Driver::frontWindow();
        return !window || startupWalkSettled(*window);
    }, kSettleWaitSeconds);
    if (!step("家长登录", "parent", panel, panel ? "听课码输入框" : "没有听课码输入框")) return false;

    const bool typed = Driver::typeIntoField(*field, options_.classCode);
    if (!step("输入听课码", "class-code", typed, typed ? "已输入" : "输入框不能输入")) return false;

    auto button = Driver::buttonWithTitle(kListenInTitle);
    const auto orientationBefore = ui::Application::shared().statusBarOrientation();
    const bool tapped = button && button->isEnabled() && Driver::tap(*button);
    if (!tapped) return step("进入旁听", "listen-in", false, !button ? "没有进入旁听按钮" : "进入旁听按钮不可点");
    bool entered = false;
    const bool reached = runClassroom("听课码 " + options_.classCode, orientationBefore, onStep, &entered);
    if (!entered || !options_.lessonScript) return reached;
    return finish(Step{"课堂脚本", reached, reached ? "完成" : "未完成", ""}, onStep);
}

bool KVRStartupWalk::runClassroom(const std::string& title, ui::InterfaceOrientation orientationBefore,
                                  const std::function<void(const Step&)>& onStep, bool* enteredOut) {
    const double wait = options_.stepTimeoutSeconds;
    const bool pad = ui::Screen::mainScreen().isPad();
    const char* screenClass = pad ? "CourseViewController" : "CourseViewController_iPhone";
    std::shared_ptr<CourseViewControllerCore> room;
    using Stage = CourseViewControllerCore::Stage;
    bool entered = Driver::runUntil(
        [&] {
            room = std::dynamic_pointer_cast<CourseViewControllerCore>(Driver::screenOfClass(screenClass));
            if (!room) return false;
            if (room->stage() == Stage::Failed || room->stage() == Stage::Closed) return true;
            auto overlay = room->loadingView();
            return room->stage() == Stage::Entered && (!overlay || !overlay->superview());
        },
        options_.classroomEntryTimeoutSeconds);
    entered = entered && room && room->stage() == Stage::Entered;
    // The board's cover fades once the lesson is ready; the picture shows the classroom.
    if (entered) Driver::runUntil([] { return false; }, 0.8);
    std::string detail = !room      ? "教室没有打开"
                         : !entered ? std::string("教室未进入 (") + CourseViewControllerCore::stageName(room->stage()) + ")"
                                    : title + ", " + std::to_string(room->allUsers().size()) + " 位成员";
    Step s{"进入课堂", entered, detail, picture("classroom")};
    *enteredOut = entered;
    if (!finish(std::move(s), onStep)) return false;
    auto script = options_.lessonScript;
    auto say = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    bool scripted = true;
    if (script) {
        scripted = script->runInClassroom(room, say);
        picture("lesson");
        std::printf("课堂页: %d\n", DoodleMainManager::shareDoodleMainManager()->pageId());
    } else if (options_.classroomStaySeconds > 0) {
        Driver::runUntil([] { return false; }, options_.classroomStaySeconds);
    }
    classroomMembers_ = room->allUsers().size();
    room->close();
    // Left as a person leaves: the classroom is gone and the home has turned back.
    Driver::runUntil(
        [&] {
            return !room->view()->window() && ui::Application::shared().statusBarOrientation() == orientationBefore;
        },
        wait);
    Driver::runUntil([] { return false; }, ui::kInterfaceRotationDuration + 0.1);
    // Let go of the closed classroom, as the navigation did: kept, its board's pictures
    // would stay through the replay.
    room.reset();
    return scripted;
}

// After the lesson, the replay of a finished lesson of the first package, opened as the
// package's lesson list opens it; its picture is taken mid-way through the lesson's sound.
bool KVRStartupWalk::replayFinishedLesson(const std::function<void(const Step&)>& onStep) {
    const double wait = options_.stepTimeoutSeconds;
    auto home = startupWalkLoadedHome();
    auto fail = [&](const std::string& why) { return finish(Step{"课程回放", false, why, picture("replay")}, onStep); };
    if (!home || home->allSketchList().empty() || !home->allSketchList().front()) return fail("没有课程包");
    bool answered = false;
    std::shared_ptr<CourseTAVModel> finished;
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCourseListWithSketchIdDateTimeStartSuccessFailure(
        home->allSketchList().front()->sketchId(), std::nullopt, nullptr,
        [&](const TAVScheduleModuleData::CourseList& lessons) {
            for (const auto& l : lessons)
                if (l && !finished && l->status() == 4 && l->playbackStatus() == 1) finished = l;
            answered = true;
        },
        [&](const std::string&) { answered = true; });
    if (!Driver::runUntil([&] { return answered; }, wait) || !finished) return fail("没有可回放的课");
    const std::string courseId = finished->courseId().value_or("");
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        home, "CoursePlayerViewController", [courseId](RouteParameters& p) { p["courseId"] = courseId; });
    std::shared_ptr<CoursePlayerViewController> replay;
    const bool playing = Driver::runUntil(
        [&] {
            replay = std::dynamic_pointer_cast<CoursePlayerViewController>(Driver::screenOfClass("CoursePlayerViewController"));
            auto player = replay ? replay->player() : nullptr;
            return player && player->status() == pf::AudioPlayerItemStatus::ReadyToPlay &&
                   player->currentTime().seconds() >= options_.replayPictureSeconds;
        },
        wait);
    std::string detail = !replay   ? "回放没有打开"
                         : !playing ? "回放没有播放"
                                    : courseId + " " + replay->labelTitle()->text() + ", " + replay->labelTimeNow()->text() +
                                          "/" + replay->totalTime() + ", 聊天 " +
                                          std::to_string(replay->chatView()->rowsMade()) + " 条";
    Step s{"课程回放", playing, detail, picture("replay")};
    if (!finish(std::move(s), onStep)) return false;
    replay->close();
    Driver::runUntil([&] { return !replay->view()->window(); }, wait);
    Driver::runUntil([] { return false; }, ui::kInterfaceRotationDuration + 0.1);
    return true;
}

std::string KVRStartupWalk::failure() const {
    for (const auto& s : steps_)
        if (!s.reached) return s.detail;
    return {};
}

std::string KVRStartupWalk::describe(const Step& step, std::size_t number) {
    std::string line = "步骤 " + std::to_string(number) + " " + step.name + ": " + (step.reached ? "完成" : "失败") +
                       " (" + step.detail + ")";
    if (!step.picture.empty()) line += " [" + std::filesystem::path(step.picture).filename().string() + "]";
    return line;
}

}  // namespace kvr
