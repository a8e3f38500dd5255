#pragma once
// The tablet classroom of one lesson, for every role. The entry chain, leaving and the
// session events are CourseViewControllerCore's; this screen adds the tablet's views.
// Its parts live in files of their own: the layout (this class's .cpp), the side bar
// (CourseViewControllerSideBar.cpp), class-state orders and the clock
// (CourseViewControllerClassState.cpp), board tools and photo pages
// (CourseViewControllerBoard.cpp); chat is shared with the phone in the core.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "TAVCourse/Board/CourseCameraTool.h"
#include "TAVCourse/Board/CourseCommonAlertView.h"
#include "TAVCourse/Classroom/CourseEndedAlertView.h"
#include "TAVCourse/Quiz/CourseExamTool.h"
#include "TAVCourse/Board/CourseTool.h"
#include "Platform/UI/ImagePickerController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace kvr {

class CourseMemberViewController;
class CourseReadyAlertView;
class KVRFullAlertView;
class CourseViewControllerTipsLine;
class CourseWareMiniView;
class LeaderView;
class MyCourseModel;
class SidebarViewController;

class CourseViewController : public CourseViewControllerCore,
                             public CourseToolDelegate,
                             public CourseEndedAlertViewDelegate,
                             public CourseCommonAlertViewDelegate,
                             public CourseCameraToolDelegate,
                             public CourseExamToolDelegate,
                             public CourseChatViewControllerDelegate,
                             public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<CourseViewController> initWithCourse(std::shared_ptr<MyCourseModel> course);
    static std::shared_ptr<CourseViewController> initWithCourseAndHasCommentRoomId(std::shared_ptr<MyCourseModel> course,
                                                                                  bool hasComment,
                                                                                  const std::string& roomId);
    static std::shared_ptr<CourseViewController> initWithCourseAndHasComment(std::shared_ptr<MyCourseModel> course,
                                                                            bool hasComment);
    ~CourseViewController() override;

    KVR_CLASS_NAME(CourseViewController)

    // An assistant entered visibly (true) or invisibly.
    bool assistantOnline() const { return assistantOnline_; }
    void setAssistantOnline(bool on) { assistantOnline_ = on; }
    const std::shared_ptr<CourseViewControllerTipsLine>& tipsLine() const { return tipsLine_; }

    // ---- Layout (CourseViewController.cpp) ----
    // The left column's width, the top strip's height, the board region's right gap.
    static constexpr ui::Float kColumnWidth = 90, kTopHeight = 20, kRightGap = 28;
    // Sizes by the viewer's role, chosen when the screen is built.
    static ui::Float boardTopGapForRole(std::int64_t role);
    static ui::Float toolBarWidthForRole(std::int64_t role);
    static bool boardEditableForRole(std::int64_t role);
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& leftContainer() const { return leftContainer_; }
    const std::shared_ptr<ui::View>& rightContainer() const { return rightContainer_; }
    const std::shared_ptr<ui::View>& otherContainer() const { return otherContainer_; }
    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    const std::shared_ptr<CourseTool>& toolView() const { return toolView_; }
    const std::shared_ptr<CourseWareMiniView>& courseWareMiniView() const { return courseWareMiniView_; }
    // The photo-offer panel, created on first use with the screen as its delegate.
    std::shared_ptr<CourseCommonAlertView> commonAlertView();
    // The members currently in the lesson, by account text.
    std::vector<std::string>& accountArray() { return accountArray_; }
    const std::shared_ptr<ui::Button>& collapseBtn() const { return collapseBtn_; }
    const std::shared_ptr<ui::View>& oldVCView() const { return oldVCView_; }
    const std::shared_ptr<LeaderView>& leaderView() const { return leaderView_; }
    bool isDrawerOpen() const { return drawerOpen_; }
    // Opens the side drawer with `view`; the previous one leaves at once.
    void showOthersWithView(const std::shared_ptr<ui::View>& view);
    // The collapse tab's tap: closes the drawer.
    void collapseAction();
    void refreshCollapseBtnContraintWithExtraHeight(double height) override;
    // The role's guide over the window, once per key and app version (teacher, student).
    void showLeader();
    // A page indicator in the board region, centred, 100 wide, 10 above its bottom.
    void initPageControl(const std::shared_ptr<ui::View>& view);
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    // ---- Side bar (CourseViewControllerSideBar.cpp) ----
    // Created on first use.
    std::shared_ptr<SidebarViewController> sidebar();
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    // The side bar's slot: its full content height for the role.
    static ui::Float sideBarHeightForRole(std::int64_t role);
    // Side-bar rows of a member and of a role code (1 teacher, 3 assistant, else another).
    long searchIndexWithSpecialModel(const std::shared_ptr<ParticipantModel>& member);
    long searchIndexWithSpecialRoleType(std::int64_t role);
    // A member's row filled on arrival or emptied on departure; parents have none.
    void reloadLeftItemWithModelWithIsJoin(const std::shared_ptr<ParticipantModel>& member, bool isJoin);
    void msgChannelUserJoinedAndUsers(const std::shared_ptr<ParticipantModel>& user, const Members& users) override;
    void msgChannelUserLeavedAndUsers(const std::shared_ptr<ParticipantModel>& user, const Members& users) override;
    void msgLogoutReasonByReconnectFailed() override;
    void msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t status, std::uint64_t model) override;
    void msgRecieveMicroPhoneStatusIsOnAndUserType(bool on, std::uint64_t role) override;

    // ---- Leaving (CourseViewController.cpp) ----
    // The leave-and-finish confirmation (a teacher past the scheduled end) and the leave
    // confirmation, both asked by the back row while in class.
    void closeWithEnd();
    void closeWithClean();
    const std::shared_ptr<KVRFullAlertView>& fullAlertView() const { return fullAlertView_; }

    // ---- Board tools and photo pages (CourseViewControllerBoard.cpp) ----
    // The back row of the side bar.
    void tabBarClickBack();
    void courseCommonAlertViewActionLeft() override;
    void courseCommonAlertViewActionRight() override;
    void courseCommonAlertViewActionCloseWithResultPageId(const std::string& result, std::int64_t pageId) override;
    void courseCameraToolSelect(std::uint64_t type) override;
    void courseCameraToolClose() override;
    void courseExamToolSelectIndex(std::uint64_t type) override;
    void courseExamToolClose() override;
    void clickWithToolTypeAndIsSelected(long toolType, bool isSelected) override;
    // The board's state mirrored on the tool bar, and the photo offers.
    void courseWareViewChangeToPageAndAllPage(std::int32_t index, std::int32_t count) override;
    void pickImageWithCameraOrAlbum(bool camera) override;
    void changePageWithType(std::int64_t kind) override;
    void changeEarserState(bool on) override;
    void toggleCourseWareMiniViewIsShow(bool shown) override;
    void courseWareViewExamStart() override;
    void courseWareViewExamClose() override;
    void courseWareViewNeedShowTips(const std::string& text) override;
    void courseWareViewClick() override;
    void courseWareViewRecieveImageUrlFromStudentAndAccount(const std::string& url, const std::string& account) override;
    void courseWareViewRecieveTeacherConfirmImageOrNotAndAccount(bool accepted, const std::string& account) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void uploadImage(const std::shared_ptr<ui::Image>& image);
    void postCameraImgUrlToServerWithUrl(const std::string& url);
    // Asks the tool bar's pen action (empty).
    void showDrawToolView();
    // The account whose photo is being offered.
    const std::string& account() const { return account_; }

    // ---- Chat panel and member list (CourseViewControllerChat.cpp) ----
    // Created on first use, one-to-one, for this lesson.
    std::shared_ptr<CourseChatViewController> courseChatVC();
    std::shared_ptr<CourseMemberViewController> courseMemberVC();
    // The chat panel reloads its announcement.
    void requestAnnouncement();
    void hasNewChatMessage(const std::shared_ptr<CourseChat>& chat) override;
    // ---- Class state (CourseViewControllerClassState.cpp) ----
    static constexpr double kAppraisalDelay = 2.0;
    static constexpr std::int32_t kCloseTipsFrom = 30;
    // CourseWareViewDelegate.
    void receiveOrderAndUserUri(std::int64_t order, const std::optional<std::string>& account) override;
    // CoursePowerButtonDelegate.
    void powerButtonIsTimeToStart() override;
    void powerButtonStart(bool isReconnect) override;
    void powerButtonStop() override;
    void powerButtonEnd() override;
    void powerButtonLeave() override;
    void powerButtonShowClassTime() override;
    void powerButtonShowEndClassTime() override;
    void powerButtonJoinSuccess() override;
    void powerButtonReconnectSuccess() override;
    void powerButtonReconnectFail(long code) override;
    void powerButtonClose(const std::string& text) override;
    void powerButtonNeedHideKeyboard() override;
    // CourseEndedAlertViewDelegate.
    void courseEndedAlertViewActionLeft() override;
    void courseEndedAlertViewWillCloseInTenMinute() override;
    void courseEndedAlertViewIsTimeToClose() override;
    void courseEndedAlertViewNowSecond(std::int32_t seconds) override;
    // Re-sends the current page (the account is not used further).
    void syncCourseClass(const std::string& account);
    void classReadyToStart(bool isReconnect);
    void syncCoursePageForTeacher();
    void reloadAssistantSpeakAfterTeacherStartClass();
    const std::shared_ptr<CourseReadyAlertView>& readyAlertView() const { return readyAlertView_; }
    const std::shared_ptr<CourseEndedAlertView>& endAlertView() const { return endAlertView_; }
    bool isNeedRecorder() const { return isNeedRecorder_; }
    // ---- Speaking indicator and connection break (CourseViewControllerClassState.cpp) ----
    // The teacher's speaking indicator, while the microphone toggle is selected: a level of
    // kSpeakingLevel or more animates it, a lower one stops it.
    static constexpr std::int32_t kSpeakingLevel = 31;
    void meetingSpeaking(std::int32_t level);
    // Flips the teacher's microphone toggle and mutes or unmutes the own microphone.
    void setMicStatus(const std::shared_ptr<ui::Button>& button);
    // Unmuting the own microphone wakes the indicator.
    void sessionIsNotAllowSpeakWithStatus(bool muted) override;
    const std::shared_ptr<ui::ImageView>& micImageView() const { return micImageView_; }
    bool isSpeaking() const { return isSpeaking_; }

    void viewDidLayoutSubviews() override;

