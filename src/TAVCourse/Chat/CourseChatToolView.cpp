/*
 * Builds the chat input bar and keeps its buttons, text field and position in step with typing,
 * muting and whichever keyboard or panel is open. Code that changes an unmuted field's text calls
 * textViewDidChange by hand afterwards, which picks between the send button and the plus key.
 * Opening and closing a keyboard or panel goes through resetBottomWhenHideKeyBoard, which locks
 * the owner's list, rewrites constraints through applyConstants, asks the delegate to scroll, and
 * unlocks the list in endMoving. The keyboard flags are shared by the button handlers and the
 * notification handlers, so they must be set before the first responder resigns. The bar can move
 * only once it has a superview.
 */
#include "TAVCourse/Chat/CourseChatToolView.h"

#include <map>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "TAVCourse/Members/CourseMemberLesson.h"

namespace kvr {

namespace {

// Grey while nothing can be sent and orange once a line can; textViewDidChange switches between
// the two.
const ui::Color kCourseChatToolViewSendGrey = ui::Color::rgb255(215, 216, 218);
const ui::Color kCourseChatToolViewSendOrange = ui::Color::rgb255(228, 126, 17);
const ui::Color kCourseChatToolViewTextGrey = ui::Color::white(0.298);

}  // namespace

// The setup runs here and not in the constructor because initUI needs shared and weak pointers to
// the bar, which exist only after construction. The mute state comes after initUI, since it writes
// to the text field and reads the send button. The observers hold weak pointers, so a registration
// does not keep the bar alive.
std::shared_ptr<CourseChatToolView> CourseChatToolView::initWithCourseId(const std::string& courseId) {
    auto bar = ui::make<CourseChatToolView>(courseId);
    bar->initUI();
    bar->setToolViewStateForBlockUsers(MessageModuleData::isBlockUserWithCourseId(courseId));
    std::weak_ptr<CourseChatToolView> weak = bar;
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(bar.get(), ui::KeyboardWillShowNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(bar.get(), ui::KeyboardWillHideNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
    bar->observing_ = true;
    return bar;
}

CourseChatToolView::~CourseChatToolView() {
    // The centre was given the bar's raw address as the observer key, so the entries must go
    // before that address becomes invalid.
    if (observing_) pf::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<CourseChatToolViewPanel> CourseChatToolView::courseExpressionView() {
    // The lesson emoji keyboard's heights: 300 on a tablet, 190 on a phone.
    if (!courseExpressionView_)
        courseExpressionView_ = std::make_shared<CourseChatToolViewPanelStandIn>(ui::Screen::mainScreen().isPad() ? 300 : 190);
    return courseExpressionView_;
}

std::shared_ptr<CourseChatToolViewPanel> CourseChatToolView::addView() {
    if (!addView_) addView_ = std::make_shared<CourseChatToolViewPanelStandIn>(kAddViewHeight);
    return addView_;
}

const std::vector<CourseChatToolViewAddItem>& CourseChatToolView::addViewModels() {
    // The order carries meaning: position 0 is the camera and position 1 the announcement,
    // matching the index reported to the delegate.
    if (addViewModels_.empty()) addViewModels_ = {{"摄像头", "announcement"}, {"公告", "announcement"}};
    return addViewModels_;
}

// --- Layout ---

void CourseChatToolView::initUI() {
    setBackgroundColor(ui::Color::rgb255(233, 233, 233));
    std::weak_ptr<CourseChatToolView> weak = sharedAs<CourseChatToolView>();
    // Turns a member function into a button action. The weak pointer avoids a cycle, as the bar
    // owns the buttons and the buttons hold these closures.
    auto action = [weak](void (CourseChatToolView::*op)()) {
        return [weak, op](ui::Control&) {
            if (auto self = weak.lock()) (self.get()->*op)();
        };
    };

    faceKeyBoardButton_ = ui::Button::create();
    faceKeyBoardButton_->addTargetActionForControlEvents(action(&CourseChatToolView::showCoruseExpressionView),
                                                         ui::ControlEventTouchUpInside);
    faceImageView_ = ui::ImageView::create();
    // The picture lies on top of the button, so it must let touches through to it.
    faceImageView_->setUserInteractionEnabled(false);
    faceKeyBoardButton_->addSubview(faceImageView_);
    setFaceImage("face_keyboard_white");

    contentTextView_ = ui::TextView::create();
    contentTextView_->setFont(ui::Font::systemFontOfSize(15));
    contentTextView_->setTextColor(kCourseChatToolViewTextGrey);
    contentTextView_->setBackgroundColor(ui::Color::whiteColor());
    contentTextView_->layer()->setCornerRadius(5);
    contentTextView_->setDelegate(sharedAs<ui::TextViewDelegate>());

    sendButton_ = ui::Button::create();
    sendButton_->setTitleForState("发送", ui::ControlStateNormal);
    sendButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    setSendFont(15);
    sendButton_->layer()->setCornerRadius(5);
    sendButton_->setBackgroundColor(kCourseChatToolViewSendGrey);
    // Disabled and hidden is the state textViewDidChange would give an empty field, so the bar
    // starts with the plus key showing.
    sendButton_->setEnabled(false);
    sendButton_->setHidden(true);
    sendButton_->addTargetActionForControlEvents(action(&CourseChatToolView::sendMsg), ui::ControlEventTouchUpInside);

    // The plus key takes the send button's place while the field is empty.
    addButton_ = ui::Button::create();
    addButton_->setBackgroundColor(ui::Color::clear());
    addButton_->setImageForState(BaseHelper::themeImageWithImageName("chat_addBtn"), ui::ControlStateNormal);
    addButton_->addTargetActionForControlEvents(action(&CourseChatToolView::addBtnShow), ui::ControlEventTouchUpInside);

    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{faceKeyBoardButton_, contentTextView_,
                                                                        sendButton_, addButton_}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(v);
    }
    faceImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Heights follow the bar: at 45 high, the text field and send button get 45 - 5 - 5 = 35, the
    // face key becomes a 35 square, and its picture is 35 - 2 - 2 = 31 wide. The plus key copies
    // all four edges of the send button, so it follows any change of that button's width.
    ui::LayoutConstraint::activateConstraints({
        faceKeyBoardButton_->widthAnchor().constraintEqualToAnchor(faceKeyBoardButton_->heightAnchor()),
        faceKeyBoardButton_->heightAnchor().constraintEqualToAnchor(sendButton_->heightAnchor()),
        faceKeyBoardButton_->centerYAnchor().constraintEqualToAnchor(contentTextView_->centerYAnchor()),
        faceImageView_->leftAnchor().constraintEqualToAnchorConstant(faceKeyBoardButton_->leftAnchor(), 2),
        faceImageView_->rightAnchor().constraintEqualToAnchorConstant(faceKeyBoardButton_->rightAnchor(), -2),
        faceImageView_->bottomAnchor().constraintEqualToAnchorConstant(faceKeyBoardButton_->bottomAnchor(), -2),
        faceImageView_->heightAnchor().constraintEqualToAnchor(faceImageView_->widthAnchor()),
        contentTextView_->topAnchor().constraintEqualToAnchorConstant(topAnchor(), 5),
        contentTextView_->bottomAnchor().constraintEqualToAnchorConstant(bottomAnchor(), -5),
        sendButton_->topAnchor().constraintEqualToAnchorConstant(topAnchor(), 5),
        sendButton_->bottomAnchor().constraintEqualToAnchorConstant(bottomAnchor(), -5),
        addButton_->leftAnchor().constraintEqualToAnchor(sendButton_->leftAnchor()),
        addButton_->rightAnchor().constraintEqualToAnchor(sendButton_->rightAnchor()),
        addButton_->topAnchor().constraintEqualToAnchor(sendButton_->topAnchor()),
        addButton_->bottomAnchor().constraintEqualToAnchor(sendButton_->bottomAnchor()),
    });
    const std::map<std::string, std::shared_ptr<ui::View>> views{
        {"face", faceKeyBoardButton_}, {"text", contentTextView_}, {"send", sendButton_}};
    // Both sets are built now but one is active at a time. With a bar 320 wide and 45 high, the
    // normal set leaves the text 320 - 10 - 35 - 7 - 5 - 50 - 10 = 203.
    constraintsNormal_ = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "H:|-10-[face]-7-[text(>=10)]-5-[send(50)]-10-|", 0, {}, views);
    constraintsFullScreen_ = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "H:|-5-[face]-5-[text(>=10)]-5-[send(35)]-5-|", 0, {}, views);
    ui::LayoutConstraint::activateConstraints(constraintsNormal_);
}

void CourseChatToolView::installHorizontal(bool fullScreen) {
    // The old set goes first: the two demand different send widths, 50 and 35, and would conflict
    // if active together.
    ui::LayoutConstraint::deactivateConstraints(fullScreen ? constraintsNormal_ : constraintsFullScreen_);
    ui::LayoutConstraint::activateConstraints(fullScreen ? constraintsFullScreen_ : constraintsNormal_);
}

void CourseChatToolView::setIsFullScreen(bool on) {
    isFullScreen_ = on;
    installHorizontal(on);
    setSendFont(on ? 12 : 15);
    courseExpressionView()->setIsRealLandscape(on);
}

void CourseChatToolView::setFaceImage(const std::string& name) {
    faceImageView_->setImage(BaseHelper::themeImageWithImageName(name));
}

void CourseChatToolView::setSendFont(double size) { sendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(size)); }

