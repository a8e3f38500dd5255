// The classroom core's signalling and media events, and the two screens' details of them.
#include "TAVCourse/Classroom/CourseViewControllerCore.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "CourseBase/InCourseLoadingView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/LoginHandler.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Classroom/CourseEndedAlertView.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SideToolViewController.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace kvr {

namespace {

std::int64_t courseCoreRoleOf(const std::shared_ptr<ParticipantModel>& member) {
    if (!member) return 0;
    if (member->getIsTeacher()) return CourseViewControllerCore::kRoleTeacher;
    if (member->getIsParent()) return CourseViewControllerCore::kRoleParent;
    if (member->getIsAssitant()) return CourseViewControllerCore::kRoleAssistant;
    if (member->getIsStudent()) return CourseViewControllerCore::kRoleStudent;
    return 0;
}

std::uint64_t courseCoreMediaUidOf(const std::shared_ptr<ParticipantModel>& member) {
    if (!member || !member->displayModel()) return 0;
    const std::int64_t uid = member->displayModel()->agoreUid();
    return uid > 0 ? static_cast<std::uint64_t>(uid) : 0;
}

}  // namespace

// ---- Signalling events -------------------------------------------------------------

void CourseViewControllerCore::msgLoginSuccess(std::int32_t) {
    if (isClosed()) return;
    // The entry's own login goes on to the entry report and the classroom checks; only a
    // login again after the joins (a lost connection) joins the channel from here, so a
    // closed classroom or missing courseware never gets a channel.
    if (stage_ == Stage::SignallingChannel || stage_ == Stage::MediaChannel || stage_ == Stage::Entered)
        joinAgoraMsg();
}

void CourseViewControllerCore::msgLoginFail(std::uint32_t) {
    if (isClosed()) return;
    showLoginErrorUIWithError("重登录失败");
    powerButtonClose("");
}

void CourseViewControllerCore::msgChannelJoinedSuccess(const std::string&) {
    if (isClosed()) return;
    showConnectionLostMark(false);
    if (mediaJoined_) {
        // The signalling connection came back by itself: the media channel never went, and
        // a second join of it would be refused and close the screen.
        signallingRejoined_ = true;
        if (!isPad() && powerButton_) powerButton_->setIsOnline(true);
        return;
    }
    loadingView_->addSpeedTimer(0.87);
    loginAgoraKit();
    if (isPad() && viewerIs(kRoleAssistant)) {
        // The others learn at once whether the assistant speaks and shows itself; its own
        // microphone starts muted.
        tellMicrophoneState(std::nullopt, false);
        if (agoreKitHandler_) agoreKitHandler_->setSilentLocal(true);
        assistantDidEnter();
    }
    if (!isPad()) {
        if (powerButton_) powerButton_->setIsOnline(true);
        if (courseWareView_) courseWareView_->setReadyToSatrt(true);
    }
}

void CourseViewControllerCore::msgChannelJoinFailedAndFailedCode(const std::string&, std::uint32_t) {
    if (isClosed()) return;
    failEntry(&InCourseLoadingView::displayErrorUI, false);
}

void CourseViewControllerCore::msgChannelUserJoinedWithUser(const std::shared_ptr<ParticipantModel>& member) {
    if (isClosed()) return;
    if (courseCoreRoleOf(member) == kRoleTeacher && !viewerIs(kRoleTeacher)) showTips("老师进入教室");
    // The tablet tells a newcomer its state here; the phone tells every member as its
    // attributes arrive.
    if (isPad() && member && member->userUri() && !viewerIs(kRoleParent))
        tellMicrophoneState(member->userUri(), true);
}

void CourseViewControllerCore::tellMicrophoneState(const std::optional<std::string>& account, bool firstJoin) {
    if (!commands_ || (account && account->empty())) return;
    const auto role = static_cast<std::uint64_t>(std::max<std::int64_t>(0, viewerRole()));
    commands_->sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(ownMicrophoneOn(), role, nullptr, nullptr, account);
    if (isPad() && viewerIs(kRoleAssistant))
        commands_->sendAssitantVisableStatusAndIsFirstJoinSuccessFail(assistantShownToOthers() ? 0 : 1,
                                                                      firstJoin ? 1 : 0, nullptr, nullptr, account);
}

