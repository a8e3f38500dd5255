/*
 * Builds a conversation row and fills it from a model. Creation places every standing subview
 * once, and setModel then replaces the contents, choosing between flag and count by whether a flag
 * view is present. The follow button is built on first request and passes taps to the delegate.
 * The two label-adjusting methods measure the current texts, so they belong after setModel.
 */
#include "PublicUIClass/Lists/RVIconTextCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/NumberCircle.h"
#include "PublicUIClass/Lists/RVIconTextCellModel.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace kvr {

namespace {

const ui::Color kGrey = ui::Color::rgba(0.6, 0.6, 0.6);

}  // namespace

std::shared_ptr<Glyphet> RVIconTextCell::makeSubtitleLabel(const ui::Rect& frame, const ui::Color& colour) {
    auto label = Glyphet::create(frame);
    label->setUserInteractionEnabled(false);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setDisableThreeCommon(true);
    label->setTextColor(colour);
    return label;
}

// The order matters, as each frame is computed from earlier ones: badge and flag from the icon,
// time from the arrow, title from the icon and the time, subtitle from the title.
void RVIconTextCell::init() {
    TableViewCell::init();
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width, h = cellHeight_;
    setFrame(ui::Rect(0, 0, w, h));
    const auto& content = contentView();
    content->setFrame(ui::Rect(0, 0, w, h));

    iconImgView = ui::ImageView::create(ui::Rect(10, (h - 40) / 2, 40, 40));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(iconImgView, "",
                                                                  BaseHelper::themeImageWithImageName("person_chat"));
    content->addSubview(iconImgView);
    const ui::Rect icon = iconImgView->frame();
    // Added after the icon so that it draws over the icon's top right corner. In a row 60 high the
    // icon spans x 10 to 50 from y 10, which puts the badge at (35, 2).
    numberView = NumberCircle::initWithFrame(ui::Rect(icon.maxX() - 15, icon.minY() - 8, 24, 24));
    content->addSubview(numberView);
    flagImgView = ui::ImageView::create(ui::Rect(icon.maxX() - 8, icon.minY() + 2, 8, 8));
    flagImgView->setImage(BaseHelper::getRoundRedColorImg());
    content->addSubview(flagImgView);
    arrowImgView = ui::ImageView::create(ui::Rect(w - 25, (h - 15) / 2, 15, 15));
    arrowImgView->setImage(BaseHelper::themeImageWithImageName("arrow_right"));
    content->addSubview(arrowImgView);
    // On a screen 375 wide the arrow starts at 350, so the time runs from 220 to 340 and the title
    // gets 160, from 60 to 220.
    timeLabel = ui::Label::create(ui::Rect(arrowImgView->frame().minX() - 120 - 10, icon.minY() + 1, 120, 20));
    timeLabel->setFont(ui::Font::boldSystemFontOfSize(11));
    timeLabel->setTextColor(kGrey);
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(timeLabel);
    const ui::Float titleX = icon.maxX() + 10;
    titleLabel = ui::Label::create(ui::Rect(titleX, icon.minY(), timeLabel->frame().minX() - titleX, 20));
    titleLabel->setFont(ui::Font::boldSystemFontOfSize(15));
    content->addSubview(titleLabel);
    const ui::Float subY = titleLabel->frame().maxY() + 5;
    // With height 60 this starts at y 35 and is 20 high, leaving 5 below. It ends 5 before the
    // arrow.
    subTitleLabel = makeSubtitleLabel(ui::Rect(60, subY, w - 90, h - subY - 5), kGrey);
    content->addSubview(subTitleLabel);
    // Without a line, lineView stays null.
    if (haveLine_) {
        lineView = ui::View::create(ui::Rect(10, h - 1, w - 20, 1));
        lineView->setBackgroundColor(ui::Color::rgba(0.871, 0.867, 0.863));
        content->addSubview(lineView);
    }
}

