// What the class-state orders and the join report do alike on both classrooms.
#include <iostream>

#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "Platform/UI/NavigationController.h"
#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/AppraiseStudentViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"
#include "TAVCourse/Appraisal/CommentFromTeacherViewControllerForPad.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace kvr {

namespace {
}  // namespace

// joinClassSuccess_ is the latch: the first call on an open screen sets it and returns true, and
// later calls return false while it stays set. The board is marked ready before the caller sees
// the result, so work done on true can count on that. A missing board does not stop the join from
// being taken.
bool CourseViewControllerCore::takeFirstJoin() {
    if (isClosed() || joinClassSuccess_) return false;
    joinClassSuccess_ = true;
    if (courseWareView_) courseWareView_->setReadyToSatrt(true);
    return true;
}

void CourseViewControllerCore::syncPageAfterJoin() {
    if (!courseWareView_) return;
    // Without a session the count is 0, which falls into the "alone" case below. Seen by a
    // teacher: 1 member pulls the data with synchData(), 2 members with the parent in sends at
    // most the selected page, and 3 members send order 7. A parent who is one of 2 members also
    // sends order 7.
    const std::size_t members = dorezAzaZoridad_ ? dorezAzaZoridad_->userLists().size() : 0;
    const bool parentIn = dorezAzaZoridad_ && dorezAzaZoridad_->isParentIn();
    if (members < 2)
        courseWareView_->synchData();
    else if (!viewerIs(kRoleParent) && parentIn && members == 2) {
        // Only a listener is with it: nobody answers a page request, and only the staff's
        // page turns count.
        if (sendsPageTurns()) courseWareView_->sendSelectPage();
    } else
        courseWareView_->sendOrderWithLoginUri(7);
}

void CourseViewControllerCore::postFinishCourseLater() {
    // The lesson has ended whether or not this screen is still open by then: the lists
    // behind it must stop offering its room.
    pf::RunLoop::main().postAfter(kFinishCourseDelay, [] {
        // The block captures nothing and its task id is not kept, so closing or destroying the
        // screen neither cancels the notice nor leaves it with a dangling pointer.
        pf::NotificationCenter::defaultCenter().postNotificationName(kFinishCourseNotice);
    });
}

void CourseViewControllerCore::clearBoardForOrder() {
    if (courseWareView_) courseWareView_->cleanAllImagesAndLocalData();
}

// True means the waiting cover was taken down. False covers two cases: there is no board at all,
// or the board has no course data yet and now shows the tip instead.
bool CourseViewControllerCore::hideWaitingAtStartTime() {
    if (!courseWareView_) return false;
    if (courseWareView_->hasCourseData()) {
        courseWareView_->hideWaitToClass();
        return true;
    }
    courseWareView_->showWaitWithTips("课件还未准备好");
    return false;
}

void CourseViewControllerCore::offerAppraisal(AppraisalOffer offer) {
    // The offer is recorded before any screen is chosen, so appraisalOffers_ holds it even when no
    // navigation controller is there to push the phone's screen.
    appraisalOffers_.push_back(offer);
    // Indexed by the enumerator's number, so the names must stand in the enum's order, starting at
    // 0. A new enumerator needs its entry here, or the log line reads past the array.
    static const char* const names[] = {"AppraiseTeacher", "AppraiseStudent", "CommentFromTeacher"};
    std::clog << "classroom " << courseId() << ": appraisal offered (" << names[static_cast<int>(offer)] << ")"
              << std::endl;
    // Just this pair uses the navigation stack. Another offer raised on a phone goes on to the
    // form sheet below.
    if (!isPad() && offer == AppraisalOffer::AppraiseTeacher) {
        auto screen = AppraiseTeacherViewControllerForPhone::create();
        screen->setModel(courseModel_);
        screen->setHasComment(hasComment_);
        if (auto nav = navigationController()) nav->pushViewControllerAnimated(screen, true);
        return;
    }
    // The tablet's sheets: the classroom's keyboard observers rest while one is shown.
    auto again = guarded([](CourseViewControllerCore& self) { self.registrationKeyBoardNotice(); });
    std::shared_ptr<BaseViewController> screen;
    if (offer == AppraisalOffer::AppraiseTeacher) {
        auto teacher = AppraiseTeacherViewControllerForPad::create();
        teacher->setHasComment(hasComment_);
        teacher->setCourseModel(courseModel_);
        teacher->setPopCompletionBlock(again);
        screen = teacher;
    } else if (offer == AppraisalOffer::AppraiseStudent) {
        auto student = AppraiseStudentViewControllerForPad::create();
        student->setCourseId(courseId());
        // With no course, or a course without a student id, the sheet gets an empty uid rather
        // than a failed optional access.
        student->setTargetUid(courseModel_ ? courseModel_->stuId().value_or("") : std::string());
        student->setPopCompletionBlock(again);
        screen = student;
    } else {
        auto both = CommentFromTeacherViewControllerForPad::create();
        both->setCourseId(courseId());
        both->setPopCompletionBlock(again);
        screen = both;
    }
    // The two guarded blocks form a pair: this one takes the keyboard observers off and the
    // sheet's pop completion puts them back. A new kind of sheet must be given the same
    // completion, or the classroom stays without its observers afterwards.
    AppraisalFormSheet::presentFromViewController(
        sharedAs<CourseViewControllerCore>(), screen,
        guarded([](CourseViewControllerCore& self) { self.removeKeyBoardNotice(); }));
}

void CourseViewControllerCore::meetingHasBreak(long code) {
    if (isClosed()) return;
    // Runs for every code, before the codes are told apart, so a break that raises no dialog is
    // still handled here.
    connectionDidBreak(code);
    auto leave = [](CourseViewControllerCore& self) { self.close(); };
    if (code == 1) {
        alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "连接服务器失败，是否确认重新连接？", KVRAlertButtonItem::itemWithLabelAction("取消", guarded(leave)),
            {KVRAlertButtonItem::itemWithLabelAction("确定", guarded([](CourseViewControllerCore& self) {
                 // The button is looked up when the user taps, not when the dialog is built, so
                 // one that has gone in the meantime is skipped.
                 if (self.powerButton()) self.powerButton()->reconnect();
             }))});
    } else if (code == 2) {
        alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "教室连接失败，请检查你的网络设置", KVRAlertButtonItem::itemWithLabelAction("确定", guarded(leave)));
        if (auto color = breakAlertItemColor()) alertView_->setCancelBtnTextColor(*color);
    } else {
        // Leaves before the show() below. Without this return another code would bring up the
        // dialog kept from an earlier break, or dereference an empty alertView_.
        return;
    }
    alertView_->show();
}

}  // namespace kvr