void CourseViewControllerCore::msgChannelUserListUsers(const std::vector<std::string>&) {
    if (isClosed()) return;
    if (signallingRejoined_) {
        signallingRejoined_ = false;
        // Back after a lost connection: the members arrive again by their attributes, and
        // anyone but the teacher takes the teacher's page again. A drop during the entry
        // leaves this list the entry's own.
        if (stage_ == Stage::Entered) {
            if (!viewerIs(kRoleTeacher)) syncPageAfterJoin();
            return;
        }
    }
    if (!isPad()) return;
    loadingView_->completeProgress();
    setStage(Stage::Entered);
    reportJoinSuccess();
}

void CourseViewControllerCore::msgChannelUserJoinedAndUsers(const std::shared_ptr<ParticipantModel>& member,
                                                            const Members& users) {
    if (isClosed() || !member) return;
    meetingMemberChangeAndUserIsLeave(users, member, false);
    if (!isPad() && !viewerIs(kRoleParent) && member->userUri()) tellMicrophoneState(member->userUri(), false);
    const std::int64_t role = courseCoreRoleOf(member);
    if (role == kRoleTeacher) teaUid_ = courseCoreMediaUidOf(member);
    if (role == kRoleStudent) stuUid_ = courseCoreMediaUidOf(member);
    bindVideos();
}

void CourseViewControllerCore::msgChannelUserLeavedAndUsers(const std::shared_ptr<ParticipantModel>& member,
                                                            const Members& users) {
    if (isClosed() || !member) return;
    meetingMemberChangeAndUserIsLeave(users, member, true);
    if (isPad() && courseCoreRoleOf(member) == kRoleTeacher) showTips("老师离开教室");
}

void CourseViewControllerCore::meetingMemberChangeAndUserIsLeave(
    const std::vector<std::shared_ptr<ParticipantModel>>& users, const std::shared_ptr<ParticipantModel>& member,
    bool isLeave) {
    allUsers_ = users;
    if (courseWareView_) {
        if (isPad())
            courseWareView_->setUserArrayAndNewUserAndIsLeave(users, member, isLeave);
        else
            courseWareView_->setUserArray(users);
    }
    const std::int64_t role = courseCoreRoleOf(member);
    if (!isPad() && role == kRoleTeacher && isLeave) showTips("老师离开教室");
    if (courseWareView_ && !isLeave && viewerIs(kRoleTeacher) && member->userUri())
        courseWareView_->examPublishForUser(*member->userUri());
    if (courseWareView_ && !isLeave && role == kRoleTeacher && !viewerIs(kRoleTeacher)) {
        // An assistant hands the teacher a photo it was offered while the teacher was away.
        if (viewerIs(kRoleAssistant))
            forwardPendingPhotoToTeacher();
        else
            courseWareView_->hideWaitToClass();
        if (courseWareView_->isNeedLoadData()) reloadCourseWares();
    }
    if (courseWareView_ && role == kRoleAssistant && (viewerIs(kRoleStudent) || !isPad()))
        courseWareView_->hideWaitToClass();
    chatMembersDidChange(isLeave);
    membersDidChange();
}

void CourseViewControllerCore::bindVideos() {
    if (!agoreKitHandler_ || !videoSessionView_) return;
    auto bind = [this](bool local, std::uint64_t uid, bool big) {
        if (uid == 0) return;
        auto view = big ? videoSessionView_->fullScreenVideoHotView() : videoSessionView_->smallScreenVideoHotView();
        if (local)
            agoreKitHandler_->setVideoLocalWithUid(view, static_cast<std::int64_t>(uid));
        else
            agoreKitHandler_->setVideoRemoteWithUid(view, static_cast<std::int64_t>(uid));
        videoBindings_.push_back({local, uid, big});
    };
    if (viewerIs(kRoleStudent)) {
        bind(false, teaUid_, true);
        bind(true, stuUid_, false);
    } else if (viewerIs(kRoleTeacher)) {
        bind(false, stuUid_, true);
        bind(true, teaUid_, false);
    }
}

