#pragma once
// One square tool button of the phone classroom's side column.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
}

namespace kvr {

class SidebarItem;

class SideToolCell_iPhone : public ui::TableViewCell {
public:
    static constexpr const char* kSideToolCellId = "SideToolCell_iPhone";
    static std::shared_ptr<SideToolCell_iPhone> create(ui::TableViewCellStyle style, const std::string& reuseId) {
        return ui::make<SideToolCell_iPhone>(style, reuseId);
    }

    // The item's selected icon when it is selected, else its normal icon.
    void setItem(const std::shared_ptr<SidebarItem>& item);
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::ImageView>& toolImageView() const { return toolImageView_; }

    void layoutSubviews() override;

protected:
    SideToolCell_iPhone(ui::TableViewCellStyle style, const std::string& reuseId) : ui::TableViewCell(style, reuseId) {}
    void init() override;

private:
    std::shared_ptr<ui::View> bgView_, line_;
    std::shared_ptr<ui::ImageView> toolImageView_;
};

}  // namespace kvr
