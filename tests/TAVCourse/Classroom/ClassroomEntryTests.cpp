// The classroom's entry chain against the sandbox: the stages of a full entry, the failures
// that end it with their overlay screens and records, the teacher's storage check, and
// replies that arrive after the classroom has closed.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Base/ImagePreload/ImagePreloadManager.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "CourseBase/InCourseLoadingView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

std::vector<std::string> classroomEntryTrail(const kvr::CourseViewControllerCore& screen) {
    std::vector<std::string> names;
    for (auto s : screen.stageTrail()) names.push_back(kvr::CourseViewControllerCore::stageName(s));
    return names;
}

// The newest stored row with `keyword` (and the report id, when not 0).
std::shared_ptr<kvr::KVRLogModel> classroomEntryRow(const std::string& keyword, std::uint64_t reportId = 0) {
    for (auto& row : kvr::LogService::getLocalLogWithLevel(0))
        if (row->keyword().value_or("") == keyword && (reportId == 0 || row->reportId() == reportId)) return row;
    return nullptr;
}

class ClassroomEntry : public ClassroomSandboxTest {};

// Entries that read the lesson's class times and courseware, against both reply forms: in
// the varied one a running class has no end, the server's clock may be missing, times come
// in seconds or milliseconds and class photos have no page number.
using ClassroomEntryInEveryReplyForm = kvr::testing::InEveryReplyForm<ClassroomSandboxTest>;
KVR_IN_EVERY_REPLY_FORM(ClassroomEntryInEveryReplyForm);

TEST_P(ClassroomEntryInEveryReplyForm, AStudentOnThePhoneRunsEveryStageAndIsOnline) {
    auto& student = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(student, Stage::Entered)) << ::testing::PrintToString(classroomEntryTrail(*student.screen));
    EXPECT_EQ(classroomEntryTrail(*student.screen),
              (std::vector<std::string>{"loading", "keys", "signallingLogin", "entryReport", "classroomState",
                                        "courseware", "lessonTime", "signallingChannel", "mediaChannel", "entered"}));
    EXPECT_TRUE(student.session->isOnline());
    EXPECT_EQ(student.session->channelName(), "CR1004");
    EXPECT_DOUBLE_EQ(student.screen->loadingView()->progress(), 1.0);
    // The own account is a member; the phone binds the own camera to the small window.
    ASSERT_TRUE(pf::testing::runUntil([&] { return hasMember(*student.screen, "40001_4_640001"); }));
    EXPECT_EQ(student.screen->stuUid(), kClassroomStudentUid);
    EXPECT_EQ(student.screen->title(), "二元一次方程组");
    // The phone record of the keys names the lesson and never holds a key.
    auto keysRow = classroomEntryRow("GetDynamicKey");
    ASSERT_TRUE(keysRow);
    EXPECT_NE(keysRow->data().value_or("").find("CR1004"), std::string::npos);
    // The classroom is landscape while it is shown.
    EXPECT_TRUE(ui::isLandscape(ui::interfaceOrientationForDevice(ui::Device::currentDevice().orientation())));
}

TEST_F(ClassroomEntry, FailuresShowTheirScreenWriteTheirRecordAndCloseOrStay) {
    struct Case {
        const char* account;
        const char* lesson;
        bool pad;
        const char* title;       // the overlay's error title
        const char* keyword;     // the record written
        std::uint64_t reportId;  // 0: a local row
        bool closes;             // false: the screen stays until the button
        int finishNotices;       // the button has the lists asked again (the room is shut)
    };
    const Case cases[] = {
        {"student01", "CR9999", false, "教室钥匙被豆豆弄丢了", "requestAgoraDynamicKey", 5100004, true, 0},
        {"student01", "CR1003", false, "教室已关门~", "checkCourseStatus", 0, true, 1},
        {"teacher01", "CR1007", true, "你的课件还没有上传", "", 0, false, 0},
    };
    int finished = 0;
    auto observer = pf::NotificationCenter::defaultCenter().addObserver(
        this, kvr::CourseViewControllerCore::kFinishCourseNotice, [&](const pf::Notification&) { ++finished; });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.lesson);
        auto& side = open(c.account, c.lesson, c.pad);
        ASSERT_TRUE(settles(side)) << ::testing::PrintToString(classroomEntryTrail(*side.screen));
        auto overlay = side.screen->loadingView();
        EXPECT_EQ(overlay->errorTitleLabel()->text(), c.title);
        EXPECT_EQ(side.screen->isClosed(), c.closes);
        if (c.keyword[0]) {
            auto row = classroomEntryRow(c.keyword, c.reportId);
            ASSERT_TRUE(row);
            if (!c.pad) {
                EXPECT_NE(row->data().value_or("").find("inviteCode"), std::string::npos);
            }
        }
        if (c.closes) {
            // Removed from its stack at once; no channel was joined.
            EXPECT_EQ(side.nav ? side.nav->viewControllers().size() : 1u, 1u);
            auto trail = classroomEntryTrail(*side.screen);
            EXPECT_EQ(std::count(trail.begin(), trail.end(), "signallingChannel"), 0);
            finished = 0;
            overlay->errorButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
            EXPECT_EQ(finished, c.finishNotices);
        } else {
            // The overlay's button closes the screen that stayed behind it.
            overlay->errorButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
            EXPECT_TRUE(side.screen->isClosed());
            EXPECT_EQ(side.host->presentedViewController(), nullptr);
        }
        side.screen->close();
    }
    pf::NotificationCenter::defaultCenter().removeObserver(observer);
}

