/*
 * Runs the chat panel of a lesson: an announcement banner on top, the list of lines, and an input
 * strip that rises for the system or the emoji keyboard. Lines enter dataSource_ through
 * insertChatMessage or sendMsg; the table is then reloaded, and isNeedScrollToBottom_ decides
 * whether an incoming line is scrolled to or counted in the unread bubble. layoutPanel places the
 * parts from bannerHeight_ and inputBottom_, so a change to either has to be followed by a call to
 * it. The controls exist from viewDidLoad on, which is why methods that may run earlier call
 * loadViewIfNeeded.
 */
#include "TAVCourse/Chat/CourseChatViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MenuController.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "TAVCourse/Chat/CourseChatBlockCell.h"
#include "TAVCourse/Chat/CourseChatWelcomeCell.h"
#include "TAVCourse/Members/CourseMemberCell.h"
#include "TAVCourse/Chat/AnnouncementView.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/CourseExpressionView.h"

namespace kvr {

namespace {

constexpr double kCourseChatPanelInputHeight = 50;
const ui::Color kCourseChatPanelOrange = ui::Color::rgb255(228, 126, 17);

}  // namespace

// Two observer keys are released here. The controller itself is the key of the keyboard observers,
// which viewDidDisappear may have removed already. The address of dataSource_ is the key of the
// send-state observer, so that removing the first group leaves this one working while the panel is
// away.
CourseChatViewController::~CourseChatViewController() {
    if (observing_) pf::NotificationCenter::defaultCenter().removeObserver(this);
    pf::NotificationCenter::defaultCenter().removeObserver(&dataSource_);
}

// Builds the emoji keyboard on first use and keeps it. Code that merely asks whether it is
// showing, or wants it gone, reads courseExpressionView_ directly and so does not create one for
// nothing.
std::shared_ptr<CourseChatToolViewPanel> CourseChatViewController::courseExpressionView() {
    // The tablet's lesson emoji keyboard is 300 high.
    if (!courseExpressionView_) {
        auto keyboard = CourseExpressionView::create();
        keyboard->setDelegate(sharedAs<CourseExpressionViewDelegate>());
        courseExpressionView_ = keyboard;
    }
    return courseExpressionView_;
}

std::shared_ptr<CourseChatViewControllerBanner> CourseChatViewController::announcementView() {
    if (!announcementView_) {
        auto banner = AnnouncementView::create();
        banner->setDelegate(sharedAs<AnnouncementViewDelegate>());
        announcementView_ = banner;
    }
    return announcementView_;
}

bool CourseChatViewController::mayMute() const { return CourseMemberLesson::mayMute(); }

// --- Life cycle ---

void CourseChatViewController::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(ui::Color::clear());
}

void CourseChatViewController::viewDidLoad() {
    isNeedScrollToBottom_ = true;
    // The order counts: initToolView puts its controls into inputToolView_, which initUI creates,
    // and the announcement request comes last because its reply lays out the whole panel. A reply
    // delivered at once thus finds the controls in place.
    initUI();
    initToolView();
    requestAnnouncementData();
    // An own line that went, or failed, while the panel is away shows so when it is back:
    // heard for the panel's whole life, apart from the keyboard's observers.
    std::weak_ptr<CourseChatViewController> weak = sharedAs<CourseChatViewController>();
    pf::NotificationCenter::defaultCenter().addObserver(
        &dataSource_, LessonCommandSession::kChatSendStateNotification, [weak](const pf::Notification& n) {
            auto self = weak.lock();
            auto chat = n.objectAs<std::shared_ptr<CourseChat>>();
            if (!self || !chat) return;
            // Lines are matched by pointer, not by content, so the notification has to carry the
            // very object that is in the list. A line already trimmed from it causes no reload.
            if (std::find(self->dataSource_.begin(), self->dataSource_.end(), chat) != self->dataSource_.end())
                self->mainTableView_->reloadData();
        });
}

