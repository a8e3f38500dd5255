/*
 * Shows one chat message as a name above a bubble, own messages on the right and others on the
 * left. setCourseChat fills in the texts, picks side and bubble image through
 * setShowWithStyleAndSizeAndIsTeacher and refreshes the send mark. The bubble's width comes from
 * the message and its height from the row, so both have to agree with getCellSizeWithContent.
 * Resending and blocking are passed on to the delegate.
 */
#include "TAVCourse/Chat/CourseChatCell.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {

// The caps keep the image's edges unstretched while its middle grows with the text. A missing
// image gives null.
std::shared_ptr<ui::Image> courseChatCellBubble(const std::string& name, const ui::EdgeInsets& caps) {
    auto image = BaseHelper::themeImageWithImageName(name);
    return image ? image->resizableImageWithCapInsets(caps, ui::ImageResizingMode::Stretch) : nullptr;
}

}  // namespace

// A text 100 by 18 gives 110 by 65: the height is raised to 20 before 45 is added. layoutSubviews
// takes the same amounts off again, 30 around the bubble and 15 inside it, so a change there has
// to be made here too. Font and line spacing likewise have to match emojiLabel_.
ui::Size CourseChatCell::getCellSizeWithContent(const std::string& content) {
    const ui::Size s = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
        186, RichTextLabel::Text{content}, ui::Font::systemFontOfSize(15), 5, {});
    return {std::max<ui::Float>(s.width, 30) + 10, std::max<ui::Float>(s.height, 20) + 45};
}

void CourseChatCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFontOfSize(15));
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setBackgroundColor(ui::Color::clear());
    nameLabel_->setTextColor(ui::Color::fromHex("dddddd"));
    nameLabel_->setText("姓名");
    contentButton_ = ui::Button::create();
    // The button serves as the bubble's background and does not react to touches itself.
    contentButton_->setUserInteractionEnabled(false);
    bubbleImageName_ = "bubble_left_teacher";
    contentButton_->setBackgroundImageForState(courseChatCellBubble(bubbleImageName_, {10, 24, 5, 5}),
                                               ui::ControlStateNormal);
    emojiLabel_ = Glyphet::create();
    emojiLabel_->setFont(ui::Font::systemFontOfSize(15));
    emojiLabel_->setNumberOfLines(0);
    emojiLabel_->setIsNeedAtAndPoundSign(true);
    emojiLabel_->setDisableEmoji(false);
    emojiLabel_->setVerticalAlignment(VerticalAlignment::Center);
    emojiLabel_->setTextColor(ui::Color::whiteColor());
    emojiLabel_->setDelegate(sharedAs<GlyphetDelegate>());
    contentButton_->addSubview(emojiLabel_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(contentButton_);
    pendingView_ = ui::ActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    pendingView_->setHidesWhenStopped(true);
    contentView()->addSubview(pendingView_);
    failedButton_ = ui::Button::create();
    failedButton_->setImageForState(BaseHelper::themeImageWithImageName("upload_error"), ui::ControlStateNormal);
    failedButton_->setHidden(true);
    // Weak, because the cell owns the button and through it this handler.
    std::weak_ptr<CourseChatCell> weak = sharedAs<CourseChatCell>();
    failedButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            auto self = weak.lock();
            auto d = self ? self->delegate() : nullptr;
            // The state is tested again at the tap, since the message may have changed after the
            // button was last refreshed.
            if (d && self->courseChat_ && self->courseChat_->sendState() == CourseChat::SendState::Failed)
                d->resendCell(*self);
        },
        ui::ControlEventTouchUpInside);
    contentView()->addSubview(failedButton_);
}

// Without a message the state counts as Sent, so neither mark shows. A caller that changes the
// message's state has to call this; the cell does not watch it.
void CourseChatCell::refreshSendState() {
    const auto state = courseChat_ ? courseChat_->sendState() : CourseChat::SendState::Sent;
    if (state == CourseChat::SendState::Pending)
        pendingView_->startAnimating();
    else
        pendingView_->stopAnimating();
    failedButton_->setHidden(state != CourseChat::SendState::Failed);
}

