/*
 * Serves a single table from two optional values, a title and a list of row texts, with the
 * controller acting as the table's data source and delegate. init creates the table and
 * viewDidLoad puts it on screen. Each setter stores its value and reloads, so the callbacks read
 * the current state and keep no copy. A tap goes out through the weakly held delegate.
 */
#include "PublicUIClass/Menus/KVRPopViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {
constexpr long kCellLabelTag = 222;
const char* const kPopCellIdentifier = "KVRPopViewControllerCell";
}  // namespace

void KVRPopViewController::init() {
    ui::ViewController::init();
    tableView_ = ui::TableView::create(ui::Rect{}, ui::TableViewStyle::Plain);
    tableView_->setSeparatorInset(ui::EdgeInsets{0, 0.1, 0, 0.1});
    tableView_->setScrollEnabled(true);
    // The controller owns the table, and the table gets only weak pointers back, so neither keeps
    // the other alive.
    auto self = sharedAs<KVRPopViewController>();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setSeparatorColor(UIColorCategory::colorWithHexadecimal("dddddd"));
    BaseHelper::setExtraCellLineHidden(tableView_);
}

void KVRPopViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->addSubview(tableView_);
}

void KVRPopViewController::setTitleStr(std::optional<std::string> title) {
    titleStr_ = std::move(title);
    tableView_->reloadData();
}

// An absent list and an empty one both give zero rows.
void KVRPopViewController::setDataSource(std::optional<std::vector<std::string>> rows) {
    dataSource_ = std::move(rows);
    tableView_->reloadData();
}

// Both values are dropped without a reload: cells already built keep their text, while any row
// count asked for from now on is 0.
void KVRPopViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    titleStr_.reset();
    dataSource_.reset();
}

void KVRPopViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    tableView_->setFrame(view()->bounds());
    // The header label takes its width from the table's frame when it is built, so the reload has
    // to follow setFrame.
    tableView_->reloadData();
    tableView_->setSeparatorInset(ui::EdgeInsets{});
}

long KVRPopViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return dataSource_ ? static_cast<long>(dataSource_->size()) : 0;
}

ui::TableViewCellPtr KVRPopViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    // The label is added once, when the cell is created, and found again by its tag on reuse;
    // adding one each time would stack labels on a recycled cell.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kPopCellIdentifier);
    std::shared_ptr<ui::Label> label;
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kPopCellIdentifier);
        label = ui::Label::create(ui::Rect(0, 0, tableView.frame().size.width, kRowHeight));
        label->setTag(kCellLabelTag);
        label->setBackgroundColor(ui::Color::clear());
        label->setTextColor(ThemeColorHelper::barTitleTextColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        cell->addSubview(label);
    } else {
        label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(kCellLabelTag));
    }
    long row = indexPath.row;
    // The row is checked again because the list can be emptied after the table has counted its
    // rows. If the check fails, the cell is returned with its text unchanged.
    if (label && dataSource_ && row >= 0 && row < static_cast<long>(dataSource_->size()))
        label->setText((*dataSource_)[static_cast<std::size_t>(row)]);
    return cell;
}

std::optional<ui::Float> KVRPopViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<ui::Float> KVRPopViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    // An absent and an empty title both shrink the header from 50 to 0.000001, which takes no
    // visible room.
    return hasTitle() ? kRowHeight : 0.000001;
}

std::shared_ptr<ui::View> KVRPopViewController::tableViewViewForHeaderInSection(ui::TableView& tableView, long) {
    auto label = ui::Label::create(ui::Rect(0, 0, tableView.frame().size.width, kRowHeight));
    label->setBackgroundColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::gray());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(titleStr_.value_or(""));
    label->layer()->setBorderColor(UIColorCategory::colorWithHexadecimal("dddddd"));
    UIViewCategory::setBorderWithTopRightBottomLeft(*label, 0, 0, 0.5, 0);
    return label;
}

void KVRPopViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                    const ui::IndexPath&) {
    cell.setSeparatorInset(ui::EdgeInsets{});
}

void KVRPopViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // Deselecting first lets the highlight fade whether or not a delegate is still there to be
    // told.
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    if (auto d = delegate()) d->didSelectRowAtIndexPopViewController(indexPath.row, *this);
}

}  // namespace kvr