void CourseChatViewController::viewWillAppear(bool) {
    // Appearing twice without a disappearance between must not register the handlers again, or one
    // keyboard change could start two animations.
    if (observing_) return;
    observing_ = true;
    std::weak_ptr<CourseChatViewController> weak = sharedAs<CourseChatViewController>();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::KeyboardWillShowNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(this, ui::KeyboardWillHideNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
}

void CourseChatViewController::viewDidAppear(bool) { showWelcomeView(); }

void CourseChatViewController::viewDidDisappear(bool) {
    // Comes before the observers are removed so that keyboardWillHide can still set keyboardShow_
    // back to false. Were it left true, the next tap on a row would be spent on closing a keyboard
    // that is no longer there.
    dismiss();
    if (observing_) pf::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
}

void CourseChatViewController::viewDidLayoutSubviews() { layoutPanel(); }

void CourseChatViewController::initUI() {
    auto banner = announcementView()->bannerView();
    view()->addSubview(banner);
    mainTableView_ = ui::TableView::create();
    mainTableView_->setBackgroundColor(ui::Color::clear());
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    mainTableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(mainTableView_);
    inputToolView_ = ui::View::create();
    view()->addSubview(inputToolView_);
}

void CourseChatViewController::initToolView() {
    std::weak_ptr<CourseChatViewController> weak = sharedAs<CourseChatViewController>();
    faceKeyBoardButton_ = ui::Button::create();
    faceKeyBoardButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->showCoruseExpressionView();
        },
        ui::ControlEventTouchUpInside);
    faceImageView_ = ui::ImageView::create();
    // Lets touches on the picture reach the button beneath it.
    faceImageView_->setUserInteractionEnabled(false);
    faceKeyBoardButton_->addSubview(faceImageView_);
    setFaceImage("face_keyboard");

    contentTextView_ = ui::TextView::create();
    contentTextView_->setFont(ui::Font::systemFontOfSize(15));
    contentTextView_->setTextColor(ui::Color::rgb255(85, 85, 85));
    contentTextView_->setBackgroundColor(ui::Color::fromHex("dddddd"));
    contentTextView_->layer()->setCornerRadius(5);
    contentTextView_->setDelegate(sharedAs<ui::TextViewDelegate>());

    contentPlaceHolderLabel_ = ui::Label::create();
    contentPlaceHolderLabel_->setText(CourseChatToolViewRules::kMutedCaption);
    contentPlaceHolderLabel_->setFont(ui::Font::systemFontOfSize(15));
    contentPlaceHolderLabel_->setTextColor(ui::Color::fromHex("cccccc"));
    contentPlaceHolderLabel_->setAdjustsFontSizeToFitWidth(true);
    contentPlaceHolderLabel_->setHidden(true);
    contentPlaceHolderLabel_->setUserInteractionEnabled(false);

    sendButton_ = ui::Button::create();
    sendButton_->setTitleForState("发送", ui::ControlStateNormal);
    sendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    sendButton_->layer()->setCornerRadius(5);
    setSendLook(false);
    sendButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->sendMsg();
        },
        ui::ControlEventTouchUpInside);

    // The caption is added after the text view because it lies over it; with its interaction off,
    // taps still reach the field.
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{faceKeyBoardButton_, contentTextView_,
                                                                     contentPlaceHolderLabel_, sendButton_})
        inputToolView_->addSubview(v);

    // Added after the list and the input strip so that it is drawn above them; its frame overlaps
    // the lowest 30 points of the list.
    chatUnreadBubbleView_ = CourseChatUnreadBubbleView::create();
    chatUnreadBubbleView_->setDelegate(sharedAs<CourseChatUnreadBubbleViewDelegate>());
    view()->addSubview(chatUnreadBubbleView_);

    // The lesson may already be muted when the panel is built, so the lock is applied before the
    // first layout.
    setToolViewStateForBlockUsers(lesson_.blockAll(courseId_));
    layoutPanel();
}