// Needs the bar to be in its superview already; without one, no bubble is made. The bubble is a
// sibling of the bar because it sits above the bar's top edge, and its constraints to the bar make
// it move along.
void CourseChatToolView::setChatUnreadBubbleNumberUI() {
    auto parent = superview();
    if (!parent) return;
    chatUnreadBubbleView_ = CourseChatUnreadBubbleView::create();
    chatUnreadBubbleView_->setDelegate(sharedAs<CourseChatUnreadBubbleViewDelegate>());
    chatUnreadBubbleView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(chatUnreadBubbleView_);
    ui::LayoutConstraint::activateConstraints({
        chatUnreadBubbleView_->widthAnchor().constraintEqualToConstant(25),
        chatUnreadBubbleView_->heightAnchor().constraintEqualToConstant(25),
        chatUnreadBubbleView_->centerXAnchor().constraintEqualToAnchor(contentTextView_->rightAnchor()),
        chatUnreadBubbleView_->bottomAnchor().constraintEqualToAnchor(topAnchor()),
    });
}

void CourseChatToolView::courseChatUnreadBubbleClick() {
    if (auto d = delegate()) d->courseChatToolViewScrollToLastWithNeed(true);
}

// --- Typing, mute and sending ---

void CourseChatToolView::textViewDidChange(ui::TextView&) {
    // Spaces and line breaks alone count as no text, so "  " keeps the plus key. A muted bar
    // counts as empty too, or its caption would enable sending.
    const bool hasText = !pf::Text::trimWhitespaceAndNewlines(contentTextView_->text()).empty() && !isMuted_;
    sendButton_->setEnabled(hasText);
    sendButton_->setHidden(!hasText);
    sendButton_->setBackgroundColor(hasText ? kCourseChatToolViewSendOrange : kCourseChatToolViewSendGrey);
    addButton_->setHidden(hasText);
}

