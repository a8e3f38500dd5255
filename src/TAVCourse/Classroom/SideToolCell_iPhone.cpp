/*
 * Draws one tool button as an icon over a half-transparent 44-point square with a thin line near
 * the bottom; the icon is picked from the item each time one is set.
 */
#include "TAVCourse/Classroom/SideToolCell_iPhone.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/ImageView.h"
#include "TAVCourse/Classroom/SidebarItem.h"

namespace kvr {

void SideToolCell_iPhone::init() {
    TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    bgView_ = ui::View::create({0, 0, 44, 44});
    bgView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.5));
    toolImageView_ = ui::ImageView::create({11, 11, 22, 22});
    line_ = ui::View::create();
    line_->setBackgroundColor(ui::Color::fromHex("CCCCCC", 0.5));
    addSubview(bgView_);
    addSubview(toolImageView_);
    addSubview(line_);
}

void SideToolCell_iPhone::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Placed from the current bounds: a 44-point row puts the line at y 42, leaving one point
    // below it.
    line_->setFrame({0, bounds().size.height - 2, 44, 1});
}

void SideToolCell_iPhone::setItem(const std::shared_ptr<SidebarItem>& item) {
    toolImageView_->setImage(item ? (item->isSelected() ? item->selectedImage() : item->normalImage()) : nullptr);
}

}  // namespace kvr
