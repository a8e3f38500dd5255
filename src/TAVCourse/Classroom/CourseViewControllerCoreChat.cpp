// The chat input bar and bubbles of both classrooms, the keyboards and the mute lines.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Model/BlockUserModel.h"
#include "BaseDatas/Model/BlockUserModelList.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "TAVCourse/Members/CourseMemberLesson.h"
#include "TAVCourse/Classroom/CourseViewControllerCore.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/CourseExpressionView.h"
#include "TAVCourse/Chat/KVRChatView.h"

namespace kvr {

namespace {

// Both rows below fill these fields by position, so a field added or moved here has to be added or
// moved in each row as well.
struct CourseCoreChatMetrics {
    double barHeight, outerMargin, innerGap, minTextWidth, sendWidth, fontSize;
    // The bubbles: left edge, width, height as a share of the screen, gap above the bottom.
    double bubblesLeft, bubblesWidth, bubblesShare, bubblesBottom;
};
// The bar's controls take its height less two inner gaps: 64 - 2 * 10 = 44 on the tablet, 40 - 2 *
// 5 = 30 on the phone. The face button is square, so that is its width too.
constexpr CourseCoreChatMetrics kCourseCoreChatPad{64, 20, 10, 10, 60, 20, 90, 222, 0.4, 70};
constexpr CourseCoreChatMetrics kCourseCoreChatPhone{40, 10, 5, 10, 50, 15, 0, 174, 0.6, 5};

const CourseCoreChatMetrics& courseCoreChatMetrics(bool pad) { return pad ? kCourseCoreChatPad : kCourseCoreChatPhone; }

// The typed line is cut at this many UTF-16 units, keeping one fewer.
constexpr std::size_t kCourseCoreChatCutLength = 50;
constexpr double kCourseCoreChatMoveDuration = 0.25;
constexpr const char* kCourseCoreChatFaceImage = "face_keyboard";

void courseCoreChatPin(const std::vector<std::shared_ptr<ui::LayoutConstraint>>& constraints) {
    ui::LayoutConstraint::activateConstraints(constraints);
}

}  // namespace

// Clearing the ids after removal makes a second call do nothing, so the registration methods can
// start with it whether or not anything was registered.
void CourseViewControllerCore::ChatObservers::removeAll() {
    for (auto id : ids) pf::NotificationCenter::defaultCenter().removeObserver(id);
    ids.clear();
}

// ---- Building ----------------------------------------------------------------------

void CourseViewControllerCore::initChatView() {
    // A second call keeps the existing bubbles view and does not pin it twice.
    if (chatView_) return;
    const auto& m = courseCoreChatMetrics(isPad());
    chatView_ = KVRChatView::create();
    chatView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // A tap on a failed own line's red mark sends it again.
    chatView_->setResendHandler(guarded([](CourseViewControllerCore& self, const std::shared_ptr<CourseChat>& chat) {
        if (self.commands_) self.commands_->resendMessage(chat);
    }));
    view()->addSubview(chatView_);
    // The phone sizes by the screen's short side as it was when the classroom opened.
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // The height is worked out once, here, and then stays constant. A tablet screen 768 high gives
    // 0.4 * 768 = 307.2, a phone screen 375 wide gives 0.6 * 375 = 225.
    const double height = m.bubblesShare * (isPad() ? screen.height : screen.width);
    courseCoreChatPin({
        chatView_->leftAnchor().constraintEqualToAnchorConstant(view()->leftAnchor(), m.bubblesLeft),
        chatView_->bottomAnchor().constraintEqualToAnchorConstant(view()->bottomAnchor(), -m.bubblesBottom),
        chatView_->widthAnchor().constraintEqualToConstant(m.bubblesWidth),
        chatView_->heightAnchor().constraintEqualToConstant(height),
    });
}

void CourseViewControllerCore::initInputToolView() {
    if (inputToolView_) return;
    const auto& m = courseCoreChatMetrics(isPad());
    inputToolView_ = ui::View::create();
    inputToolView_->setBackgroundColor(ui::Color::fromHex("e9e9e9"));
    inputToolView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(inputToolView_);
    // With the constant at 0 the bar's top edge sits on the view's bottom edge, so the bar hangs
    // just below the view. A negative constant lifts it: -364 on the tablet puts the 64 high bar
    // directly above a keyboard 300 high.
    courseCoreChatPin({
        // Found again by its first item and attribute when the bar moves.
        inputToolView_->topAnchor().constraintEqualToAnchorConstant(view()->bottomAnchor(), 0),
        inputToolView_->widthAnchor().constraintEqualToAnchor(view()->widthAnchor()),
        inputToolView_->centerXAnchor().constraintEqualToAnchor(view()->centerXAnchor()),
        inputToolView_->heightAnchor().constraintEqualToConstant(m.barHeight),
    });

    faceKeyBoardButton_ = ui::Button::create();
    faceImageView_ = ui::ImageView::create();
    // The picture covers the whole button, so it must let touches through for the button to get
    // its tap.
    faceImageView_->setUserInteractionEnabled(false);
    faceKeyBoardButton_->addSubview(faceImageView_);
    setFaceImage(kCourseCoreChatFaceImage);
    faceKeyBoardButton_->addTargetActionForControlEvents(
        guarded([](CourseViewControllerCore& self, ui::Control&) { self.showCoruseExpressionView(); }),
        ui::ControlEventTouchUpInside);

    contentTextView_ = ui::TextView::create();
    contentTextView_->setBackgroundColor(ui::Color::whiteColor());
    contentTextView_->layer()->setCornerRadius(6);
    contentTextView_->setTextColor(ui::Color::fromHex("333333"));
    contentTextView_->setFont(ui::Font::systemFontOfSize(m.fontSize));
    contentTextView_->setReturnKeyType(ui::ReturnKeyType::Default);
    // Typing comes back through textViewDidChange and the should-change method. Code that replaces
    // the text itself calls textViewDidChange afterwards where the send button has to follow.
    contentTextView_->setDelegate(sharedAs<ui::TextViewDelegate>());

    sendButton_ = ui::Button::create();
    sendButton_->setTitleForState("发送", ui::ControlStateNormal);
    sendButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    sendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(m.fontSize));
    sendButton_->layer()->setCornerRadius(5);
    sendButton_->setBackgroundColor(ui::Color::fromHex("d7d8da"));
    // Nothing is typed yet; textViewDidChange enables the button at the first text that is not
    // blank.
    sendButton_->setEnabled(false);
    sendButton_->addTargetActionForControlEvents(
        guarded([](CourseViewControllerCore& self, ui::Control&) { self.sendMsg(); }), ui::ControlEventTouchUpInside);

