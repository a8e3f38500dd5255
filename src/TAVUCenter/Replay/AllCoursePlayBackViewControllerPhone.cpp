/*
 * Supplies the phone's answers to the hooks of the shared replay screen and lays both lists out as
 * separate cards. Each package is a table section holding one row, because section headers can
 * provide the gaps between cards. The package index is therefore indexPath.section throughout, and
 * packageIndexAt() must agree with it or a tap would open the wrong package. The table methods
 * serve both the browse list and the search list, with packagesOf() picking the rows.
 */
#include "TAVUCenter/Replay/AllCoursePlayBackViewControllerPhone.h"

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Menus/JPullDownListMenu.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVUCenter/Replay/AllCoursePlayBackTableViewCellPhone.h"

namespace kvr {

namespace {
constexpr const char* kPhoneReplayCellId = "cell";
}  // namespace

// Spans the full screen width at the top of the view; layoutLists() relies on its height of 40.
ui::Rect AllCoursePlayBackViewControllerPhone::filterBarFrame() {
    return ui::Rect(0, 0, ui::Screen::mainScreen().bounds().size.width, 40);
}

// Must undo clearBarItemsForSearch(), which replaces the items on both sides, so both are set
// again after a search.
void AllCoursePlayBackViewControllerPhone::setBrowseBarItems(bool atLoad) {
    // At load the base screen's back item is already there; leaving search mode sets the
    // search item, then the back item, again.
    if (atLoad) {
        navItemTypeAndIsLeftAndViewBlockAndAction(1, true, nullptr, nullptr);
        setSearchItem();
        return;
    }
    setSearchItem();
    navItemTypeAndIsLeftAndViewBlockAndAction(1, true, nullptr, nullptr);
}

void AllCoursePlayBackViewControllerPhone::clearBarItemsForSearch() {
    setEmptyItem(true);
    setEmptyItem(false);
}

// Runs after the views were added to view(), as constraints across views need a common ancestor.
void AllCoursePlayBackViewControllerPhone::layoutLists() {
    auto& host = *view();
    auto& course = *courseListTB();
    auto& search = *searchlistTb();
    auto& tip = *tipLb();
    // Without this, constraints derived from the views' frames would compete with the ones
    // activated below.
    for (ui::View* v : {static_cast<ui::View*>(&course), static_cast<ui::View*>(&search), static_cast<ui::View*>(&tip)})
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The browse list starts at 60, which is the 40-point filter bar plus a gap of 20. The search
    // list starts at 20 because the bar is hidden during a search. Right-hand constants are
    // negative since they are added to the host's right edge: a host 375 wide puts that edge at
    // 355.
    ui::LayoutConstraint::activateConstraints({
        course.leftAnchor().constraintEqualToAnchorConstant(host.leftAnchor(), 20),
        course.rightAnchor().constraintEqualToAnchorConstant(host.rightAnchor(), -20),
        course.topAnchor().constraintEqualToAnchorConstant(host.topAnchor(), 60),
        course.bottomAnchor().constraintEqualToAnchor(host.bottomAnchor()),
        search.leftAnchor().constraintEqualToAnchorConstant(host.leftAnchor(), 20),
        search.rightAnchor().constraintEqualToAnchorConstant(host.rightAnchor(), -20),
        search.topAnchor().constraintEqualToAnchorConstant(host.topAnchor(), 20),
        search.bottomAnchor().constraintEqualToAnchor(host.bottomAnchor()),
        tip.centerXAnchor().constraintEqualToAnchor(host.centerXAnchor()),
        tip.centerYAnchor().constraintEqualToAnchor(host.centerYAnchor()),
        tip.widthAnchor().constraintLessThanOrEqualToConstant(200),
        tip.heightAnchor().constraintLessThanOrEqualToConstant(50),
    });
    course.setEstimatedRowHeight(50);
    search.setEstimatedRowHeight(50);
}

// A missing package or id becomes an empty id and the detail still opens. With no navigation
// controller the push is skipped.
void AllCoursePlayBackViewControllerPhone::openSketchDetail(const std::shared_ptr<SketchTAVModel>& sketch) {
    auto detail = SketchDetailViewController::create();
    detail->setSketchId(sketch ? sketch->sketchId().value_or("") : std::string());
    detail->setEnteryType(1);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(detail, true);
}

// Sections stand for packages, so 12 loaded packages give 12 sections of one row each.
long AllCoursePlayBackViewControllerPhone::numberOfSectionsInTableView(ui::TableView& tableView) {
    return static_cast<long>(packagesOf(tableView).size());
}

long AllCoursePlayBackViewControllerPhone::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

ui::TableViewCellPtr AllCoursePlayBackViewControllerPhone::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AllCoursePlayBackTableViewCellPhone>(
        tableView.dequeueReusableCellWithIdentifier(kPhoneReplayCellId));
    // A failed cast and an empty reuse queue both end up here as null, so one test covers both.
    if (!cell)
        cell = AllCoursePlayBackTableViewCellPhone::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                                kPhoneReplayCellId);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& packages = packagesOf(tableView);
    // The section, not the row, picks the package; the row is 0 for each card.
    if (indexPath.section >= 0 && indexPath.section < static_cast<long>(packages.size()))
        cell->setModel(packages[static_cast<std::size_t>(indexPath.section)]);
    return cell;
}

std::optional<ui::Float> AllCoursePlayBackViewControllerPhone::tableViewHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // What the row's layout gives: 15 + title + 10 + second line + 15.
    const auto& packages = packagesOf(tableView);
    // Falls back to the estimated height when the rows do not cover this section.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(packages.size())) return 50;
    return AllCoursePlayBackTableViewCellPhone::getTotalHeightWithModel(
        packages[static_cast<std::size_t>(indexPath.section)]);
}

std::optional<ui::Float> AllCoursePlayBackViewControllerPhone::tableViewEstimatedHeightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return 50;
}

// The gap above a card lives in its header. Three cards get headers of 0.01, 10 and 10, so the
// first sits at the top of the list and the others are spaced apart.
std::optional<ui::Float> AllCoursePlayBackViewControllerPhone::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                                long section) {
    return section == 0 ? 0.01 : 10;
}

// Close to zero, so the spacing between cards comes from the headers.
std::optional<ui::Float> AllCoursePlayBackViewControllerPhone::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                                long) {
    return 0.01;
}

// Painted in the same colour as the lists' background, so the gap reads as empty page between two
// cards.
std::shared_ptr<ui::View> AllCoursePlayBackViewControllerPhone::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                               long) {
    auto header = ui::View::create();
    header->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    return header;
}

}  // namespace kvr
