/*
 * Declares a controller that acts as its own table data source and text field delegate, and also
 * receives the events of the cells, the unread bubble, the emoji keyboard and the banner. The
 * lesson object, the mute query, the notice request, the keyboard panel and the banner come in
 * through setters that just store them. Messages and members are held as shared objects in two
 * vectors, and the getters expose that state without copying it. The view members start out null,
 * so the view has to be loaded before the widget getters give anything usable.
 */
#pragma once
// The tablet classroom's lesson chat panel: the announcement banner, the message list
// and an input line with the emoji key, the text field and the send button, with the
// unread bubble on the input line's top edge. It sends typed lines through the lesson's
// command session, rises over the keyboards, follows the end of the list unless the
// reader scrolled back, greys its input while everyone is muted and offers muting the
// author of a line. Rows take role, name and avatar from the member record of the
// sender's signalling account, never from the message body.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "TAVCourse/Chat/CourseChatCell.h"
#include "TAVCourse/Members/CourseMemberLesson.h"
#include "TAVCourse/Chat/AnnouncementViewDelegate.h"
#include "TAVCourse/Chat/CourseChatUnreadBubbleView.h"
#include "TAVCourse/Chat/CourseExpressionViewDelegate.h"

namespace pf {
// Forward declarations are enough here, since the header names these types only by reference or
// inside shared_ptr. Code that calls into them must include their own headers.
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
}

namespace kvr {

class CourseChat;
class CourseChatToolViewPanel;
class KVRAlertView;
class ParticipantModel;

// Both callbacks have empty bodies, so a listener overrides just the ones it needs.
class CourseChatViewControllerDelegate {
public:
    virtual ~CourseChatViewControllerDelegate() = default;
    virtual void hasNewChatMessage(const std::shared_ptr<CourseChat>& chat) { (void)chat; }
    virtual void refreshCollapseBtnContraintWithExtraHeight(double height) { (void)height; }
};

// The announcement banner the panel shows at its top; the classroom may plug in its own.
class CourseChatViewControllerBanner {
public:
    // A plugged-in banner has to implement all three operations below; none of them has a default.
    virtual ~CourseChatViewControllerBanner() = default;
    virtual std::shared_ptr<ui::View> bannerView() = 0;
    virtual void setContent(const std::string& text) = 0;
    virtual double totalHeight(const std::string& text) = 0;
};

class CourseChatViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextViewDelegate,
                                 public CourseChatUnreadBubbleViewDelegate,
                                 public CourseChatCellDelegate,
                                 public CourseExpressionViewDelegate,
                                 public AnnouncementViewDelegate {
public:
    static constexpr std::size_t kMaxRows = 500;
    using NoticeRequest = std::function<void(const std::string& courseId, std::function<void()> start,
                                             std::function<void(const nlohmann::json&)> success,
                                             std::function<void(const std::string&)> failure)>;

    // The constructor is protected, so instances come from here and are owned by a shared_ptr from
    // the start.
    static std::shared_ptr<CourseChatViewController> create() { return ui::make<CourseChatViewController>(); }
    ~CourseChatViewController() override;

    // Where the panel reaches the lesson; each slot left empty takes the application's.
    void setLesson(CourseMemberLesson lesson) { lesson_ = std::move(lesson); }
    // An empty std::function throws std::bad_function_call when called, so test this slot before
    // using it.
    void setIsSelfMuted(std::function<bool(const std::string&)> muted) { isSelfMuted_ = std::move(muted); }
    // The request gets the course id and three callbacks: start without arguments, success with
    // the JSON reply and failure with a string.
    void setNoticeRequest(NoticeRequest request) { noticeRequest_ = std::move(request); }
    void setCourseExpressionView(std::shared_ptr<CourseChatToolViewPanel> keyboard) { courseExpressionView_ = std::move(keyboard); }
    // Not const, unlike the plain getters: the call is allowed to change the controller, so don't
    // treat it as a passive read. The same goes for announcementView().
    std::shared_ptr<CourseChatToolViewPanel> courseExpressionView();
    void setAnnouncementView(std::shared_ptr<CourseChatViewControllerBanner> banner) { announcementView_ = std::move(banner); }
    std::shared_ptr<CourseChatViewControllerBanner> announcementView();

    // Locks the weak pointer on each call and gives null when no listener was set or it has been
    // destroyed, so check the result before use. Holding it weakly lets a listener own this panel
    // without an ownership cycle.
    std::shared_ptr<CourseChatViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseChatViewControllerDelegate>& d) { delegate_ = d; }
    const std::string& courseId() const { return courseId_; }
    // Just stores the id. It starts no request and clears no messages, so rows of an earlier
    // course stay in dataSource_.
    void setCourseId(const std::string& id) { courseId_ = id; }
    bool isOneForOne() const { return isOneForOne_; }
    void setIsOneForOne(bool on) { isOneForOne_ = on; }
    const std::vector<std::shared_ptr<ParticipantModel>>& allUsers() const { return allUsers_; }
    // Replaces the member list without refreshing any row or changing the mute state.
    void setAllUsers(std::vector<std::shared_ptr<ParticipantModel>> users) { allUsers_ = std::move(users); }
    std::int32_t visitNum() const { return visitNum_; }
    void setVisitNum(std::int32_t n) { visitNum_ = n; }
    // Returns a reference to the live vector: inserting or removing a message can invalidate its
    // iterators. Copy it first if the list may change while you walk through it.
    const std::vector<std::shared_ptr<CourseChat>>& dataSource() const { return dataSource_; }
    // An unset optional and an empty string are different states here, so test has_value() before
    // reading the text.
    const std::optional<std::string>& announcementContent() const { return announcementContent_; }
    bool isAnnouncementVisable() const { return announcementVisable_; }
    double bannerHeight() const { return bannerHeight_; }
    double inputBottom() const { return inputBottom_; }
    bool isFaceKeyboard() const { return isFaceKeyboard_; }
    bool keyboardShow() const { return keyboardShow_; }
    bool isNeedScrollToBottom() const { return isNeedScrollToBottom_; }
    const std::string& lastContent() const { return lastContent_; }

