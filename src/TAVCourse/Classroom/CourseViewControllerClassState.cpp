// The tablet's class-state orders, the teacher's start and finish, the end-of-lesson and
// ready panels.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/CourseVideoHandler.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/CourseReadyAlertView.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace kvr {

namespace {

// The start overlay leaves the top strip free.
constexpr ui::Float kClassStateOverlayTop = 90;
constexpr ui::Float kClassStateOverlayInset = 60;
constexpr ui::Float kClassStateEndLeft = 90;
constexpr ui::Float kClassStateEndWidth = 330;
constexpr ui::Float kClassStateEndHeight = 188;
constexpr ui::Float kClassStateEndBottom = 60;
constexpr long kClassStateAssistantRow = 2;

ui::Color classStateOrange() { return ui::Color::rgb255(0xe4, 0x7e, 0x11); }

}  // namespace

// ---- Orders ---------------------------------------------------------------------------

void CourseViewController::receiveOrderAndUserUri(std::int64_t order, const std::optional<std::string>& account) {
    if (isClosed()) return;
    switch (order) {
        case 2: {
            if (viewerIs(kRoleTeacher)) return;
            postFinishCourseLater();
            if (powerButton_) {
                powerButton_->setStatus(3);
                powerButton_->stopClassTime();
            }
            if (timeLabel_) timeLabel_->setTextColor(ui::Color::rgb255(0xaa, 0xaa, 0xaa));
            if (powerButton_) powerButton_->setDownClass();
            datePanelFromLessonTime();
            if (endAlertView_) endAlertView_->countDownTimerExitClassroom();
            if (viewerIs(kRoleAssistant)) return;
            // Read when it runs: an appraisal stored meanwhile suppresses the offer.
            pf::RunLoop::main().postAfter(kAppraisalDelay, guarded([](CourseViewControllerCore& self) {
                if (!self.hasComment()) static_cast<CourseViewController&>(self).offerAppraisal(AppraisalOffer::AppraiseTeacher);
            }));
            return;
        }
        case 6:
            showTips("已开始上课");
            reloadAssistantSpeakAfterTeacherStartClass();
            if (courseWareView_) courseWareView_->hideWaitToClass();
            if (powerButton_) powerButton_->setStatus(2);
            if (timeLabel_) timeLabel_->setEnabled(true);
            if (powerButton_) powerButton_->startClassTime();
            return;
        case 7:
            if (!account || account->empty() || !sendsPageTurns()) return;
            syncCourseClass(*account);
            return;
        case 8: clearBoardForOrder(); return;
        default: return;
    }
}

void CourseViewController::syncCourseClass(const std::string& account) {
    if (!courseWareView_) return;
    courseWareView_->sendSelectPage();
    // The member who asked gets the teacher's whole board: every page's strokes, the
    // photo pages and the page shown.
    if (!account.empty() && viewerIs(kRoleTeacher) && commands_)
        commands_->sendBoardPagesToAccount(account, courseWareView_->getCameraImageUrls(),
                                           courseWareView_->board()->pageId());
}

void CourseViewController::reloadAssistantSpeakAfterTeacherStartClass() {
    if (!viewerIs(kRoleAssistant) || !assistantOnline()) return;
    auto bar = sidebar();
    if (!bar || !bar->getIsSpeakerAtIndex(kClassStateAssistantRow)) return;
    bar->reloadMicroPhoneWithIsSpeakerAtIndex(false, kClassStateAssistantRow);
    if (agoreKitHandler_) agoreKitHandler_->setSilentLocal(true);
    if (commands_) commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(false, kRoleAssistant, nullptr, nullptr);
}

// ---- The teacher's start --------------------------------------------------------------