void CourseChatViewController::layoutPanel() {
    if (!isViewLoaded() || !inputToolView_) return;
    const ui::Rect b = view()->bounds();
    const ui::Float w = b.size.width;
    announcementView()->bannerView()->setFrame({0, 0, w, static_cast<ui::Float>(bannerHeight_)});
    // inputBottom_ is how far the strip is raised. In a view 600 high with inputBottom_ 240 the
    // strip starts at 310, and below a banner of 40 the list gets the 270 points between.
    const ui::Float inputY = b.size.height - static_cast<ui::Float>(kCourseChatPanelInputHeight + inputBottom_);
    inputToolView_->setFrame({0, inputY, w, static_cast<ui::Float>(kCourseChatPanelInputHeight)});
    const ui::Float listTop = static_cast<ui::Float>(bannerHeight_);
    mainTableView_->setFrame({0, listTop, w, std::max<ui::Float>(1, inputY - listTop)});
    faceKeyBoardButton_->setFrame({10, 10, 30, 30});
    faceImageView_->setFrame({0, 0, 30, 30});
    // Subtracts margins, gaps, the face button of 30 and the send button of 50. At width 400 the
    // field is 290 wide and spans 45 to 335, with the send button from 340 to 390. The minimum of
    // 10 keeps the width positive in a very narrow view.
    const ui::Float fieldWidth = std::max<ui::Float>(10, w - 10 - 30 - 5 - 5 - 50 - 10);
    contentTextView_->setFrame({45, 10, fieldWidth, 30});
    contentPlaceHolderLabel_->setFrame({50, 10, std::max<ui::Float>(0, fieldWidth - 10), 30});
    sendButton_->setFrame({45 + fieldWidth + 5, 10, 50, 30});
    // Centred on the right edge of the field: with that edge at 335 the bubble spans 320 to 350.
    chatUnreadBubbleView_->setFrame({45 + fieldWidth - 15, inputY - 30, 30, 30});
}

void CourseChatViewController::setFaceImage(const std::string& name) {
    faceImageName_ = name;
    faceImageView_->setImage(BaseHelper::themeImageWithImageName(name));
}

// Changes the enabled state and both colours together. A disabled button does not stop the return
// key, which reaches sendMsg by another path, so sendMsg has to check the text itself.
void CourseChatViewController::setSendLook(bool enabled) {
    sendButton_->setEnabled(enabled);
    sendButton_->setTitleColorForState(enabled ? ui::Color::whiteColor() : ui::Color::rgb255(221, 221, 221),
                                       ui::ControlStateNormal);
    sendButton_->setBackgroundColor(enabled ? kCourseChatPanelOrange : ui::Color::rgb255(154, 154, 154));
}

// --- Members and messages ---

std::shared_ptr<ParticipantModel> CourseChatViewController::userByMessageUIDAndRoleAndSchoolCode(
    const std::string& uid, std::int32_t role, const std::string&) const {
    // The school code is accepted but not compared. uid and role must match together: a line from
    // uid 7 with role 1 does not find a member with uid 7 and role 2. Members without a display
    // record or a uid are passed over.
    for (const auto& m : allUsers_) {
        const auto& d = m ? m->displayModel() : nullptr;
        if (d && d->uid() && *d->uid() == uid && d->role() == role) return m;
    }
    return nullptr;
}

// Tries the useruri first; when the line has none, or no member carries it, the search falls back
// to uid and role. The result is null for a sender who is not in allUsers_, so callers have to
// check it.
std::shared_ptr<ParticipantModel> CourseChatViewController::senderOf(const CourseChat& chat) const {
    if (!chat.useruri().empty()) {
        for (const auto& m : allUsers_)
            if (m && m->userUri() && *m->userUri() == chat.useruri()) return m;
    }
    return userByMessageUIDAndRoleAndSchoolCode(chat.userid(), chat.role(), chat.schoolCode().value_or(""));
}

// The member list, not the message, decides how a sender is shown. Name and picture that came with
// the line are overwritten; for an unknown sender they are cleared while the role stays. An empty
// avatar address is stored as nullopt.
void CourseChatViewController::applySenderRecord(CourseChat& chat, const ParticipantModel* member) {
    if (!member || !member->displayModel()) {
        chat.setDisplayName(std::nullopt);
        chat.setImageurl(std::nullopt);
        return;
    }
    chat.setRole(member->displayModel()->role());
    chat.setDisplayName(member->getUName());
    const std::string avatar = CourseMemberCellParts::avatarAddress(member->getUAvatar());
    chat.setImageurl(avatar.empty() ? std::nullopt : std::optional<std::string>(avatar));
}

