/*
 * Builds and sizes one chat line: a dark bubble with author and content in a single rich text, and
 * a mark beside it for a message not yet sent. setModel picks the author label, decides whether
 * room for the mark is reserved, sets the text and refreshes the mark. getDescSize then tells the
 * row size, and layoutSubviews splits the given bounds back into bubble, text and mark. Both rely
 * on textWidthLimit, so the text wraps the same way when measured and when drawn.
 */
#include "TAVCourse/Chat/ChatItemView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace kvr {

namespace {

constexpr double kChatItemViewLineSpacing = 5;

}  // namespace

ChatItemView::ChatItemView(const ui::Rect& frame, double limitWidth)
    : KVRChatViewRow(static_cast<ui::Float>(limitWidth)), limitWidth_(limitWidth) {
    setFrame(frame);
}

// With a limit of 320, a frame at x 50 and 300 wide is cut to 270; one that starts beyond the
// limit gets width 0, not a negative one.
std::shared_ptr<ChatItemView> ChatItemView::initWithFrameWithLimitWidth(const ui::Rect& frame, double limitWidth) {
    ui::Rect f = frame;
    if (f.origin.x + f.size.width > limitWidth) f.size.width = std::max<ui::Float>(0, limitWidth - f.origin.x);
    return ui::make<ChatItemView>(f, limitWidth);
}

void ChatItemView::init() {
    // The plain row's own views are not wanted here.
    ui::View::init();
    setClipsToBounds(true);
    const bool pad = pf::Device::idiom() == pf::DeviceIdiom::Pad;
    leftSeperator_ = rightSeperator_ = pad ? 8 : 5;
    upDownSepertor_ = 5;
    nickNameFont_ = ui::Font::systemFontOfSize(pad ? 16 : 13);
    descFont_ = nickNameFont_;

    bgView_ = ui::View::create();
    bgView_->setBackgroundColor(ui::Color{0, 0, 0, 0.5});
    bgView_->layer()->setCornerRadius(6);
    bgView_->setClipsToBounds(true);
    addSubview(bgView_);
    nickNameLb_ = ui::Label::create();
    nickNameLb_->setFont(nickNameFont_);
    nickNameLb_->setTextAlignment(ui::TextAlignment::Left);
    nickNameLb_->setNumberOfLines(1);
    bgView_->addSubview(nickNameLb_);
    descLabel_ = Glyphet::create();
    descLabel_->setLineSpacing(kChatItemViewLineSpacing);
    descLabel_->setNumberOfLines(0);
    descLabel_->setTextAlignment(ui::TextAlignment::Left);
    bgView_->addSubview(descLabel_);

    // The wheel stands beside the bubble, over the light board.
    pendingView_ = ui::ActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    pendingView_->setHidesWhenStopped(true);
    addSubview(pendingView_);
    failedButton_ = ui::Button::create();
    failedButton_->setImageForState(BaseHelper::themeImageWithImageName("upload_error"), ui::ControlStateNormal);
    failedButton_->setHidden(true);
    // The row owns the button and the button its handler, so a strong reference here would keep
    // the row alive for good.
    std::weak_ptr<ChatItemView> weak = sharedAs<ChatItemView>();
    failedButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            auto self = weak.lock();
            // The superview is looked up at the tap, so the row stores no link to its layer;
            // outside a KVRChatView the tap does nothing.
            auto layer = self ? std::dynamic_pointer_cast<KVRChatView>(self->superview()) : nullptr;
            if (layer) layer->resendRow(*self);
        },
        ui::ControlEventTouchUpInside);
    addSubview(failedButton_);
}

// Needs the room reserved in setModel as well as an unsent state. A message that was sent when set
// gets no mark later, as its text was wrapped without room for one.
bool ChatItemView::showsMark() const {
    return markRoom_ && model_ && model_->sendState() != CourseChat::SendState::Sent;
}

// With no mark to show the state counts as Sent, which stops the wheel and hides the button, so a
// reused row drops its old mark. The new layout is needed because the bubble gives way to the
// mark.
void ChatItemView::refreshSendState() {
    const auto state = showsMark() ? model_->sendState() : CourseChat::SendState::Sent;
    if (state == CourseChat::SendState::Pending)
        pendingView_->startAnimating();
    else
        pendingView_->stopAnimating();
    failedButton_->setHidden(state != CourseChat::SendState::Failed);
    setNeedsLayout();
}

std::shared_ptr<ui::View> ChatItemView::resendMark() const {
    if (failedButton_->isHidden() || !model_ || model_->sendState() != CourseChat::SendState::Failed) return nullptr;
    return failedButton_;
}

// setModel reads this flag for the author label and the mark's room, so it has to be set before
// the message.
void ChatItemView::setIsPlayback(bool playback) {
    isPlayback_ = playback;
    KVRChatViewRow::setIsPlayback(playback);
}