bool CourseChatToolView::textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange,
                                                                        const std::string& text) {
    // Return sends the line, and false keeps the line break out of the field. Only a lone "\n"
    // matches, so pasted text with line breaks inside it is inserted as it is.
    if (text != "\n") return true;
    sendMsg();
    return false;
}

void CourseChatToolView::setToolViewStateForBlockUsers(bool muted) {
    // A user who may mute others is not muted by this, so the bar stays as it was.
    if (CourseMemberLesson::mayMute()) return;
    // An enabled send button means an unmuted bar with text in it, so there is nothing to restore.
    if (!muted && sendButton_->isEnabled()) return;
    faceKeyBoardButton_->setEnabled(!muted);
    contentTextView_->setEditable(!muted);
    if (muted) {
        // Muting twice must not save the caption as the user's draft: with "hello" typed, the
        // first call saves "hello" and the second finds the caption and leaves the draft alone.
        if (contentTextView_->text() != CourseChatToolViewRules::kMutedCaption) lastContent_ = contentTextView_->text();
        contentTextView_->setText(CourseChatToolViewRules::kMutedCaption);
        contentTextView_->setTextColor(ui::Color::fromHex("bbbbbb"));
        contentTextView_->setBackgroundColor(ui::Color::fromHex("d7d8da"));
        isMuted_ = true;
        sendButton_->setEnabled(false);
        return;
    }
    // Only a bar that was muted gets its saved text back: a typed line is never replaced.
    if (isMuted_) contentTextView_->setText(lastContent_);
    // Has to be cleared before textViewDidChange below, which treats a muted bar as having no text
    // and would keep the send button hidden.
    isMuted_ = false;
    contentTextView_->setTextColor(kCourseChatToolViewTextGrey);
    contentTextView_->setBackgroundColor(ui::Color::whiteColor());
    // The send button follows the text again.
    textViewDidChange(*contentTextView_);
}