void CourseChatViewController::insertChatMessage(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    loadViewIfNeeded();
    const std::int64_t type = chat->msgtype();
    // The welcome and system lines are made on this device.
    if (type == CourseChat::kTypeText) applySenderRecord(*chat, senderOf(*chat).get());
    if (type == CourseChat::kTypeText || type == CourseChat::kTypeMute || type == CourseChat::kTypeUnmute ||
        type == CourseChat::kTypeWelcome) {
        // sendMsg appends without trimming, so the list may be several lines over the limit; the
        // whole excess is taken from the oldest end in one step. Trimming before the append keeps
        // the new line out of what is erased.
        if (dataSource_.size() > kMaxRows)
            dataSource_.erase(dataSource_.begin(), dataSource_.begin() + static_cast<long>(dataSource_.size() - kMaxRows));
        dataSource_.push_back(chat);
        mainTableView_->reloadData();
        scrollToLast();
    }
    // The delegate hears of the line whatever its type, even when it was not added to the list.
    if (auto d = delegate()) d->hasNewChatMessage(chat);
}

// Sorts incoming messages: text goes to the list, an announcement to the banner, and other types
// are dropped. A mute, unmute or welcome line therefore has to be given to insertChatMessage
// directly.
void CourseChatViewController::recieveMessageWithContent(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    if (chat->msgtype() == CourseChat::kTypeText) insertChatMessage(chat);
    else if (chat->msgtype() == CourseChat::kTypeAnnouncement) announcementRecieved(chat);
}

void CourseChatViewController::showWelcomeView() {
    // Counts appearances, so that the greeting is added on the first one and not again when the
    // user comes back to the panel.
    if (++visitNum_ != 1) return;
    insertChatMessage(CourseChatHandler::initCourseChatWithTypeAndContent(CourseChat::kTypeWelcome, ""));
}

void CourseChatViewController::sendMsgWithTypeAndContent(std::int64_t type, const std::string& content) {
    if (auto commands = lesson_.session()) commands->sendMessageWithTypeAndContent(type, content);
}

// --- Typing and sending ---

void CourseChatViewController::textViewDidChange(ui::TextView&) {
    // Whitespace alone leaves the button disabled. Methods that set the text themselves call this
    // by hand afterwards, so that the button follows their change too.
    setSendLook(!pf::Text::trimWhitespaceAndNewlines(contentTextView_->text()).empty());
}

bool CourseChatViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange,
                                                                              const std::string& text) {
    // A replacement that is exactly one newline is taken as the return key; pasted text with
    // newlines inside it goes in unchanged. Returning false keeps the newline out of the field.
    if (text != "\n") return true;
    sendMsg();
    return false;
}

void CourseChatViewController::sendMsg() {
    loadViewIfNeeded();
    // The checks run in order: blank text closes the keyboards and raises an alert, another
    // refusal shows its text, then come the mute and the missing session. Each of these exits
    // leaves the typed text in the field.
    const std::string typed = contentTextView_->text();
    const auto refusal = CourseChatToolViewRules::refusalOf(typed);
    if (refusal && *refusal == CourseChatToolViewRules::kBlankRefusal) {
        dismiss();
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            *refusal, KVRAlertButtonItem::itemWithLabelAction("确定", [] {}));
        alert->setMsgTextFont(ui::Font::systemFontOfSize(17));
        alert->setBtnsTextFont(ui::Font::systemFontOfSize(17));
        alert->setCancelBtnTextColor(kCourseChatPanelOrange);
        alert->setShowWidth(300);
        alert->show();
        lastAlert_ = alert;
        return;
    }
    if (refusal) {
        BaseHelper::showProgressHudWithText(*refusal);
        return;
    }
    // A user muted in the lesson cannot send: the line is neither sent nor listed.
    const bool selfMuted = isSelfMuted_ ? isSelfMuted_(courseId_) : MessageModuleData::myselfIsBlockWithCourseId(courseId_);
    if (selfMuted && !mayMute()) {
        BaseHelper::showProgressHudWithText(CourseChatToolViewRules::kMutedCaption);
        return;
    }
    auto commands = lesson_.session();
    if (!commands) return;
    isFaceKeyboard_ = false;
    // The returned object itself goes into the list, so that the observer from viewDidLoad can
    // find it by pointer when its send state changes. It bypasses insertChatMessage, so there is
    // no sender lookup and no hasNewChatMessage call here.
    auto chat = commands->sendMessageWithContent(typed);
    if (chat) {
        dataSource_.push_back(chat);
        mainTableView_->reloadData();
    }
    // A draft saved by an earlier mute would otherwise come back into the field after the next
    // mute and unmute.
    lastContent_.clear();
    contentTextView_->setText("");
    textViewDidChange(*contentTextView_);
    // One's own line is scrolled to even if the reader was further up in the list.
    scrollToLastWithNeed(true);
}

