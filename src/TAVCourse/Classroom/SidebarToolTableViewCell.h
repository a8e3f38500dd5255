#pragma once
// A tool row of the tablet side bar: one icon that shows the item's normal or selected
// picture.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
}

namespace kvr {

class SidebarItem;

class SidebarToolTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<SidebarToolTableViewCell> create(ui::TableViewCellStyle style, const std::string& reuseId) {
        return ui::make<SidebarToolTableViewCell>(style, reuseId);
    }

    void setItem(const std::shared_ptr<SidebarItem>& item);
    const std::shared_ptr<SidebarItem>& item() const { return item_; }
    // Shows one of the item's icons; the item itself is left as it is.
    void selectTooImageWithSelected(bool selected);
    const std::shared_ptr<ui::ImageView>& toolImageView() const { return toolImageView_; }

protected:
    SidebarToolTableViewCell(ui::TableViewCellStyle style, const std::string& reuseId)
        : ui::TableViewCell(style, reuseId) {}
    void init() override;

private:
    std::shared_ptr<SidebarItem> item_;
    std::shared_ptr<ui::ImageView> toolImageView_;
};

}  // namespace kvr
