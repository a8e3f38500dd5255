#pragma once
// What the tablet and phone classrooms share: the entry chain from the dynamic keys to the
// channel joins, closing (once per screen), and the signalling and media events with the
// member list and the video binding. Both twins derive from it and fill in their views.
//
// Every server reply and every session event checks the screen's closed token first: a
// reply that arrives after close neither carries the entry on nor closes a second time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Base/Screens/BaseViewController.h"
#include "DataTransfer/AgoraSessionDelegate.h"
#include "DataTransfer/AgoreKitHandler.h"
#include "DataTransfer/AgoreMsgDelegate.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/TextView.h"
#include "TAVCourse/Classroom/CoursePowerButton.h"
#include "TAVCourse/Chat/CourseExpressionViewDelegate.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class NavigationController;
}  // namespace ui

namespace kvr {

class BlockUserModel;
class BlockUserNotificationModel;
class CourseChat;
class CourseChatToolViewPanel;
class CourseExpressionView;
class KVRChatView;
class CoursewareModels;
class CourseTimeModel;
class DorezAzaZoridad;
class InCourseLoadingView;
class KVRAlertView;
class KVRVideoSessionView;
class LessonCommandSession;
class MyCourseModel;
class ParticipantModel;
class PlaybackManager;
class SignalLoginFront;
class UserModel;

// The optional owner of a classroom, told when the screen closes.
class CourseViewControllerDelegate {
public:
    virtual ~CourseViewControllerDelegate() = default;
    // `status`: 0 before class, 1 in class, 2 finished.
    virtual void courseViewWillClose(std::int64_t status) { (void)status; }
};

// Where a classroom reaches the sessions and the device; empty slots take the
// application's own (the shared signalling session and its front, the process's media
// engine, the signed-in user, the disk and microphone facts).
struct CourseViewControllerEnvironment {
    std::function<std::shared_ptr<DorezAzaZoridad>()> signalSession;
    std::function<std::shared_ptr<LessonCommandSession>(const std::shared_ptr<DorezAzaZoridad>&)> commandSession;
    std::function<std::shared_ptr<SignalLoginFront>(const std::shared_ptr<DorezAzaZoridad>&)> loginFront;
    MediaSessionEnvironment media;
    std::function<std::shared_ptr<UserModel>()> currentUser;
    // Free megabytes after the reserve (BaseHelper::getFreeDiskSpace).
    std::function<float()> freeDiskSpace;
    std::function<bool()> micPermitted;
    // Pauses (true) or resumes (false) the teacher's recording uploads; none by default.
    std::function<void(bool pause)> pauseRecordingUploads;
    // The media service's app id and certificate; by default the settings.
    std::optional<std::string> vendorKey, signKey;
};

class CourseViewControllerCore : public BaseViewController,
                                 public AgoreMsgDelegate,
                                 public AgoraSessionDelegate,
                                 public LessonCommandDelegate,
                                 public CoursePowerButtonDelegate,
                                 public CourseWareViewDelegate,
                                 public CourseExpressionViewDelegate,
                                 public ui::TextViewDelegate {
public:
    // Stages of the entry, in order; Failed and Closed end it.
    enum class Stage {
        Loading,
        Keys,
        SignallingLogin,
        EntryReport,
        ClassroomState,
        Courseware,
        LessonTime,
        SignallingChannel,
        MediaChannel,
        Entered,
        Failed,
        Closed,
    };
    static const char* stageName(Stage stage);

    // Role codes of the session's user and of lesson members.
    static constexpr std::int64_t kRoleTeacher = 1, kRoleParent = 2, kRoleAssistant = 3, kRoleStudent = 4;

    // Report ids of the classroom's diagnostic records.
    static constexpr std::uint64_t kReportLoginFailed = 5100002;
    static constexpr std::uint64_t kReportCoursewareFailed = 5100003;
    static constexpr std::uint64_t kReportKeysOrTimeFailed = 5100004;
    static constexpr std::uint64_t kReportMediaFailed = 5100007;
    static constexpr std::uint64_t kReportParentEntered = 6001002;
    static constexpr std::uint64_t kReportParentLeft = 6001003;
    // Notice posted when the signalling account was logged out.
    static constexpr const char* kLogoutJusTalkSuccessNotice = "cn.brelo.kvr.logoutJusTalkSuccess";
    static constexpr const char* kCommentOverNotice = "cn.brelo.commentOver";

    ~CourseViewControllerCore() override;

    // Set by openers before the screen loads.
    void setEnvironment(CourseViewControllerEnvironment env) { env_ = std::move(env); }
    const std::shared_ptr<MyCourseModel>& courseModel() const { return courseModel_; }
    bool hasComment() const { return hasComment_; }
    void setHasComment(bool on) { hasComment_ = on; }
    const std::string& roomId() const { return roomId_; }
    std::shared_ptr<CourseViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseViewControllerDelegate>& d) { delegate_ = d; }