    // Each control joins the bar before its pins are activated, since a constraint needs both of
    // its views in one hierarchy. Top and bottom are shared by all three; the left to right chain
    // follows below.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{faceKeyBoardButton_, contentTextView_,
                                                                             sendButton_}) {
        part->setTranslatesAutoresizingMaskIntoConstraints(false);
        inputToolView_->addSubview(part);
        courseCoreChatPin({
            part->topAnchor().constraintEqualToAnchorConstant(inputToolView_->topAnchor(), m.innerGap),
            part->bottomAnchor().constraintEqualToAnchorConstant(inputToolView_->bottomAnchor(), -m.innerGap),
        });
    }
    faceImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The chain runs from edge to edge, and the text view takes what the fixed widths leave. On a
    // tablet view 1024 wide that is 1024 - (20 + 44 + 10 + 10 + 60 + 20) = 860.
    courseCoreChatPin({
        faceKeyBoardButton_->leftAnchor().constraintEqualToAnchorConstant(inputToolView_->leftAnchor(), m.outerMargin),
        faceKeyBoardButton_->widthAnchor().constraintEqualToAnchor(faceKeyBoardButton_->heightAnchor()),
        contentTextView_->leftAnchor().constraintEqualToAnchorConstant(faceKeyBoardButton_->rightAnchor(), m.innerGap),
        contentTextView_->widthAnchor().constraintGreaterThanOrEqualToConstant(m.minTextWidth),
        sendButton_->leftAnchor().constraintEqualToAnchorConstant(contentTextView_->rightAnchor(), m.innerGap),
        sendButton_->widthAnchor().constraintEqualToConstant(m.sendWidth),
        sendButton_->rightAnchor().constraintEqualToAnchorConstant(inputToolView_->rightAnchor(), -m.outerMargin),
        faceImageView_->leftAnchor().constraintEqualToAnchor(faceKeyBoardButton_->leftAnchor()),
        faceImageView_->rightAnchor().constraintEqualToAnchor(faceKeyBoardButton_->rightAnchor()),
        faceImageView_->topAnchor().constraintEqualToAnchor(faceKeyBoardButton_->topAnchor()),
        faceImageView_->bottomAnchor().constraintEqualToAnchor(faceKeyBoardButton_->bottomAnchor()),
    });
    // This comes last because setInputEnabled uses the face and send buttons without a null check
    // once the text view exists. A user already muted when the bar is built gets it greyed at
    // once.
    setInputEnabled(!isSelfMutedInLesson());
}