    // Null until the widgets are built, as are the other widget getters below.
    const std::shared_ptr<ui::TableView>& mainTableView() const { return mainTableView_; }
    const std::shared_ptr<ui::View>& inputToolView() const { return inputToolView_; }
    const std::shared_ptr<ui::Button>& faceKeyBoardButton() const { return faceKeyBoardButton_; }
    const std::shared_ptr<ui::ImageView>& faceImageView() const { return faceImageView_; }
    const std::string& faceImageName() const { return faceImageName_; }
    const std::shared_ptr<ui::TextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<ui::Label>& contentPlaceHolderLabel() const { return contentPlaceHolderLabel_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<CourseChatUnreadBubbleView>& chatUnreadBubbleView() const { return chatUnreadBubbleView_; }
    const std::shared_ptr<KVRAlertView>& lastAlert() const { return lastAlert_; }

    // The sender's member: by the relay-stamped account when the line carries one, else
    // the first member with the user id and role.
    std::shared_ptr<ParticipantModel> senderOf(const CourseChat& chat) const;
    std::shared_ptr<ParticipantModel> userByMessageUIDAndRoleAndSchoolCode(const std::string& uid, std::int32_t role,
                                                                           const std::string& schoolCode) const;
    // Role, name and avatar (web addresses only) from the sender's member record; none
    // of them from the body.
    static void applySenderRecord(CourseChat& chat, const ParticipantModel* member);

    // The message object is shared, not copied, so later changes to it are visible to each holder.
    void insertChatMessage(const std::shared_ptr<CourseChat>& chat);
    void recieveMessageWithContent(const std::shared_ptr<CourseChat>& chat);
    void dismiss();
    void hideFaceKeyboard();
    void scrollToLast();
    void scrollToLastWithNeed(bool need);
    void sendMsgWithTypeAndContent(std::int64_t type, const std::string& content);
    void resetBottomWhenHideKeyBoard(float height);
    void showWelcomeView();
    void sendMsg();
    void showCoruseExpressionView();
    // The emoji keyboard reports a face by index and edits no text itself, so changing the input
    // field is left to this class. The delete key arrives separately through the next method.
    void faceExpressionBtnClick(long index) override;
    void faceExpressionDeleteBtnClick() override;
    void textViewDidChange(ui::TextView& textView) override;
    // As in UIKit, returning false refuses the edit before it reaches the field; textViewDidChange
    // comes after a change that was let through.
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;

    // Mutes and the announcement.
    void reloadUsersBlockAll(std::vector<std::shared_ptr<ParticipantModel>> users, bool blockAll);
    // Mind the sense of the flag: true stands for muted here, while setSendLook takes true for
    // enabled.
    void setToolViewStateForBlockUsers(bool muted);
    void requestAnnouncementData();
    // An announcement arrives as a CourseChat, the same type as an ordinary chat line.
    void announcementRecieved(const std::shared_ptr<CourseChat>& chat);
    void announcementViewAdjustHeight(const std::string& text);
    void announcementViewControlVisiable() override;
    void blockUserCell(ui::Object* sender, CourseChatCell& cell) override;
    // A failed own line, sent again.
    void resendCell(CourseChatCell& cell) override;

    // List roles.
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    // Row count, cell and height must answer from the same state. If dataSource_ changes without
    // the table being told, the table can ask for a row that is no longer there.
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // As in UIKit, this marks the start of the reader's own drag, while scrollViewDidScroll also
    // reports movement caused by code. Logic that follows the end of the list must keep the two
    // apart.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void courseChatUnreadBubbleClick() override;

    void keyboardWillShow(const pf::Notification& n);
    void keyboardWillHide(const pf::Notification& n);

protected:
    CourseChatViewController() = default;
    void loadView() override;
    // As in UIKit, this runs once for a loaded view, while the appear and disappear hooks run at
    // each showing. Work put into those hooks must bear repetition.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Layout can run many times, so set frames here but don't create or add views.
    void viewDidLayoutSubviews() override;

private:
    void initUI();
    void initToolView();
    void layoutPanel();
    void setFaceImage(const std::string& name);
    void setSendLook(bool enabled);
    bool mayMute() const;

    std::weak_ptr<CourseChatViewControllerDelegate> delegate_;
    CourseMemberLesson lesson_;
    std::function<bool(const std::string&)> isSelfMuted_;
    NoticeRequest noticeRequest_;
    std::string courseId_;
    bool isOneForOne_ = false;
    std::vector<std::shared_ptr<ParticipantModel>> allUsers_;
    std::int32_t visitNum_ = 0;
    // Elements are shared with whoever else holds the message, such as a listener given it by
    // hasNewChatMessage.
    std::vector<std::shared_ptr<CourseChat>> dataSource_;
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<ui::View> inputToolView_;
    std::shared_ptr<ui::Button> faceKeyBoardButton_;
    std::shared_ptr<ui::ImageView> faceImageView_;
    // Describes the same key as faceImageView_, so change the name and the picture together.
    std::string faceImageName_;
    std::shared_ptr<ui::TextView> contentTextView_;
    std::shared_ptr<ui::Label> contentPlaceHolderLabel_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<CourseChatToolViewPanel> courseExpressionView_;
    std::shared_ptr<CourseChatUnreadBubbleView> chatUnreadBubbleView_;
    std::shared_ptr<CourseChatViewControllerBanner> announcementView_;
    std::optional<std::string> announcementContent_;
    bool announcementVisable_ = false;
    // Kept apart from keyboardShow_, so the state of the face keyboard and that of the keyboard
    // can be tracked independently.
    bool isFaceKeyboard_ = false;
    bool keyboardShow_ = false;
    bool keyBoardChange_ = false;
    bool isNeedScrollToBottom_ = false;
    double lastContentOffset_ = 0;
    std::string lastContent_;
    double bannerHeight_ = 0;
    double inputBottom_ = 0;
    std::shared_ptr<KVRAlertView> lastAlert_;
    bool observing_ = false;
};

}  // namespace kvr