// The viewer's own message is tested first, so an own line reads 我 whatever the role; in playback
// this test is skipped. A student (role 4) appears by name in playback or to a parent, if the name
// is not blank, and otherwise as 学生.
ChatItemView::Author ChatItemView::authorOf(const CourseChat& chat, bool isPlayback) {
    auto global = VNTGlobal::sharedVNTGlobal();
    auto user = global->userModel();
    const std::string name = chat.displayName().value_or("");
    const bool hasName = !pf::Text::isBlank(name);
    std::string label;
    if (!isPlayback && user && user->uid() && chat.userid() == *user->uid())
        label = "我";
    else if (chat.role() == 1)
        label = "老师";
    else if (chat.role() == 3)
        label = "辅导员";
    else if (chat.role() == 4)
        label = (isPlayback || global->getIsParent()) && hasName ? name : "学生";
    else if (chat.role() == 2)
        label = "家长";
    else
        // A role without a label of its own still names its author.
        label = hasName ? name : "家长";
    // The colour follows the label text.
    ui::Color color = ui::Color::rgb255(144, 195, 31);
    if (label == "我") color = ui::Color::rgb255(170, 170, 170);
    else if (label == "辅导员") color = ui::Color::rgb255(176, 167, 213);
    else if (label == "老师") color = ui::Color::rgb255(250, 149, 41);
    return {label, color};
}

void ChatItemView::setModel(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    model_ = chat;
    markRoom_ = !isPlayback_ && chat->sendState() != CourseChat::SendState::Sent;
    // The author is part of the rich text below, so the separate name label stays empty and
    // getNickNameSize adds no width.
    nickNameLb_->setText("");
    const Author author = authorOf(*chat, isPlayback_);
    const std::string head = author.label + ":";
    const std::string whole = head + chat->content();
    ui::MutableAttributedString text(whole);
    // White goes over the whole text first and the author's colour over the head after it; the
    // other way round white would cover it. The second range sets no font, so descFont_ stays.
    text.addAttributesRange({.font = descFont_, .foregroundColor = ui::Color::whiteColor()},
                            {0, pf::Text::length(whole)});
    text.addAttributesRange({.foregroundColor = author.color}, {0, pf::Text::length(head)});
    descLabel_->setText(RichTextLabel::Text{ui::AttributedString(text)});
    // Comes after markRoom_ is set, since showsMark depends on it.
    refreshSendState();
}

ui::Size ChatItemView::getNickNameSize() const {
    const std::string text = nickNameLb_->text();
    if (text.empty()) return {0, 0};
    // Measured and capped at 100 wide, so a long name cannot take the whole line from the text.
    const ui::Size s = nickNameLb_->sizeThatFits({100, 100000});
    return {std::min<ui::Float>(s.width, 100), s.height};
}

// On a phone with a limit of 300 and no name the text gets 300 - 10 - 5 - 0 - 5 - 5 = 275, or 251
// with the mark's 24 reserved.
double ChatItemView::textWidthLimit() const {
    const double mark = markRoom_ ? kMarkWidth : 0;
    return std::max<double>(0, limitWidth_ - 10 - leftSeperator_ - getNickNameSize().width - 5 - rightSeperator_ - mark);
}

// On a phone a text 100 wide and 17 high gives 115 by 27, or 139 wide with a mark. The wrap width
// depends on markRoom_ but the added width on showsMark, so once sent the row gets 24 narrower
// with its line breaks unchanged.
ui::Size ChatItemView::getDescSize() const {
    const ui::Size name = getNickNameSize();
    const double width = textWidthLimit();
    const ui::Size text = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
        static_cast<ui::Float>(width), descLabel_->emojiText(), descLabel_->font(), kChatItemViewLineSpacing, {});
    const double mark = showsMark() ? kMarkWidth : 0;
    return {text.width + leftSeperator_ + name.width + rightSeperator_ + 5 + mark, text.height + 2 * upDownSepertor_};
}

void ChatItemView::layoutSubviews() {
    ui::View::layoutSubviews();
    ui::Rect b = bounds();
    if (showsMark()) {
        // The mark sits in its room at the right, centred on the bubble's height.
        const ui::Float side = std::min<ui::Float>(kMarkWidth, b.size.height);
        // In a row of 139 by 27 the room starts at 115, the 16 point wheel stands at 119 and the
        // button is 24 square.
        const ui::Rect room{std::max<ui::Float>(0, b.size.width - kMarkWidth), 0, kMarkWidth, b.size.height};
        pendingView_->setFrame({room.origin.x + (kMarkWidth - 16) / 2, (b.size.height - 16) / 2, 16, 16});
        failedButton_->setFrame({room.origin.x + (kMarkWidth - side) / 2, (b.size.height - side) / 2, side, side});
        // What follows lays out the bubble in the rest, so it ends before the mark.
        b.size.width = room.origin.x;
    }
    bgView_->setFrame({0, 0, std::max<ui::Float>(0, b.size.width - 5), b.size.height});
    const ui::Size name = getNickNameSize();
    nickNameLb_->setFrame({static_cast<ui::Float>(leftSeperator_), static_cast<ui::Float>(upDownSepertor_), name.width,
                           name.height});
    const double x = leftSeperator_ + name.width;
    // The row is 5 points wider than its measured text; a label wider than the width the
    // text was measured at would break it into other (fewer) lines than the box was sized for.
    const double width = std::min(std::max<double>(0, b.size.width - (x + rightSeperator_)), textWidthLimit());
    descLabel_->setFrame({static_cast<ui::Float>(x), static_cast<ui::Float>(upDownSepertor_),
                          static_cast<ui::Float>(width),
                          static_cast<ui::Float>(std::max<double>(0, b.size.height - 2 * upDownSepertor_))});
}

}  // namespace kvr