// The overlays on a window, front last.
std::vector<std::shared_ptr<kvr::InCourseLoadingView>> classroomEntryOverlays(ui::Window& window) {
    std::vector<std::shared_ptr<kvr::InCourseLoadingView>> found;
    for (auto& v : window.subviews())
        if (auto overlay = std::dynamic_pointer_cast<kvr::InCourseLoadingView>(v)) found.push_back(overlay);
    return found;
}

TEST_F(ClassroomEntry, ATabletsFailedEntryShowsItsScreenInFrontOfTheScreenBelowOnceAndThenIsGone) {
    // The tablet presents its classroom over the overlay the classroom put up while loading;
    // a closed lesson's screen must stand in front of the home the classroom returns to.
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        auto& side = open("student01", "CR1003", true);
        side.host->view()->setBackgroundColor(ui::Color::rgb255(255, 0, 0));
        ASSERT_TRUE(settles(side)) << ::testing::PrintToString(classroomEntryTrail(*side.screen));
        pf::testing::runFor(0.3);
        EXPECT_TRUE(side.screen->isClosed());
        EXPECT_EQ(side.host->presentedViewController(), nullptr);
        auto overlays = classroomEntryOverlays(*side.window);
        ASSERT_EQ(overlays.size(), 1u) << "one screen for one failed entry";
        EXPECT_TRUE(side.window->subviews().back() == overlays[0]) << "in front of the home";
        EXPECT_EQ(overlays[0]->errorTitleLabel()->text(), "教室已关门~");
        if (tap == 0) ui::render(*side.window, pf::testing::outputDirectory() + "/classroom-pad-closed-entry.png", 1);
        auto picture = ui::renderToImage(*side.window, 1, true);
        ASSERT_TRUE(picture);
        const auto corner = picture->rgbaAtPixel(4, 4);
        EXPECT_EQ(corner[0], 241) << "the overlay's grey, not the home behind it";
        EXPECT_EQ(corner[1], 241);
        // 好的 takes it away for good: nothing of this entry shows later.
        overlays[0]->errorButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        pf::testing::runFor(0.6);
        EXPECT_TRUE(classroomEntryOverlays(*side.window).empty());
    }
}

TEST_F(ClassroomEntry, ATabletsLoadingOverlayIsInFrontAndAClassroomLeftWhileLoadingLeavesNoneToTimeOutLater) {
    auto& side = open("student01", "CR1004", true);
    pf::testing::runFor(0.1);
    ASSERT_FALSE(side.screen->isClosed());
    auto overlay = side.screen->loadingView();
    overlay->setTimeout(2);  // the 40 s of the real entry, shortened
    EXPECT_TRUE(side.window->subviews().back() == overlay) << "the entry's progress is seen, not hidden under the classroom";
    // Logged out elsewhere while entering: the classroom goes, and so does its progress.
    pf::NotificationCenter::defaultCenter().postNotificationName(
        kvr::CourseViewControllerCore::kLogoutJusTalkSuccessNotice);
    ASSERT_TRUE(side.screen->isClosed());
    pf::testing::runFor(3);
    EXPECT_TRUE(classroomEntryOverlays(*side.window).empty());
    EXPECT_EQ(overlay->screen(), kvr::InCourseLoadingView::Screen::Loading) << "no network screen at the time-out";
}

TEST_P(ClassroomEntryInEveryReplyForm, AStudentEntersALessonWhoseTeacherHasNoCourseware) {
    auto& student = open("student01", "CR1007", false);
    ASSERT_TRUE(reaches(student, Stage::Entered)) << ::testing::PrintToString(classroomEntryTrail(*student.screen));
}