void CourseViewControllerCore::msgReconnecting() {
    if (isClosed()) return;
    showConnectionLostMark(true);
}

std::shared_ptr<ui::View> CourseViewControllerCore::connectionLostMark() const {
    return connectionLostMark_ && connectionLostMark_->superview() ? connectionLostMark_ : nullptr;
}

void CourseViewControllerCore::showConnectionLostMark(bool shown) {
    if (!shown) {
        if (connectionLostMark_) connectionLostMark_->removeFromSuperview();
        return;
    }
    if (!courseWareView_) return;
    if (!connectionLostMark_) {
        auto mark = ui::Label::create();
        mark->setText(kConnectionLostText);
        mark->setFont(ui::Font::systemFontOfSize(13));
        mark->setTextColor(ui::Color::whiteColor());
        mark->setTextAlignment(ui::TextAlignment::Center);
        mark->setBackgroundColor(ui::Color::rgb255(214, 69, 65, 0.92));
        mark->layer()->setCornerRadius(13);
        mark->setClipsToBounds(true);
        // A mark only: the board under it still takes the finger.
        mark->setUserInteractionEnabled(false);
        mark->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                                  ui::ViewAutoresizingFlexibleTopMargin);
        connectionLostMark_ = mark;
    }
    if (connectionLostMark_->superview().get() != courseWareView_.get()) courseWareView_->addSubview(connectionLostMark_);
    placeConnectionLostMark();
    courseWareView_->bringSubviewToFront(connectionLostMark_);
}

void CourseViewControllerCore::placeConnectionLostMark() {
    if (!connectionLostMark_ || !courseWareView_ || connectionLostMark_->superview().get() != courseWareView_.get())
        return;
    constexpr ui::Float kHeight = 26, kGap = 8;
    const ui::Rect board = courseWareView_->bounds();
    const ui::Float width =
        std::min<ui::Float>(board.width() - 2 * kGap, std::ceil(connectionLostMark_->sizeThatFits({1000, kHeight}).width) + 28);
    const ui::Float foot = std::clamp<ui::Float>(boardFootCovered(), 0, std::max<ui::Float>(0, board.height() - kHeight));
    const ui::Float y = std::max<ui::Float>(0, board.height() - foot - kGap - kHeight);
    connectionLostMark_->setFrame(ui::Rect(board.midX() - width / 2, y, std::max<ui::Float>(0, width), kHeight));
}

ui::Float CourseViewControllerCore::boardFootCoveredBy(const std::shared_ptr<ui::View>& cover) const {
    if (!cover || !courseWareView_ || cover->isHidden() || !cover->superview()) return 0;
    const ui::Rect onBoard = cover->convertRectToView(cover->bounds(), courseWareView_.get());
    const ui::Rect board = courseWareView_->bounds();
    if (onBoard.width() <= 0 || onBoard.height() <= 0 || onBoard.maxX() <= 0 || onBoard.minX() >= board.width())
        return 0;
    return std::max<ui::Float>(0, board.height() - std::max<ui::Float>(0, onBoard.minY()));
}

void CourseViewControllerCore::msgLogoutReasonByReconnectFailed() {
    if (isClosed()) return;
    if (agoreKitHandler_) agoreKitHandler_->leaveChannel();
    mediaJoined_ = false;
    alertView_ = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        std::string("提示"), "连接断开",
        KVRAlertButtonItem::itemWithLabelAction("取消", guarded([](CourseViewControllerCore& self) { self.close(); })),
        {KVRAlertButtonItem::itemWithLabelAction("重连",
                                                 guarded([](CourseViewControllerCore& self) { self.reconnect(); }))});
    alertView_->show();
}

void CourseViewControllerCore::reconnect() {
    if (isClosed() || !dorezAzaZoridad_) return;
    dorezAzaZoridad_->resetData();
    initAgora();
    dorezAzaZoridad_->setSignalingKey(signalingKey_);
    agoreKitHandler_->setChannelKey(channelKey_);
    agoreKitHandler_->setRecordingKey(recordingKey_);
    if (!loginFront_->isOnline()) {
        loginAgoraMsg();
        return;
    }
    // Still online: no login answer will come to start the joins, so start them here.
    joinAgoraMsg();
}

