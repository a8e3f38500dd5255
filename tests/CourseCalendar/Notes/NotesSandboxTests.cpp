// The lecture notes of the sandbox's sample lessons: fetched in one request by the
// lesson's members, with the pictures the sandbox serves; a stranger is refused; a lesson
// without notes opens empty. Gallery pictures of the pager on a phone and a tablet.

#include <gtest/gtest.h>

#include "BaseDatas/SandboxClientFixture.h"
#include "CourseCalendar/Notes/LectureNotesHelper.h"
#include "CourseCalendar/Notes/NotesTestSupport.h"
#include "CourseCalendar/Notes/PreviewViewCollectionViewCell.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {
namespace {

using namespace notestest;

// Each test runs once for every reply form the parameter takes. Pictures are taken only when the
// parameter is Full, so one picture name is written by one run and not by every form in turn.
class NotesSandbox : public testing::InEveryReplyForm<testing::SandboxClientFixture> {
protected:
    // The base fixture is set up first, then the application is reset and the phone screen chosen.
    // A tablet test calls usePad() itself before it signs in or makes a window.
    void SetUp() override {
        testing::InEveryReplyForm<testing::SandboxClientFixture>::SetUp();
        ui::Application::shared().reset();
        usePhone();
    }
    // The order matters. The preview is taken off while its window still exists, the clock then
    // runs a second so that animations and timers end, and only after that are the overlays and
    // the window let go. There is no preview after a refusal, and a test that stopped early may
    // have no window, so both are checked. The base fixture is torn down last, after everything on
    // screen that may still use it.
    void TearDown() override {
        if (auto p = shownPreview()) p->removeFromSuperview();
        pf::testing::runFor(1);
        clearOverlays();
        if (window_) window_->setHidden(true);
        window_.reset();
        resetScreens();
        testing::InEveryReplyForm<testing::SandboxClientFixture>::TearDown();
    }

    static std::shared_ptr<CourseTAVModel> lesson(const std::string& courseId, const std::string& title) {
        auto l = CourseTAVModel::create();
        l->setCourseId(courseId);
        l->setTitle(title);
        return l;
    }
    // Waits up to ten seconds for the sandbox to have no request in flight, then runs one more
    // second so that what follows a reply, such as taking the overlay away and showing the
    // preview, has happened before a test looks.
    void settle() {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 10);
        pf::testing::runFor(1);
    }
    // Waits until the first page shows its picture rather than the loading one.
    static bool firstPageLoaded(CoursewarePreviewView& preview) {
        // A missing cell, a cell of another type or a cell with no picture yet counts as not
        // loaded, and the wait goes on until fifteen seconds have passed. Having a picture is not
        // enough, since the loading one would pass too.
        return pf::testing::runUntil(
            [&] {
                auto cell = std::dynamic_pointer_cast<PreviewViewCollectionViewCell>(
                    preview.previewViewCollection()->cellForItemAtIndexPath({0, 0}));
                if (!cell || !cell->previewImageView()->image()) return false;
                // The loading picture sits on the page's canvas; the page is 1024 x 768.
                return cell->previewImageView()->image()->size() == ui::Size(1024, 768);
            },
            15);
    }
    // The bars hide a second after opening; a tap on the page brings them back.
    static void showBars(CoursewarePreviewView& preview) {
        // A second and a half gets past the moment the bars hide, so their state is settled when
        // it is read. The tap is sent only to hidden bars, and another half second lets them come
        // in.
        pf::testing::runFor(1.5);
        if (preview.topNavigationView()->isHidden()) preview.scrollViewTap();
        pf::testing::runFor(0.5);
        EXPECT_FALSE(preview.topNavigationView()->isHidden());
    }
    void picture(const std::string& name) {
        pf::testing::runFor(1);
        const std::string path = pf::testing::outputDirectory() + "/notes-" + name + ".png";
        EXPECT_TRUE(ui::render(window_, path, 1)) << path;
    }
    // Signs in with the role `role` of an account of several roles.
    bool signInAs(const std::string& account, std::uint64_t role) {
        // Signing in takes two steps. The name and password give a list of users, one of which
        // must have the wanted role; its uid and valid token then log in to that role. A true
        // result from awaitValue means failure here, so either step leaves with false.
        auto service = UserModuleData::sharedUserModuleData();
        VNTGlobal::UserList users;
        if (testing::awaitValue(users, [&](auto deliver, auto fail) {
                service->requestLoginWithUsernamePasswordStartSuccessFailure(account, kPassword, nullptr, deliver, fail);
            }))
            return false;
        for (const auto& user : users) {
            if (user->role() != role) continue;
            std::string token;
            if (testing::awaitValue(token, [&](auto deliver, auto fail) {
                    service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
                        user->uid().value_or(""), user->validToken().value_or(""), std::int64_t(user->role()), false,
                        nullptr, deliver, fail);
                }))
                return false;
            // The token is put on the user before the user becomes the global one, so whoever
            // reads the global user finds it already complete.
            user->setAccess_token(token);
            VNTGlobal::sharedVNTGlobal()->setUserModel(user);
            return true;
        }
        // The account has no user of that role. The caller's ASSERT_TRUE then ends the test before
        // any notes are asked for.
        return false;
    }

    // Timers and animations on the virtual clock; pauses still wait for the sandbox.
    pf::testing::VirtualClockScope clock_;
    // Members are destroyed in reverse order, so this scope ends before the virtual clock it works
    // beside.
    testing::SandboxWorkScope sandboxWork_{server_};
    std::shared_ptr<ui::Window> window_;
};