void CourseChatCell::setCourseChat(const std::shared_ptr<CourseChat>& chat) {
    courseChat_ = chat;
    if (!chat) return;
    const bool teacher = chat->role() == 1;
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    // With no user or no uid the message counts as someone else's and goes to the left.
    const bool own = user && user->uid() && chat->userid() == *user->uid();
    nameLabel_->setText(own ? std::string("我") : chat->displayName().value_or(""));
    emojiLabel_->setText(RichTextLabel::Text{chat->content()});
    // Side and image are chosen separately: a teacher's own message gets bubble_right_teacher,
    // another student's gets bubble_left_student.
    setShowWithStyleAndSizeAndIsTeacher(!own, {static_cast<ui::Float>(chat->cellWidth()),
                                               static_cast<ui::Float>(chat->cellHeight())},
                                        teacher);
    refreshSendState();
}

void CourseChatCell::setShowWithStyleAndSizeAndIsTeacher(bool left, ui::Size size, bool isTeacher) {
    left_ = left;
    bubbleWidth_ = size.width;
    const std::string who = isTeacher ? "teacher" : "student";
    nameLabel_->setTextAlignment(left ? ui::TextAlignment::Left : ui::TextAlignment::Right);
    bubbleImageName_ = (left ? "bubble_left_" : "bubble_right_") + who;
    // The 24 point cap is on the left for a left bubble and on the right for a right one, so the
    // insets have to change along with the image.
    contentButton_->setBackgroundImageForState(
        courseChatCellBubble(bubbleImageName_, left ? ui::EdgeInsets{10, 24, 5, 5} : ui::EdgeInsets{10, 5, 5, 24}),
        ui::ControlStateNormal);
    // Side and width take effect in layoutSubviews, so a reused cell has to be laid out again.
    setNeedsLayout();
}

void CourseChatCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const ui::Float w = b.size.width;
    // The 30 is 25 above the bubble for the name and 5 below it; a row of 65 leaves a bubble of
    // 35.
    const ui::Float bubbleHeight = std::max<ui::Float>(0, b.size.height - 30);
    if (left_) {
        nameLabel_->setFrame({10, 5, std::max<ui::Float>(30, w - 10), 20});
        contentButton_->setFrame({10, 25, bubbleWidth_, bubbleHeight});
    } else {
        nameLabel_->setFrame({0, 5, std::max<ui::Float>(30, w - 24), 20});
        // Counted from the right edge: in a row 320 wide, a bubble of 110 starts at 320 - 10 - 110
        // = 200.
        contentButton_->setFrame({w - 10 - bubbleWidth_, 25, bubbleWidth_, bubbleHeight});
    }
    // Leaves 5 at each side, 10 above and 5 below. The widths and heights are held at 0 for a
    // bubble smaller than that.
    emojiLabel_->setFrame({5, 10, std::max<ui::Float>(0, bubbleWidth_ - 10), std::max<ui::Float>(0, bubbleHeight - 15)});
    // The marks stand before the bubble, at its middle (only own lines, on the right, have them).
    const ui::Rect bubble = contentButton_->frame();
    const ui::Float mid = bubble.origin.y + bubble.size.height / 2;
    const ui::Size wheel = pendingView_->intrinsicContentSize();
    pendingView_->setFrame({bubble.origin.x - 6 - wheel.width, mid - wheel.height / 2, wheel.width, wheel.height});
    // For a bubble at 200 the button spans 166 to 194, which leaves the same gap of 6 as the wheel
    // has.
    failedButton_->setFrame({bubble.origin.x - 34, mid - 14, 28, 28});
}

// Offers the block action on this cell whatever the message, and leaves the other actions to the
// base class.
bool CourseChatCell::canPerformActionWithSender(const std::string& action, ui::Object* sender) const {
    return action == kBlockUserAction || TableViewCell::canPerformActionWithSender(action, sender);
}

// Reports the block action as handled even when there is no delegate to receive it.
bool CourseChatCell::performActionWithSender(const std::string& action, ui::Object* sender) {
    if (action != kBlockUserAction) return TableViewCell::performActionWithSender(action, sender);
    blockUser(sender);
    return true;
}

// The delegate gets the cell itself and can read the message to act on from it.
void CourseChatCell::blockUser(ui::Object* sender) {
    if (auto d = delegate()) d->blockUserCell(sender, *this);
}

}  // namespace kvr