void CourseViewControllerCore::msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t status,
                                                                             std::uint64_t model) {
    if (isClosed()) return;
    if (status == 0 && model == 0) showTips("辅导员进入教室");
}

// ---- Media events ------------------------------------------------------------------

void CourseViewControllerCore::sessionDidJoinSuccess() {
    if (isClosed()) return;
    mediaJoined_ = true;
    if (serverRecording_ && agoreKitHandler_) agoreKitHandler_->audioStartRecordingService(courseId());
    if (viewerIs(kRoleParent)) agoreKitHandler_->setSilentLocal(true);
    if (isPad()) return;
    if (viewerIs(kRoleParent)) {
        enterTime_ = pf::Date::now();
        nlohmann::json fields{{"enterTime", NSDateCategory::timeIntervalSince1970ToMilliSecond(*enterTime_)}};
        fillExtraFields(fields);
        LogService::reportWithIdKeywordTextExtendDic(kReportParentEntered, courseId(), "家长进入教室", fields);
    }
    loadingView_->completeProgress();
    setStage(Stage::Entered);
}

void CourseViewControllerCore::sessionDidJoinFail() {
    if (isClosed()) return;
    mediaJoined_ = false;
    report(kReportMediaFailed, courseId(), "加入媒体通道失败");
    loadingView_->displayErrorUI();
    setStage(Stage::Failed);
    if (!isPad()) powerButtonClose("");
}

void CourseViewControllerCore::sessionDidJoinedOfUidElapsed(std::uint64_t, std::int64_t) {
    if (isClosed() || isPad()) return;
    reportJoinSuccess();
}

void CourseViewControllerCore::sessionDidOfflineOfUidReason(std::uint64_t uid, std::uint64_t) {
    if (isClosed()) return;
    if (uid != 0 && (uid == teaUid_ || uid == stuUid_))
        sessionRecieveVideoMutedByUid(true, static_cast<std::int64_t>(uid));
}

void CourseViewControllerCore::sessionDidOccurError(std::int64_t) {
    if (isClosed()) return;
    report(kReportMediaFailed, courseId(),
           isPad() ? "媒体引擎初始化失败courseid:" + courseId() : std::string("媒体引擎初始化失败"));
    loadingView_->displayErrorUI();
}

void CourseViewControllerCore::sessionChannelKeyOutOfDate() {
    if (isClosed()) return;
    report(kReportMediaFailed, courseId(),
           isPad() ? "媒体通道超过有效期courseid:" + courseId() : std::string("媒体通道超过有效期"));
    loadingView_->displayCourseSessionExpireErrorUI();
}

void CourseViewControllerCore::seesionMicroPhoneDeny() {
    if (isClosed()) return;
    report(kReportMediaFailed, courseId(), isPad() ? "没有麦的权限courseid:" + courseId() : std::string("没有麦的权限"));
    loadingView_->displayNoMicrophoneErrorUI();
}

void CourseViewControllerCore::sessionRecieveFirstRemoteVideoFrameByUid(std::int64_t uid) {
    if (isClosed()) return;
    setUpVideoWithUid(uid);
    isRemoteVideoEnble_ = true;
}

void CourseViewControllerCore::setUpVideoWithUid(std::int64_t) {
    if (!videoSessionView_) return;
    const bool shows = isPad() ? !viewerIs(kRoleAssistant) : !viewerIs(kRoleParent);
    if (shows) videoSessionView_->setHidden(false);
    const bool remote = isPad() ? (viewerIs(kRoleTeacher) || viewerIs(kRoleStudent))
                                : viewerIs(kRoleStudent);
    if (remote) videoSessionView_->openRemoteCamera(true);
}

