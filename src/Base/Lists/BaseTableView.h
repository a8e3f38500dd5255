#pragma once
// A base view that holds a table (made by the subclass) and drives its refresh.

#include <memory>

#include "Base/Screens/BaseView.h"
#include "Base/Refresh/TableRefreshOwner.h"

namespace ui {
class TableView;
}

namespace kvr {

class BaseTableView : public BaseView, public TableRefreshOwner {
public:
    static std::shared_ptr<BaseTableView> create(const ui::Rect& frame = {}) { return ui::make<BaseTableView>(frame); }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> table) { tableView_ = std::move(table); }

protected:
    explicit BaseTableView(const ui::Rect& frame) : BaseView(frame) {}
    std::shared_ptr<ui::TableView> refreshTableView() const override { return tableView_; }
    std::weak_ptr<TableRefreshOwner> weakRefreshOwner() override { return sharedAs<BaseTableView>(); }

private:
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace kvr