void CourseViewControllerCore::setFaceImage(const std::string& name) {
    if (faceImageView_) faceImageView_->setImage(BaseHelper::themeImageWithImageName(name));
}

// The face panel is built on first use and then kept. Code that only wants to close it reads the
// field instead, so that closing does not create it.
std::shared_ptr<CourseChatToolViewPanel> CourseViewControllerCore::courseExpressionView() {
    if (!courseExpressionView_) {
        auto keyboard = CourseExpressionView::create();
        keyboard->setDelegate(sharedAs<CourseExpressionViewDelegate>());
        courseExpressionView_ = keyboard;
    }
    return courseExpressionView_;
}

// ---- Keyboards and the bar's place -------------------------------------------------

void CourseViewControllerCore::registrationChatNotice() {
    auto& center = pf::NotificationCenter::defaultCenter();
    // Dropping the old observers first keeps a repeated registration from handling each notice
    // twice.
    blockObservers_.removeAll();
    blockObservers_.ids.push_back(center.addObserver(
        this, MessageModuleData::kBlockUserNotification,
        guarded([](CourseViewControllerCore& self, const pf::Notification& n) {
            self.blockUserByNotification(n.objectAs<std::shared_ptr<BlockUserNotificationModel>>());
        })));
    // An own line's bubble shows whether it went.
    blockObservers_.ids.push_back(center.addObserver(
        this, LessonCommandSession::kChatSendStateNotification,
        guarded([](CourseViewControllerCore& self, const pf::Notification& n) {
            if (self.chatView_) self.chatView_->refreshSendStateOf(n.objectAs<std::shared_ptr<CourseChat>>());
        })));
    // Only the tablet starts listening to the keyboard here; on the phone this call leaves the
    // keyboard observers as they are.
    if (isPad()) registrationKeyBoardNotice();
}

// These observers have a list of their own, so that removeKeyBoardNotice can stop the keyboard
// handling while mute and send state notices still arrive.
void CourseViewControllerCore::registrationKeyBoardNotice() {
    keyboardObservers_.removeAll();
    auto& center = pf::NotificationCenter::defaultCenter();
    keyboardObservers_.ids.push_back(center.addObserver(
        this, ui::KeyboardWillShowNotification,
        guarded([](CourseViewControllerCore& self, const pf::Notification& n) { self.keyboardWillShow(n); })));
    keyboardObservers_.ids.push_back(center.addObserver(
        this, ui::KeyboardWillHideNotification,
        guarded([](CourseViewControllerCore& self, const pf::Notification& n) { self.keyboardWillHide(n); })));
}

void CourseViewControllerCore::removeKeyBoardNotice() { keyboardObservers_.removeAll(); }

// Tells where the bar stands: 0 is hidden below the view, a negative value is lifted by that much.
// No value means there is no bar, it has no superview, or its top constraint was not found.
std::optional<double> CourseViewControllerCore::inputToolViewOffset() const {
    auto holder = inputToolView_ ? inputToolView_->superview() : nullptr;
    if (!holder) return std::nullopt;
    auto rule = ui::LayoutConstraint::constraintWithFirstItemAttributeInConstraints(
        inputToolView_.get(), ui::LayoutAttribute::Top, holder->constraints());
    if (!rule) return std::nullopt;
    return rule->constant();
}

// The offset is the new constant of the bar's top constraint, so lifting takes a negative number.
// The flag is unused. Before the bar exists the call does nothing.
void CourseViewControllerCore::resetInputViewBottomIsShow(float offset, bool) {
    if (!inputToolView_) return;
    auto rule = ui::LayoutConstraint::constraintWithFirstItemAttributeInConstraints(
        inputToolView_.get(), ui::LayoutAttribute::Top, view()->constraints());
    if (!rule) return;
    rule->setConstant(offset);
    auto screenView = view();
    // The new constant shows only at the next layout pass; running that pass inside the animation
    // block is what makes the bar slide instead of jump. The block holds its own reference to the
    // view.
    ui::View::animateWithDurationAnimations(kCourseCoreChatMoveDuration, [screenView] { screenView->layoutIfNeeded(); });
}

// Takes a positive distance and turns the sign: 240 becomes the offset -240.
void CourseViewControllerCore::resetBottomWhenHideKeyBoard(float distance) { resetInputViewBottomIsShow(-distance, false); }

