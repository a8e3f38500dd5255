#pragma once
// One icon of the icon grid: a 45-point icon, a small red flag on its corner and a title
// of at most two lines under it.

#include <memory>
#include <string>

#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class RVIconCollectionCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<RVIconCollectionCell> create(const ui::Rect& frame) {
        return ui::make<RVIconCollectionCell>(frame);
    }

    const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
    const std::shared_ptr<ui::ImageView>& flagImgView() const { return flagImgView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

    // Sets the title, fits the label to it (two lines at most) at the cell's width.
    void updateNameLabel(const std::string& text);

protected:
    explicit RVIconCollectionCell(const ui::Rect& frame) : CollectionViewCell(frame), createdFrame_(frame) {}
    void init() override;

private:
    ui::Rect createdFrame_;
    std::shared_ptr<ui::ImageView> iconImgView_;
    std::shared_ptr<ui::ImageView> flagImgView_;
    std::shared_ptr<ui::Label> nameLabel_;
};

}  // namespace kvr
