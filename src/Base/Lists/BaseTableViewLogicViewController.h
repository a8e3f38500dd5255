#pragma once
// A logic screen that owns a table (made by the subclass and added to the view before the
// refresh is installed) and drives its reload and next-page refresh.

#include <memory>

#include "Base/Refresh/TableRefreshOwner.h"
#include "Base/Screens/BaseLogicViewController.h"

namespace ui {
class TableView;
}

namespace kvr {

class BaseTableViewLogicViewController : public BaseLogicViewController, public TableRefreshOwner {
public:
    static std::shared_ptr<BaseTableViewLogicViewController> create() {
        return ui::make<BaseTableViewLogicViewController>();
    }
    KVR_CLASS_NAME(BaseTableViewLogicViewController)

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> table) { tableView_ = std::move(table); }

protected:
    BaseTableViewLogicViewController() = default;
    std::shared_ptr<ui::TableView> refreshTableView() const override { return tableView_; }
    std::weak_ptr<TableRefreshOwner> weakRefreshOwner() override {
        return sharedAs<BaseTableViewLogicViewController>();
    }

private:
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace kvr
