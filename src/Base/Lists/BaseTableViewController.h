#pragma once
// A base screen with a one-section plain table filled from dataSources; a row is as high
// as the cell the subclass makes for it.

#include <any>
#include <memory>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class BaseTableViewController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static std::shared_ptr<BaseTableViewController> create() { return ui::make<BaseTableViewController>(); }
    KVR_CLASS_NAME(BaseTableViewController)

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> table) { tableView_ = std::move(table); }
    std::vector<std::any>& dataSources() { return dataSources_; }
    void setDataSources(std::vector<std::any> data) { dataSources_ = std::move(data); }

    void viewDidLoad() override;
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    // Subclasses make the cells; the base has none.
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;

protected:
    BaseTableViewController() = default;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::any> dataSources_;
};

}  // namespace kvr
