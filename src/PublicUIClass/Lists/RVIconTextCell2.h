#pragma once
// The compact icon-text row: avatar with an unread badge, title, time and emoji subtitle;
// the caller fills the views.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class Glyphet;
class NumberCircle;

class RVIconTextCell2 : public ui::TableViewCell {
public:
    static std::shared_ptr<RVIconTextCell2> initWithStyleReuseIdentifierCellHeight(ui::TableViewCellStyle style,
                                                                                  const std::string& reuseIdentifier,
                                                                                  ui::Float cellHeight) {
        return ui::make<RVIconTextCell2>(style, reuseIdentifier, cellHeight);
    }

    ui::Float cellHeight() const { return cellHeight_; }
    std::shared_ptr<ui::ImageView> iconImgView;
    std::shared_ptr<NumberCircle> numberCircle;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<Glyphet> subTitleLabel;

protected:
    RVIconTextCell2(ui::TableViewCellStyle style, const std::string& reuseIdentifier, ui::Float cellHeight)
        : TableViewCell(style, reuseIdentifier), cellHeight_(cellHeight) {}
    void init() override;

private:
    ui::Float cellHeight_;
};

}  // namespace kvr