void CourseChatToolView::sendMsg() {
    auto d = delegate();
    // The caption of a muted bar is not a line of the user's.
    if (isMuted_) {
        hideKeyBoard();
        if (d) d->courseChatToolViewSendMsgAndContent(false, CourseChatToolViewRules::kMutedCaption);
        return;
    }
    const std::string typed = contentTextView_->text();
    // The Return key gets here even when the send button is disabled, so a blank line has to be
    // refused here as well. A refused line stays in the field for the user to correct.
    if (const auto refusal = CourseChatToolViewRules::refusalOf(typed)) {
        hideKeyBoard();
        if (d) d->courseChatToolViewSendMsgAndContent(false, *refusal);
        return;
    }
    if (d) d->courseChatToolViewSendMsgAndContent(true, typed);
    // The saved draft goes together with the field. The delegate was given the copy in typed,
    // which clearing the field does not touch.
    lastContent_.clear();
    contentTextView_->setText("");
    textViewDidChange(*contentTextView_);
    hideKeyBoard();
}

// --- Emoji keyboard and plus panel ---

void CourseChatToolView::faceExpressionBtnClick(long index) {
    // A face keyboard left up when everyone was muted writes nothing over the caption.
    if (isMuted_ || !contentTextView_->isEditable()) return;
    const std::string before = contentTextView_->text();
    const std::string after = CourseChatToolViewRules::appendingFace(before, index);
    // An index outside the face list returns the text unchanged, and there is nothing to redraw.
    if (after == before) return;
    contentTextView_->setText(after);
    // Keep the end in sight.
    const ui::Float overflow = contentTextView_->contentSize().height - contentTextView_->bounds().size.height;
    // With content 90 high in a field 35 high, the offset becomes 55, which puts the last line at
    // the bottom edge.
    if (overflow > 0) contentTextView_->setContentOffset({0, overflow});
    textViewDidChange(*contentTextView_);
}

void CourseChatToolView::faceExpressionDeleteBtnClick() {
    const std::string text = contentTextView_->text();
    if (text.empty() || isMuted_ || !contentTextView_->isEditable()) return;
    contentTextView_->setText(CourseChatToolViewRules::deletingBackward(text));
    textViewDidChange(*contentTextView_);
}

void CourseChatToolView::showCoruseExpressionView() {
    auto keyboard = courseExpressionView();
    // A second tap closes the emoji keyboard, so the key works as a toggle.
    if (isFaceKeyboard_ || keyboard->isShowing()) {
        hideKeyBoard();
        return;
    }
    // Set first: the keyboard going away then leaves the bar where it is.
    isFaceKeyboard_ = true;
    if (contentTextView_->isEditing()) contentTextView_->resignFirstResponder();
    // Dismissed directly and not through hideAddView, which would also drop the bar to 0 just
    // before it rises.
    if (addView_ && addView_->isShowing()) addView_->dismiss();
    // The height is read before show(), so a plugged-in panel must know it while still hidden.
    resetBottomWhenHideKeyBoard(static_cast<float>(keyboard->getHeight()));
    keyboard->show();
    if (auto d = delegate()) d->courseChatToolViewScrollToLast();
}

void CourseChatToolView::addBtnShow() {
    // With isFaceKeyboard_ false, the system keyboard going away drops the bar to 0 before the
    // panel lifts it again.
    if (contentTextView_->isEditing()) contentTextView_->resignFirstResponder();
    if (isFaceKeyboard_) {
        isFaceKeyboard_ = false;
        setFaceImage("face_keyboard_white");
        hideFaceKeyboard();
    }
    auto panel = addView();
    if (!panel->isShowing()) {
        panel->show();
        resetBottomWhenHideKeyBoard(static_cast<float>(panel->getHeight()));
    } else {
        hideAddView();
    }
}

void CourseChatToolView::addViewItemDidSelected(long index) {
    if (auto d = delegate()) d->courseChatToolViewItemDidSelected(index);
}

void CourseChatToolView::reloadAddViewItemAtIndexWithStatus(long index, bool status) {
    addView()->reloadItemsAtIndexWithStatus(index, status);
}

void CourseChatToolView::hideKeyBoard() {
    // Cleared before resigning, because keyboardWillHide lowers the bar only when this flag is
    // false. That is also why the editing branch can return early: the notification does the
    // lowering.
    isFaceKeyboard_ = false;
    setFaceImage("face_keyboard_white");
    if (contentTextView_->isEditing()) {
        contentTextView_->resignFirstResponder();
        return;
    }
    hideFaceKeyboard();
    hideAddView();
}

void CourseChatToolView::hideFaceKeyboard() {
    resetBottomWhenHideKeyBoard(0);
    if (courseExpressionView_) courseExpressionView_->dismiss();
}

