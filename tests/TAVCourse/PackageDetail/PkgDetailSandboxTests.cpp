// The package detail end to end against the sandbox's sample week: a student and a parent
// open a sample package on a phone, a student on a tablet; rows, members, routes, booking
// the next lesson, a package that does not exist and a stored appraisal.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/PackageDetail/SketchDetailCouserCell.h"
#include "TAVCourse/PackageDetail/SketchDetailMemberCell.h"
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"
#include "TAVCourse/PackageDetail/PkgDetailSandboxFixture.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"
#include "TAVCourse/PackageDetail/StudyProgressView.h"

namespace kvr {
namespace {

using namespace pkgtest;

// Adds to the sandbox fixture a record of the status posts: posted_ keeps the JSON payload of each
// one in posting order. Opening a package posts too, so a test about a later step clears posted_
// once the screen is open.
class PkgSandbox : public PkgSandboxFixture {
protected:
    void SetUp() override {
        PkgSandboxFixture::SetUp();
        observer_ = pf::NotificationCenter::defaultCenter().addObserver(
            BaseSketchDetailViewController::kReceiveCourseStateChangeByRequestNotification,
            [this](const pf::Notification& n) { posted_.push_back(n.objectAs<nlohmann::json>()); });
    }
    void TearDown() override {
        // The observer's lambda holds this, and the notification center outlives the test. Left
        // registered, it would write into a destroyed posted_ when a later test posts.
        pf::NotificationCenter::defaultCenter().removeObserver(observer_);
        PkgSandboxFixture::TearDown();
    }
    // Taps the first of the alert's other buttons, taken to be the confirming one. A failed ASSERT
    // returns from this helper only, so the calling test carries on and its later checks fail as
    // well.
    void confirm(const std::shared_ptr<KVRAlertView>& alert) {
        ASSERT_TRUE(alert);
        ASSERT_FALSE(alert->otherButtons().empty());
        pf::testing::tap(alert->otherButtons()[0]);
    }

    pf::NotificationCenter::ObserverId observer_ = 0;
    std::vector<nlohmann::json> posted_;
};

TEST_F(PkgSandbox, StudentOpensAPackageAndItsRowsRouteTheirTaps) {
    // The two targets are taken over by the recorder, so the taps below leave a route with its
    // parameters and push no real screen over the package.
    PkgRouteRecorder routes({"CoursePlayerViewController", "AppraiseTeacherViewControllerForPhone"});
    ASSERT_TRUE(signIn(kPkgStudent));
    auto screen = SketchDetailViewController::create();
    screen->setSketchId("SK1001");
    open(screen, 7);
    EXPECT_EQ(screen->title(), "课程详情");
    EXPECT_EQ(screen->sketchModel()->sketchId().value_or(""), "SK1001");
    EXPECT_EQ(screen->sketchModel()->courseCount(), 20);

    auto table = screen->tableView();
    // Section 0 holds the members, 1 the progress and 2 the lessons. Only 7 of the 20 booked
    // lessons are listed, so the count alone would call for the scheduling footer; the last
    // lesson's status is what keeps it away.
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(2), 7);
    // The last listed lesson is still to come: no scheduling footer.
    EXPECT_FALSE(table->tableFooterView());

    auto members = cellAt<SketchDetailMemberCell>(screen, 0, 0);
    ASSERT_TRUE(members);
    EXPECT_EQ(members->titleLB()->text(), "七年级数学同步提高");
    EXPECT_EQ(members->teacherLB()->text(), "王建国");
    EXPECT_EQ(members->assintLB()->text(), "赵晓燕");
    EXPECT_FALSE(members->contactBtn()->isHidden());

    auto progress = cellAt<SketchDetailProgressCell>(screen, 1, 0);
    ASSERT_TRUE(progress);
    // Six finished lessons of 20 read "6/20" and leave 20 - 6 = 14.
    EXPECT_EQ(progress->progressView()->progressTopLb()->text(), "6/20");
    EXPECT_EQ(progress->progressView()->progressLeftLb()->text(), "已学习6课时");
    EXPECT_EQ(progress->progressView()->progressRightLb()->text(), "剩余14课时");
    EXPECT_EQ(progress->rightDetailLb()->text(), "");

    auto cancelled = cellAt<SketchDetailCouserCell>(screen, 2, 2);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->titleLb()->text(), "方程的应用");
    EXPECT_FALSE(cancelled->cancelLB()->isHidden());