    // State.
    Stage stage() const { return stage_; }
    // Every stage the entry went through, in order.
    const std::vector<Stage>& stageTrail() const { return stageTrail_; }
    bool isClosed() const { return closedToken_->closed; }
    std::string courseId() const;
    std::int64_t viewerRole() const;
    const std::shared_ptr<InCourseLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<DorezAzaZoridad>& dorezAzaZoridad() const { return dorezAzaZoridad_; }
    const std::shared_ptr<AgoreKitHandler>& agoreKitHandler() const { return agoreKitHandler_; }
    const std::shared_ptr<PlaybackManager>& playbackManager() const { return playbackManager_; }
    const std::shared_ptr<CourseTimeModel>& timeModel() const { return timeModel_; }
    const std::vector<std::shared_ptr<ParticipantModel>>& allUsers() const { return allUsers_; }
    std::uint64_t teaUid() const { return teaUid_; }
    std::uint64_t stuUid() const { return stuUid_; }
    bool isLocalVideoEnble() const { return isLocalVideoEnble_; }
    void setIsLocalVideoEnble(bool on) { isLocalVideoEnble_ = on; }
    bool isRemoteVideoEnble() const { return isRemoteVideoEnble_; }
    const std::shared_ptr<KVRAlertView>& alertView() const { return alertView_; }
    const std::shared_ptr<CourseWareView>& courseWareView() const { return courseWareView_; }
    const std::shared_ptr<CoursePowerButton>& powerButton() const { return powerButton_; }
    const std::shared_ptr<KVRVideoSessionView>& videoSessionView() const { return videoSessionView_; }
    // Views bound to the media streams, in order (tests check the binding).
    struct VideoBinding {
        bool local = false;
        std::uint64_t uid = 0;
        bool bigView = false;
    };
    const std::vector<VideoBinding>& videoBindings() const { return videoBindings_; }

    // Entry operations.
    void checkMicPermission();
    void registrationNotice();
    void initAgora();
    void loginAgoraMsgChannel();
    void showLoginErrorUIWithError(const std::string& message);
    void checkCourseStatus();
    void getData();
    void goToCourseClass(const std::shared_ptr<CoursewareModels>& lists);
    void getClassTimeWithCourseWare(const std::shared_ptr<CoursewareModels>& lists);
    void joinAgoraMsg();
    void loginAgoraKit();
    void loginAgoraMsg();
    // Loads the courseware lists again during the lesson (page size 1000).
    void reloadCourseWares();

    // Leaving: every way out ends here; a second call does nothing.
    void close();
    void logoutJusTalkSuccess();

    // Members and video.
    void meetingMemberChangeAndUserIsLeave(const std::vector<std::shared_ptr<ParticipantModel>>& users,
                                           const std::shared_ptr<ParticipantModel>& user, bool isLeave);
    void setUpVideoWithUid(std::int64_t uid);
    // The "重连" of the lost-connection alert.
    void reconnect();

    // AgoreMsgDelegate.
    void msgLoginSuccess(std::int32_t uid) override;
    void msgLoginFail(std::uint32_t code) override;
    void msgChannelJoinedSuccess(const std::string& channel) override;
    void msgChannelJoinFailedAndFailedCode(const std::string& channel, std::uint32_t code) override;
    void msgChannelUserJoinedWithUser(const std::shared_ptr<ParticipantModel>& user) override;
    void msgChannelUserListUsers(const std::vector<std::string>& accounts) override;
    void msgChannelUserJoinedAndUsers(const std::shared_ptr<ParticipantModel>& user, const Members& users) override;
    void msgChannelUserLeavedAndUsers(const std::shared_ptr<ParticipantModel>& user, const Members& users) override;
    void msgLogoutReasonByReconnectFailed() override;
    // The lesson's connection went down: a lasting mark over the board says so until the
    // channel is joined again (a toast alone leaves a frozen board looking live).
    void msgReconnecting() override;
    static constexpr const char* kConnectionLostText = "网络连接已断开，正在重新连接…";
    // The mark, while it shows; none otherwise.
    std::shared_ptr<ui::View> connectionLostMark() const;

