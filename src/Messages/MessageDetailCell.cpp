/*
 * Measures, builds, lays out and fills one speech-bubble row, and reports taps on links in its
 * text. The table gets a row's height from a static function that needs no cell, so the margins
 * used there and in the layout method have to agree. The subviews are made once and refilled for
 * each message the cell is given. A tapped web address goes from the label to the cell and on to
 * the delegate.
 */
#include "Messages/MessageDetailCell.h"

#include <algorithm>
#include <cstdio>

#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Model/MessageModel.h"
#include "Messages/MessageMasterCell.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace kvr {

// The 20 added here is the 10 above and 10 below the label in layoutSubviews, so the two must
// change together. On a phone, text 17 high gives 37 and is raised to 40, while text 51 high gives
// a row of 71. A null model is measured as empty text.
ui::Float MessageDetailCell::getHeightWith(const std::shared_ptr<MessageModel>& model) {
    const bool pad = isPadDevice();
    const ui::Float screenWidth = ui::Screen::mainScreen().bounds().size.width;
    const ui::Float width = pad ? BaseSplitViewController::detailColumnWidth() - 190 : screenWidth - 145;
    const ui::Float minimum = pad ? 50 : 40;
    const std::string text = model ? model->message() : "";
    const ui::Size size = Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
        width, text, ui::Font::systemFontOfSize(pad ? 16 : 14), kLineSpacing, ui::EdgeInsets{});
    return std::max(minimum, size.height + 20);
}

void MessageDetailCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    const bool pad = isPadDevice();
    headImageView_ = ui::ImageView::create(pad ? ui::Rect{40, 0, 50, 50} : ui::Rect{15, 0, 40, 40});
    contentView()->addSubview(headImageView_);
    bgImageView_ = ui::ImageView::create();
    if (auto bubble = BaseHelper::themeImageWithImageName("messages_cellBackgroundImage"))
        bgImageView_->setImage(bubble->resizableImageWithCapInsets({30, 15, 10, 8}, ui::ImageResizingMode::Stretch));
    bgImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(bgImageView_);
    contentLabel_ = Glyphet::create();
    contentLabel_->setNumberOfLines(0);
    // The line spacing and the empty insets repeat what getHeightWith measures with; other values
    // here would make the text no longer fit its row.
    contentLabel_->setLineSpacing(kLineSpacing);
    contentLabel_->setTextColor(ui::Color::fromHex("222222"));
    contentLabel_->setTextInsets({});
    contentLabel_->setIsNeedAtAndPoundSign(true);
    contentView()->addSubview(contentLabel_);
}

void MessageDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const bool pad = isPadDevice();
    const ui::Rect b = contentView()->bounds();
    const ui::Float avatarRight = headImageView_->frame().maxX();
    // On a phone with a content width of 320, the avatar ends at 55, the bubble spans 62 to 280
    // and the label 82 to 270.
    const ui::Rect bubble{avatarRight + (pad ? 10 : 7), 0, b.size.width - (pad ? 80 : 40) - avatarRight - (pad ? 10 : 7),
                          b.size.height};
    bgImageView_->setFrame(bubble);
    const ui::Float labelX = avatarRight + (pad ? 30 : 27);
    contentLabel_->setFrame({labelX, 10, bubble.maxX() - 10 - labelX, b.size.height - 20});
}

void MessageDetailCell::setModel(const std::shared_ptr<MessageModel>& model) {
    model_ = model;
    // A null model leaves the former text and avatar on the cell.
    if (!model) return;
    contentLabel_->setDelegate(std::static_pointer_cast<GlyphetDelegate>(sharedAs<MessageDetailCell>()));
    contentLabel_->setText(model->message());
    setNeedsLayout();
    auto placeholder = BaseHelper::themeImageWithImageName(MessageMasterCell::placeholderNameForSender(model->senderId()));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(headImageView_, model->senderHeadImg(), placeholder);
}

bool MessageDetailCell::glyphetDidSelectLinkWithType(Glyphet&, const std::string& link, std::uint64_t type) {
    static const char* const kWords[] = {"链接", "邮箱", "电话", "用户", "话题"};
    // The type is unsigned, so this one upper bound keeps the index inside the table.
    const char* word = type < 5 ? kWords[type] : "不知道啥";
    // A web address is logged by host and path: its query can carry the user's identity.
    const std::string shown = type == GlyphetLinkTypeURL ? UserInfoHelper::linkForLog(link) : link;
    std::fprintf(stderr, "%s[行号:%d] 点击了%s%s\n", __func__, __LINE__, word, shown.c_str());
    if (type == GlyphetLinkTypeURL)
        if (auto d = delegate()) d->selectLink(link);
    return true;
}

}  // namespace kvr
