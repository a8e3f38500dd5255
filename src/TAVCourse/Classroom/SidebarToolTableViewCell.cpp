/*
 * Shows a tool item as a single centred icon and keeps the item, so that the icon can later be
 * switched without passing the item again.
 */
#include "TAVCourse/Classroom/SidebarToolTableViewCell.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/ImageView.h"
#include "TAVCourse/Classroom/SidebarItem.h"

namespace kvr {

void SidebarToolTableViewCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The icon's centre, 33 + 12 = 45, matches the avatar's centre in SidebarTableViewCell.
    toolImageView_ = ui::ImageView::create({33, 0, 24, 24});
    toolImageView_->setContentMode(ui::ContentMode::Center);
    addSubview(toolImageView_);
}

void SidebarToolTableViewCell::setItem(const std::shared_ptr<SidebarItem>& item) {
    // Stored first, since the icon choice below reads item_.
    item_ = item;
    selectTooImageWithSelected(item && item->isSelected());
}

void SidebarToolTableViewCell::selectTooImageWithSelected(bool selected) {
    if (!item_) return;
    toolImageView_->setImage(selected ? item_->selectedImage() : item_->normalImage());
}

}  // namespace kvr
