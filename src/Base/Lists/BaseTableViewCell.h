#pragma once
// A table cell with the screen's hook names (a subclass calls them itself) and the size it
// was made with. The plain form takes no selection style; the styled form keeps the
// platform's defaults.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace kvr {

class BaseTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<BaseTableViewCell> create();
    static std::shared_ptr<BaseTableViewCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                           const std::string& reuseIdentifier) {
        return ui::make<BaseTableViewCell>(style, reuseIdentifier);
    }

    ui::Size viewSize() const { return viewSize_; }
    void setViewSize(ui::Size size) { viewSize_ = size; }

    virtual void createFields() {}
    virtual void createViews() {}
    virtual void createEvents() {}

protected:
    BaseTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    // The plain initialiser's part: records the size and turns selection colouring off.
    void initPlain();

private:
    ui::Size viewSize_;
};

}  // namespace kvr
