#include "PublicUIClass/Lists/RVIconTextCell2.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/NumberCircle.h"
#include "PublicUIClass/Lists/RVIconTextCell.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace kvr {

void RVIconTextCell2::init() {
    TableViewCell::init();
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width, h = cellHeight_;
    const ui::Color grey = ui::Color::rgba(0.6, 0.6, 0.6);
    setFrame(ui::Rect(0, 0, w, h));
    const auto& content = contentView();
    content->setFrame(ui::Rect(0, 0, w, h));
    iconImgView = ui::ImageView::create(ui::Rect(10, (h - 40) / 2, 40, 40));
    content->addSubview(iconImgView);
    const ui::Rect icon = iconImgView->frame();
    numberCircle = NumberCircle::initWithFrame(ui::Rect(icon.maxX() - 15, icon.minY() - 5, 24, 24));
    content->addSubview(numberCircle);
    titleLabel = ui::Label::create(ui::Rect(60, icon.minY(), w - 60 - 120, 20));
    titleLabel->setFont(ui::Font::boldSystemFontOfSize(15));
    content->addSubview(titleLabel);
    timeLabel = ui::Label::create(ui::Rect(w - 130, icon.minY() + 1, 110, 20));
    timeLabel->setFont(ui::Font::boldSystemFontOfSize(12));
    timeLabel->setTextColor(grey);
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(timeLabel);
    const ui::Float subY = titleLabel->frame().maxY() + 5;
    subTitleLabel = RVIconTextCell::makeSubtitleLabel(ui::Rect(60, subY, w - 74, h - subY - 5), grey);
    content->addSubview(subTitleLabel);
}

}  // namespace kvr
