/*
 * Shows one chat message as an avatar, a name, a role tag and a bubble. setData fills in the
 * texts, picks the side by comparing the sender with the logged-in user and passes the size stored
 * on the message to setShowWithStyleAndSizeAndIsTeacher. That method records side and width and
 * requests a layout, and layoutSubviews computes the frames. getCellSizeWithContent does the
 * measuring beforehand, so its paddings and the insets in layoutSubviews must change together.
 */
#include "TAVCourse/Chat/CourseChatWithHeadCell.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "TAVCourse/Members/CourseMemberCell.h"

namespace kvr {

namespace {

// Gives null when the theme has no such image. The caps keep the edges of the bubble unstretched
// while its middle grows with the text.
std::shared_ptr<ui::Image> courseChatWithHeadBubble(const std::string& name, const ui::EdgeInsets& caps) {
    auto image = BaseHelper::themeImageWithImageName(name);
    return image ? image->resizableImageWithCapInsets(caps, ui::ImageResizingMode::Stretch) : nullptr;
}

}  // namespace

ui::Size CourseChatWithHeadCell::getCellSizeWithContent(const std::string& content) {
    // The 20 taken off here is added back as padding below, which keeps the bubble within 65% of
    // the screen: at width 1000 the text gets 630 and the bubble at most 650.
    const ui::Float width = ui::Screen::mainScreen().bounds().size.width * 0.65f - 20;
    const ui::Size s = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
        std::max<ui::Float>(0, width), RichTextLabel::Text{content}, ui::Font::systemFontOfSize(16), 5, {});
    // Text of 100 by 20 gives 120 by 72. In a row of that height layoutSubviews takes off 38 for a
    // 34-point bubble, then 8 more for a 26-point label, and 120 less 20 leaves the 100 for the
    // text.
    return {std::max<ui::Float>(s.width, 20) + 20, std::max<ui::Float>(s.height, 26) + 46};
}

void CourseChatWithHeadCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    avatarView_ = ui::ImageView::create();
    avatarView_->setImage(BaseHelper::themeImageWithImageName("person_head"));
    titleLabel_ = ui::Label::create();
    titleLabel_->setText("学员");
    titleLabel_->setFont(ui::Font::systemFontOfSize(10));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setBackgroundColor(ui::Color::rgb255(70, 70, 70));
    titleLabel_->layer()->setCornerRadius(3);
    titleLabel_->setClipsToBounds(true);
    nameLabel_ = ui::Label::create();
    nameLabel_->setText("姓名");
    nameLabel_->setFont(ui::Font::systemFontOfSize(14));
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setBackgroundColor(ui::Color::clear());
    nameLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
    contentButton_ = ui::Button::create();
    // The button carries only the background and the text label; with interaction off it doesn't
    // take the row's taps.
    contentButton_->setUserInteractionEnabled(false);
    // A starting look, replaced as soon as setData runs.
    bubbleImageName_ = "bubble_m_left_teacher";
    contentButton_->setBackgroundImageForState(courseChatWithHeadBubble(bubbleImageName_, {20, 10, 5, 5}),
                                               ui::ControlStateNormal);
    emojiLabel_ = Glyphet::create();
    emojiLabel_->setFont(ui::Font::systemFontOfSize(16));
    emojiLabel_->setNumberOfLines(0);
    emojiLabel_->setIsNeedAtAndPoundSign(true);
    emojiLabel_->setDisableEmoji(false);
    emojiLabel_->setVerticalAlignment(VerticalAlignment::Center);
    // sharedAs needs an owning shared_ptr, which is why this is done in init and not in the
    // constructor.
    emojiLabel_->setDelegate(sharedAs<GlyphetDelegate>());
    emojiLabel_->setTextColor(ui::Color::rgb255(76, 76, 76));
    contentButton_->addSubview(emojiLabel_);
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{avatarView_, titleLabel_, nameLabel_, contentButton_})
        contentView()->addSubview(v);
}