TEST_P(NotesSandbox, StudentReadsTheTeachersNotesOnAPhone) {
    ASSERT_TRUE(signIn("13800000004"));
    window_ = showWhiteKeyWindow();
    LectureNotesHelper::requestLectureNotesDataForPhone(lesson("CR1004", "二元一次方程组"));
    // Read before settle() runs anything, so the overlay has to be put up within the request call
    // itself.
    EXPECT_EQ(overlayText(), "课件加载中..") << "the loading overlay stays until the reply";
    settle();
    EXPECT_EQ(overlayText(), "");
    auto preview = shownPreview();
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->rolesImageDataSpurces().size(), 4u);
    EXPECT_EQ(preview->pageLabel()->text(), "1/4");
    EXPECT_NE(preview->rolesImageDataSpurces()[0]->original().find("/static/courseware/CR1004/0.png"),
              std::string::npos);
    EXPECT_TRUE(firstPageLoaded(*preview));
    showBars(*preview);
    auto sent = server_->requestsTo("course/coursewares");
    // Exactly one request is allowed. Page 1 with a size of 10000 holds the whole lesson, which is
    // how all four pages arrive without a second call.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("pageNo"), "1");
    EXPECT_EQ(sent[0].field("pageSize"), "10000");
    if (GetParam() == sandbox::ReplyForm::Full) picture("phone-pager");
}

TEST_P(NotesSandbox, CounsellorOnATabletSwitchesToTheCounsellorsNotes) {
    usePad();
    ASSERT_TRUE(signIn("13800000003"));
    window_ = showWhiteKeyWindow();
    LectureNotesHelper::requestLectureNotesDataForPad(lesson("CR1004", "二元一次方程组"));
    settle();
    auto preview = shownPreview();
    ASSERT_TRUE(preview);
    const auto& dict = preview->lectureNotesDict();
    // The keys are asserted before at() is used, because at() throws on a missing key. The lists
    // differ in length, four pages against one, so the counter checked below tells which of them
    // is shown.
    ASSERT_EQ(dict.count(CoursewarePreviewView::kTeacherNotesKey), 1u);
    ASSERT_EQ(dict.count(CoursewarePreviewView::kAssiantNotesKey), 1u);
    EXPECT_EQ(dict.at(CoursewarePreviewView::kTeacherNotesKey).size(), 4u);
    EXPECT_EQ(dict.at(CoursewarePreviewView::kAssiantNotesKey).size(), 1u);
    EXPECT_TRUE(firstPageLoaded(*preview));
    showBars(*preview);
    pf::testing::tap(preview->pullButton());
    if (GetParam() == sandbox::ReplyForm::Full) picture("pad-menu");
    // The switch is called directly instead of tapping a menu row. The counter must then read 1/1
    // for the counsellor's single page, and the bars must stay up.
    preview->changeNotesWithNameNoteTag("辅导员讲义", 2);
    EXPECT_EQ(preview->pageLabel()->text(), "1/1");
    EXPECT_TRUE(firstPageLoaded(*preview));
    EXPECT_FALSE(preview->topNavigationView()->isHidden());
    EXPECT_EQ(preview->assiantLabel()->text(), "辅导员讲义");
    if (GetParam() == sandbox::ReplyForm::Full) picture("pad-counsellor");
}

TEST_P(NotesSandbox, StrangerToTheLessonIsRefused) {
    ASSERT_TRUE(signInAs("13800000006", 4));
    window_ = showWhiteKeyWindow();
    LectureNotesHelper::requestLectureNotesDataForPhone(lesson("CR1004", "二元一次方程组"));
    // Caught as it shows: the toast goes by itself.
    EXPECT_TRUE(pf::testing::runUntil(
        [] { return !overlayText().empty() && overlayText() != "课件加载中.."; }, 15))
        << "the refusal is shown";
    settle();
    EXPECT_FALSE(shownPreview());
}

TEST_P(NotesSandbox, LessonWithoutNotesOpensEmpty) {
    usePad();
    ASSERT_TRUE(signIn("13800000004"));
    window_ = showWhiteKeyWindow();
    LectureNotesHelper::requestLectureNotesDataForPad(lesson("CR1007", "方程组的应用"));
    settle();
    auto preview = shownPreview();
    // Unlike a refusal, a lesson with no notes still opens the preview, which shows its prompt in
    // place of pages.
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->noNoteLabel()->isHidden());
    EXPECT_EQ(preview->noNoteLabel()->text(), "老师暂未上传讲义");
    if (GetParam() == sandbox::ReplyForm::Full) picture("pad-empty");
}

KVR_IN_EVERY_REPLY_FORM(NotesSandbox);

}  // namespace
}  // namespace kvr
