// The table's editing: the swipe to delete a row and its confirmation.
#include "Platform/UI/TableView.h"

namespace ui {

// --- editing ---

void TableView::setEditingAnimated(bool on, bool animated) {
    if (editing_ == on) return;
    // This has to come first when leaving edit mode, because a cell hides its own delete button
    // only on entering it.
    endSwipeToDelete();
    editing_ = on;
    for (auto& [ip, cell] : visible_) {
        // The style must reach the cell before the switch, since the cell decides then whether to
        // make an edit control.
        prepareEditing(*cell, ip);
        cell->setEditingAnimated(on, animated);
    }
}

// A refusal by the data source wins over the delegate's style; with neither object present the
// style is Delete.
void TableView::prepareEditing(TableViewCell& cell, const IndexPath& ip) {
    auto style = TableViewCellEditingStyle::Delete;
    auto ds = dataSource();
    if (ds && !ds->tableViewCanEditRowAtIndexPath(*this, ip)) style = TableViewCellEditingStyle::None;
    else if (auto d = tableDelegate()) style = d->tableViewEditingStyleForRowAtIndexPath(*this, ip);
    cell.setEditingStyle(style);
    // The closure is stored in the cell, so a strong pointer to the cell would keep it alive for
    // good. The row is looked up at the tap, as the cell may show another row by then.
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    std::weak_ptr<TableViewCell> weakCell = cell.sharedAs<TableViewCell>();
    cell.setEditControlAction([weak, weakCell] {
        auto self = weak.lock();
        auto c = weakCell.lock();
        if (!self || !c) return;
        if (auto row = self->indexPathForCell(*c)) self->showDeleteConfirmationAt(*row);
    });
}

std::string TableView::deleteConfirmationTitleForRowAtIndexPath(const IndexPath& ip) {
    if (auto d = tableDelegate())
        if (auto t = d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip)) return *t;
    return "Delete";
}

bool TableView::beginSwipeToDeleteAtIndexPath(const IndexPath& ip) {
    if (editing_) return false;
    return showDeleteConfirmationAt(ip);
}

// All checks come before any change, so a refused row leaves an open confirmation elsewhere
// untouched.
bool TableView::showDeleteConfirmationAt(const IndexPath& ip) {
    auto cell = cellForRowAtIndexPath(ip);
    auto ds = dataSource();
    if (!cell || !ds || !ds->tableViewCanEditRowAtIndexPath(*this, ip)) return false;
    if (auto d = tableDelegate(); d && d->tableViewEditingStyleForRowAtIndexPath(*this, ip) != TableViewCellEditingStyle::Delete)
        return false;
    endSwipeToDelete();
    // With the highlight dropped, touchesEndedWithEvent() finds no cell, and the touch does not
    // also select the row.
    if (auto hl = highlighted_.lock()) hl->setHighlighted(false);
    highlighted_.reset();
    confirming_ = ip;
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    cell->showDeleteConfirmation(deleteConfirmationTitleForRowAtIndexPath(ip), [weak] {
        auto self = weak.lock();
        if (!self || !self->confirming_) return;
        // Copied because endSwipeToDelete() clears confirming_. The button is gone before the data
        // source is called and may change the rows.
        IndexPath row = *self->confirming_;
        self->endSwipeToDelete();
        if (auto source = self->dataSource())
            source->tableViewCommitEditingStyleForRowAtIndexPath(*self, TableViewCellEditingStyle::Delete, row);
    });
    return true;
}

void TableView::endSwipeToDelete() {
    if (!confirming_) return;
    if (auto cell = cellForRowAtIndexPath(*confirming_)) cell->hideDeleteConfirmation();
    confirming_.reset();
}

}  // namespace ui
