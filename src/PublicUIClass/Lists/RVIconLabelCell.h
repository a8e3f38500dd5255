#pragma once

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

// A row with a circular icon, a bold title over a grey subtitle, and a disclosure arrow.
class RVIconLabelCell : public ui::TableViewCell {
public:
    static std::shared_ptr<RVIconLabelCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier) {
        return ui::make<RVIconLabelCell>(style, reuseIdentifier);
    }

    std::shared_ptr<ui::ImageView> iconImgView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::ImageView> arrowImgView;

protected:
    RVIconLabelCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initUI(const ui::Rect& rect);
};

}  // namespace kvr