// The system keyboard replaces the faces here, whichever way it came up. showCoruseExpressionView
// relies on this to clear the face flag and close the panel when it switches back to typing.
void CourseViewControllerCore::keyboardWillShow(const pf::Notification& notification) {
    const double height = keyboardEndFrame(notification).size.height;
    isFaceKeyboard_ = false;
    setFaceImage(kCourseCoreChatFaceImage);
    // The bar's own height is added because the constraint holds its top edge: a keyboard 300 high
    // gives -(300 + 64) = -364 on the tablet.
    resetInputViewBottomIsShow(static_cast<float>(-(height + courseCoreChatMetrics(isPad()).barHeight)), true);
    hideFaceKeyboard();
}

void CourseViewControllerCore::keyboardWillHide(const pf::Notification&) { resetInputViewBottomIsShow(0, false); }

// Switches between the two keyboards, with isFaceKeyboard_ telling which one the next tap leaves.
// The flag is set here for the faces and cleared by keyboardWillShow, not here, for the system
// keyboard.
void CourseViewControllerCore::showCoruseExpressionView() {
    if (!contentTextView_) return;
    setFaceImage(kCourseCoreChatFaceImage);
    if (isFaceKeyboard_) {
        // The system keyboard comes up; its notice lifts the bar and closes the faces.
        contentTextView_->becomeFirstResponder();
        return;
    }
    // Giving up focus can bring the hide notice, which puts the bar back to 0. It therefore has to
    // come before the bar is lifted over the faces, or the bar would drop out of sight again.
    if (contentTextView_->isFirstResponder()) contentTextView_->resignFirstResponder();
    auto keyboard = courseExpressionView();
    keyboard->show();
    resetInputViewBottomIsShow(static_cast<float>(-(keyboard->getHeight() + courseCoreChatMetrics(isPad()).barHeight)),
                               false);
    isFaceKeyboard_ = true;
}

void CourseViewControllerCore::hideFaceKeyboard() {
    if (courseExpressionView_) courseExpressionView_->dismiss();
}

// Closes whichever keyboard is open and lowers the bar. With focus in the text view the system
// keyboard is up, otherwise the faces may be; dismissing them when no panel was built does
// nothing.
void CourseViewControllerCore::hideKeyBoard() {
    chatInputWillHide();
    isFaceKeyboard_ = false;
    setFaceImage(kCourseCoreChatFaceImage);
    if (contentTextView_ && contentTextView_->isFirstResponder())
        contentTextView_->resignFirstResponder();
    else
        hideFaceKeyboard();
    // The face panel is not the system keyboard and gives no hide notice, so the bar is lowered
    // here directly.
    resetInputViewBottomIsShow(0, false);
}

// ---- Typing and sending ------------------------------------------------------------

void CourseViewControllerCore::textViewDidChange(ui::TextView& textView) {
    const std::string text = textView.text();
    const std::string trimmed = pf::Text::trimWhitespaceAndNewlines(text);
    // A text view that cannot be edited keeps the greyed button which setInputEnabled gave it.
    if (sendButton_ && textView.isEditable()) {
        sendButton_->setEnabled(!trimmed.empty());
        sendButton_->setBackgroundColor(ui::Color::fromHex(trimmed.empty() ? "d7d7da" : "e47e11"));
    }
    // The limit counts the raw text, blanks included, but the cut is made on the trimmed text.
    // Fifty units of which 45 remain after trimming become those 45, and fifty blanks become an
    // empty line.
    if (pf::Text::length(text) < kCourseCoreChatCutLength) return;
    std::size_t keep = std::min(pf::Text::length(trimmed), kCourseCoreChatCutLength - 1);
    // Never half a character at the cut.
    if (keep > 0) {
        // Example: 60 units give keep = 49. If a two-unit character starts at 48, its range ends
        // at 50, past the cut, so keep falls back to 48 and the whole character goes.
        const pf::Range last = pf::Text::rangeOfComposedCharacterSequenceAtIndex(trimmed, keep - 1);
        if (last.location + last.length > keep) keep = last.location;
    }
    // At most 49 units are left, so if this change were reported back here, that call would end at
    // the length check.
    textView.setText(pf::Text::substringToIndex(trimmed, keep));
}