void CourseViewController::powerButtonStart(bool isReconnect) {
    if (isClosed() || !viewerIs(kRoleTeacher)) return;
    if (isReconnect) {
        if (micButton_) micButton_->setSelected(true);
        showTips("已继续上课并录制");
        classReadyToStart(true);
        // The page on screen has its clear recorded at once: only once the recording runs,
        // or the clear is dropped and the page is never cleared.
        if (isNeedRecorder_)
            cleanOnRecorderStart_ = true;
        else if (courseWareView_)
            courseWareView_->setNeedInsertCleanCommand(true);
        return;
    }
    const ui::Rect bounds = view()->bounds();
    BaseHelper::showProgressHudInMaskViewFrameInViewLabelTextDetailsLabelShowLoadingCanHideHudIsCenterView(
        {0, kClassStateOverlayTop, bounds.size.width, std::max<ui::Float>(0, bounds.size.height - kClassStateOverlayInset)},
        view(), "", "", true, false, true);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCommintClassStateStates(
        courseId(), 1, [] {},
        guarded([](CourseViewControllerCore& core, const nlohmann::json&) {
            auto& self = static_cast<CourseViewController&>(core);
            BaseHelper::hiddenProgressHudMaskViewInView(self.view());
            std::clog << "上课时通知服务端 success" << std::endl;
            self.showTips("已开始上课并录制");
            if (self.courseWareView_) self.courseWareView_->sendOrder(6);
            self.classReadyToStart(false);
            self.localLog(1, 0, self.courseId(), "开起服务端录制", {});
        }),
        guarded([](CourseViewControllerCore& core, const std::string& error) {
            auto& self = static_cast<CourseViewController&>(core);
            BaseHelper::hiddenProgressHudMaskViewInView(self.view());
            std::clog << "上课时通知服务端 failed: " << error << std::endl;
            self.alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
                "上课通知失败",
                KVRAlertButtonItem::itemWithLabelAction("取消", self.guarded([](CourseViewControllerCore& me) { me.close(); })),
                {KVRAlertButtonItem::itemWithLabelAction("重试", self.guarded([](CourseViewControllerCore& me) {
                                                             static_cast<CourseViewController&>(me).powerButtonStart(false);
                                                         }))});
            self.alertView_->show();
        }));
}

void CourseViewController::startRecorder() {
    // The service records the lesson's sound beside the board and chat the tablet records.
    startServerRecording();
    if (!playbackManager_) return;
    // The server's now at this start: its time of the lesson-time reply moved on by the
    // elapsed time since, so a device clock set meanwhile moves nothing.
    std::optional<pf::Date> serverNow;
    if (timeModel_ && timeModel_->sysTime())
        serverNow = timeModel_->sysTime()->dateByAddingTimeInterval(
            std::max(0.0, pf::Clock::monotonic() - timeModelAt_));
    playbackManager_->startRecordWithSysStartTimeSysCurTime(timeModel_ ? timeModel_->startTime() : std::nullopt,
                                                            serverNow);
}

void CourseViewController::classReadyToStart(bool isReconnect) {
    if (joinClassSuccess_) {
        startRecorder();
        if (isReconnect) {
            syncCoursePageForTeacher();
        } else if (courseWareView_) {
            courseWareView_->changeToDefaultPageForTeacher();
            courseWareView_->sendSelectPageNoSendCmd();
        }
    } else {
        isNeedRecorder_ = true;
    }
    CourseVideoHandler::shareCourseVideoHandler()->insertVideoAndNameAndImage(
        courseId(), courseModel_->title().value_or(""), firstFrameImage_);
}

void CourseViewController::syncCoursePageForTeacher() {
    if (!courseWareView_) return;
    const std::size_t members = dorezAzaZoridad_ ? dorezAzaZoridad_->userLists().size() : 0;
    const bool parentIn = dorezAzaZoridad_ && dorezAzaZoridad_->isParentIn();
    if (members > 2 || (members == 2 && !parentIn)) {
        courseWareView_->sendOrderWithLoginUri(7);
        return;
    }
    courseWareView_->loadCacheData();
    syncCourseClass("");
    courseWareView_->sendSelectPageNoSendCmd();
}

// ---- The teacher's finish -------------------------------------------------------------

void CourseViewController::powerButtonStop() {
    if (isClosed() || !viewerIs(kRoleTeacher)) return;
    if (courseWareView_) courseWareView_->sendOrder(2);
    // Before the join report nothing else has begun: the order is all that goes out.
    if (!joinClassSuccess_) return;
    if (courseWareView_ && courseWareView_->drawMainView()) courseWareView_->drawMainView()->stopRecord();
    // While the media session is still in the channel: the class's end is the voice's end.
    stopServerRecording();
    if (courseWareView_) courseWareView_->finishCourseExam();
    datePanelFromLessonTime();
    if (endAlertView_) endAlertView_->setHidden(false);
    CourseVideoHandler::shareCourseVideoHandler()->uploadVideoAndFirstImage(
        PlaybackFileModule::getWillUploadFilesWithCourseId(courseId()), firstFrameImage_);
    // The reply may come after the room closed: the lesson's end still counts then.
    const std::string lesson = courseId();
    const nlohmann::json fields = [this] {
        nlohmann::json f = nlohmann::json::object();
        fillExtraFields(f);
        return f;
    }();
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCommintClassStateStates(
        lesson, 2, [] {},
        [lesson, fields](const nlohmann::json&) {
            std::clog << "下课时通知服务端 success" << std::endl;
            pf::RunLoop::main().postAfter(kFinishCourseDelay, [] {
                pf::NotificationCenter::defaultCenter().postNotificationName(kFinishCourseNotice);
            });
            LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(1, 0, lesson, "关闭服务端录制", fields);
        },
        [lesson, fields](const std::string& error) {
            std::clog << "下课时通知服务端 failed: " << error << std::endl;
            LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(4, 2, "close_course_fail", lesson, fields);
        });
    MessageModuleData::requestBlockDataWithCourseId(lesson);
}

