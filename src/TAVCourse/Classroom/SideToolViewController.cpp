/*
 * Fills a non-scrolling table with one row per item and keeps the icons in step with the items.
 * setItems replaces the list and reloads, while a tap or reloadDataWithSelectedAtIndex changes a
 * single item and then redraws only its row through refreshRow. The selected state is written to
 * the item before a cell is touched, since cells read their icon from it.
 */
#include "TAVCourse/Classroom/SideToolViewController.h"

#include "Platform/UI/Color.h"
#include "TAVCourse/Classroom/SideToolCell_iPhone.h"
#include "TAVCourse/Classroom/SidebarItem.h"

namespace kvr {

const std::shared_ptr<ui::TableView>& SideToolViewController::itemsTableView() {
    // Built on first use, because setItems may ask for the table before the view is loaded; the
    // frame is then empty until viewDidLayoutSubviews sets it.
    if (!itemsTableView_) {
        itemsTableView_ = ui::TableView::create(isViewLoaded() ? view()->bounds() : ui::Rect{});
        itemsTableView_->setBackgroundColor(ui::Color::clear());
        itemsTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        itemsTableView_->setScrollEnabled(false);
        auto self = sharedAs<SideToolViewController>();
        itemsTableView_->setDataSource(self);
        itemsTableView_->setDelegate(self);
    }
    return itemsTableView_;
}

void SideToolViewController::viewDidLoad() { view()->addSubview(itemsTableView()); }

void SideToolViewController::viewDidLayoutSubviews() { itemsTableView()->setFrame(view()->bounds()); }

void SideToolViewController::setItems(std::vector<std::shared_ptr<SidebarItem>> items) {
    items_ = std::move(items);
    // The list is the classroom's; a short one must not be read past its end.
    if (items_.size() > kSideToolMicrophoneIndex && items_[kSideToolMicrophoneIndex])
        items_[kSideToolMicrophoneIndex]->setIsSelected(true);
    itemsTableView()->reloadData();
}

// The index must already be checked, as both callers do. A row without a cell is skipped; it reads
// the item's state when its cell is built.
void SideToolViewController::refreshRow(long index) {
    auto cell = std::dynamic_pointer_cast<SideToolCell_iPhone>(itemsTableView()->cellForRowAtIndexPath({0, index}));
    if (cell) cell->setItem(items_[static_cast<std::size_t>(index)]);
}

// Unlike a tap, this does not run the item's action.
void SideToolViewController::reloadDataWithSelectedAtIndex(bool selected, long index) {
    if (index < 0 || index >= static_cast<long>(items_.size()) || !items_[static_cast<std::size_t>(index)]) return;
    items_[static_cast<std::size_t>(index)]->setIsSelected(selected);
    refreshRow(index);
}

long SideToolViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(items_.size());
}

ui::TableViewCellPtr SideToolViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SideToolCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(SideToolCell_iPhone::kSideToolCellId));
    if (!cell) cell = SideToolCell_iPhone::create(ui::TableViewCellStyle::Default, SideToolCell_iPhone::kSideToolCellId);
    // Needed for a recycled cell too, which still shows the icon of its former row.
    cell->setItem(items_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<ui::Float> SideToolViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath&) {
    return 44;
}

void SideToolViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const long row = indexPath.row;
    if (row < 0 || row >= static_cast<long>(items_.size())) return;
    auto item = items_[static_cast<std::size_t>(row)];
    if (!item) return;
    item->setIsSelected(!item->isSelected());
    refreshRow(row);
    // The action gets the state after the flip: an item that was off reports true. The copied
    // pointer keeps the item alive even if the action replaces the list.
    if (auto action = item->actionBlock()) action(item->isSelected());
}

}  // namespace kvr