    // AgoraSessionDelegate.
    void sessionDidJoinSuccess() override;
    void sessionDidJoinFail() override;
    void sessionDidJoinedOfUidElapsed(std::uint64_t uid, std::int64_t elapsed) override;
    void sessionDidOfflineOfUidReason(std::uint64_t uid, std::uint64_t reason) override;
    void sessionDidOccurError(std::int64_t code) override;
    void sessionChannelKeyOutOfDate() override;
    void seesionMicroPhoneDeny() override;
    void sessionRecieveFirstRemoteVideoFrameByUid(std::int64_t uid) override;
    void sessionRecieveVideoMutedByUid(bool muted, std::int64_t uid) override;

    // LessonCommandDelegate.
    void msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t status, std::uint64_t model) override;

    // CoursePowerButtonDelegate: no text closes at once; a text is shown first and its
    // "确定" closes.
    void powerButtonClose(const std::string& text) override;

    // Chat input bar and bubbles, the same on both devices (CourseViewControllerCoreChat.cpp).
    void initChatView();
    void initInputToolView();
    void registrationKeyBoardNotice();
    void removeKeyBoardNotice();
    void hideFaceKeyboard();
    // Closes whichever keyboard is open and hides the bar.
    void hideKeyBoard();
    const std::shared_ptr<ui::TextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<KVRChatView>& chatView() const { return chatView_; }
    const std::shared_ptr<ui::View>& inputToolView() const { return inputToolView_; }
    const std::shared_ptr<ui::Button>& faceKeyBoardButton() const { return faceKeyBoardButton_; }
    const std::shared_ptr<ui::ImageView>& faceImageView() const { return faceImageView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    bool isFaceKeyboard() const { return isFaceKeyboard_; }
    // The offset of the bar's top below the view's bottom (negative lifts it); none
    // before the bar is built.
    std::optional<double> inputToolViewOffset() const;
    // Created on first use, with the screen as its delegate.
    std::shared_ptr<CourseChatToolViewPanel> courseExpressionView();
    void setCourseExpressionView(std::shared_ptr<CourseChatToolViewPanel> keyboard) {
        courseExpressionView_ = std::move(keyboard);
    }
    void keyboardWillShow(const pf::Notification& notification);
    void keyboardWillHide(const pf::Notification& notification);
    // Tablet form: moves the bar's top to `offset` below the view's bottom.
    void resetInputViewBottomIsShow(float offset, bool isShow);
    // Phone form: lifts the bar `distance` above the view's bottom.
    void resetBottomWhenHideKeyBoard(float distance);
    void showCoruseExpressionView();
    void sendMsg();
    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void faceExpressionBtnClick(long index) override;
    void faceExpressionDeleteBtnClick() override;
    // Received chat lines go to the bubbles; a received mute list goes to the lesson's
    // mute records, which announce the change by notification.
    void msgRecieveChatMessage(const std::shared_ptr<CourseChat>& chat) override;
    void msgRecieveBlockMessage(const std::string& json) override;

    // Mutes (CourseViewControllerCoreChat.cpp).
    static constexpr const char* kBlockAllStateKey = "blockAllStateKey";
    void blockUserByNotification(const std::shared_ptr<BlockUserNotificationModel>& change);
    void insertChatMessageIfBlockAllUser(bool block);
    // Marks members muted from the stored state; never clears a mark.
    void setBlockUserForAllUsers();
    // The lesson-wide mute state last announced in the chat, when one was.
    std::optional<bool> blockAllState() const { return blockAllState_; }
    const std::vector<std::shared_ptr<BlockUserModel>>& blockUsers() const { return blockUsers_; }
    // The signed-in user may not send in this lesson.
    bool isSelfMutedInLesson() const;
    // The lesson's command session, once the entry made it.
    const std::shared_ptr<LessonCommandSession>& lessonCommands() const { return commands_; }

    // ---- Class state (CourseViewControllerCoreClassState.cpp and the twins' ClassState files) ----
    static constexpr const char* kFinishCourseNotice = "cn.brelo.FinishCourse";
    static constexpr double kFinishCourseDelay = 1.5;
    // The appraisal screens the class end offered, in order. The screens themselves are
    // not in this build yet, so the offer is kept here (and written to the console).
    enum class AppraisalOffer { AppraiseTeacher, AppraiseStudent, CommentFromTeacher };
    const std::vector<AppraisalOffer>& appraisalOffers() const { return appraisalOffers_; }
    // Set by the first join report, cleared by powerButtonClose.
    bool joinClassSuccess() const { return joinClassSuccess_; }
    // The class-state button lost the connection: code 1 offers to reconnect, code 2 says
    // the classroom is unreachable; other codes show nothing.
    void meetingHasBreak(long code);

    // ---- Board tools and photo pages (CourseViewControllerBoard.cpp) ----
    // The picture as it is uploaded: within 800 x 600 unchanged, else scaled down to fit
    // one side (600 high when at least as high as wide, else 800 wide), aspect kept.
    static std::shared_ptr<ui::Image> photoForUpload(const std::shared_ptr<ui::Image>& picture);
    // Who a photo offer goes to, as the tips name it: "老师", or "辅导员" with no teacher in.
    std::string photoReceiverName() const;
    // This user's account text on the signalling channel.
    std::string ownAccountText() const;

    // ---- Entry and event details (CourseViewControllerCore.cpp) ----
    // Posted by the application as it ends; the phone classroom sends a parent's leave
    // report then.
    static constexpr const char* kApplicationWillTerminateNotice = "UIApplicationWillTerminateNotification";
    // A parent's leave report on the phone, once its media join succeeded; nothing else.
    void reportOutClassData();
    // Takes the closed classroom out of its navigation stack, whether it is the top or not.
    void leaveNavigationStack(ui::NavigationController& nav);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void dealloc() override;

protected:
    // The own camera, shared by both twins' camera tools. Closing keeps the video window
    // while a remote picture shows in it; opening asks for the camera permission first and
    // answers false (nothing changed) without it.
    void closeOwnCamera();
    bool openOwnCamera();
    CourseViewControllerCore() = default;
    void storeCourse(std::shared_ptr<MyCourseModel> course, bool hasComment, std::string roomId);

    // Twin differences.
    virtual bool isPad() const = 0;
    // Builds the board, clock and video window (the layouts place the rest).
    virtual void initUI() = 0;
    // A short status message (tablet tips line, phone toast).
    virtual void showTips(const std::string& text) = 0;
    // The extra fields of every record (the phone adds "inviteCode").
    virtual void fillExtraFields(nlohmann::json& fields) const { (void)fields; }
    // Twin steps of close, run before the screen is removed.
    virtual void closeTwinSteps() {}
    // The lesson was joined (the tablet's member list, the phone's first media member):
    // each twin hands it to its class-state join report.
    virtual void reportJoinSuccess() {}
    virtual void membersDidChange() {}

    // ---- Entry and event details (CourseViewControllerCore.cpp) ----
    // The own microphone state told to members (on unless the twin's control says off).
    virtual bool ownMicrophoneOn() { return true; }
    // An assistant shows itself to the others (tablet).
    virtual bool assistantShownToOthers() const { return false; }
    // An assistant's own entry on the tablet, after its broadcasts (the visibility row).
    virtual void assistantDidEnter() {}
    // The tablet's photo-offer panel: a waiting offer goes on to the teacher who arrived.
    virtual void forwardPendingPhotoToTeacher() {}
    // The label the clock writes its time into (tablet), none by default.
    virtual std::shared_ptr<ui::Label> clockTimeLabel() { return nullptr; }
    // The lesson time arrived: the tablet's end panel counts down to the room's closing.
    virtual void lessonTimeDidArrive(const std::shared_ptr<CourseTimeModel>& time) { (void)time; }
    // Twin panels that close with the screen (the tablet's end panel).
    virtual void closePanels() {}
    // "send_microphone_status" (and for an assistant "send_assistant_visible") to one
    // member, or to everyone when `account` is empty.
    void tellMicrophoneState(const std::optional<std::string>& account, bool firstJoin);

    void setStage(Stage stage);
    void report(std::uint64_t id, const std::string& keyword, const std::string& text);
    void localLog(std::uint64_t level, std::uint64_t module, const std::string& keyword, const std::string& text,
                  nlohmann::json fields);
    // Shows an overlay error screen, ends the entry and, unless `stay`, closes.
    void failEntry(void (InCourseLoadingView::*screen)(), bool stay);
    void bindVideos();
    // The board, the clock and the hidden video window both twins place this round; the
    // device layouts replace these frames. `side`: width kept for the side column.
    void buildSharedViews();
    void layoutSharedViews(ui::Float side, ui::Float top);
    void forceOrientation();
    void restoreOrientation();
    std::shared_ptr<UserModel> user() const;
    bool viewerIs(std::int64_t role) const { return viewerRole() == role; }
    // Only a teacher's or an assistant's page turn is taken by the others: no one else
    // sends one (a student's answer to a page request was dropped by every receiver).
    bool sendsPageTurns() const { return viewerIs(kRoleTeacher) || viewerIs(kRoleAssistant); }

    // ---- Connection break (CourseViewControllerCoreClassState.cpp) ----
    // Twin resets before the connection-break alert (the tablet's recorder mark, join
    // report and chat panel).
    virtual void connectionDidBreak(long code) { (void)code; }
    // The text colour of the lost-classroom alert's "确定"; the alert's own by default.
    virtual std::optional<ui::Color> breakAlertItemColor() const { return std::nullopt; }

    // ---- The service's recording of the lesson's sound (CourseViewControllerCoreChannels.cpp) ----
    // Asked of the media session as the lesson's recording starts and again at every media
    // join while it runs (a media session that replaced the old one); stopped at the end.
    void startServerRecording();
    void stopServerRecording();

    // ---- Class state (CourseViewControllerCoreClassState.cpp) ----
    // Steps 1 and 2 of a join report: false when the screen had joined already.
    bool takeFirstJoin();
    // A non-teacher's page sync after joining the channel.
    void syncPageAfterJoin();
    // Posts kFinishCourseNotice after kFinishCourseDelay, also when the screen closed meanwhile.
    void postFinishCourseLater();
    // Order 8: every saved page drawing and local stroke goes.
    void clearBoardForOrder();
    // The start time arrived: the waiting screen goes when there is courseware (true).
    bool hideWaitingAtStartTime();
    void offerAppraisal(AppraisalOffer offer);

    // Runs `f` with the screen only while it lives and is not closed.
    template <class F>
    auto guarded(F f) {
        std::weak_ptr<CourseViewControllerCore> weak = sharedAs<CourseViewControllerCore>();
        auto token = closedToken_;
        return [weak, token, f](auto&&... args) {
            auto self = weak.lock();
            if (!self || token->closed) return;
            f(*self, args...);
        };
    }

    CourseViewControllerEnvironment env_;
    std::shared_ptr<MyCourseModel> courseModel_;
    bool hasComment_ = false;
    std::string roomId_;
    std::weak_ptr<CourseViewControllerDelegate> delegate_;

    struct ClosedToken {
        bool closed = false;
    };
    std::shared_ptr<ClosedToken> closedToken_ = std::make_shared<ClosedToken>();
    Stage stage_ = Stage::Loading;
    std::vector<Stage> stageTrail_;

    std::shared_ptr<InCourseLoadingView> loadingView_;
    std::shared_ptr<CourseTimeModel> timeModel_;
    // Monotonic seconds when timeModel_ arrived: its server time moves on from there.
    double timeModelAt_ = 0;
    std::shared_ptr<PlaybackManager> playbackManager_;
    std::string signalingKey_, channelKey_, recordingKey_;
    std::shared_ptr<DorezAzaZoridad> dorezAzaZoridad_;
    std::shared_ptr<LessonCommandSession> commands_;
    std::shared_ptr<SignalLoginFront> loginFront_;
    std::shared_ptr<AgoreKitHandler> agoreKitHandler_;
    // The media session is in the lesson's channel or asked to join it: a lost signalling connection leaves the
    // media channel standing, so the signalling channel's rejoin joins no media again.
    bool mediaJoined_ = false;
    // The signalling channel was joined again after a lost connection: the member list
    // that follows brings the page back.
    bool signallingRejoined_ = false;
    bool serverRecording_ = false;
    std::shared_ptr<ui::View> connectionLostMark_;
    void showConnectionLostMark(bool shown);
    // Puts the mark along the board's lower edge, where it hides no page title (a page's
    // heading sits at its top) and nothing the screen lays over the board's foot.
    void placeConnectionLostMark();
    // How much of the board's foot the screen's own views cover (the phone's announcement
    // strip in landscape): the mark sits above it.
    virtual ui::Float boardFootCovered() const { return 0; }
    // How much of the board's foot `cover` (a view over it, shown) lies over.
    ui::Float boardFootCoveredBy(const std::shared_ptr<ui::View>& cover) const;
    std::shared_ptr<pf::Timer> stayAliveTimer_;
    std::string firstFrameImage_;

    std::vector<std::shared_ptr<ParticipantModel>> allUsers_;
    std::uint64_t teaUid_ = 0, stuUid_ = 0;
    bool isLocalVideoEnble_ = false, isRemoteVideoEnble_ = false;
    std::vector<VideoBinding> videoBindings_;
    std::optional<pf::Date> enterTime_;

    std::shared_ptr<CourseWareView> courseWareView_;
    std::shared_ptr<CoursePowerButton> powerButton_;
    std::shared_ptr<KVRVideoSessionView> videoSessionView_;
    std::shared_ptr<KVRAlertView> alertView_;

    // Class state.
    bool joinClassSuccess_ = false;
    std::vector<AppraisalOffer> appraisalOffers_;

    // Chat input bar (CourseViewControllerCoreChat.cpp).
    std::shared_ptr<ui::TextView> contentTextView_;
    std::shared_ptr<KVRChatView> chatView_;
    std::shared_ptr<ui::View> inputToolView_;
    std::shared_ptr<ui::Button> faceKeyBoardButton_;
    std::shared_ptr<ui::ImageView> faceImageView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<CourseChatToolViewPanel> courseExpressionView_;
    bool isFaceKeyboard_ = false;
    // Removes its observations when the screen goes.
    struct ChatObservers {
        std::vector<pf::NotificationCenter::ObserverId> ids;
        void removeAll();
        ~ChatObservers() { removeAll(); }
    };
    ChatObservers keyboardObservers_, blockObservers_;
    std::optional<bool> blockAllState_;
    std::vector<std::shared_ptr<BlockUserModel>> blockUsers_;
    // Entry notice registration: the mute and chat send state notifications, and on the
    // tablet the keyboards.
    void registrationChatNotice();
    // After a member change: marks from the stored mutes on an arrival, then the twin's
    // member list.
    void chatMembersDidChange(bool isLeave);
    void setFaceImage(const std::string& name);
    void setInputEnabled(bool enabled);
    // Twin parts of the chat: where system lines go, the member list and chat panel after
    // a mute change, and what closing the input also resets.
    virtual void chatInsertSystemLine(const std::shared_ptr<CourseChat>& chat) { (void)chat; }
    virtual void chatReloadMembers(bool forAllChange) { (void)forAllChange; }
    virtual void chatInputWillHide() {}
    virtual void chatDidReceive(const std::shared_ptr<CourseChat>& chat) { (void)chat; }

    // ---- Board tools and photo pages (CourseViewControllerBoard.cpp) ----
    bool isTeacherInChannel() const;
    bool isAssistantInChannel() const;
    // Uploads one picture to the file store under the window's spinner. `done` gets the
    // first picture's address ("" for an empty answer); a failure is a window toast.
    void uploadPhotoPicture(const std::shared_ptr<ui::Image>& picture, std::function<void(const std::string&)> done);
    // The drawing view offers the address to the teacher, or to the assistant without one.
    void offerPhotoToReceiver(const std::string& url);
    // The tip of a photo confirmation, for a non-teacher it is addressed to; none else.
    std::optional<std::string> photoConfirmationTips(bool accepted, const std::string& account) const;

    std::vector<pf::NotificationCenter::ObserverId> observers_;
    std::optional<std::uint64_t> savedOrientationMask_;
    std::optional<long> savedDeviceOrientation_;
    bool orientationForced_ = false;
};

}  // namespace kvr
