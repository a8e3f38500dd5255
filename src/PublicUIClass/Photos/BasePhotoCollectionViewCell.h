#pragma once
// The thumbnail cell of the URL photo grid (one picture record shown by its thumbnail
// address), the grid's collection view class and a ready-made layout of its geometry.

#include <memory>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewFlowLayout.h"

namespace ui {
class ImageView;
}

namespace kvr {

class ImageModel;

class BasePhotoCollectionViewCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<BasePhotoCollectionViewCell> create(const ui::Rect& frame = {}) {
        return ui::make<BasePhotoCollectionViewCell>(frame);
    }
    const std::shared_ptr<ui::ImageView>& thumbImageView();
    void setThumbImageView(std::shared_ptr<ui::ImageView> view) { thumbImageView_ = std::move(view); }
    const std::shared_ptr<ImageModel>& imageModel() const { return imageModel_; }
    void setImageModel(const std::shared_ptr<ImageModel>& model);
    void setupCell();

protected:
    explicit BasePhotoCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> thumbImageView_;
    std::shared_ptr<ImageModel> imageModel_;
};

class GridPhotoCollectionViewFlowLayout : public ui::CollectionViewFlowLayout {
public:
    static std::shared_ptr<GridPhotoCollectionViewFlowLayout> create() { return ui::make<GridPhotoCollectionViewFlowLayout>(); }

protected:
    GridPhotoCollectionViewFlowLayout() = default;
    void init() override;
};

}  // namespace kvr
