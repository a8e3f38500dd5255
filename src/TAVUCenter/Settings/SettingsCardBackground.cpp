/*
 * Gathers the table, cell and layout rules shared by the settings screens, with separate measures
 * for pad and phone. A screen makes its table here, fills it with cells and passes each cell back
 * for its card background just before display. The helpers keep no state of their own; they work
 * from the table, cell or sections handed in.
 */
#include "TAVUCenter/Settings/SettingsCardBackground.h"

#include <algorithm>

#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Label.h"
#include "UserInformation/Cells/CardRowBackground.h"
#include "UserInformation/Cells/DetailedInformationCell.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace kvr {

void SettingsCardBackground::applyToCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                         const ui::IndexPath& indexPath) {
    CardRowBackground::applyToCell(tableView, cell, indexPath);
}

std::shared_ptr<ui::TableView> SettingsCardBackground::makeTable(ui::Float height) {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    const bool pad = isPadDevice();
    // On a pad the table is inset by 30 on both sides, hence the 60 taken from the column: a
    // column of 700 gives a table 640 wide starting at 30. A phone uses the full screen width.
    auto table = ui::TableView::create(pad ? ui::Rect{30, 0, BaseSplitViewController::detailColumnWidth() - 60, height} : ui::Rect{0, 0, W, height},
                                       ui::TableViewStyle::Grouped);
    table->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    table->setSeparatorColor(ui::Color::fromHex("dddddd"));
    if (pad) table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    return table;
}

bool SettingsCardBackground::isLargePhone() {
    if (isPadDevice()) return false;
    const auto& screen = ui::Screen::mainScreen();
    const ui::Size size = screen.bounds().size;
    // Taking the longer side makes the answer the same in portrait and landscape.
    const ui::Float longer = std::max(size.width, size.height);
    // A longer side of 736 qualifies at once. A side of 667 qualifies only if the native scale is
    // below the logical one: 2.6 against 3 gives true, 2 against 2 gives false.
    return longer == 736 || (longer == 667 && screen.nativeScale() < screen.scale());
}

// Gives the detail label the space between the title and the right margin. In a table 375 wide
// with a title ending at 115 and a margin of 15, it starts at 125 and is 235 wide. The title's
// frame must be final before the call, and a cell of another type is left untouched.
void SettingsCardBackground::fitDetailLabel(ui::TableView& tableView, ui::TableViewCell& cell,
                                            ui::Float rightMargin) {
    auto* row = dynamic_cast<DetailedInformationCell*>(&cell);
    if (!row) return;
    auto frame = row->detailLabel()->frame();
    frame.origin.x = row->titleLabel()->frame().maxX() + 10;
    // A long title could make the remainder negative, so the width stops at 0.
    frame.size.width = std::max<ui::Float>(0, tableView.frame().size.width - frame.origin.x - rightMargin);
    row->detailLabel()->setFrame(frame);
}

std::shared_ptr<DetailedInformationCell> SettingsCardBackground::settingCell(ui::TableView& tableView,
                                                                           const std::string& identifier) {
    auto cell = std::dynamic_pointer_cast<DetailedInformationCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    // A reused cell comes back exactly as it was last left, so callers must set every text and
    // state that differs between rows. A cell of another type fails the cast and is replaced by a
    // new one.
    if (cell) return cell;
    const bool pad = isPadDevice();
    cell = DetailedInformationCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Subtitle, identifier);
    auto title = cell->titleLabel()->frame();
    title.origin.x = pad ? 20 : 15;
    cell->titleLabel()->setFrame(title);
    if (pad) {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        auto arrow = cell->arrowImgView()->frame();
        // Placed from the table's width at creation and not moved here on reuse.
        arrow.origin.x = tableView.frame().size.width - 30;
        cell->arrowImgView()->setFrame(arrow);
    } else {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    return cell;
}

// Answers 0 for a negative section or one past the end: with two sections, 0 and 1 give their row
// counts and 2 gives 0. The size is cast to a signed type so that the comparison with a negative
// section stays correct.
long SettingsCardBackground::rowsInSection(const Sections& sections, long section) {
    return section >= 0 && section < static_cast<long>(sections.size()) ? static_cast<long>(sections[section].size())
                                                                         : 0;
}

}  // namespace kvr
