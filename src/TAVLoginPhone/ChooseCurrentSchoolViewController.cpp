/*
 * Fills a school list with reusable ProvinceListCell rows and passes on the school that is picked.
 * The base class supplies the school for a row and calls back with the choice. The profile-screen
 * flag then decides the way out: routing to another screen when it is off, a notification and
 * dismissal when it is on. Set the flag before a row can be chosen.
 */
#include "TAVLoginPhone/ChooseCurrentSchoolViewController.h"

#include "BaseDatas/Model/SchoolModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVLoginPhone/ProvinceListCell.h"
#include "TAVLoginPhone/SchoolPickSupport.h"

namespace kvr {

namespace {
constexpr const char* kCurrentSchoolCellId = "ChooseCurrentSchoolCell";
}

void ChooseCurrentSchoolViewController::styleSchoolTable(RVRefreshTableView& table) {
    // The rows draw their own lines.
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

ui::TableViewCellPtr ChooseCurrentSchoolViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting for reuse and when the cell is of another
    // type; either way a new one is made below.
    auto cell = std::dynamic_pointer_cast<ProvinceListCell>(tableView.dequeueReusableCellWithIdentifier(kCurrentSchoolCellId));
    if (!cell) {
        cell = ProvinceListCell::create(kCurrentSchoolCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setSchoolModel(schoolAtRow(indexPath.row));
    return cell;
}

std::optional<ui::Float> ChooseCurrentSchoolViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                            const ui::IndexPath&) {
    return 55;
}

void ChooseCurrentSchoolViewController::schoolChosen(const std::shared_ptr<SchoolModel>& school) {
    if (!isPerfectStudentInformationViewControllerFor_iPad_) {
        SchoolPickSupport::routeSchoolToTarget(sharedAs<ChooseCurrentSchoolViewController>(),
                                               "FillPersonalInformationViewController", school);
        return;
    }
    // std::any holds a std::shared_ptr<SchoolModel>, so an observer must any_cast to exactly that
    // type. The post comes before the dismissal, while this screen is still up.
    pf::NotificationCenter::defaultCenter().postNotificationName(kSelectSchoolNotification, std::any(school));
    dismissViewControllerAnimatedCompletion(true);
}

}  // namespace kvr
