#pragma once
// A row of the notes menu: the entry's text in white, centred, over a thin separator.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace kvr {

class MenuModel;

class MenuTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<MenuTableViewCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier) {
        return ui::make<MenuTableViewCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<MenuModel>& menuModel() const { return menuModel_; }
    // An empty name keeps what the reused row showed.
    void setMenuModel(std::shared_ptr<MenuModel> model);
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

protected:
    MenuTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void setUpUI();

    std::shared_ptr<MenuModel> menuModel_;
    std::shared_ptr<ui::View> lineView_;
};

}  // namespace kvr