// --- Emoji keyboard ---

void CourseChatViewController::showCoruseExpressionView() {
    loadViewIfNeeded();
    auto keyboard = courseExpressionView();
    if (!keyboard->isShowing()) {
        setFaceImage("faceKeyboard");
        // Set first, so that the keyboard going away leaves the line where it is.
        isFaceKeyboard_ = true;
        if (contentTextView_->isFirstResponder()) contentTextView_->resignFirstResponder();
        // The strip rises by the keyboard height less 60, as in keyboardWillShow: a height of 300
        // gives 240.
        resetBottomWhenHideKeyBoard(static_cast<float>(keyboard->getHeight() - 60));
        keyboard->show();
        // The call above has set isNeedScrollToBottom_, so this scrolls and does not count a line
        // as unread.
        scrollToLast();
        isFaceKeyboard_ = true;
    } else {
        setFaceImage("face_keyboard");
        // Focus is all that is needed here: the keyboardWillShow that follows clears
        // isFaceKeyboard_, moves the strip and dismisses the emoji keyboard.
        contentTextView_->becomeFirstResponder();
    }
}

void CourseChatViewController::faceExpressionBtnClick(long index) {
    // A face keyboard left up when everyone was muted writes nothing into the locked line.
    if (!contentTextView_->isEditable()) return;
    const std::string before = contentTextView_->text();
    const std::string after = CourseChatToolViewRules::appendingFace(before, index);
    // An unchanged text means that no face was added, so there is nothing to pass on.
    if (after == before) return;
    contentTextView_->setText(after);
    textViewDidChange(*contentTextView_);
}

void CourseChatViewController::faceExpressionDeleteBtnClick() {
    const std::string text = contentTextView_->text();
    if (text.empty() || !contentTextView_->isEditable()) return;
    contentTextView_->setText(CourseChatToolViewRules::deletingBackward(text));
    textViewDidChange(*contentTextView_);
}

void CourseChatViewController::hideFaceKeyboard() {
    if (courseExpressionView_) courseExpressionView_->dismiss();
}

// --- Keyboards and the input line ---

void CourseChatViewController::keyboardWillShow(const pf::Notification& n) {
    keyboardShow_ = true;
    isFaceKeyboard_ = false;
    setFaceImage("face_keyboard");
    resetBottomWhenHideKeyBoard(static_cast<float>(keyboardEndFrame(n).size.height - 60));
    hideFaceKeyboard();
}

void CourseChatViewController::keyboardWillHide(const pf::Notification&) {
    keyboardShow_ = false;
    // When the emoji keyboard takes over, isFaceKeyboard_ is already true and the strip is left to
    // showCoruseExpressionView. Lowering it here would start a second, opposite animation.
    if (!isFaceKeyboard_) resetBottomWhenHideKeyBoard(0);
}

// Moves the input strip to the given height above the bottom edge, 0 being its resting place, and
// then shows the last line. Since isNeedScrollToBottom_ is set as well, opening or closing a
// keyboard also takes a reader of older lines to the end.
void CourseChatViewController::resetBottomWhenHideKeyBoard(float height) {
    loadViewIfNeeded();
    // While this is true, scrollViewDidScroll neither closes the keyboard nor changes
    // isNeedScrollToBottom_. Resizing the list moves its offset, which would otherwise look like
    // the reader scrolling.
    keyBoardChange_ = true;
    // Setting the current offset without animation stops a scroll that is still running.
    mainTableView_->setContentOffsetAnimated(mainTableView_->contentOffset(), false);
    mainTableView_->setScrollEnabled(false);
    isNeedScrollToBottom_ = true;
    // Held strongly so that the controller lives until the completion has enabled scrolling again
    // and cleared keyBoardChange_.
    auto self = sharedAs<CourseChatViewController>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [self, height] {
            if (auto d = self->delegate()) d->refreshCollapseBtnContraintWithExtraHeight(height);
            if (self->inputBottom_ != height) self->inputBottom_ = height;
            self->layoutPanel();
        },
        [self](bool finished) {
            // An interrupted animation skips the jump, but scrolling and the flag are restored
            // either way. The flag is cleared after the jump, so that scroll callbacks made during
            // it are still ignored.
            if (finished) self->scrollToLastWithNeed(self->isNeedScrollToBottom_);
            self->mainTableView_->setScrollEnabled(true);
            self->keyBoardChange_ = false;
        });
}

