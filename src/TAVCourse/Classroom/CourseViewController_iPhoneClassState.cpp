// The phone's class-state orders, its countdown badge and class-state button.
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace kvr {

namespace {
constexpr ui::Float kPhoneCountdownWidth = 60;
constexpr ui::Float kPhoneCountdownHeight = 30;
constexpr ui::Float kPhoneCountdownBottom = 20;
}  // namespace

void CourseViewController_iPhone::initPowerButton() {
    // The core built the button with this screen as delegate and the room id.
    if (!powerButton_) return;
    powerButton_->setOneForOne(true);
    // Hidden rather than removed for the other roles, because later orders still set its status
    // and powerButtonJoinSuccess reads it.
    powerButton_->setHidden(!viewerIs(kRoleTeacher));
}

void CourseViewController_iPhone::initCountDownView() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    countdownView_ = CountdownView::create();
    const ui::Rect bounds = view()->bounds();
    // Places the badge at the left edge, 20 above the bottom. In a view 667 high its y is 667 - 20
    // - 30 = 617, and it ends at 647.
    countdownView_->setFrame({0, bounds.size.height - kPhoneCountdownBottom - kPhoneCountdownHeight,
                              kPhoneCountdownWidth, kPhoneCountdownHeight});
    // The space above the badge absorbs a change of height, so its distance from the bottom stays
    // the same.
    countdownView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleTopMargin);
    view()->addSubview(countdownView_);
}

// Turns a classroom order into screen changes and ignores it once the screen is closed. Board,
// badge and button are tested before use, since an order can arrive while one of them is absent.
void CourseViewController_iPhone::receiveOrderAndUserUri(std::int64_t order, const std::optional<std::string>&) {
    if (isClosed()) return;
    switch (order) {
        case 2:
            // At the end of class a parent only gets the message, a student goes on to the
            // appraisal offer, and other roles see nothing from this order.
            if (viewerIs(kRoleParent)) {
                showTips("课程已结束");
                return;
            }
            if (!viewerIs(kRoleStudent)) return;
            if (powerButton_) {
                powerButton_->setStatus(3);
                powerButton_->stopClassTime();
            }
            // Appraised already or not, the course home must stop offering the room.
            postFinishCourseLater();
            // A student who has commented already gets the short message in place of the appraisal
            // question.
            if (hasComment_) {
                showTips("课程已结束");
                return;
            }
            // Clears an alert that is still showing, so the appraisal question does not stack on
            // top of it.
            if (alertView_ && alertView_->isVisible()) alertView_->dismiss();
            // The keyboard's window lies above the alert and would hide its buttons.
            hideKeyBoard();
            {
                const ui::Color theme = ThemeColorHelper::currentThemeColor();
                // Kept in a member so that the dialog has an owner after this method returns. The
                // cancel item carries no action, while 去评价 leads to goToAppraisal through guarded.
                fullAlertView_ = KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(
                    "课程已结束，给个好评吧~", KVRFullAlertViewItem::initWithTextAndColorAndAction("取消", theme, nullptr),
                    {KVRFullAlertViewItem::initWithTextAndColorAndAction(
                        "去评价", theme, guarded([](CourseViewControllerCore& self) {
                            static_cast<CourseViewController_iPhone&>(self).goToAppraisal();
                        }))});
                fullAlertView_->show();
            }
            return;
        case 6:
            showTips("开始上课");
            if (countdownView_) countdownView_->setHidden(true);
            if (courseWareView_) courseWareView_->hideWaitToClass();
            if (powerButton_) powerButton_->setStatus(2);
            return;
        case 7:
            // Only the side that sends page turns answers this order with its page.
            if (sendsPageTurns() && courseWareView_) courseWareView_->sendSelectPage();
            return;
        case 8: clearBoardForOrder(); return;
        // An order without a case above changes nothing.
        default: return;
    }
}

void CourseViewController_iPhone::goToAppraisal() {
    // The appraisal is a portrait screen with a bar, pushed over the classroom.
    setNeedRotateToVertical(true);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, false);
    offerAppraisal(AppraisalOffer::AppraiseTeacher);
}

void CourseViewController_iPhone::powerButtonReturnRestTime(std::int64_t seconds) {
    if (countdownView_) countdownView_->setRestTime(seconds);
}

void CourseViewController_iPhone::powerButtonIsTimeToStart() {
    if (isClosed()) return;
    // hideWaitingAtStartTime stands first on purpose: it has to run even without a badge, and
    // swapping the two conditions would skip it.
    if (hideWaitingAtStartTime() && countdownView_) countdownView_->setHidden(true);
}

void CourseViewController_iPhone::powerButtonJoinSuccess() {
    // Asked before the role test, so it is called for a teacher as well.
    if (!takeFirstJoin()) return;
    if (viewerIs(kRoleTeacher)) return;
    // Students and parents drop the waiting notice here only when the button reports status 1. The
    // page sync below runs for them whatever the status.
    if ((viewerIs(kRoleStudent) || viewerIs(kRoleParent)) && powerButton_ &&
        powerButton_->getClassroomStatus() == 1 && courseWareView_)
        courseWareView_->hideWaitToClass();
    syncPageAfterJoin();
}

void CourseViewController_iPhone::powerButtonReconnectSuccess() {
    if (isClosed()) return;
    showTips("连接成功");
}

void CourseViewController_iPhone::powerButtonReconnectFail(long code) {
    if (isClosed()) return;
    meetingHasBreak(code);
}

void CourseViewController_iPhone::powerButtonClose(const std::string& text) {
    // Cleared before the base class handles the close, so that handling already sees the classroom
    // as not joined.
    joinClassSuccess_ = false;
    CourseViewControllerCore::powerButtonClose(text);
}

}  // namespace kvr