    // The first lesson has a replay and a good appraisal.
    auto first = cellAt<SketchDetailCouserCell>(screen, 2, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->commentBtn()->titleForState(ui::ControlStateNormal).value_or(""), "好评");
    pf::testing::tap(first->playBtn());
    pf::testing::tap(first->commentBtn());
    // Routes are kept in the order they were opened, so index 0 is the replay and index 1 the
    // appraisal.
    ASSERT_EQ(routes.opened().size(), 2u);
    EXPECT_EQ(routes.opened()[0].target, "CoursePlayerViewController");
    EXPECT_EQ(BaseRoute::stringValue(routes.opened()[0].parameters, "courseId"), "CR1001");
    EXPECT_EQ(routes.opened()[1].target, "AppraiseTeacherViewControllerForPhone");
    auto model = BaseRoute::objectValue<MyCourseModel>(routes.opened()[1].parameters, "model");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->courseId().value_or(""), "CR1001");
    EXPECT_TRUE(BaseRoute::boolValue(routes.opened()[1].parameters, "hasComment"));

    // The package's status text went to the course home once.
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0], (nlohmann::json{{"sketchId", "SK1001"}, {"changeStatusText", "本课程包暂无变更"}}));

    // The counsellor's number is offered for a call.
    screen->tableView()->setContentOffset(ui::Point(0, 0));
    // The member cell is looked up again after the scroll, so the tap goes to the cell the table
    // shows now and not to a pointer taken earlier.
    members = cellAt<SketchDetailMemberCell>(screen, 0, 0);
    ASSERT_TRUE(members);
    pf::testing::tap(members->contactBtn());
    ASSERT_TRUE(screen->shownAlert());
    EXPECT_EQ(screen->shownAlert()->lblMsg()->text(), "13800000003");
    confirm(screen->shownAlert());
    pf::testing::runFor(0.4);
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://13800000003");
}

TEST_F(PkgSandbox, BookingTheNextLessonTellsTheHomeOnce) {
    ASSERT_TRUE(signIn(kPkgStudent));
    auto screen = SketchDetailViewController::create();
    screen->setSketchId("SK1002");
    open(screen, 1);
    // Drops what opening the screen posted, so the final count covers the two bookings alone.
    posted_.clear();
    // Both rounds get the success toast and end with the same status text, yet a single post is
    // expected: the second booking changes nothing, so the home is not told again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        screen->appointCourseBtnClicked();
        auto alert = screen->shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->lblTitle()->text(), "确定预约课程");
        EXPECT_EQ(alert->lblMsg()->text(), "预约成功后，辅导员将在24小时内联系你");
        confirm(alert);
        ASSERT_TRUE(pf::testing::runUntil([] { return pkgToastText() == "预约成功"; }, 10));
        EXPECT_EQ(screen->sketchModel()->changeStatusText().value_or(""), "查看详情");
        // Gives the toast time to go. Still on screen, the first round's toast would satisfy the
        // second round's wait at once.
        pf::testing::runFor(2.6);
    }
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0], (nlohmann::json{{"sketchId", "SK1002"}, {"changeStatusText", "查看详情"}}));
}

TEST_F(PkgSandbox, ABookingAnsweredAfterTheScreenClosedOnlyShowsItsToast) {
    ASSERT_TRUE(signIn(kPkgStudent));
    std::weak_ptr<SketchDetailViewController> weak;
    {
        // The test's own strong reference ends with this block. After the pop, the weak pointer
        // can stay alive only if something else, such as the pending request, holds the screen.
        auto screen = SketchDetailViewController::create();
        weak = screen;
        screen->setSketchId("SK1002");
        open(screen, 1);
        posted_.clear();
        kvr::sandbox::Fault slow;
        // The answer takes 0.5 seconds. After the confirmation 0.3 seconds run before the pop and
        // 0.1 after it, 0.4 together, so the screen is checked for release while the answer is
        // still outstanding.
        slow.delaySeconds = 0.5;
        server_->setFault("course/remind", slow);
        screen->appointCourseBtnClicked();
        confirm(screen->shownAlert());
        pf::testing::runFor(0.3);
        nav_->popViewControllerAnimated(false);
    }
    pf::testing::runFor(0.1);
    EXPECT_FALSE(weak.lock());
    ASSERT_TRUE(pf::testing::runUntil([] { return pkgToastText() == "预约成功"; }, 10));
    // The toast does not depend on the screen, but the status post does: with the screen gone, the
    // late answer is not passed on to the home.
    EXPECT_TRUE(posted_.empty());
}

