/*
 * Gives the shared school search its tablet look, rows and destinations by overriding the hooks of
 * SchoolSearchViewController. The rows show schools while a search is on and provinces otherwise.
 * A chosen province pushes the city list with the grade id handed along. A chosen school goes one
 * of two ways by fromProfile_: posted as a notification before the screen pops, or routed to the
 * personal information form.
 */
#include "TAVLoginPhone/SelectedSchoolViewController.h"

#include <any>

#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "TAVLoginPhone/ChooseCurrentSchoolViewController.h"
#include "TAVLoginPhone/CitySelectionViewController.h"
#include "TAVLoginPhone/ProvinceListCell.h"

namespace kvr {

namespace {
constexpr const char* kSelectedSchoolCellId = "SelectedSchoolCell";
}

SchoolSearchLook SelectedSchoolViewController::look() const {
    // Designated initializers must follow the order in which SchoolSearchLook declares its fields,
    // so a new entry has to go in at its declared place.
    return {.viewBackground = ui::Color::fromHex("f1f1f1"),
            .topBarColour = ui::Color::rgb255(230, 231, 232),
            .searchBarRightGap = 70,
            .clearCancelBackground = true,
            .headerHeight = 50,
            .tipsHeight = 40,
            .tipsFontSize = 18,
            .tipsLines = 2,
            .tipsHiddenUntilLocated = true,
            .spinnerOnProvinces = false,
            .clearsTipsOnTyping = false,
            .footerBeforeLoading = true,
            .endsEditingOnSearch = false,
            .printsSearchFailure = true,
            .holdsScreenForProvinces = true};
}

std::shared_ptr<ui::TableView> SelectedSchoolViewController::makeSearchTable(const ui::Rect& frame) {
    auto table = ui::TableView::create(frame);
    table->setBackgroundColor(ui::Color::rgb255(236, 237, 239));
    // The rows draw their own lines.
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    return table;
}

void SelectedSchoolViewController::cancelSearchButtonAction() { popViewController(); }

ui::TableViewCellPtr SelectedSchoolViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    // The cast gives null both when no cell waits for reuse and when the waiting one is of another
    // class; either way a new cell is made below.
    auto cell =
        std::dynamic_pointer_cast<ProvinceListCell>(tableView.dequeueReusableCellWithIdentifier(kSelectedSchoolCellId));
    if (!cell) {
        cell = ProvinceListCell::create(kSelectedSchoolCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // One cell class serves both lists, and the same row number means a school or a province by
    // the search state at this moment. The table therefore needs a reload whenever that state
    // changes.
    if (isBeingSearched()) {
        cell->setSchoolModel(searchedSchoolAtRow(indexPath.row));
    } else {
        cell->setProvinceModel(provinceAtRow(indexPath.row));
    }
    return cell;
}

std::optional<ui::Float> SelectedSchoolViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath&) {
    // School and province rows share this one height.
    return 54;
}

void SelectedSchoolViewController::schoolChosen(const std::shared_ptr<SchoolModel>& school) {
    // On this path nothing is posted and this method doesn't pop the screen; the routing alone
    // carries the school on.
    if (!fromProfile_) {
        SchoolPickSupport::routeSchoolToTarget(sharedAs<SelectedSchoolViewController>(),
                                               "FillPersonalInformationViewController", school);
        return;
    }
    // The any holds a std::shared_ptr<SchoolModel>, so a receiver has to cast to exactly that
    // type; asking for SchoolModel or a pointer to const would fail.
    pf::NotificationCenter::defaultCenter().postNotificationName(kSelectSchoolNotification, std::any(school));
    popViewController();
}

void SelectedSchoolViewController::provinceChosen(const std::shared_ptr<ProvinceModel>& province) {
    auto cities = CitySelectionViewController::create();
    // The province, grade id and flag are set before the push, so the city list has them when its
    // view loads. Without a navigation controller the new screen is simply released.
    cities->setProvinceModel(province);
    cities->setCurrentGradeId(currentGradeId());
    if (fromProfile_) cities->setIsPerfectStudentInformationViewControllerFor_iPad(true);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(cities, true);
}

}  // namespace kvr
