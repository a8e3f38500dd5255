#pragma once
// A tablet draws each group of a grouped form table as a white card: the row's background
// is rounded by its place in its group, with a line between rows. Phones keep their rows.

#include "Platform/UI/Geometry.h"

namespace ui {
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace ui

namespace kvr {

struct CardRowBackground {
    static void applyToCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath);
    // The corners a row of `rows` rounds: all for an only row, top for the first, bottom
    // for the last, none between.
    static unsigned roundedCornersForRow(long row, long rows);
};

}  // namespace kvr