bool CourseViewControllerCore::textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange,
                                                                             const std::string& text) {
    // The phone's return key sends; the tablet's breaks the line.
    if (isPad() || text != "\n") return true;
    sendMsg();
    // Refusing the change keeps the line break out of the text view, which sendMsg has just dealt
    // with. Only a lone break counts; pasted text that merely contains one goes in as it is.
    return false;
}

void CourseViewControllerCore::faceExpressionBtnClick(long index) {
    if (!contentTextView_ || !contentTextView_->isEditable()) return;
    const std::string before = contentTextView_->text();
    const std::string after = CourseChatToolViewRules::appendingFace(before, index);
    // An unchanged text means the rules added no face, so neither the scroll position nor the send
    // button is touched.
    if (after == before) return;
    contentTextView_->setText(after);
    // The end of the text in sight.
    const ui::Float overflow = contentTextView_->contentSize().height - contentTextView_->bounds().size.height;
    // Content 80 high in a view 44 high scrolls to 36; content that fits gives a negative
    // overflow, which is held at 0.
    contentTextView_->setContentOffset({0, std::max<ui::Float>(0, overflow)});
    // Called by hand so that a face is treated like typing: it enables the send button and is
    // subject to the same length cut.
    textViewDidChange(*contentTextView_);
}

// Works on the text as a whole and leaves it to the rules what one step back removes. Muting
// empties the text, so a tap after that ends at the empty check.
void CourseViewControllerCore::faceExpressionDeleteBtnClick() {
    if (!contentTextView_) return;
    const std::string text = contentTextView_->text();
    if (text.empty()) return;
    contentTextView_->setText(CourseChatToolViewRules::deletingBackward(text));
    textViewDidChange(*contentTextView_);
}

// Being on the mute records is not enough: a user for whom mayMute() holds keeps the input even
// then. Each place that enables the input or sends a line asks this one method.
bool CourseViewControllerCore::isSelfMutedInLesson() const {
    return MessageModuleData::myselfIsBlockWithCourseId(courseId()) && !CourseMemberLesson::mayMute();
}

void CourseViewControllerCore::sendMsg() {
    if (!contentTextView_) return;
    const std::string typed = contentTextView_->text();
    // Blank or too long: the input closes and nothing is said.
    if (CourseChatToolViewRules::refusalOf(typed)) {
        // The refused text stays in the text view, so the user can reopen the input and correct
        // it.
        hideKeyBoard();
        return;
    }
    // A muted user's line is refused here: neither sent nor shown.
    if (isSelfMutedInLesson()) {
        // The keyboard closes before the input is greyed, because setInputEnabled does not lower
        // the bar. It does empty the text, so the refused line is gone afterwards.
        hideKeyBoard();
        setInputEnabled(false);
        BaseHelper::showProgressHudWithText(CourseChatToolViewRules::kMutedCaption);
        return;
    }
    auto chat = commands_ ? commands_->sendMessageWithContent(typed) : nullptr;
    // Kept by the session until it went, for this lesson's next classroom to show.
    if (chat && commands_) commands_->keepOwnLine(chat);
    // The bubble appears at once, without waiting for the outcome; the send state notice refreshes
    // this same line later.
    if (chat && chatView_) chatView_->setModel(chat);
    contentTextView_->setText("");
    // Run on the empty text, this disables the send button again.
    textViewDidChange(*contentTextView_);
    hideKeyBoard();
}

void CourseViewControllerCore::setInputEnabled(bool enabled) {
    // Mute notices and member changes call this again and again. Leaving when nothing changes
    // spares the line being typed, the focus and the button state.
    if (!contentTextView_ || contentTextView_->isEditable() == enabled) return;
    if (!enabled) {
        if (contentTextView_->isFirstResponder()) contentTextView_->resignFirstResponder();
        hideFaceKeyboard();
        isFaceKeyboard_ = false;
        contentTextView_->setText("");
    }
    // This must come before textViewDidChange below, which leaves the send button alone while the
    // text view is not editable.
    contentTextView_->setEditable(enabled);
    contentTextView_->setBackgroundColor(enabled ? ui::Color::whiteColor() : ui::Color::fromHex("a3a3a3"));
    faceKeyBoardButton_->setEnabled(enabled);
    sendButton_->setEnabled(false);
    sendButton_->setBackgroundColor(ui::Color::fromHex(enabled ? "d7d7da" : "a3a3a3"));
    // The button was just disabled; this enables it again if the text view still holds something
    // other than blanks.
    if (enabled) textViewDidChange(*contentTextView_);
}

// ---- Received lines and mutes ------------------------------------------------------