TEST_F(ClassroomEntry, ATeachersTabletWarnsOfLowStorageAndPausesUploadsUntilClose) {
    // Free megabytes after the 200 MB reserve: 390 MB really free warns, 410 MB does not.
    for (float freeSpace : {190.0f, 210.0f}) {
        SCOPED_TRACE(freeSpace);
        freespaceAlerts_.clear();
        uploads_.clear();
        auto& teacher = open("teacher01", "CR1004", true, freeSpace);
        EXPECT_EQ(freespaceAlerts_, freeSpace < 200 ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_TRUE(teacher.screen->playbackManager());
        ASSERT_TRUE(reaches(teacher, Stage::Entered)) << ::testing::PrintToString(classroomEntryTrail(*teacher.screen));
        teacher.screen->close();
        EXPECT_EQ(uploads_, (std::vector<std::string>{"pause", "resume"}));
        EXPECT_EQ(teacher.host->presentedViewController(), nullptr);
    }
}

TEST_F(ClassroomEntry, ALateReplyAfterCloseNeitherJoinsNorClosesTheScreenBelow) {
    // The keys reply is still on its way when the user leaves; the screen below the
    // classroom must stay, whether the reply carries the entry on or fails it.
    for (const char* lesson : {"CR1004", "CR9999"}) {
        SCOPED_TRACE(lesson);
        auto& side = open("student01", lesson, false);
        auto below = kvr::BaseViewController::create();
        side.nav->setViewControllersAnimated({side.host, below, side.screen}, false);
        side.screen->close();
        EXPECT_EQ(side.nav->topViewController(), below);
        pf::testing::runUntil([&] { return server_->requestsInFlight() == 0; });
        pf::testing::runFor(0.5);
        EXPECT_EQ(classroomEntryTrail(*side.screen), (std::vector<std::string>{"loading", "keys", "closed"}));
        EXPECT_EQ(side.nav->topViewController(), below);
        EXPECT_FALSE(side.session->isOnline());
        side.screen->close();
        EXPECT_EQ(side.nav->topViewController(), below);
    }
}

TEST_F(ClassroomEntry, LeavingRestoresTheOrientationShownBefore) {
    ui::Device::currentDevice().setOrientation(ui::DeviceOrientation::Portrait);
    auto& student = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(student, Stage::Entered));
    EXPECT_TRUE(ui::isLandscape(ui::Application::shared().statusBarOrientation()));
    EXPECT_GT(student.window->bounds().size.width, student.window->bounds().size.height);
    // Logged out elsewhere: the notice closes the classroom, and portrait comes back.
    pf::NotificationCenter::defaultCenter().postNotificationName(
        kvr::CourseViewControllerCore::kLogoutJusTalkSuccessNotice);
    EXPECT_TRUE(student.screen->isClosed());
    EXPECT_EQ(ui::Device::currentDevice().orientation(), ui::DeviceOrientation::Portrait);
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(student.nav->viewControllers().size(), 1u);
}

TEST_P(ClassroomEntryInEveryReplyForm, ATeachersTabletRecordsTheCoursewareAndEveryClassroomPreloadsTheTeachersPages) {
    // The sandbox lesson: one assistant page, four teacher pages and one photo.
    auto preload = kvr::ImagePreloadManager::shareImagePreloadManager();
    auto& student = open("student01", "CR1004", true);
    ASSERT_TRUE(reaches(student, Stage::Entered)) << ::testing::PrintToString(classroomEntryTrail(*student.screen));
    EXPECT_EQ(preload->identifier(), "CR1004");
    ASSERT_EQ(preload->array().size(), 4u);
    EXPECT_NE(preload->array()[0].find("/static/courseware/CR1004/0.png"), std::string::npos);
    pf::testing::runFor(0.3);
    EXPECT_TRUE(kvr::PlaybackFileModule::getModelListWithCourseId("CR1004").empty()) << "only the teacher records";
    // The class began two minutes into the lesson, eight minutes before the sandbox was seeded.
    auto classStart = [](ClassroomSide& side) {
        auto time = side.screen->timeModel();
        return time && time->startTime() ? time->startTime()->timeIntervalSince1970 : 0.0;
    };
    EXPECT_NEAR(classStart(student), pf::Clock::now() - 480, 60);
    EXPECT_FALSE(student.screen->timeModel()->endTime()) << "the class is still running";
    student.screen->close();
    EXPECT_TRUE(preload->array().empty()) << "a closed lesson lets its pages go";

    preload->confParaAndArrayAndPreloadNumAndLoadingAndFinish("", {}, 0, nullptr, nullptr);
    auto& teacher = open("teacher01", "CR1004", true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered)) << ::testing::PrintToString(classroomEntryTrail(*teacher.screen));
    EXPECT_EQ(preload->identifier(), "CR1004");
    EXPECT_EQ(preload->array().size(), 4u);
    EXPECT_NEAR(classStart(teacher), pf::Clock::now() - 480, 60);
    auto records = [] { return kvr::PlaybackFileModule::getModelListWithCourseId("CR1004"); };
    ASSERT_TRUE(pf::testing::runUntil([&] { return records().size() == 6; })) << records().size();
    pf::testing::runFor(0.3);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pages;  // page id, kind
    for (auto& record : records()) {
        pages.emplace_back(record->pageId(), record->type());
        EXPECT_GT(record->size(), 0) << record->fileName().value_or("") << " was fetched from the sandbox";
    }
    // Assistant page 0, teacher pages 1-4, ten blank pages, then the photo.
    EXPECT_EQ(pages, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                         {0, 9}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {15, 2}}));
}

}  // namespace
}  // namespace classroomtest