protected:
    CourseViewController() = default;
    bool isPad() const override { return true; }
    ui::Float boardFootCovered() const override;
    void initUI() override;
    void showTips(const std::string& text) override;

    // ---- Entry and event details (CourseViewControllerCore.cpp) ----
    bool ownMicrophoneOn() override;
    bool assistantShownToOthers() const override { return assistantOnline_; }
    void assistantDidEnter() override;
    void forwardPendingPhotoToTeacher() override;
    std::shared_ptr<ui::Label> clockTimeLabel() override { return timeLabel_; }
    void lessonTimeDidArrive(const std::shared_ptr<CourseTimeModel>& time) override;
    void closePanels() override;

    // ---- Layout steps (CourseViewController.cpp) ----
    void initContainer();
    void initToolView();
    void initMainView();
    void initCourseWare();
    void initCommonAlertView();
    // ---- Side bar (CourseViewControllerSideBar.cpp) ----
    void initLeftItem();
    // The side bar, the class-state button and the clock label down the column.
    void layoutLeftColumn();
    void reloadLeftItemWithModel(const std::shared_ptr<ParticipantModel>& member);
    void reloadDecsWithModel(const std::shared_ptr<ParticipantModel>& member);
    void reloadLeftAfterLeaveWithModel(const std::shared_ptr<ParticipantModel>& member);
    void reloadDecsAfterLeaveWithModel(const std::shared_ptr<ParticipantModel>& member);
    // Row actions.
    void ownMicroPhoneSwitch(std::int64_t role, bool muted);
    void assistantMicroPhoneSwitch();
    void assistantVisibilitySwitch();
    void teacherCameraSwitch(bool selected);
    void chatToolAction();
    // ---- Class state (CourseViewControllerClassState.cpp) ----
    void initReadyTime();
    void initEndView();

    // Layout.
    std::shared_ptr<ui::View> topView_, leftContainer_, rightContainer_, otherContainer_, mainView_, oldVCView_;
    std::shared_ptr<CourseWareMiniView> courseWareMiniView_;
    std::shared_ptr<CourseTool> toolView_;
    std::shared_ptr<ui::Button> collapseBtn_;
    std::shared_ptr<LeaderView> leaderView_;
    std::shared_ptr<CourseCommonAlertView> commonAlertView_;
    std::vector<std::string> accountArray_;
    // Declared for the steps that address them; the tablet layout creates none.
    std::shared_ptr<ui::Button> micButton_;
    bool drawerOpen_ = false;
    // The collapse tab's top sits half of this above the drawer's vertical centre.
    double collapseExtraHeight_ = 16;

    // Leaving.
    std::shared_ptr<KVRFullAlertView> fullAlertView_;

    // Side bar.
    std::shared_ptr<SidebarViewController> sidebar_;
    std::shared_ptr<ui::Label> timeLabel_;

    // Class state.
    std::shared_ptr<CourseReadyAlertView> readyAlertView_;
    std::shared_ptr<CourseEndedAlertView> endAlertView_;

    bool isNeedRecorder_ = false;
    // A continued class whose recording waits for the join: its clear goes in when it starts.
    bool cleanOnRecorderStart_ = false;
    // The end panel counts on the lesson's time once it is known.
    bool endPanelDated_ = false;
    void reportJoinSuccess() override { powerButtonJoinSuccess(); }
    // Starts the lesson recorder; its time stamps count from the class start by the server's clock.
    void startRecorder();
    void datePanelFromLessonTime();
    void closeRoomAlert(const std::string& text, bool clearButton);

    // Board tools: the account whose photo is being offered.
    std::string account_;
    // Tool type 15: the own camera on or off.
    void switchOwnCamera();
    // The steps after a picker has gone; `picked`: a picture was taken.
    void afterPickerDismissed(bool picked);
    // Registers the address as the lesson's next photo page (the board state turns to it);
    // a refusal is a toast and a log record with `failureText`.
    void registerPhotoPage(const std::string& url, const std::string& failureText,
                           std::function<void(CourseViewController&, std::uint64_t pageId)> registered);

    // Speaking indicator and connection break; the tablet layout places no indicator.
    std::shared_ptr<ui::ImageView> micImageView_;
    bool isSpeaking_ = false;
    void connectionDidBreak(long code) override;
    std::optional<ui::Color> breakAlertItemColor() const override;

    // Chat panel and member list.
    std::shared_ptr<CourseChatViewController> courseChatVC_;
    std::shared_ptr<CourseMemberViewController> courseMemberVC_;
    void chatInsertSystemLine(const std::shared_ptr<CourseChat>& chat) override;
    void chatReloadMembers(bool forAllChange) override;
    void chatDidReceive(const std::shared_ptr<CourseChat>& chat) override;

private:
    bool assistantOnline_ = false;
    std::shared_ptr<CourseViewControllerTipsLine> tipsLine_;
};

}  // namespace kvr
