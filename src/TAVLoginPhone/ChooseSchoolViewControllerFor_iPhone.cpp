/*
 * Shows a city's schools as plain text rows and hands the picked one to SchoolPickSupport. The
 * base class supplies the table and the school for each row, and calls the overrides here for
 * styling and selection. Separator insets are cleared at three points, when the table is styled,
 * after layout and before a cell is shown, so that the lines run the full width.
 */
#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"

#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVLoginPhone/SchoolPickSupport.h"

namespace kvr {

namespace {
constexpr const char* kChooseSchoolCellId = "ChooseSchoolCell";
}

void ChooseSchoolViewControllerFor_iPhone::styleSchoolTable(RVRefreshTableView& table) {
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    table.setBackgroundColor(ui::Color::rgb255(237, 237, 237));
    SchoolPickSupport::zeroSeparatorInsets(table);
}

void ChooseSchoolViewControllerFor_iPhone::viewDidLayoutSubviews() {
    CitySchoolListViewController::viewDidLayoutSubviews();
    // Layout can run before the table exists, hence the check. It can also run many times, so what
    // is done here must bear repeating.
    if (tableView()) SchoolPickSupport::zeroSeparatorInsets(*tableView());
}

ui::TableViewCellPtr ChooseSchoolViewControllerFor_iPhone::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kChooseSchoolCellId);
    // The fixed look is set once, when a cell is made, and stays with it through reuse. Anything
    // that depends on the row belongs after this block, or a reused cell would show another row's
    // value.
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kChooseSchoolCellId);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
        cell->textLabel()->setTextColor(ui::Color::rgb255(51, 51, 51));
    }
    auto school = schoolAtRow(indexPath.row);
    // A row with no school gets an empty text instead of being skipped; otherwise a reused cell
    // would keep the name it showed before.
    cell->textLabel()->setText(school ? school->schoolName() : "");
    return cell;
}

std::optional<ui::Float> ChooseSchoolViewControllerFor_iPhone::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                               const ui::IndexPath&) {
    return 45;
}

void ChooseSchoolViewControllerFor_iPhone::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&,
                                                                                    ui::TableViewCell& cell,
                                                                                    const ui::IndexPath&) {
    // A cell has insets of its own besides the table's, so they are cleared here for the cell
    // about to appear.
    SchoolPickSupport::zeroSeparatorInsets(cell);
}

void ChooseSchoolViewControllerFor_iPhone::schoolChosen(const std::shared_ptr<SchoolModel>& school) {
    // The flag is read at the moment of the choice and passed along, so the routing code decides
    // where the school goes.
    SchoolPickSupport::routeChosenSchool(sharedAs<ChooseSchoolViewControllerFor_iPhone>(), school,
                                         isPerfectStudentInformationViewControllerFor_iPhone_);
}

}  // namespace kvr