void CourseChatViewController::dismiss() {
    if (!isViewLoaded() || !contentTextView_) return;
    // Cleared before the field gives up focus, because keyboardWillHide reads it to decide whether
    // the strip goes down.
    isFaceKeyboard_ = false;
    if (contentTextView_->isFirstResponder()) contentTextView_->resignFirstResponder();
    setFaceImage("face_keyboard");
    // Needed for the emoji keyboard, when the field may hold no focus and no hide notification
    // comes.
    resetBottomWhenHideKeyBoard(0);
    hideFaceKeyboard();
}

// --- Following the end of the list ---

void CourseChatViewController::scrollToLastWithNeed(bool need) {
    // With need false the unread count stays as it is. With need true it ends at 0, even when the
    // list is too short to be scrolled.
    if (!need || !mainTableView_) return;
    const long rows = static_cast<long>(dataSource_.size());
    if (rows >= 2) {
        // Rows that were just reloaded need their heights before the last one can be scrolled to.
        mainTableView_->layoutIfNeeded();
        mainTableView_->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath::indexPathForRowInSection(rows - 1, 0),
                                                                       ui::TableViewScrollPosition::Bottom, false);
    }
    chatUnreadBubbleView_->setNumber(0);
}

void CourseChatViewController::scrollToLast() {
    // A reader at the end is kept there with a count of 0. A reader further up keeps the place and
    // the bubble goes up by one, say from 4 to 5.
    scrollToLastWithNeed(isNeedScrollToBottom_);
    if (!isNeedScrollToBottom_ && !dataSource_.empty())
        chatUnreadBubbleView_->setNumber(chatUnreadBubbleView_->number() + 1);
}

void CourseChatViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView != mainTableView_.get()) return;
    // Remembers where the drag began, from which scrollViewDidScroll tells the direction.
    // Following then stops until that callback has measured the distance to the end.
    lastContentOffset_ = scrollView.contentOffset().y;
    isNeedScrollToBottom_ = false;
}

void CourseChatViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != mainTableView_.get()) return;
    const double y = scrollView.contentOffset().y;
    const double H = scrollView.bounds().size.height;
    const double content = scrollView.contentSize().height;
    // The offset at which the last line meets the bottom of the list, or 0 when the content fits.
    const double b = std::max(0.0, content - H);
    const bool keyboardUp = contentTextView_->isFirstResponder() || (courseExpressionView_ && courseExpressionView_->isShowing());
    // Moving back to older lines closes an open keyboard. The test against b leaves out the
    // spring-back after a pull beyond the end, when y also falls but is not below b.
    if (y < lastContentOffset_ && y < b && !keyBoardChange_ && keyboardUp) dismiss();
    if (content > H) {
        // Being within 100 of the end counts as being there. With content 1000 and H 400, e is
        // 500: at offset 520 the count is cleared and new lines are followed, at 480 they are
        // counted instead.
        const double e = content - 100 - H;
        if (y >= e) chatUnreadBubbleView_->setNumber(0);
        if (!keyBoardChange_) isNeedScrollToBottom_ = y >= e;
    } else {
        isNeedScrollToBottom_ = true;
    }
}

void CourseChatViewController::courseChatUnreadBubbleClick() { scrollToLastWithNeed(true); }

// --- Rows ---

long CourseChatViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSource_.size());
}

std::optional<ui::Float> CourseChatViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return 0;
    auto& chat = *dataSource_[static_cast<std::size_t>(indexPath.row)];
    // A size of 0 by 0 means not measured yet. The first request stores the result in the line, so
    // later reloads skip the measuring, and a line whose content changes keeps its old height
    // until the size is reset. The welcome line answers 34 without storing it.
    if (chat.cellWidth() == 0 && chat.cellHeight() == 0) {
        if (chat.msgtype() == CourseChat::kTypeText) {
            const ui::Size s = CourseChatCell::getCellSizeWithContent(chat.content());
            chat.setCellSize(s.width, s.height);
        } else if (chat.msgtype() == CourseChat::kTypeMute || chat.msgtype() == CourseChat::kTypeUnmute) {
            const ui::Size s = CourseChatBlockCell::getCellSizeWithContent(chat.content());
            chat.setCellSize(s.width, s.height);
        } else if (chat.msgtype() == CourseChat::kTypeWelcome) {
            return 34;
        }
    }
    return static_cast<ui::Float>(chat.cellHeight());
}

