#pragma once
// The table of every paged list: a pull-down header that reloads and a pull-up footer that
// loads the next page, never both at once.

#include <memory>

#include "Base/Refresh/RefreshEnds.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class RVRefreshTableView : public ui::TableView, public RefreshEnds {
public:
    static std::shared_ptr<RVRefreshTableView> create(const ui::Rect& frame = {},
                                                      ui::TableViewStyle style = ui::TableViewStyle::Plain) {
        return ui::make<RVRefreshTableView>(frame, style);
    }

protected:
    RVRefreshTableView(const ui::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {}
    std::shared_ptr<ui::ScrollView> refreshScrollView() const override {
        return std::const_pointer_cast<RVRefreshTableView>(sharedAs<RVRefreshTableView>());
    }
};

}  // namespace kvr
