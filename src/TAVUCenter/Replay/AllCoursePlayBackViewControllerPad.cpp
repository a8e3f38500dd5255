/*
 * Supplies the tablet's answers to the hooks the shared replay screen calls: bar items, filter bar
 * frame, list layout, row building and the detail push. One set of table methods serves both lists
 * and asks packagesOf() for the rows behind the table in hand. Each package is one row, so
 * indexPath.row indexes the package vector, in step with packageIndexAt(). Separators and rounded
 * ends depend on a row's position, which joins the rows into one block.
 */
#include "TAVUCenter/Replay/AllCoursePlayBackViewControllerPad.h"

#include "Base/Screens/BaseSplitViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVUCenter/Replay/AllCoursePlayBackTableViewCellPad.h"

namespace kvr {

namespace {
constexpr const char* kPadReplayCellId = "cell";
}  // namespace

// Created on the first height request and kept in staticCell_, so measuring many packages costs a
// single cell. No table method hands it out.
const std::shared_ptr<AllCoursePlayBackTableViewCellPad>& AllCoursePlayBackViewControllerPad::staticCell() {
    if (!staticCell_) staticCell_ = AllCoursePlayBackTableViewCellPad::create();
    return staticCell_;
}

// With a detail column of 700 points the bar is 640 wide and ends at y = 70.
ui::Rect AllCoursePlayBackViewControllerPad::filterBarFrame() {
    // Narrower than the screen by the user centre's side menu and the margins.
    return ui::Rect(30, 30, BaseSplitViewController::detailColumnWidth() - 60, 40);
}

// The empty left item is set once, at load. Search mode leaves the left side alone here, so ending
// a search has to restore just the right item.
void AllCoursePlayBackViewControllerPad::setBrowseBarItems(bool atLoad) {
    if (atLoad) setEmptyItem(true);
    setSearchItem();
}

void AllCoursePlayBackViewControllerPad::clearBarItemsForSearch() { setEmptyItem(false); }

void AllCoursePlayBackViewControllerPad::addTopDecoration() {
    topLineView_ = ui::View::create(ui::Rect(0, 0, view()->bounds().size.width, 1));
    topLineView_->setBackgroundColor(ui::Color::lightGray().withAlpha(0.7));
    view()->addSubview(topLineView_);
}

// The lists and the tip must already be subviews of view(), because constraints between views need
// a common ancestor.
void AllCoursePlayBackViewControllerPad::layoutLists() {
    auto& host = *view();
    for (const auto& list : {courseListTB(), searchlistTb()}) {
        list->layer()->setCornerRadius(5);
        // The corner radius shapes the list's own layer; clipping is what cuts the rows at the
        // rounded corners.
        list->setClipsToBounds(true);
        list->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    // The 90 clears the filter bar, which ends at 30 + 40 = 70, and leaves a gap of 20. The search
    // list starts at 20 because the bar is hidden while that list shows.
    const std::map<std::string, double> metrics = {{"vpadding", 20}, {"sidepadding", 30}, {"padding", 90}};
    // The keys must match the bracketed names in the format strings exactly.
    const std::map<std::string, std::shared_ptr<ui::View>> views = {{"_courseListTB", courseListTB()},
                                                                     {"_searchlistTb", searchlistTb()}};
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all;
    for (const char* format : {"H:|-sidepadding-[_courseListTB]-sidepadding-|", "V:|-padding-[_courseListTB]-vpadding-|",
                               "H:|-sidepadding-[_searchlistTb]-sidepadding-|", "V:|-vpadding-[_searchlistTb]-0-|"}) {
        auto made = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(format, 0, metrics, views);
        all.insert(all.end(), made.begin(), made.end());
    }
    auto& tip = *tipLb();
    tip.setTranslatesAutoresizingMaskIntoConstraints(false);
    all.push_back(tip.centerXAnchor().constraintEqualToAnchor(host.centerXAnchor()));
    all.push_back(tip.centerYAnchor().constraintEqualToAnchor(host.centerYAnchor()));
    // Upper bounds, not fixed sizes: the tip takes its natural size up to 200 by 50.
    all.push_back(tip.widthAnchor().constraintLessThanOrEqualToConstant(200));
    all.push_back(tip.heightAnchor().constraintLessThanOrEqualToConstant(50));
    ui::LayoutConstraint::activateConstraints(all);
}

// A null package, or one without an id, still opens the detail, with an empty id. Without a
// navigation controller nothing is pushed.
void AllCoursePlayBackViewControllerPad::openSketchDetail(const std::shared_ptr<SketchTAVModel>& sketch) {
    auto detail = SketchDetailViewControllerForPad::create();
    detail->setSketchId(sketch ? sketch->sketchId().value_or("") : std::string());
    detail->setEnteryType(1);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(detail, true);
}

long AllCoursePlayBackViewControllerPad::tableViewNumberOfRowsInSection(ui::TableView& tableView, long) {
    return static_cast<long>(packagesOf(tableView).size());
}

ui::TableViewCellPtr AllCoursePlayBackViewControllerPad::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AllCoursePlayBackTableViewCellPad>(
        tableView.dequeueReusableCellWithIdentifier(kPadReplayCellId));
    if (!cell)
        cell = AllCoursePlayBackTableViewCellPad::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                              kPadReplayCellId);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& packages = packagesOf(tableView);
    const long count = static_cast<long>(packages.size());
    // An index outside the current rows skips the model instead of reading past the vector.
    if (indexPath.row >= 0 && indexPath.row < count) cell->setModel(packages[static_cast<std::size_t>(indexPath.row)]);
    // With 3 packages, rows 0 and 1 get a line and row 2 gets none, since it closes the block.
    cell->setHasLine(indexPath.row != count - 1);
    return cell;
}

void AllCoursePlayBackViewControllerPad::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::TableViewCell& cell,
                                                                                  const ui::IndexPath& indexPath) {
    auto row = dynamic_cast<AllCoursePlayBackTableViewCellPad*>(&cell);
    if (!row) return;
    const long count = static_cast<long>(packagesOf(tableView).size());
    // Tested first because a lone row is both first and last; the branches below would round just
    // one of its ends.
    if (count == 1) {
        row->setHasUpCornerRadius(true);
        row->setHasDownCornerRadius(true);
    } else if (indexPath.row == 0) {
        row->setHasUpCornerRadius(true);
    } else if (indexPath.row == count - 1) {
        row->setHasDownCornerRadius(true);
    }
}

std::optional<ui::Float> AllCoursePlayBackViewControllerPad::tableViewHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto& packages = packagesOf(tableView);
    // An index the rows do not cover takes no height.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(packages.size())) return 0;
    return staticCell()->getTotalHeightWithModel(packages[static_cast<std::size_t>(indexPath.row)]);
}

}  // namespace kvr