void CourseChatWithHeadCell::setData(const std::shared_ptr<CourseChat>& chat) {
    // Without a message the cell keeps what it showed before, which in a reused cell is the
    // previous row's content.
    if (!chat) return;
    // Role 1 is the teacher; each other value is shown as a student.
    const bool teacher = chat->role() == 1;
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    // With no logged-in user or no uid, no line counts as own and each one is drawn on the left.
    const bool own = user && user->uid() && chat->userid() == *user->uid();
    nameLabel_->setText(own ? std::string("我") : chat->displayName().value_or(""));
    titleLabel_->setText(teacher ? "教师" : "学员");
    emojiLabel_->setText(RichTextLabel::Text{chat->content()});
    // A peer's avatar address is only fetched over the web.
    avatarAddress_ = CourseMemberCellParts::avatarAddress(chat->imageurl().value_or(""));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(avatarView_, avatarAddress_,
                                                                  BaseHelper::themeImageWithImageName("person_head"));
    // Nothing here measures the text, so the size must already be on the message.
    setShowWithStyleAndSizeAndIsTeacher(!own, {static_cast<ui::Float>(chat->cellWidth()),
                                               static_cast<ui::Float>(chat->cellHeight())},
                                        teacher);
}

void CourseChatWithHeadCell::setShowWithStyleAndSizeAndIsTeacher(bool left, ui::Size size, bool isTeacher) {
    left_ = left;
    bubbleWidth_ = size.width;
    titleLabel_->setBackgroundColor(isTeacher ? ui::Color::rgb255(233, 166, 95) : ui::Color::rgb255(204, 204, 204));
    nameLabel_->setTextAlignment(left ? ui::TextAlignment::Left : ui::TextAlignment::Right);
    const std::string who = isTeacher ? "teacher" : "student";
    // For example, an own line by a teacher uses bubble_m_right_teacher.
    bubbleImageName_ = (left ? "bubble_m_left_" : "bubble_m_right_") + who;
    // The wider 10-point cap stays on the avatar's side, so it swaps between left and right.
    contentButton_->setBackgroundImageForState(
        courseChatWithHeadBubble(bubbleImageName_, left ? ui::EdgeInsets{16, 10, 5, 5} : ui::EdgeInsets{16, 5, 5, 10}),
        ui::ControlStateNormal);
    setNeedsLayout();
}

void CourseChatWithHeadCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const ui::Float w = b.size.width;
    // 38 is the 30 points above the bubble plus 8 below it.
    const ui::Float bubbleHeight = std::max<ui::Float>(0, b.size.height - 38);
    if (left_) {
        avatarView_->setFrame({12, 8, 40, 40});
        titleLabel_->setHidden(false);
        titleLabel_->setFrame({62, 10, 28, 16});
        nameLabel_->setFrame({94, 8, std::max<ui::Float>(28, w - 94), 20});
        contentButton_->setFrame({57, 30, bubbleWidth_, bubbleHeight});
        // The label's side margins are 12 towards the avatar and 8 on the far side; the own-line
        // branch mirrors them by starting at 8.
        emojiLabel_->setFrame({12, 4, std::max<ui::Float>(0, bubbleWidth_ - 20), std::max<ui::Float>(0, bubbleHeight - 8)});
    } else {
        avatarView_->setFrame({w - 52, 8, 40, 40});
        titleLabel_->setHidden(true);
        titleLabel_->setFrame({w - 62, 10, 0, 16});
        nameLabel_->setFrame({0, 8, std::max<ui::Float>(28, w - 62), 20});
        // Mirrors the left side. At w = 400 and a 120-point bubble, x is 223 and the right edge
        // 343, 5 points short of the avatar at 348.
        contentButton_->setFrame({w - 57 - bubbleWidth_, 30, bubbleWidth_, bubbleHeight});
        emojiLabel_->setFrame({8, 4, std::max<ui::Float>(0, bubbleWidth_ - 20), std::max<ui::Float>(0, bubbleHeight - 8)});
    }
}

}  // namespace kvr