ui::TableViewCellPtr CourseChatViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    // Unlike the height method, which answers 0, at throws for a row beyond the end of the list.
    const auto& chat = dataSource_.at(static_cast<std::size_t>(indexPath.row));
    const std::int64_t type = chat->msgtype();
    if (type == CourseChat::kTypeText) {
        auto cell = std::dynamic_pointer_cast<CourseChatCell>(tableView.dequeueReusableCellWithIdentifier("CourseChatCell"));
        if (!cell) {
            cell = CourseChatCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "CourseChatCell");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            // Set once, when the cell is made; reuse changes just the line it shows.
            cell->setDelegate(sharedAs<CourseChatCellDelegate>());
        }
        cell->setCourseChat(chat);
        return cell;
    }
    if (type == CourseChat::kTypeMute || type == CourseChat::kTypeUnmute) {
        auto cell = std::dynamic_pointer_cast<CourseChatBlockCell>(tableView.dequeueReusableCellWithIdentifier("CourseChatBlockCell"));
        if (!cell) {
            cell = CourseChatBlockCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "CourseChatBlockCell");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        cell->setModel(chat);
        return cell;
    }
    // Types without a cell class of their own share this path with the welcome line. Separate
    // identifiers keep a plain cell from being reused as a welcome cell.
    const char* id = type == CourseChat::kTypeWelcome ? "CourseChatWelcomeCell" : "CourseChatNormalCell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(id);
    if (!cell) {
        cell = type == CourseChat::kTypeWelcome
                   ? CourseChatWelcomeCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, id)
                   : ui::TableViewCell::create(ui::TableViewCellStyle::Default, id);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    return cell;
}

void CourseChatViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // A tap while a keyboard is up is spent on closing it; the mute menu takes another tap.
    if (isFaceKeyboard_ || keyboardShow_ || (courseExpressionView_ && courseExpressionView_->isShowing()) ||
        contentTextView_->isFirstResponder()) {
        dismiss();
        return;
    }
    // Muting a single member is not offered while the whole lesson is muted.
    if (isOneForOne_ || !mayMute() || lesson_.blockAll(courseId_)) return;
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
    const auto& chat = dataSource_[static_cast<std::size_t>(indexPath.row)];
    if (chat->msgtype() != CourseChat::kTypeText) return;
    auto member = senderOf(*chat);
    if (!member) return;
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    // One's own lines get no menu.
    if (user && CourseMemberLesson::identityOf(*member) == user->getUserId()) return;
    auto cell = std::dynamic_pointer_cast<CourseChatCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell) return;
    cell->becomeFirstResponder();
    auto& menu = ui::MenuController::sharedMenuController();
    // The caption names what the tap will do, so a member who is already blocked gets the entry
    // that lifts the mute.
    menu.setMenuItems({{member->isBlocked() ? "解除禁言" : "禁言", CourseChatCell::kBlockUserAction}});
    const ui::Rect name = cell->nameLabel()->frame();
    // The target is the name label moved 60 left and 5 down: a label at (70, 8) gives (10, 13),
    // with its size unchanged.
    menu.setTargetRectInView({name.origin.x - 60, name.origin.y + 5, name.size.width, name.size.height}, cell);
    menu.setMenuVisibleAnimated(true, true);
}

// --- Mutes ---

void CourseChatViewController::reloadUsersBlockAll(std::vector<std::shared_ptr<ParticipantModel>> users, bool blockAll) {
    // Later sender lookups use the new list. Lines already inserted keep the name and picture they
    // were given then.
    allUsers_ = std::move(users);
    setToolViewStateForBlockUsers(blockAll);
}