void CourseViewControllerCore::sessionRecieveVideoMutedByUid(bool muted, std::int64_t uid) {
    if (isClosed()) return;
    const bool watcher = isPad() ? (viewerIs(kRoleParent) || viewerIs(kRoleAssistant))
                                 : viewerIs(kRoleParent);
    if (muted && !isLocalVideoEnble_ && !isRemoteVideoEnble_ && !watcher) return;
    if (muted) {
        const bool sides = isPad() ? (viewerIs(kRoleTeacher) || viewerIs(kRoleStudent))
                                   : viewerIs(kRoleStudent);
        if (sides && videoSessionView_) {
            if (!isLocalVideoEnble_) videoSessionView_->setHidden(true);
            videoSessionView_->openRemoteCamera(false);
            if (isRemoteVideoEnble_) BaseHelper::showProgressHudWithText("对方已关闭摄像头");
        }
    } else {
        setUpVideoWithUid(uid);
    }
    isRemoteVideoEnble_ = !muted;
}

void CourseViewControllerCore::startServerRecording() {
    serverRecording_ = true;
    if (agoreKitHandler_) agoreKitHandler_->audioStartRecordingService(courseId());
}

void CourseViewControllerCore::stopServerRecording() {
    if (!serverRecording_) return;
    serverRecording_ = false;
    if (agoreKitHandler_) agoreKitHandler_->audiostopRecordingService(courseId());
}

// ---- Twin details of the entry and the events --------------------------------------

bool CourseViewController::ownMicrophoneOn() {
    auto bar = sidebar_;
    const long rows = bar ? static_cast<long>(bar->items().size()) : 0;
    if (rows == 0) return true;
    const long role = static_cast<long>(viewerRole());
    const long row = SidebarViewController::rowIndexForMemberRoleViewerRoleCount(role, role, rows);
    return row >= 0 && row < rows && bar->getIsSpeakerAtIndex(row);
}

void CourseViewController::assistantDidEnter() {
    // Row 3 of an assistant's bar is the visibility switch.
    if (sidebar_ && assistantOnline_ && sidebar_->items().size() > 3)
        sidebar_->reloadSelectToolImgAtIndexAndSelected(3, true);
}

void CourseViewController::lessonTimeDidArrive(const std::shared_ptr<CourseTimeModel>&) { datePanelFromLessonTime(); }

void CourseViewController::closePanels() {
    if (courseChatVC_) courseChatVC_->dismiss();
    if (endAlertView_) endAlertView_->clear();
}

void CourseViewController::forwardPendingPhotoToTeacher() {
    if (!commonAlertView_ || commonAlertView_->imageUrl().empty() || !courseWareView_ ||
        !courseWareView_->drawMainView())
        return;
    courseWareView_->drawMainView()->sendImageToTeacherWithImageUrl(commonAlertView_->imageUrl());
    commonAlertView_->close();
}

bool CourseViewController_iPhone::ownMicrophoneOn() {
    auto tools = sideToolViewController_;
    if (!tools || tools->items().size() <= SideToolViewController::kSideToolMicrophoneIndex) return true;
    auto item = tools->items()[SideToolViewController::kSideToolMicrophoneIndex];
    return !item || item->isSelected();
}

void CourseViewControllerCore::closeOwnCamera() {
    if (agoreKitHandler_) agoreKitHandler_->setVedioSend(false);
    if (isRemoteVideoEnble_) {
        if (videoSessionView_) videoSessionView_->openCurrentLocalCamera(false);
    } else {
        if (videoSessionView_) {
            videoSessionView_->setHidden(true);
            videoSessionView_->openRemoteCamera(false);
            videoSessionView_->openCurrentLocalCamera(false);
        }
        isRemoteVideoEnble_ = false;
    }
    isLocalVideoEnble_ = false;
}

bool CourseViewControllerCore::openOwnCamera() {
    if (!RVImageHelper::isOpenCameraPermissions()) {
        BaseHelper::cameraAccessPrompt(std::nullopt);
        return false;
    }
    if (videoSessionView_) {
        videoSessionView_->setHidden(false);
        videoSessionView_->openCurrentLocalCamera(true);
    }
    if (agoreKitHandler_) agoreKitHandler_->setVedioSend(true);
    isLocalVideoEnble_ = true;
    return true;
}

}  // namespace kvr