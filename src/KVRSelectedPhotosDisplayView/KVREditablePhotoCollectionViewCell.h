#pragma once
// A cell of the selected-photos strip: the photo, and in edit mode a delete badge over its
// top-right corner and a wobble. A long press asks the strip to start editing.

#include <memory>

#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class Button;
class Image;
class ImageView;
}  // namespace ui

namespace kvr {

class KVREditablePhotoCollectionViewCell;

class KVREditablePhotoCollectionViewCellDelegate {
public:
    virtual ~KVREditablePhotoCollectionViewCellDelegate() = default;
    virtual void photoCollectionViewCellDelBtnClicked(KVREditablePhotoCollectionViewCell& cell, ui::Button& button) = 0;
    virtual void photoCollectionViewCellLongpress(KVREditablePhotoCollectionViewCell& cell) = 0;
};

// "KVRSelectedPhotosDisplayView.bundle/images/<name>", the screen's scale first.
std::shared_ptr<ui::Image> loadImageFromZSelectedPhotosDisplayerBundleWithName(const std::string& name);

class KVREditablePhotoCollectionViewCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<KVREditablePhotoCollectionViewCell> create(const ui::Rect& frame = {}) {
        return ui::make<KVREditablePhotoCollectionViewCell>(frame);
    }
    void setDelegate(const std::weak_ptr<KVREditablePhotoCollectionViewCellDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::ImageView>& photoView() const { return photoView_; }
    const std::shared_ptr<ui::Button>& delBtn();
    bool editing() const { return editing_; }
    void setEditing(bool on);
    bool isWobbling() const;
    void layoutSubviews() override;

protected:
    explicit KVREditablePhotoCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::weak_ptr<KVREditablePhotoCollectionViewCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> photoView_;
    std::shared_ptr<ui::Button> delBtn_;
    bool editing_ = false;
};

}  // namespace kvr
