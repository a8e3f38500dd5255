#pragma once
// What the settings screens share: a tablet draws each group of the grouped table as a
// white card (rounded by the row's place in its group, lines between rows), and the
// screens' tables are framed alike on both kinds.

#include <memory>
#include <string>
#include <vector>

#include "UserInformation/Cells/DetailedInformationCellModel.h"

#include "Platform/UI/Geometry.h"

namespace ui {
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace ui

namespace kvr {

class DetailedInformationCell;

struct SettingsCardBackground {
    using Sections = std::vector<std::vector<DetailedInformationCellModelPtr>>;
    // Gives the cell the card background of its row (tablets only; phones keep theirs).
    static void applyToCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath);
    // The settings table: (0, 0, screen width, height) on a phone, (30, 0, screen width
    // − 490, height) without separators on a tablet.
    static std::shared_ptr<ui::TableView> makeTable(ui::Float height);
    // A Plus-size phone: the longer side 736 pt, or 667 pt zoomed (native scale below the scale).
    static bool isLargePhone();
    // The detail label's width from 10 pt after the title to `rightMargin` of the table.
    static void fitDetailLabel(ui::TableView& tableView, ui::TableViewCell& cell, ui::Float rightMargin);
    // A reused or new settings row: the title from x 15 (20 on a tablet); a phone row with
    // the disclosure indicator, a tablet row with its own arrow 30 pt inside the table.
    static std::shared_ptr<DetailedInformationCell> settingCell(ui::TableView& tableView, const std::string& identifier);
    // The rows of a section, 0 outside the list.
    static long rowsInSection(const Sections& sections, long section);
};

}  // namespace kvr
