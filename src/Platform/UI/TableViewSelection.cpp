// The table's selection of rows, by call and by touch.
#include "Platform/UI/TableView.h"

#include <algorithm>

#include "Platform/UI/Event.h"
#include "Platform/UI/Touch.h"

namespace ui {

// --- selection ---

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    // Paths are stored in the order they were selected, so with several this gives the smallest,
    // not the latest.
    if (selected_.empty()) return std::nullopt;
    return *std::min_element(selected_.begin(), selected_.end());
}

void TableView::selectRowAtIndexPathAnimatedScrollPosition(const std::optional<IndexPath>& ip, bool animated,
                                                           TableViewScrollPosition position) {
    if (!ip) {
        // Loops over a copy, because each deselection erases from selected_. Clearing works even
        // when selection is not allowed, as that is tested further down.
        for (auto p : std::vector<IndexPath>(selected_)) deselectRowAtIndexPathAnimated(p, animated);
        return;
    }
    if (!allowsSelection_) return;
    // The section is checked first, so the row count is asked only for a section that exists.
    if (ip->section < 0 || ip->section >= numberOfSections() || ip->row < 0 || ip->row >= numberOfRowsInSection(ip->section))
        return;
    if (!allowsMultipleSelection_) {
        for (auto p : std::vector<IndexPath>(selected_))
            if (p != *ip) deselectRowAtIndexPathAnimated(p, animated);
    }
    // Each path is stored once, and it is recorded even if the row has no cell at the moment. No
    // delegate call is made here; userSelect() does that for taps.
    if (std::find(selected_.begin(), selected_.end(), *ip) == selected_.end()) selected_.push_back(*ip);
    if (auto cell = cellForRowAtIndexPath(*ip)) cell->setSelectedAnimated(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPathAtScrollPositionAnimated(*ip, position, animated);
}

void TableView::deselectRowAtIndexPathAnimated(const IndexPath& ip, bool animated) {
    auto it = std::find(selected_.begin(), selected_.end(), ip);
    if (it == selected_.end()) return;
    selected_.erase(it);
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelectedAnimated(false, animated);
}

// The delegate may refuse the tap or name another row, and everything after uses its answer. With
// multiple selection a second tap deselects the row; with single selection the row stays selected
// and the delegate is told again.
void TableView::userSelect(const IndexPath& tapped) {
    auto d = tableDelegate();
    std::optional<IndexPath> ip = tapped;
    if (d) ip = d->tableViewWillSelectRowAtIndexPath(*this, tapped);
    if (!ip) return;
    bool already = std::find(selected_.begin(), selected_.end(), *ip) != selected_.end();
    if (allowsMultipleSelection_ && already) {
        deselectRowAtIndexPathAnimated(*ip, false);
        if (d) d->tableViewDidDeselectRowAtIndexPath(*this, *ip);
        return;
    }
    if (!allowsMultipleSelection_) {
        // The other rows are dropped here so the delegate hears of each one; the select call below
        // would drop them silently.
        for (auto p : std::vector<IndexPath>(selected_)) {
            if (p == *ip) continue;
            deselectRowAtIndexPathAnimated(p, false);
            if (d) d->tableViewDidDeselectRowAtIndexPath(*this, p);
        }
    }
    selectRowAtIndexPathAnimatedScrollPosition(*ip, false, TableViewScrollPosition::None);
    if (d) d->tableViewDidSelectRowAtIndexPath(*this, *ip);
}

TableViewCellPtr TableView::cellAtPoint(Point p) const {
    auto ip = indexPathForRowAtPoint(p);
    return ip ? cellForRowAtIndexPath(*ip) : nullptr;
}

// A touch only highlights the row; selection waits for touchesEndedWithEvent(), which acts on
// highlighted_. Each early return here therefore also prevents the selection, including a
// delegate's refusal to highlight.
void TableView::touchesBeganWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesBeganWithEvent(touches, event);
    if (touches.empty()) return;
    Point p = (*touches.begin())->locationInView(this);
    if (confirming_) {
        // Any touch outside the delete button puts the row back.
        endSwipeToDelete();
        return;
    }
    // In edit mode both flags must be on.
    bool selectable = allowsSelection_ && (!editing_ || allowsSelectionDuringEditing_);
    if (!selectable) return;
    auto ip = indexPathForRowAtPoint(p);
    if (!ip) return;
    auto cell = cellForRowAtIndexPath(*ip);
    if (!cell) return;
    if (auto d = tableDelegate(); d && !d->tableViewShouldHighlightRowAtIndexPath(*this, *ip)) return;
    cell->setHighlighted(true);
    highlighted_ = cell;
}

void TableView::touchesMovedWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesMovedWithEvent(touches, event);
}

// The highlight is cleared before userSelect() runs, so delegate code called from there meets no
// leftover highlight. The row is found from the cell, not from where the touch ended.
void TableView::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesEndedWithEvent(touches, event);
    auto cell = highlighted_.lock();
    highlighted_.reset();
    if (!cell) return;
    cell->setHighlighted(false);
    if (auto ip = indexPathForCell(*cell)) userSelect(*ip);
}

// Removes the highlight without selecting anything.
void TableView::touchesCancelledWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesCancelledWithEvent(touches, event);
    if (auto cell = highlighted_.lock()) cell->setHighlighted(false);
    highlighted_.reset();
}

}  // namespace ui
