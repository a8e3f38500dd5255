#pragma once
// The phone classroom of one lesson, for students and parents. The entry chain, leaving
// and the session events are CourseViewControllerCore's; this screen adds the phone's
// views, the class code in every record and the parent's attendance reports.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/ImagePickerController.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "TAVCourse/Chat/SendAnnouncementViewController_iPhone.h"
#include "KVRActionSheetView/KVRActionSheetView.h"

namespace pf {
class Timer;
}  // namespace pf

namespace ui {
class Button;
class SwipeGestureRecognizer;
struct IndexPath;
class LayoutConstraint;
class View;
}  // namespace ui

namespace kvr {

class AnnouncementView_iPhone;
class CountdownView;
class CourseChat;
class CourseMemberViewController_iPhone;
class KVRAlertView;
class KVRFullAlertView;
class LeaderView;
class MyCourseModel;
class SideToolViewController;

// Its parts live in files of their own: the layout (this class's .cpp), class-state
// orders (CourseViewController_iPhoneClassState.cpp), the photo flow
// (CourseViewController_iPhoneBoard.cpp) and the announcement and chat lines
// (CourseViewController_iPhoneChat.cpp).
class CourseViewController_iPhone : public CourseViewControllerCore,
                                    public KVRActionSheetViewDelegate,
                                    public SendAnnouncementViewController_iPhoneDelegate,
                                    public ui::ImagePickerControllerDelegate {
public:
    // `hasComment`: the lesson already has an appraisal.
    static std::shared_ptr<CourseViewController_iPhone> initWithCourseAndHasComment(
        std::shared_ptr<MyCourseModel> course, bool hasComment);
    static std::shared_ptr<CourseViewController_iPhone> initWithCourseAndHasCommentRoomId(
        std::shared_ptr<MyCourseModel> course, bool hasComment, const std::string& roomId);
    ~CourseViewController_iPhone() override;

    KVR_CLASS_NAME(CourseViewController_iPhone)

    const std::shared_ptr<MyCourseModel>& course() const { return courseModel(); }
    // The class code a parent entered with; set before the push.
    const std::string& inviteCode() const { return inviteCode_; }
    void setInviteCode(const std::string& code) { inviteCode_ = code; }
    const std::optional<pf::Date>& enterTime() const { return enterTime_; }

    // ---- Layout (CourseViewController_iPhone.cpp) ----
    bool isFullScreen() const { return isFullScreen_; }
    bool isTopViewHide() const { return isTopViewHide_; }
    // The screen is about to be covered by a portrait screen.
    void setNeedRotateToVertical(bool on);
    // Toggles the close button and the side tool column.
    void setToolView();
    void resetToolView();
    // Created on first use.
    std::shared_ptr<SideToolViewController> sideToolViewController();
    const std::shared_ptr<ui::Button>& buttonClose() const { return buttonClose_; }
    const std::shared_ptr<AnnouncementView_iPhone>& announcementView_iPhone() const { return announcementView_iPhone_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    bool needRotateToVertical() const { return needRotateToVertical_; }
    bool fullScreenShowChat() const { return fullScreenShowChat_; }
    // Turns the device: landscape for the lesson (true) or back to what it was (false).
    void setFullOrNormal(bool full);
    // Installs the landscape (true) or portrait constraint set and tells the board.
    void setFullScreen(bool full);
    void setFullScreenShowChat(bool show);
    // The 0.25 s fade that ends a shown tool view.
    void hideToolView();
    // Asks before leaving while the class runs.
    void actionClose(const std::shared_ptr<ui::Button>& sender);
    // The one-step camera guide for students, once per app version.
    void showLeader();
    // The guide's description and icon tops for a screen of that size class.
    struct LeaderTops {
        double desc = 0, icon = 0;
    };
    static LeaderTops leaderTopsForScreen(ui::Size bounds, double scale, double nativeScale, bool pad);
    const std::shared_ptr<LeaderView>& leaderView() const { return leaderView_; }
    // The welcome line, added on the first appearance of a non-teacher.
    void showWelcomeView();
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(ui::InterfaceOrientation orientation,
                                                  pf::TimeInterval duration) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

    // ---- Class state (CourseViewController_iPhoneClassState.cpp) ----
    const std::shared_ptr<CountdownView>& countdownView() const { return countdownView_; }
    void receiveOrderAndUserUri(std::int64_t order, const std::optional<std::string>& account) override;
    void powerButtonReturnRestTime(std::int64_t seconds) override;
    void powerButtonIsTimeToStart() override;
    void powerButtonJoinSuccess() override;
    void powerButtonReconnectSuccess() override;
    void powerButtonReconnectFail(long code) override;
    void powerButtonClose(const std::string& text) override;
    const std::shared_ptr<KVRFullAlertView>& fullAlertView() const { return fullAlertView_; }

    // ---- Photo flow (CourseViewController_iPhoneBoard.cpp) ----
    void actionCamera(const std::shared_ptr<ui::Button>& sender);
    void openCamera();
    void openAlbum();
    void actionChart(const std::shared_ptr<ui::Button>& sender);
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    void uploadImage(const std::shared_ptr<ui::Image>& image);
    void courseWareViewClick() override;
    void courseWareViewRecieveTeacherConfirmImageOrNotAndAccount(bool accepted, const std::string& account) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // The photo-source sheet while it is shown.
    const std::shared_ptr<KVRActionSheetView>& actionSheet() const { return actionSheet_; }

    // ---- Announcement and chat lines (CourseViewController_iPhoneChat.cpp) ----
    static constexpr std::size_t kMaxChatLines = 500;
    void initAnnounceBtn();
    void insertChatMessage(const std::shared_ptr<CourseChat>& chat);
    const std::vector<std::shared_ptr<CourseChat>>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::Button>& announceBtn() const { return announceBtn_; }
    void announceBtnAction();
    void requestAnnouncementData();
    void refreshAnnounceContent() override;
    const std::string& announcementContent() const { return announcementContent_; }
    bool announceBtnClicked() const { return announceBtnClicked_; }
    const std::shared_ptr<SendAnnouncementViewController_iPhone>& sendAnnouncementViewController_iPhone() const {
        return sendAnnouncementViewController_iPhone_;
    }
    // Created on first use, for this lesson.
    std::shared_ptr<CourseMemberViewController_iPhone> memberVC();

    void viewDidLayoutSubviews() override;

    // ---- Offered, not called by any step (CourseViewController_iPhoneChat.cpp) ----
    // Test lines: a repeating 1 s timer whose every firing hands "测试IM消息[n]" (n the
    // running count) to the chat handler, which builds the line and sends nothing.
    void startSendMsgTimer();
    // One firing: the count goes up and the line it builds is returned.
    std::shared_ptr<CourseChat> sendTestMsg();
    void stopSendMsgTimer();
    const std::shared_ptr<pf::Timer>& sendMsgTimer() const { return sendMsgTimer_; }
    long sendMsgCount() const { return sendMsgCount_; }
    // Shows the announcement's text in the strip, without animation.
    void announcementRecieved(const std::shared_ptr<CourseChat>& chat);
    // Asks to mute (or unmute) the sender of the chat line at that row; "确定" flips the
    // member's mark and posts the change for that one member on this device only. None
    // when the row, its sender or the user's right to mute is missing, or the sender is
    // the user.
    std::shared_ptr<KVRAlertView> showAlertViewForBlockUserWithIndexPath(const ui::IndexPath& indexPath);
    // Reads the swipe's direction; nothing follows from it.
    void handleSwipeGesture(ui::SwipeGestureRecognizer& swipe);

protected:
    CourseViewController_iPhone() = default;
    bool isPad() const override { return false; }
    void initUI() override;
    void showTips(const std::string& text) override;
    void fillExtraFields(nlohmann::json& fields) const override;
    void closeTwinSteps() override;

    // ---- Entry and event details (CourseViewControllerCore.cpp) ----
    bool ownMicrophoneOn() override;

    // ---- Class state ----
    void initPowerButton();
    void initCountDownView();
    void reportJoinSuccess() override { powerButtonJoinSuccess(); }
    // "去评价" of the class-end alert.
    void goToAppraisal();

    // ---- Layout ----
    void initSideTooView();
    void initToolView();
    void getSideToolDataSource();
    // The own-camera tool with its row's new state.
    void switchOwnCamera(bool selected);
    // Pins the countdown badge left of the board once it exists.
    void placeCountdownView();
    void cancelHideToolView();
    void requestHideToolView();

    // Layout.
    bool isFullScreen_ = false, fullScreenShowChat_ = false, needRotateToVertical_ = false, isTopViewHide_ = false;
    using Constraints = std::vector<std::shared_ptr<ui::LayoutConstraint>>;
    Constraints courseWareConstraints_, courseWareConstraintsFullScreen_, courseWareConstraintsFullScreenShowChat_,
        courseWareConstraintsFullScreenHideChat_;
    std::optional<pf::RunLoop::TaskId> hideToolViewTask_;
    std::weak_ptr<CountdownView> placedCountdownView_;
    unsigned visitNum_ = 0;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<AnnouncementView_iPhone> announcementView_iPhone_;
    std::shared_ptr<ui::Button> buttonClose_;
    std::shared_ptr<SideToolViewController> sideToolViewController_;
    std::shared_ptr<LeaderView> leaderView_;
    // The confirmation or end-of-class alert being shown.
    std::shared_ptr<KVRFullAlertView> fullAlertView_;

    // Photo flow: the photo-source sheet while it is shown.
    std::shared_ptr<KVRActionSheetView> actionSheet_;
    void showCameraItemSelected(bool selected);

    // Class state.
    std::shared_ptr<CountdownView> countdownView_;

    // Chat lines and the announcement button.
    std::vector<std::shared_ptr<CourseChat>> dataSource_;
    std::shared_ptr<ui::Button> announceBtn_;
    std::string announcementContent_;
    bool announceBtnClicked_ = false;
    std::shared_ptr<SendAnnouncementViewController_iPhone> sendAnnouncementViewController_iPhone_;
    std::shared_ptr<CourseMemberViewController_iPhone> memberVC_;
    void chatInsertSystemLine(const std::shared_ptr<CourseChat>& chat) override;
    void chatReloadMembers(bool forAllChange) override;
    void chatInputWillHide() override;
    ui::Float boardFootCovered() const override;

    // The member of the lesson who wrote the line (user id and role), if present.
    std::shared_ptr<ParticipantModel> senderOfLine(const CourseChat& chat) const;

private:
    std::string inviteCode_;
    std::shared_ptr<pf::Timer> sendMsgTimer_;
    long sendMsgCount_ = 0;
};

}  // namespace kvr
