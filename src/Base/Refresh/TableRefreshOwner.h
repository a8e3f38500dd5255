#pragma once
// The refresh drive of a list base that owns a table (a screen or a view). Beyond the list
// operations: ending a reload also clears the footer's no-more-data state, so the next page
// can be pulled again; hiding an end ends its refresh first; and the target forms, whose
// stored action runs through headerAction / footererAction.

#include <functional>
#include <memory>

#include "Base/Refresh/RefreshEnds.h"

namespace ui {
class TableView;
}

namespace kvr {

class TableRefreshOwner : public RefreshEnds {
public:
    void initDownPullRefreshWithTargetAction(Block action);
    void initUpPullRefreshWithTargetAction(Block action);
    void headerEndRefreshing() override;
    void hiddenTableViewHeader();
    void hiddenTableViewFooter();
    void showTableViewHeader() { showRefreshHeader(); }
    void showTableViewFooter() { showRefreshFooter(); }
    // The refreshing test, then the stored action (nothing without one).
    void headerAction();
    void footererAction();

protected:
    virtual std::shared_ptr<ui::TableView> refreshTableView() const = 0;
    std::shared_ptr<ui::ScrollView> refreshScrollView() const override;
    // This owner, held weakly by the installed actions.
    virtual std::weak_ptr<TableRefreshOwner> weakRefreshOwner() = 0;

private:
    Block headerAction_;
    Block footerAction_;
};

}  // namespace kvr
