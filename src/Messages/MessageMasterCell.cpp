/*
 * Builds, lays out and fills one row of the conversation list. The subviews are created once
 * without frames, and the layout method places them for a tablet card or a full-width phone row.
 * The model and the unread count are set by separate calls, so whoever fills a reused cell has to
 * make both. The choice of placeholder avatar is static and is shared with the conversation's own
 * cells.
 */
#include "Messages/MessageMasterCell.h"

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/MessageModel.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "RVUtils/NSCategory/NSDateCategory.h"

namespace kvr {

std::string MessageMasterCell::placeholderNameForSender(const std::string& senderId) {
    // The ids are compared as whole strings: "2" gives "MessageType_senderHeader2", while "02" or
    // an empty id gets the common image.
    if (senderId == "0" || senderId == "1" || senderId == "2") return "MessageType_senderHeader" + senderId;
    return "SystemMessage_head";
}

std::string MessageMasterCell::timeText(const std::optional<pf::Date>& ts) {
    // This check must come first, since the next line dereferences the date.
    if (!ts) return "";
    return NSDateCategory::stringFromDateFormat(ts, NSDateCategory::isToday(*ts) ? 10 : 9);
}

void MessageMasterCell::init() {
    ui::TableViewCell::init();
    const bool pad = isPadDevice();
    if (pad) setBackgroundColor(ui::Color::whiteColor());
    bgView_ = ui::View::create();
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    if (pad) bgView_->layer()->setCornerRadius(8);
    contentView()->addSubview(bgView_);

    headImageView_ = ui::ImageView::create();
    bgView_->addSubview(headImageView_);
    badgeLabel_ = ui::Label::create();
    badgeLabel_->setBackgroundColor(ui::Color::red());
    badgeLabel_->setTextColor(ui::Color::whiteColor());
    badgeLabel_->setFont(ui::Font::systemFontOfSize(8));
    badgeLabel_->setAdjustsFontSizeToFitWidth(true);
    badgeLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The radius is half of the 14 by 14 frame set in layoutSubviews, which makes the badge a
    // circle; clipping cuts its red background to that shape. The font shrinks to fit longer
    // counts.
    badgeLabel_->layer()->setCornerRadius(7);
    badgeLabel_->setClipsToBounds(true);
    badgeLabel_->setHidden(true);
    bgView_->addSubview(badgeLabel_);

    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFontOfSize(pad ? 16 : 15));
    titleLabel_->setTextColor(ui::Color::fromHex("222222"));
    bgView_->addSubview(titleLabel_);
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(ui::Font::systemFontOfSize(pad ? 15 : 14));
    contentLabel_->setTextColor(ui::Color::fromHex("888888"));
    contentLabel_->setNumberOfLines(1);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    bgView_->addSubview(contentLabel_);
    timeLabel_ = ui::Label::create();
    timeLabel_->setFont(ui::Font::systemFontOfSize(pad ? 15 : 14));
    timeLabel_->setTextColor(ui::Color::fromHex("bbbbbb"));
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    bgView_->addSubview(timeLabel_);

    // Only a phone row has the separator, so underLine() is null on a tablet and callers must
    // check it.
    if (!pad) {
        underLine_ = BaseHelper::drawOnePointLineWithOriginWidth({15, kRowHeight},
                                                                 ui::Screen::mainScreen().bounds().size.width);
        underLine_->setBackgroundColor(ui::Color::fromHex("dddddd"));
        bgView_->addSubview(underLine_);
    }
}

void MessageMasterCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const bool pad = isPadDevice();
    const ui::Float W = bounds().size.width;
    const ui::Rect card = pad ? ui::Rect{20, 0, W - 40, kRowHeight} : ui::Rect{0, 0, W, bounds().size.height};
    bgView_->setFrame(card);
    // Positions below are in the card; the cell's right edge is the card's right edge plus
    // the card's inset on a tablet.
    const ui::Float cellRight = W - card.origin.x;
    // On a tablet the avatar stands 30 from the cell's edge, which is 30 - 20 = 10 inside the
    // card.
    const ui::Rect avatar = pad ? ui::Rect{30 - card.origin.x, 10, 50, 50} : ui::Rect{15, 12.5, 40, 40};
    headImageView_->setFrame(avatar);
    // The badge overhangs the avatar's right edge by 2: on a phone the avatar ends at 55 and the
    // badge spans 43 to 57. It was added after the avatar, so it is drawn over it.
    badgeLabel_->setFrame({avatar.maxX() + 2 - 14, avatar.minY(), 14, 14});
    const ui::Float textX = avatar.maxX() + (pad ? 15 : 10);
    // On a phone 320 wide the title runs from 65 to 240, just short of the time label, which runs
    // from 245 to 305.
    const ui::Rect title{textX, avatar.minY() + (pad ? 2 : 0), cellRight - 80 - textX, 20};
    titleLabel_->setFrame(title);
    const ui::Float contentRight = pad ? card.size.width - 20 : cellRight - 15;
    contentLabel_->setFrame({textX, title.maxY() + (pad ? 10 : 2), contentRight - textX, pad ? 15.0 : 20.0});
    timeLabel_->setFrame({card.size.width - 75, 15, 60, 17});
}

void MessageMasterCell::setModel(const std::shared_ptr<MessageModel>& model) {
    model_ = model;
    // A null model leaves the earlier texts and avatar in place.
    if (!model) return;
    timeLabel_->setText(timeText(model->ts()));
    titleLabel_->setText(model->senderName());
    contentLabel_->setText(model->message());
    auto placeholder = BaseHelper::themeImageWithImageName(placeholderNameForSender(model->senderId()));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(headImageView_, model->senderHeadImg(),
                                                                  placeholder);
}

void MessageMasterCell::setUnReadCount(std::int64_t count) {
    unReadCount_ = count;
    // The badge's old text stays while it is hidden; it is replaced at the next count other than
    // 0.
    badgeLabel_->setHidden(count == 0);
    if (count != 0) badgeLabel_->setText(std::to_string(count));
}

}  // namespace kvr
