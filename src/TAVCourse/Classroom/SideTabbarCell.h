#pragma once
// A row of the side tab bar: a 52-point icon over a caption, with a red unread dot at the
// icon's top-right. The selected state lives in the item; the cell mirrors it.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace kvr {

class SideTabbarItem;

class SideTabbarCell : public ui::TableViewCell {
public:
    static const ui::Color& normalTitleColor();
    static const ui::Color& selectedTitleColor();

    static std::shared_ptr<SideTabbarCell> create() { return ui::make<SideTabbarCell>(); }

    // Keeps the item, sets both icons and the caption; the selected state is not applied.
    void setDataWithItem(const std::shared_ptr<SideTabbarItem>& item);
    void setTitle(const std::string& title);
    // Flips the item's state, or sets it; then the icon and caption show it.
    void setSelected();
    void setSelected(bool on);
    void setNoReadMsg(long count);

    const std::shared_ptr<SideTabbarItem>& tabbarItem() const { return tabbarItem_; }
    const std::shared_ptr<ui::Button>& iconButton() const { return iconButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& frontView() const { return frontView_; }
    const std::shared_ptr<ui::Button>& dotView() const { return dotView_; }

    void layoutSubviews() override;

protected:
    SideTabbarCell() : TableViewCell(ui::TableViewCellStyle::Default, "SideTabbarCell") {}
    void init() override;

private:
    void applySelected();

    std::shared_ptr<SideTabbarItem> tabbarItem_;
    std::shared_ptr<ui::Button> iconButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> frontView_;
    std::shared_ptr<ui::Button> dotView_;
};

}  // namespace kvr
