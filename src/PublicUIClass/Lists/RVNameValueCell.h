#pragma once
// A settings row 44 points high across the screen: a bold name on the left, a grey value
// ending just before a disclosure arrow.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class RVNameValueModel;

class RVNameValueCell : public ui::TableViewCell {
public:
    static std::shared_ptr<RVNameValueCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier) {
        return ui::make<RVNameValueCell>(style, reuseIdentifier);
    }

    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;
    std::shared_ptr<ui::ImageView> arrowImgView;

    const std::shared_ptr<RVNameValueModel>& nameValModel() const { return nameValModel_; }
    void setNameValModel(const std::shared_ptr<RVNameValueModel>& model);

protected:
    RVNameValueCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initUI(const ui::Rect& rect);
    std::shared_ptr<RVNameValueModel> nameValModel_;
};

}  // namespace kvr
