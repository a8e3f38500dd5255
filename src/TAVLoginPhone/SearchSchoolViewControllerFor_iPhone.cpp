/*
 * Gives the shared school search its phone form: themed colours, a refreshable table, one-line
 * cells and the way on from a chosen row. The base class drives it, calling look and
 * makeSearchTable while it builds the screen and schoolChosen or provinceChosen after a tap. A
 * school leaves by route, whereas a province pushes a list of its cities. The grade id and the
 * profile flag travel along to that list.
 */
#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"

#include <cstdio>

#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"

namespace kvr {

namespace {
constexpr const char* kSearchSchoolCellId = "SearchSchoolCell";
}

// Fields not named here keep the defaults of SchoolSearchLook, so a changed default there changes
// this screen too.
SchoolSearchLook SearchSchoolViewControllerFor_iPhone::look() const {
    // The theme may change between screens: read it each time.
    return {.viewBackground = ThemeColorHelper::baseBackgroundColor(),
            .topBarColour = ThemeColorHelper::theNavigationBarColor()};
}

// Sets only what is special to the phone; the base class adds the data source, the delegate and
// the footer afterwards.
std::shared_ptr<ui::TableView> SearchSchoolViewControllerFor_iPhone::makeSearchTable(const ui::Rect& frame) {
    auto table = RVRefreshTableView::create(frame);
    table->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    table->setSeparatorColor(ui::Color::fromHex("dcdcdc"));
    SchoolPickSupport::zeroSeparatorInsets(*table);
    return table;
}

void SearchSchoolViewControllerFor_iPhone::viewDidLoad() {
    std::fprintf(stderr, "gradeIdd = %s\n", currentGradeId().c_str());
    SchoolSearchViewController::viewDidLoad();
}

void SearchSchoolViewControllerFor_iPhone::viewDidLayoutSubviews() {
    SchoolSearchViewController::viewDidLayoutSubviews();
    // Layout can run before the base viewDidLoad has set a table, hence the test.
    if (tableView()) SchoolPickSupport::zeroSeparatorInsets(*tableView());
}

void SearchSchoolViewControllerFor_iPhone::cancelSearchButtonAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Fixed styling is applied only when a cell is created, and reused cells keep it. Whatever differs
// by row must be set below that block.
ui::TableViewCellPtr SearchSchoolViewControllerFor_iPhone::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kSearchSchoolCellId);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kSearchSchoolCellId);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
        cell->textLabel()->setTextColor(ui::Color::rgb255(51, 51, 51));
    }
    std::string text;
    // In province mode the school lookup gives null and the province is tried. If both are null,
    // the text stays empty.
    if (auto school = searchedSchoolAtRow(indexPath.row)) {
        text = school->schoolName();
    } else if (auto province = provinceAtRow(indexPath.row)) {
        text = province->provinceName();
    }
    // Set even when empty, because a reused cell still carries the title of its former row.
    cell->textLabel()->setText(text);
    return cell;
}

void SearchSchoolViewControllerFor_iPhone::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&,
                                                                                    ui::TableViewCell& cell,
                                                                                    const ui::IndexPath&) {
    SchoolPickSupport::zeroSeparatorInsets(cell);
}

void SearchSchoolViewControllerFor_iPhone::schoolChosen(const std::shared_ptr<SchoolModel>& school) {
    SchoolPickSupport::routeChosenSchool(sharedAs<SearchSchoolViewControllerFor_iPhone>(), school, fromProfile_);
}

// Passes the cities, the province and the grade id to the next screen before pushing it, so they
// are in place when it appears. Without a navigation controller the new screen is simply released.
void SearchSchoolViewControllerFor_iPhone::provinceChosen(const std::shared_ptr<ProvinceModel>& province) {
    auto cities = SelectedGradeOrAreaViewControllerFor_iPhone::create();
    cities->setSelectedInfoType(2);
    cities->setDataSources({province->cityList().begin(), province->cityList().end()});
    cities->setProvinceModel(province);
    cities->setCurrentGradeId(currentGradeId());
    // The flag is passed on only when set; otherwise the city list keeps its own default.
    if (fromProfile_) cities->setIsPerfectStudentInformationViewControllerFor_iPhone(true);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(cities, true);
}

// Scrolling takes the focus from the search bar. When the keyboard hides as a result,
// keyboardEvent gives the table its full height back.
void SearchSchoolViewControllerFor_iPhone::scrollViewDidScroll(ui::ScrollView&) {
    mainSearchBar()->resignFirstResponder();
}

}  // namespace kvr