TEST_F(PkgSandbox, ParentSeesTheStudentAndTheTeacherWithoutTheContactButton) {
    PkgRouteRecorder routes({"AppraiseTeacherViewControllerForPhone", "AppraiseStudentViewControllerForPad",
                             "CommentFromTeacherViewControllerForPad"});
    ASSERT_TRUE(signIn(kPkgParent));
    ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->getIsParent());
    auto screen = SketchDetailViewController::create();
    // Opened from the home with the listed package.
    auto listed = SketchTAVModel::create();
    // The listed package carries nothing but its id, so the texts checked below can only come from
    // the loaded one.
    listed->setSketchId(std::string("SK1001"));
    screen->setSketchModel(listed);
    open(screen, 7);
    // Compares pointers: the reply puts a new model in place of the one handed in and does not
    // fill that one.
    EXPECT_NE(screen->sketchModel(), listed);

    auto members = cellAt<SketchDetailMemberCell>(screen, 0, 0);
    ASSERT_TRUE(members);
    // For a parent the two labels shift: the first shows the student and the second the teacher,
    // where a student sees the teacher and the counsellor.
    EXPECT_EQ(members->teacherLB()->text(), "张小明");
    EXPECT_EQ(members->assintLB()->text(), "王建国");
    EXPECT_TRUE(members->contactBtn()->isHidden());

    auto progress = cellAt<SketchDetailProgressCell>(screen, 1, 0);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->progressView()->progressLeftLb()->text(), "已完成6课时");

    // A finished lesson without an appraisal: "未评价", and a tap opens nothing.
    auto second = cellAt<SketchDetailCouserCell>(screen, 2, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->commentBtn()->titleForState(ui::ControlStateNormal).value_or(""), "未评价");
    EXPECT_FALSE(second->commentBtn()->isEnabled());
    pf::testing::tap(second->commentBtn());
    auto first = cellAt<SketchDetailCouserCell>(screen, 2, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->commentBtn()->titleForState(ui::ControlStateNormal).value_or(""), "已评价");
    // This lesson does have an appraisal, and the tap still opens nothing for a parent.
    pf::testing::tap(first->commentBtn());
    EXPECT_TRUE(routes.opened().empty());
}

TEST_F(PkgSandbox, TabletKeepsTheFooterMarkerAndClosesWithItsBlock) {
    pkgUseDevice(true);
    // The bounds have just changed to the tablet's, so the window takes them over before the
    // screen is pushed into it.
    window_->setFrame(ui::Screen::mainScreen().bounds());
    ASSERT_TRUE(signIn(kPkgStudent));
    auto screen = SketchDetailViewControllerForPad::create();
    screen->setSketchId("SK1001");
    screen->setBackItemType(1);
    int closed = 0;
    screen->setPopVCBlock([&] { ++closed; });
    open(screen, 8);
    // The tablet ends its list with a null entry as the footer's marker: 7 lessons and the marker
    // make 8 rows. Code that walks dataSources() there has to expect the null.
    EXPECT_FALSE(screen->dataSources().back());
    auto table = screen->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(2), 8);
    // Row 7 is the marker. With no footer to show it is 10 high, not the 115 of a student's
    // booking footer.
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 7}).size.height, 10);
    auto progress = cellAt<ui::TableViewCell>(screen, 1, 0);
    ASSERT_TRUE(progress);
    // The tablet puts the progress view into a plain cell, so it is found by its tag and not
    // through a cell class.
    auto view = std::dynamic_pointer_cast<StudyProgressView>(
        progress->contentView()->viewWithTag(SketchDetailViewControllerForPad::kProgressViewTag));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->progressTopLb()->text(), "6/20");
    EXPECT_EQ(view->frame().minX(), 30);

    auto item = screen->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(pf::testing::tapBarButton(item));
    pf::testing::runFor(0.6);
    EXPECT_EQ(closed, 1);
    // The block only counts, so the return to a single controller is the screen's own doing.
    EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(PkgSandbox, AMissingPackageShowsTheServersTextAndPostsNothing) {
    ASSERT_TRUE(signIn(kPkgStudent));
    auto screen = SketchDetailViewController::create();
    screen->setSketchId("SK404");
    nav_->pushViewControllerAnimated(screen, false);
    ASSERT_TRUE(pf::testing::runUntil([] { return pkgToastText() == "课程包不存在"; }, 10));
    // The toast can come while another request is still open. The checks that nothing is shown or
    // posted mean something only when no reply can arrive any more.
    pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 10);
    pf::testing::runFor(0.3);
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->dataSources().empty());
    EXPECT_TRUE(posted_.empty());
}

TEST_F(PkgSandbox, AStoredAppraisalLoadsThePackageAgain) {
    ASSERT_TRUE(signIn(kPkgStudent));
    auto screen = SketchDetailViewController::create();
    screen->setSketchId("SK1001");
    open(screen, 7);
    posted_.clear();
    pf::NotificationCenter::defaultCenter().postNotificationName(BaseSketchDetailViewController::kCommentOverNotification);
    // The HUD is expected as soon as the post returns, before any time has run.
    EXPECT_TRUE(ProgressHUD::HUDForView(screen->view()));
    // Waits for both signs of a finished reload: the status text posted once more and the HUD
    // gone.
    ASSERT_TRUE(pf::testing::runUntil([&] { return posted_.size() == 1 && !ProgressHUD::HUDForView(screen->view()); }, 10));
    EXPECT_FALSE(screen->tableView()->isHidden());
    // Still 7 and not 14: the reload replaces the lessons and does not append to them.
    EXPECT_EQ(screen->dataSources().size(), 7u);
}

}  // namespace
}  // namespace kvr