void CourseViewControllerCore::msgRecieveChatMessage(const std::shared_ptr<CourseChat>& chat) {
    // Lines arriving after the classroom closed are dropped, so they reach neither the bubbles nor
    // chatDidReceive.
    if (isClosed() || !chat) return;
    if (chatView_) chatView_->setModel(chat);
    chatDidReceive(chat);
}

void CourseViewControllerCore::msgRecieveBlockMessage(const std::string& json) {
    if (isClosed()) return;
    // The session let it through only from a teacher or an assistant of the channel.
    auto line = CourseChat::initWithString(json);
    if (!line || (line->msgtype() != CourseChat::kTypeMute && line->msgtype() != CourseChat::kTypeUnmute)) return;
    // The line's content is itself JSON, holding the list of users concerned, so it is parsed a
    // second time. A list that cannot be read changes nothing.
    auto list = BaseModel::modelWithJsonText<BlockUserModelList>(line->content());
    if (!list) return;
    // The records announce the change; blockUserByNotification marks and greys from there.
    if (line->msgtype() == CourseChat::kTypeMute)
        MessageModuleData::syncBlockUserStatusListCourseId(list, courseId());
    else
        MessageModuleData::syncUnBlockUserStatusListCourseId(list, courseId());
}

// Brings members, bubbles and the own input in line with a change of the mute records. It runs
// through the observer set in registrationChatNotice, so without that registration a received mute
// would alter the records but nothing on screen.
void CourseViewControllerCore::blockUserByNotification(const std::shared_ptr<BlockUserNotificationModel>& change) {
    if (!change) return;
    if (change->forAll()) {
        for (const auto& member : allUsers_)
            if (member) member->setIsBlocked(change->block());
        const bool stored = MessageModuleData::isBlockUserWithCourseId(courseId());
        // The mode line is added only when the stored state differs from the last one shown. The
        // first notice finds blockAllState_ empty and adds a line; a second mute for all finds
        // true equal to true and adds none.
        if (!blockAllState_ || *blockAllState_ != stored) {
            insertChatMessageIfBlockAllUser(change->block());
            blockAllState_ = stored;
        }
    } else {
        const auto& ids = change->uidArray();
        for (const auto& member : allUsers_) {
            if (!member) continue;
            const std::string identity = CourseMemberLesson::identityOf(*member);
            // Members without an identity are passed over, so an empty id in the list cannot mark
            // them.
            if (!identity.empty() && std::find(ids.begin(), ids.end(), identity) != ids.end())
                member->setIsBlocked(change->block());
        }
    }
    chatReloadMembers(change->forAll());
    // The change may concern this user, so the input is set from the records and not from the
    // notice.
    setInputEnabled(!isSelfMutedInLesson());
}

// The line is made here and goes straight into the bubbles; it is not sent to anyone. Its type and
// its caption must name the same mode.
void CourseViewControllerCore::insertChatMessageIfBlockAllUser(bool block) {
    auto chat = CourseChatHandler::initCourseChatWithTypeAndContent(block ? CourseChat::kTypeMute : CourseChat::kTypeUnmute,
                                                                    block ? "已开启安静模式" : "已开启讨论模式");
    if (chat) chatInsertSystemLine(chat);
}

// Copies the stored mutes onto the member models. It only sets marks and does not clear them;
// lifting a mute goes through blockUserByNotification. While all are muted, the single records are
// not read and blockUsers_ keeps its former content.
void CourseViewControllerCore::setBlockUserForAllUsers() {
    if (MessageModuleData::isBlockUserWithCourseId(courseId())) {
        for (const auto& member : allUsers_)
            if (member) member->setIsBlocked(true);
        return;
    }
    blockUsers_ = MessageModuleData::getBlockUsersWithCourseId(courseId());
    for (const auto& member : allUsers_) {
        if (!member) continue;
        const std::string identity = CourseMemberLesson::identityOf(*member);
        if (identity.empty()) continue;
        // A record without a user id reads as an empty string, which cannot match because members
        // with an empty identity were skipped above.
        for (const auto& row : blockUsers_)
            if (row && row->userId().value_or("") == identity) member->setIsBlocked(true);
    }
}

void CourseViewControllerCore::chatMembersDidChange(bool isLeave) {
    // Members who joined may lack their mark, so the records are applied before the list is drawn
    // again. A departure adds nobody to mark.
    if (!isLeave) setBlockUserForAllUsers();
    chatReloadMembers(false);
    setInputEnabled(!isSelfMutedInLesson());
}

}  // namespace kvr