void CourseChatToolView::hideAddView() {
    if (addView_) addView_->dismiss();
    resetBottomWhenHideKeyBoard(0);
}

// The plus panel does not count as a keyboard here.
bool CourseChatToolView::isKeyboard() const { return isFaceKeyboard_ || isKeyboardShow_; }

void CourseChatToolView::keyboardWillShow(const pf::Notification& n) {
    isKeyboardShow_ = true;
    isFaceKeyboard_ = false;
    hideFaceKeyboard();
    // Comes last because hideFaceKeyboard has just set the bottom to 0, which would otherwise undo
    // the rise.
    resetBottomWhenHideKeyBoard(static_cast<float>(keyboardEndFrame(n).size.height));
}

void CourseChatToolView::keyboardWillHide(const pf::Notification&) {
    isKeyboardShow_ = false;
    // When the emoji keyboard is taking over, it has its own height to set, so the bar is not
    // lowered in between.
    if (!isFaceKeyboard_) resetBottomWhenHideKeyBoard(0);
}

// --- Moving ---

void CourseChatToolView::applyConstants(double bottom, double width, double height, double sendWidth) {
    auto parent = superview();
    if (!parent) return;
    // The owner must write the bottom constraint with the superview as first item and the bar as
    // second. Then the superview's bottom equals the bar's bottom plus the constant, and 300 lifts
    // the bar by 300. Width and height are touched in full screen only.
    for (const auto& c : parent->constraints()) {
        if (c->firstItem() == parent && c->secondItem().get() == this && c->firstAttribute() == ui::LayoutAttribute::Bottom) {
            if (c->constant() != bottom) c->setConstant(bottom);
        } else if (isFullScreen_ && c->firstItem().get() == this) {
            if (c->firstAttribute() == ui::LayoutAttribute::Width) c->setConstant(width);
            else if (c->firstAttribute() == ui::LayoutAttribute::Height) c->setConstant(height);
        }
    }
    if (!isFullScreen_) return;
    // A width of the button alone lives on the button itself.
    for (const auto* holder : {static_cast<const ui::View*>(this), static_cast<const ui::View*>(sendButton_.get())})
        for (const auto& c : holder->constraints())
            if (c->firstItem() == sendButton_ && c->firstAttribute() == ui::LayoutAttribute::Width) c->setConstant(sendWidth);
    setSendFont(sendWidth == 35 ? 12 : 15);
}

void CourseChatToolView::endMoving() {
    if (auto table = mainTableView()) table->setScrollEnabled(true);
    keyBoardChange_ = false;
}

void CourseChatToolView::resetBottomWhenHideKeyBoard(float height) {
    // Stays true until endMoving, so readers of keyBoardChange() can tell that a move is under
    // way.
    keyBoardChange_ = true;
    if (auto table = mainTableView()) {
        // Setting the current offset without animation stops a scroll in progress, so the list
        // does not drift while the bar moves.
        table->setContentOffsetAnimated(table->contentOffset(), false);
        table->setScrollEnabled(false);
    }
    isNeedScrollToBottom_ = true;
    // Closing is applied at once, without animation, and the list is unlocked before returning.
    if (height == 0) {
        applyConstants(0, 0, 35, 35);
        if (auto d = delegate()) d->courseChatToolViewScrollToLastWithNeed(isNeedScrollToBottom_);
        endMoving();
        return;
    }
    auto parent = superview();
    // Remembers the bar's own width only while it is narrower or wider than the superview. A
    // second rise with the bar already at full width would otherwise store that width and turn the
    // difference below into 0.
    if (parent && frame().size.width != parent->bounds().size.width) selfWidth_ = frame().size.width;
    // A strong pointer keeps the bar alive until the completion runs, so the list gets unlocked.
    auto self = sharedAs<CourseChatToolView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [self, height] {
            auto parent = self->superview();
            // With a superview 1024 wide and a bar of 300, the constant is 724, which stretches a
            // bar that is 300 wide at constant 0 to the full width.
            const double width = parent ? parent->bounds().size.width - self->selfWidth_ : 0;
            self->applyConstants(height, width, 45, 50);
            // The layout has to happen inside the animation block; changed constants alone would
            // take effect later, without movement.
            if (parent) parent->layoutIfNeeded();
        },
        [self](bool finished) {
            if (finished)
                if (auto d = self->delegate()) d->courseChatToolViewScrollToLastWithNeed(self->isNeedScrollToBottom_);
            // Runs for an interrupted animation too, or the list would stay locked.
            self->endMoving();
        });
}

}  // namespace kvr