// ---- Join report and the other button callbacks ---------------------------------------

void CourseViewController::powerButtonJoinSuccess() {
    if (!takeFirstJoin()) return;
    datePanelFromLessonTime();
    meetingSpeaking(50);
    if (viewerIs(kRoleTeacher)) {
        if (isNeedRecorder_) {
            isNeedRecorder_ = false;
            startRecorder();
            if (std::exchange(cleanOnRecorderStart_, false) && courseWareView_)
                courseWareView_->setNeedInsertCleanCommand(true);
            syncCoursePageForTeacher();
        }
        if (courseWareView_) {
            courseWareView_->checkCourseExamNotCompleteWithShowInView(rightContainer_ ? rightContainer_ : view());
            courseWareView_->sendSelectPageNoSendCmd();
        }
        if (!powerButton_ || powerButton_->getClassroomStatus() == 0) syncCoursePageForTeacher();
        return;
    }
    if (viewerIs(kRoleStudent) && powerButton_ && powerButton_->getClassroomStatus() == 1 && courseWareView_)
        courseWareView_->hideWaitToClass();
    syncPageAfterJoin();
}

void CourseViewController::powerButtonIsTimeToStart() {
    if (isClosed()) return;
    hideWaitingAtStartTime();
}

void CourseViewController::powerButtonEnd() {
    if (isClosed() || viewerIs(kRoleTeacher)) return;
    receiveOrderAndUserUri(2, std::nullopt);
}

void CourseViewController::powerButtonLeave() {
    if (!viewerIs(kRoleTeacher)) return;
    meetingSpeaking(0);
    if (courseWareView_ && courseWareView_->drawMainView()) courseWareView_->drawMainView()->stopRecord();
}

void CourseViewController::powerButtonShowClassTime() {
    if (isClosed() || !readyAlertView_) return;
    readyAlertView_->showView(view());
    readyAlertView_->setHidden(false);
}

void CourseViewController::powerButtonShowEndClassTime() {
    if (isClosed() || !endAlertView_) return;
    datePanelFromLessonTime();
    endAlertView_->setHidden(false);
}

void CourseViewController::powerButtonReconnectSuccess() {
    if (isClosed()) return;
    showTips("连接成功");
    if (viewerIs(kRoleTeacher) && micButton_) {
        micButton_->setSelected(false);
        setMicStatus(micButton_);
    }
}

void CourseViewController::powerButtonReconnectFail(long code) {
    if (isClosed()) return;
    meetingHasBreak(code);
    if (viewerIs(kRoleTeacher) && micButton_) {
        micButton_->setSelected(true);
        setMicStatus(micButton_);
    }
}

void CourseViewController::powerButtonClose(const std::string& text) {
    joinClassSuccess_ = false;
    if (isClosed()) return;
    if (text.empty()) {
        if (powerButton_) powerButton_->clear();
        close();
        return;
    }
    closeRoomAlert(text, true);
}

void CourseViewController::closeRoomAlert(const std::string& text, bool clearButton) {
    alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        text, KVRAlertButtonItem::itemWithLabelAction("确定", guarded([clearButton](CourseViewControllerCore& self) {
                  if (clearButton && self.powerButton()) self.powerButton()->clear();
                  self.close();
              })));
    alertView_->setCancelBtnTextColor(classStateOrange());
    alertView_->show();
}

void CourseViewController::powerButtonNeedHideKeyboard() {
    if (isClosed()) return;
    hideKeyBoard();
}

// ---- End-of-lesson panel --------------------------------------------------------------

void CourseViewController::initEndView() {
    endAlertView_ = CourseEndedAlertView::create();
    endAlertView_->setHidden(true);
    endAlertView_->setDelegate(std::static_pointer_cast<CourseEndedAlertViewDelegate>(sharedAs<CourseViewController>()));
    if (auto left = endAlertView_->leftActionButton()) left->setTitleForState("写评价", ui::ControlStateNormal);
    const ui::Rect bounds = view()->bounds();
    endAlertView_->setFrame({kClassStateEndLeft, bounds.size.height - kClassStateEndBottom - kClassStateEndHeight,
                             kClassStateEndWidth, kClassStateEndHeight});
    endAlertView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleTopMargin);
    view()->addSubview(endAlertView_);
}

