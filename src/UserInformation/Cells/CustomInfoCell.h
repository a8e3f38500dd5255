#pragma once
// A pick-list row: title, the value beside it and a mark at the right edge.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CustomInfoCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CustomInfoCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier) {
        return ui::make<CustomInfoCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::ImageView>& accessoryImageView() const { return accessoryImageView_; }
    // 0 none, 1 chosen, 2 not chosen, 3 role switch; any other value keeps the last mark.
    std::int64_t infoCellAccessoryType() const { return infoCellAccessoryType_; }
    void setInfoCellAccessoryType(std::int64_t type);

    void layoutSubviews() override;

protected:
    CustomInfoCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subTitleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::ImageView> accessoryImageView_;
    std::int64_t infoCellAccessoryType_ = 0;
};

}  // namespace kvr
