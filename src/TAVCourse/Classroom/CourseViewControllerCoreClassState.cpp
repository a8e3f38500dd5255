// What the class-state orders and the join report do alike on both classrooms.
#include <iostream>

#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "PublicUIClass/PublicView/KVRAlertButtonItem.h"
#include "PublicUIClass/PublicView/KVRAlertView.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace kvr {

namespace {
}  // namespace

bool CourseViewControllerCore::takeFirstJoin() {
    if (isClosed() || joinClassSuccess_) return false;
    joinClassSuccess_ = true;
    if (courseWareView_) courseWareView_->setReadyToSatrt(true);
    return true;
}

void CourseViewControllerCore::syncPageAfterJoin() {
    if (!courseWareView_) return;
    const std::size_t members = dorezAzaZoridad_ ? dorezAzaZoridad_->userLists().size() : 0;
    const bool parentIn = dorezAzaZoridad_ && dorezAzaZoridad_->isParentIn();
    if (members < 2)
        courseWareView_->synchData();
    else if (!viewerIs(kRoleParent) && parentIn && members == 2)
        courseWareView_->sendSelectPage();
    else
        courseWareView_->sendOrderWithLoginUri(7);
}

void CourseViewControllerCore::postFinishCourseLater() {
    pf::RunLoop::main().postAfter(kFinishCourseDelay, guarded([](CourseViewControllerCore&) {
        pf::NotificationCenter::defaultCenter().postNotificationName(kFinishCourseNotice);
    }));
}

void CourseViewControllerCore::clearBoardForOrder() {
    if (courseWareView_) courseWareView_->cleanAllImagesAndLocalData();
}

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
    appraisalOffers_.push_back(offer);
    static const char* const names[] = {"AppraiseTeacher", "AppraiseStudent", "CommentFromTeacher"};
    std::clog << "classroom " << courseId() << ": appraisal offered (" << names[static_cast<int>(offer)] << ")"
              << std::endl;
}

void CourseViewControllerCore::meetingHasBreak(long code) {
    if (isClosed()) return;
    connectionDidBreak(code);
    auto leave = [](CourseViewControllerCore& self) { self.close(); };
    if (code == 1) {
        alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "连接服务器失败，是否确认重新连接？", KVRAlertButtonItem::itemWithLabelAction("取消", guarded(leave)),
            {KVRAlertButtonItem::itemWithLabelAction("确定", guarded([](CourseViewControllerCore& self) {
                 if (self.powerButton()) self.powerButton()->reconnect();
             }))});
    } else if (code == 2) {
        alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "教室连接失败，请检查你的网络设置", KVRAlertButtonItem::itemWithLabelAction("确定", guarded(leave)));
        if (auto color = breakAlertItemColor()) alertView_->setCancelBtnTextColor(*color);
    } else {
        return;
    }
    alertView_->show();
}

}  // namespace kvr