// The countdown to the room's closing runs on the server's clock of the lesson time.
void CourseViewController::datePanelFromLessonTime() {
    if (endPanelDated_ || !endAlertView_ || !timeModel_) return;
    endPanelDated_ = true;
    endAlertView_->setEndDateAndSysDate(courseModel_->endTime(), timeModel_->sysTime());
}

void CourseViewController::courseEndedAlertViewNowSecond(std::int32_t seconds) {
    if (isClosed() || viewerIs(kRoleTeacher) || seconds > kCloseTipsFrom) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d秒后关闭教室", seconds);
    showTips(text);
}

void CourseViewController::courseEndedAlertViewWillCloseInTenMinute() {
    if (isClosed()) return;
    hideKeyBoard();
    alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "10分钟后将自动下课，并关闭教室部分功能", KVRAlertButtonItem::itemWithLabel("知道了"));
    alertView_->setCancelBtnTextColor(classStateOrange());
    alertView_->show();
}

void CourseViewController::courseEndedAlertViewIsTimeToClose() {
    if (isClosed()) return;
    if (!viewerIs(kRoleTeacher)) {
        powerButtonClose("教室已关闭");
        return;
    }
    if (powerButton_ && powerButton_->status() == 2) {
        powerButtonStop();
        powerButton_->clear();
    }
    close();
}

void CourseViewController::courseEndedAlertViewActionLeft() {
    if (isClosed()) return;
    offerAppraisal(hasComment_ ? AppraisalOffer::CommentFromTeacher : AppraisalOffer::AppraiseStudent);
}

// ---- Ready panel ----------------------------------------------------------------------

void CourseViewController::initReadyTime() {
    if (!viewerIs(kRoleTeacher)) return;
    readyAlertView_ = CourseReadyAlertView::initWithTimeLabel(powerButton_ ? powerButton_->timeLabel() : nullptr);
    readyAlertView_->setHidden(true);
    readyAlertView_->showView(view());
}

// ---- Speaking indicator and connection break -----------------------------------------

void CourseViewController::meetingSpeaking(std::int32_t level) {
    if (!micButton_ || !micButton_->isSelected()) return;
    if (level < kSpeakingLevel) {
        if (micImageView_) {
            micImageView_->stopAnimating();
            micImageView_->setImage(BaseHelper::themeImageWithImageName("speaking.pics/stop_normal"));
        }
        isSpeaking_ = false;
        return;
    }
    if (isSpeaking_) return;
    if (micImageView_) {
        std::vector<std::shared_ptr<ui::Image>> frames;
        for (int i = 1; i <= 5; ++i)
            if (auto frame = BaseHelper::themeImageWithImageName("speaking.pics/default_" + std::to_string(i)))
                frames.push_back(frame);
        micImageView_->setAnimationImages(std::move(frames));
        micImageView_->setAnimationDuration(1.0);
        micImageView_->setAnimationRepeatCount(0);
        micImageView_->startAnimating();
    }
    isSpeaking_ = true;
}

void CourseViewController::setMicStatus(const std::shared_ptr<ui::Button>& button) {
    if (!button || !viewerIs(kRoleTeacher)) return;
    button->setSelected(!button->isSelected());
    if (!button->isSelected()) {
        if (micImageView_) {
            micImageView_->stopAnimating();
            micImageView_->setImage(BaseHelper::themeImageWithImageName("speaking.pics/stop_prohibit"));
        }
        if (agoreKitHandler_) agoreKitHandler_->setSilentLocal(true);
        return;
    }
    if (micImageView_) micImageView_->setImage(BaseHelper::themeImageWithImageName("speaking.pics/stop_normal"));
    if (agoreKitHandler_) agoreKitHandler_->setSilentLocal(false);
    isSpeaking_ = false;
    meetingSpeaking(50);
}

void CourseViewController::sessionIsNotAllowSpeakWithStatus(bool muted) {
    if (isClosed() || muted) return;
    meetingSpeaking(50);
}

void CourseViewController::connectionDidBreak(long code) {
    // The recording resumes at the next complete join.
    if (viewerIs(kRoleTeacher) && powerButton_ && powerButton_->getClassroomStatus() == 1)
        isNeedRecorder_ = true;
    if (code != 1 && code != 2) return;
    joinClassSuccess_ = false;
    if (courseChatVC_) courseChatVC_->dismiss();
}

std::optional<ui::Color> CourseViewController::breakAlertItemColor() const { return classStateOrange(); }

}  // namespace kvr