void CourseChatViewController::setToolViewStateForBlockUsers(bool muted) {
    loadViewIfNeeded();
    // Someone who may mute others is not locked by a lesson-wide mute; sendMsg makes the same
    // exception.
    if (mayMute()) return;
    // An enabled send button shows that the input is not locked, so a repeated unmuted state stops
    // here and leaves a half-typed text alone.
    if (!muted && sendButton_->isEnabled()) return;
    faceKeyBoardButton_->setEnabled(!muted);
    sendButton_->setEnabled(!muted);
    contentTextView_->setEditable(!muted);
    if (muted) {
        const std::string text = contentTextView_->text();
        // A second mute call finds the field already emptied by the first. The blank check keeps
        // that from replacing the saved draft, which unmuting puts back.
        if (!pf::Text::isBlank(text)) lastContent_ = text;
        contentTextView_->setText("");
        contentTextView_->setTextColor(ui::Color::fromHex("cccccc"));
        contentTextView_->setBackgroundColor(ui::Color::fromHex("a3a3a3"));
        contentPlaceHolderLabel_->setHidden(false);
    } else {
        contentTextView_->setText(lastContent_);
        contentTextView_->setTextColor(ui::Color::rgb255(85, 85, 85));
        contentTextView_->setBackgroundColor(ui::Color::fromHex("dddddd"));
        contentPlaceHolderLabel_->setHidden(true);
        // The send button follows the text again.
        textViewDidChange(*contentTextView_);
    }
}

void CourseChatViewController::resendCell(CourseChatCell& cell) {
    auto chat = cell.courseChat();
    auto commands = lesson_.session();
    if (!chat || !commands) return;
    // The same line is sent again and no new row is added; the reload shows its changed state.
    // Without a session nothing happens.
    commands->resendMessage(chat);
    mainTableView_->reloadData();
}

void CourseChatViewController::blockUserCell(ui::Object*, CourseChatCell& cell) {
    const auto& chat = cell.courseChat();
    if (!chat) return;
    // Looked up again rather than remembered from the tap, because reloadUsersBlockAll may have
    // replaced the members while the menu was open.
    auto member = senderOf(*chat);
    if (!member) return;
    lesson_.toggleMember(courseId_, *member);
}

// --- Announcement ---

void CourseChatViewController::requestAnnouncementData() {
    loadViewIfNeeded();
    // A reply may come after the panel is gone; the weak reference then turns the callbacks into
    // no-ops.
    std::weak_ptr<CourseChatViewController> weak = sharedAs<CourseChatViewController>();
    auto start = [weak] {
        if (auto self = weak.lock()) BaseHelper::showProgressLoadingInView(self->view());
    };
    auto success = [weak](const nlohmann::json& reply) {
        auto self = weak.lock();
        if (!self) return;
        BaseHelper::hideProgressHudInView(self->view());
        // Stays empty when the reply is no object or its content is missing or not a string, and
        // the banner is then left as it is. The type check also keeps get from throwing.
        std::string content;
        if (reply.is_object())
            if (auto it = reply.find("content"); it != reply.end() && it->is_string()) content = it->get<std::string>();
        self->announcementContent_ = content;
        // A banner put away before the reply arrived is not opened again, though the content is
        // still kept.
        if (!content.empty() && !self->announcementVisable_) {
            self->announcementViewAdjustHeight(content);
            self->announcementView()->setContent(content);
        }
    };
    auto failure = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self) return;
        BaseHelper::hideProgressHudInView(self->view());
        BaseHelper::showProgressHudWithText(text);
    };
    // When set, noticeRequest_ takes the place of the shared module data, as isSelfMuted_ does for
    // the mute check in sendMsg.
    if (noticeRequest_)
        noticeRequest_(courseId_, start, success, failure);
    else
        ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseNoticeWithCourseId(courseId_, start, success,
                                                                                              failure);
}

void CourseChatViewController::announcementRecieved(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    loadViewIfNeeded();
    // A live announcement does not ask announcementVisable_, so unlike the requested one it can
    // open a banner that was put away.
    announcementViewAdjustHeight(chat->content());
    announcementView()->setContent(chat->content());
}

void CourseChatViewController::announcementViewAdjustHeight(const std::string& text) {
    // The height depends on the text, so it is measured anew for each announcement, and the list
    // gives up or gains the difference.
    bannerHeight_ = announcementView()->totalHeight(text);
    layoutPanel();
}

void CourseChatViewController::announcementViewControlVisiable() {
    // Here true means that the banner was put away, which is how the reply in
    // requestAnnouncementData reads it. The height of 0 hands its room to the list.
    announcementVisable_ = true;
    bannerHeight_ = 0;
    layoutPanel();
}

}  // namespace kvr
