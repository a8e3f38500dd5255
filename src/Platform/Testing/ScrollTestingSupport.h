#pragma once
// Test helpers for scrolling views, driving them through real touches as TestingSupport.h
// does: tap a table row or collection item, swipe a row to delete, pull a list down or up.

#include "Platform/UI/Geometry.h"
#include "Platform/UI/IndexPath.h"

namespace ui {
class CollectionView;
class ScrollView;
class TableView;
}  // namespace ui

namespace pf::testing {

// Scrolls the row (item) into view if needed and taps the middle of its cell. False when
// there is no such cell or the view has no window.
bool tapCell(ui::TableView& table, const ui::IndexPath& indexPath);
bool tapCell(ui::CollectionView& collection, const ui::IndexPath& indexPath);

// Drags the row leftwards to show its delete button; with `confirm` then taps the button.
// False when no button came up.
bool swipeToDelete(ui::TableView& table, const ui::IndexPath& indexPath, bool confirm = true);

// A finger down near the top of the view, `distance` points straight down, then up after
// `hold` seconds of keeping still (the finger's release is what refresh controls read).
void pullToRefresh(ui::ScrollView& scrollView, ui::Float distance = 160, double hold = 0);
// The mirror for a footer: scrolls to the end of the content, then pulls `distance` points
// upwards from near the bottom.
void pullUpToLoadMore(ui::ScrollView& scrollView, ui::Float distance = 160, double hold = 0.1);

}  // namespace pf::testing