void RVIconTextCell::setModel(const std::shared_ptr<RVIconTextCellModel>& model) {
    // A null model changes nothing: the cell keeps its earlier model and contents.
    if (!model) return;
    model_ = model;
    if (flagImgView) {
        flagImgView->setHidden(!model->isIconFlag);
        // The flag stands in for the count: a reused cell shows no earlier row's number.
        numberView->setNumber(0);
    } else {
        // A count below 1 hides the badge, as setNumber decides visibility itself.
        numberView->setNumber(model->count);
    }
    const ui::Rect icon = iconImgView->frame();
    // Centres the icon again by its current size, so an icon resized to 30 in a row 60 high moves
    // to y 15. The x is kept.
    iconImgView->setFrame(ui::Rect(icon.origin.x, (cellHeight_ - icon.size.height) / 2, icon.size.width,
                                   icon.size.height));
    auto placeholder = model->placeImage ? model->placeImage : BaseHelper::themeImageWithImageName("person_chat");
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(iconImgView, model->iconUrl.value_or(""),
                                                                  placeholder);
    // Absent texts become empty strings, which clears what a reused cell showed before.
    titleLabel->setText(model->titleText.value_or(""));
    subTitleLabel->setText(model->subTitleText.value_or(""));
    timeLabel->setText(model->timeText.value_or(""));
}

const std::shared_ptr<ui::Button>& RVIconTextCell::rightButton() {
    // A button stored through setRightButton is returned as it is; only the one built below is
    // wired and added here.
    if (rightButton_) return rightButton_;
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width;
    rightButton_ = ui::Button::create(ui::Rect(w - 70, 23, 60, 25));
    rightButton_->layer()->setCornerRadius(4);
    // Clipping cuts the square background images to the rounded corners.
    rightButton_->setClipsToBounds(true);
    rightButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
    rightButton_->setTitleForState("关 注", ui::ControlStateNormal);
    rightButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    rightButton_->setBackgroundImageForState(UIImageCategory::imageWithColor(ui::Color::rgba(0.095, 0.693, 0.509)),
                                             ui::ControlStateNormal);
    rightButton_->setTitleForState("取消关注", ui::ControlStateSelected);
    rightButton_->setTitleColorForState(ui::Color::rgb255(223, 223, 223), ui::ControlStateSelected);
    rightButton_->setBackgroundImageForState(UIImageCategory::imageWithColor(ui::Color::rgb255(149, 147, 148)),
                                             ui::ControlStateSelected);
    // The cell owns the button and the button keeps this action, so a strong capture would form a
    // cycle and the cell would never be freed.
    std::weak_ptr<RVIconTextCell> weak = sharedAs<RVIconTextCell>();
    rightButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            // The tap only informs the observer; the selected state, and with it the title shown,
            // is not switched here.
            if (auto observer = self->delegate()) observer->rightButtonActionWithSelf(*self);
        },
        ui::ControlEventTouchUpInside);
    contentView()->addSubview(rightButton_);
    return rightButton_;
}

void RVIconTextCell::updateTimeLabelAfterTitlePosition() {
    titleLabel->sizeToFit();
    // The font is set before measuring, since the fitted width depends on it. A title ending at x
    // 140 puts the time at 145. The new font and alignment persist on a reused cell, because
    // setModel sets neither.
    timeLabel->setFont(titleLabel->font());
    timeLabel->setTextAlignment(ui::TextAlignment::Left);
    timeLabel->sizeToFit();
    const ui::Rect t = timeLabel->frame();
    timeLabel->setFrame(ui::Rect(titleLabel->frame().maxX() + 5, t.origin.y, t.size.width, t.size.height));
}

void RVIconTextCell::updateLabelTitleWidthAfterTimeSet() {
    timeLabel->sizeToFit();
    const ui::Rect t = timeLabel->frame();
    // Keeps the time 10 left of the arrow and gives the title the rest: with the arrow at 350 and
    // a time 40 wide, the time starts at 300 and a title at 60 becomes 230 wide.
    const ui::Float x = arrowImgView->frame().minX() - t.size.width - 10;
    timeLabel->setFrame(ui::Rect(x, t.origin.y, t.size.width, t.size.height));
    const ui::Rect title = titleLabel->frame();
    titleLabel->setFrame(ui::Rect(title.origin.x, title.origin.y, x - title.origin.x - 10, title.size.height));
}

}  // namespace kvr
