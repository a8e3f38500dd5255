#include "Base/Lists/BaseTableViewController.h"

#include "Platform/UI/View.h"

namespace kvr {

void BaseTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    tableView_ = ui::TableView::create({{0, 0}, screenSize()}, ui::TableViewStyle::Plain);
    auto self = sharedAs<BaseTableViewController>();
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    view()->addSubview(tableView_);
}

long BaseTableViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

long BaseTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSources_.size());
}

ui::TableViewCellPtr BaseTableViewController::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
}

std::optional<ui::Float> BaseTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
    return cell ? cell->frame().size.height : 0;
}

}  // namespace kvr
