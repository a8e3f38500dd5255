/*
 * Draws one tab bar row and carries selection changes through to its item. Both setSelected forms
 * write the item's flag first and then let applySelected copy it to the icon and caption, so the
 * two cannot disagree after a call. Without an item they do nothing, so setDataWithItem has to
 * come first.
 */
#include "TAVCourse/Classroom/SideTabbarCell.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Classroom/SideTabbarItem.h"

namespace kvr {

const ui::Color& SideTabbarCell::normalTitleColor() {
    static const ui::Color color = ui::Color::fromHex("AAAAAA");
    return color;
}

const ui::Color& SideTabbarCell::selectedTitleColor() {
    static const ui::Color color = ui::Color::fromHex("E47E11");
    return color;
}

void SideTabbarCell::init() {
    TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());

    iconButton_ = ui::Button::create({0, 6, 52, 52});
    contentView()->addSubview(iconButton_);
    titleLabel_ = ui::Label::create();
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::systemFontOfSize(16));
    titleLabel_->setTextColor(normalTitleColor());
    contentView()->addSubview(titleLabel_);
    frontView_ = ui::View::create();
    frontView_->setBackgroundColor(ui::Color::clear());
    // Added after the icon and caption, so it lies over both; layoutSubviews stretches it across
    // the whole row.
    contentView()->addSubview(frontView_);
    // Placed in the icon's own coordinates, at x 36 of 52, so it follows when the icon is centred.
    // The radius of 3 is half its side, which makes it round.
    dotView_ = ui::Button::create({52 - 10 - 6, 10, 6, 6});
    dotView_->setBackgroundColor(ui::Color::rgb255(255, 0, 0));
    dotView_->layer()->setCornerRadius(3);
    dotView_->setHidden(true);
    iconButton_->addSubview(dotView_);
}

void SideTabbarCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    iconButton_->setFrame({(area.size.width - 52) / 2, 6, 52, 52});
    const ui::Float titleTop = 6 + 52;
    // In a row 64 wide and 100 high the icon sits at x 6 and the caption runs from 58 for 40
    // points; the clamp avoids a negative height in low rows.
    titleLabel_->setFrame({0, titleTop, area.size.width, std::max<ui::Float>(0, area.size.height - titleTop - 2)});
    frontView_->setFrame(area);
}

void SideTabbarCell::setDataWithItem(const std::shared_ptr<SideTabbarItem>& item) {
    tabbarItem_ = item;
    if (!item) return;
    iconButton_->setImageForState(item->image(), ui::ControlStateNormal);
    iconButton_->setImageForState(item->selectedImage(), ui::ControlStateSelected);
    titleLabel_->setText(item->title());
}

// Changes the label only; the item keeps its title, from which the caption can be restored.
void SideTabbarCell::setTitle(const std::string& title) { titleLabel_->setText(title); }

void SideTabbarCell::setSelected() {
    if (!tabbarItem_) return;
    tabbarItem_->setIsSelected(!tabbarItem_->isSelected());
    applySelected();
}

void SideTabbarCell::setSelected(bool on) {
    if (!tabbarItem_) return;
    tabbarItem_->setIsSelected(on);
    applySelected();
}

// Needs a non-null item, which both callers check.
void SideTabbarCell::applySelected() {
    const bool on = tabbarItem_->isSelected();
    iconButton_->setSelected(on);
    titleLabel_->setTextColor(on ? selectedTitleColor() : normalTitleColor());
}

// The number itself is not shown: 1 and 7 give the same dot, zero or less hides it.
void SideTabbarCell::setNoReadMsg(long count) { dotView_->setHidden(count <= 0); }

}  // namespace kvr
