/*
 * Lays out an account row by hand from the measured size of its texts. The subviews are made on
 * first use and added once in init; callers then fill them through the getters. layoutSubviews
 * computes every frame it sets from the cell's current size, the texts and the selected flag, so
 * the frames given at creation are only starting values. setIsSelected asks for a new layout pass
 * itself, and the check mark appears or goes in that pass.
 */
#include "TAVUCenter/Cells/ChangeAccountCell.h"

#include <algorithm>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void ChangeAccountCell::init() {
    ui::TableViewCell::init();
    // The getters create the views here. Later entries lie above earlier ones where they overlap,
    // so the check mark is drawn over a long name.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             headImageView(), nameLabel(), selecedImageView(), roleLabel(), schoolLabel(), completeInfoLabel()})
        contentView()->addSubview(v);
}

const std::shared_ptr<ui::ImageView>& ChangeAccountCell::headImageView() {
    if (!headImageView_) {
        headImageView_ = ui::ImageView::create({15, 0, 45, 45});
        // Half of 45 is 22.5, so a radius of 22 makes the square image practically round; the
        // clipping is what cuts its corners off.
        headImageView_->layer()->setCornerRadius(22);
        headImageView_->setClipsToBounds(true);
        headImageView_->setImage(BaseHelper::themeImageWithImageName("Orbi_logo"));
    }
    return headImageView_;
}

const std::shared_ptr<ui::Label>& ChangeAccountCell::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = ui::Label::create();
        nameLabel_->setFont(ui::Font::systemFontOfSize(16));
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& ChangeAccountCell::roleLabel() {
    if (!roleLabel_) {
        roleLabel_ = ui::Label::create();
        roleLabel_->setFont(ui::Font::systemFontOfSize(12));
        roleLabel_->setTextColor(ui::Color::whiteColor());
        roleLabel_->setTextAlignment(ui::TextAlignment::Center);
        roleLabel_->setBackgroundColor(ui::Color::rgb255(254, 179, 79));
        roleLabel_->layer()->setCornerRadius(3);
        roleLabel_->setClipsToBounds(true);
    }
    return roleLabel_;
}

const std::shared_ptr<ui::Label>& ChangeAccountCell::schoolLabel() {
    if (!schoolLabel_) {
        schoolLabel_ = ui::Label::create();
        schoolLabel_->setFont(ui::Font::systemFontOfSize(14));
        schoolLabel_->setTextColor(ui::Color::rgb255(136, 136, 136));
    }
    return schoolLabel_;
}

const std::shared_ptr<ui::ImageView>& ChangeAccountCell::selecedImageView() {
    if (!selecedImageView_) {
        selecedImageView_ = ui::ImageView::create();
        auto mark = BaseHelper::themeImageWithImageName("setting_mark");
        selecedImageView_->setImage(mark);
        // The image may be missing, and its size is read only when it is there.
        if (mark) selecedImageView_->setFrame({0, 0, mark->size().width, mark->size().height});
        selecedImageView_->setHidden(true);
    }
    return selecedImageView_;
}

const std::shared_ptr<ui::Label>& ChangeAccountCell::completeInfoLabel() {
    if (!completeInfoLabel_) {
        completeInfoLabel_ = ui::Label::create();
        completeInfoLabel_->setText("完善信息");
        completeInfoLabel_->setFont(ui::Font::systemFontOfSize(14));
        completeInfoLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
        completeInfoLabel_->setHidden(true);
    }
    return completeInfoLabel_;
}

void ChangeAccountCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Float W = frame().size.width, H = frame().size.height;
    headImageView()->setFrame({15, (H - 45) / 2, 45, 45});
    const ui::Size name = BaseHelper::sizeOfStringWithFont(nameLabel()->text(), nameLabel()->font());
    const ui::Size second = BaseHelper::sizeOfStringWithFont(schoolLabel()->text(), schoolLabel()->font());
    const ui::Size badge = BaseHelper::sizeOfStringWithFont(roleLabel()->text(), roleLabel()->font());
    // An empty second line takes no height, whatever the measuring returns for an empty text, and
    // the gap goes with it, so the name alone is centred.
    const ui::Float secondHeight = schoolLabel()->text().empty() ? 0 : second.height;
    const ui::Float gap = secondHeight > 0 ? 6 : 0;
    const ui::Float x = headImageView()->frame().maxX() + 15;
    // The cap keeps a long name from taking the whole row: on a screen 320 wide it gets at most
    // 220.
    const ui::Float nameWidth = std::min<ui::Float>(name.width, ui::Screen::mainScreen().bounds().size.width - 100);
    nameLabel()->setFrame({x, (H - gap - name.height - secondHeight) / 2, nameWidth, name.height});
    schoolLabel()->setFrame({x, nameLabel()->frame().maxY() + 6, second.width, secondHeight});
    // The badge is 10 wider than its text, which leaves 5 on each side as the text is centred. An
    // empty role gets width 0, so no coloured patch remains.
    roleLabel()->setFrame({nameLabel()->frame().maxX() + 10, nameLabel()->frame().minY(),
                           roleLabel()->text().empty() ? 0 : badge.width + 10, nameLabel()->frame().size.height});
    if (isSelected_) {
        // The mark is 20 wide and ends 38 from the right edge on a tablet, 29 on a phone: at W 375
        // on a phone it runs from 326 to 346.
        selecedImageView()->setFrame({W - (isPadDevice() ? 38 : 29) - 20, H / 2 - 10, 20, 20});
        selecedImageView()->setHidden(false);
    } else {
        // Needed for reuse: a cell that showed the mark before would otherwise keep it.
        selecedImageView()->setHidden(true);
    }
}

}  // namespace kvr
