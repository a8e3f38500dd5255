/*
 * Turns a chat record into one two-coloured text and works out how wide and high its row must be.
 * setData hands the text to the label; sizeThatFits and layoutSubviews later measure that same
 * label with the same width rule, so the reported height fits the frame as long as the row gets
 * the width it was measured for. The rule rests on the screen width, which init reads once.
 */
#include "TAVCourse/Replay/CourseChatForFullScreenCell.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void CourseChatForFullScreenCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    screenWidth_ = ui::Screen::mainScreen().bounds().size.width;
    emojiLabel_ = Glyphet::create();
    emojiLabel_->setFont(ui::Font::systemFontOfSize(13));
    emojiLabel_->setNumberOfLines(0);
    emojiLabel_->setLineSpacing(5);
    emojiLabel_->setIsNeedAtAndPoundSign(true);
    emojiLabel_->setDisableEmoji(false);
    emojiLabel_->setVerticalAlignment(VerticalAlignment::Center);
    emojiLabel_->setDelegate(sharedAs<GlyphetDelegate>());
    emojiLabel_->setTextColor(ui::Color::rgb255(76, 76, 76));
    spaceView_ = ui::View::create();
    contentView()->addSubview(emojiLabel_);
    contentView()->addSubview(spaceView_);
}

ui::MutableAttributedString CourseChatForFullScreenCell::getAttributedStringForContentAndContentColorWithNameAndNameColor(
    const std::string& content, const ui::Color& contentColor, const std::string& name, const ui::Color& nameColor) {
    const std::string whole = name + ": " + content;
    auto font = ui::Font::systemFontOfSize(13);
    // The colon and space belong to the target string, so they take the name's colour.
    ui::MutableAttributedString text = BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
        whole, name + ": ", font, nameColor, font, contentColor);
    ui::TextAttributes paragraph;
    ui::ParagraphStyle style;
    style.lineSpacing = 2;
    paragraph.paragraphStyle = style;
    // whole.size() would count bytes, which is not the number of characters once a name or message
    // holds non-ASCII text.
    text.addAttributesRange(paragraph, {0, pf::Text::length(whole)});
    return text;
}

void CourseChatForFullScreenCell::setData(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    // Role 1 gets the orange name, every other role the grey one. Without a display name the row
    // starts with ": ".
    const ui::Color nameColor = chat->role() == 1 ? ui::Color::rgb255(228, 126, 17) : ui::Color::rgb255(187, 187, 187);
    emojiLabel_->setText(RichTextLabel::Text{ui::AttributedString(getAttributedStringForContentAndContentColorWithNameAndNameColor(
        chat->content(), ui::Color::rgb255(51, 51, 51), chat->displayName().value_or(""), nameColor))});
    setNeedsLayout();
}

ui::Float CourseChatForFullScreenCell::maxLabelWidth() const {
    // On a screen 1024 wide a row of 300 gives min(246, 290) = 246, and a row of 200 gives 190. A
    // row not yet sized gives 0 instead of -10.
    return std::max<ui::Float>(0, std::min<ui::Float>(screenWidth_ / 4 - 10, bounds().size.width - 10));
}

ui::Size CourseChatForFullScreenCell::sizeThatFits(ui::Size size) const {
    const ui::Float width = std::max<ui::Float>(0, std::min<ui::Float>(screenWidth_ / 4 - 10, size.width - 10));
    const ui::Size label = emojiLabel_->sizeThatFits({width, 100000});
    // The 6 added here is the 6 that layoutSubviews takes off the row's height again; change both
    // together.
    return {size.width, label.height + 6};
}

void CourseChatForFullScreenCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const ui::Float width = maxLabelWidth();
    const ui::Size label = emojiLabel_->sizeThatFits({width, 100000});
    emojiLabel_->setFrame({5, 0, std::min(label.width, width), std::max<ui::Float>(0, b.size.height - 6)});
    // The spacer fills the rest: with a row of 300 and a label of 100, right is 105 and the spacer
    // is 190 wide, ending 5 before the edge.
    const ui::Float right = 5 + std::min(label.width, width);
    spaceView_->setFrame({right, 0, std::max<ui::Float>(0, b.size.width - right - 5), b.size.height});
}

}  // namespace kvr
