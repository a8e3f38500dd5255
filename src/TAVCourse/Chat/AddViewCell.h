#pragma once
// One item of the plus panel: the picture as wide and as high as the cell is wide, the
// title along the bottom, black or, highlighted, in the theme colour.

#include <memory>

#include "Platform/UI/CollectionViewCell.h"
#include "TAVCourse/Chat/AddViewModel.h"

namespace ui {
class ImageView;
class Label;
}

namespace kvr {

class AddViewCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<AddViewCell> create(const ui::Rect& frame = {}) { return ui::make<AddViewCell>(frame); }

    const std::shared_ptr<AddViewModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<AddViewModel>& model);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void resetUI();
    void changeUI();
    void layoutSubviews() override;

protected:
    explicit AddViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<AddViewModel> model_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace kvr
