/*
 * Declares the photo grid and the delegate through which it reports. The view is its own
 * collection view's data source and delegate and also the delegate of its cells, so touches come
 * in here, change the list or the edit flag, and go out as delegate calls. The limits for the size
 * are only stored by their setters, so set them before addPhotos or call updateViewSize
 * afterwards.
 */
#pragma once
// The chosen photos as a grid of 70-point thumbnails ending with the add cell. It sizes
// itself (and its container) to its rows within a maximum width and height after every
// change and reports the size; a long press starts edit mode, where badges delete photos.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "KVRSelectedPhotosDisplayView/KVREditablePhotoCollectionViewCell.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"

namespace kvr {

class KVRSelectedPhotosDisplayView;

// The methods have empty bodies, so an implementer overrides only those it needs. Indexes count
// photos from 0 and match positions in photos().
class KVRSelectedPhotosDisplayViewDelegate {
public:
    virtual ~KVRSelectedPhotosDisplayViewDelegate() = default;
    // Sent at the end of updateViewSize, even when the size comes out the same as before.
    virtual void photosDisplayViewViewSizeChanged(KVRSelectedPhotosDisplayView& strip, ui::Size size) {
        (void)strip, (void)size;
    }
    // Not sent for a tap made in edit mode, which just ends that mode.
    virtual void photosDisplayViewDidSelectItemAtIndex(KVRSelectedPhotosDisplayView& strip, std::int64_t index) {
        (void)strip, (void)index;
    }
    virtual void photosDisplayViewDidSelectItemAtAddBtn(KVRSelectedPhotosDisplayView& strip) { (void)strip; }
    // Sent after the photo has left the list, with the index it had before; a delegate keeping a
    // parallel list can erase at that index.
    virtual void photosDisplayViewDeleteSelectItemAtIndex(KVRSelectedPhotosDisplayView& strip, std::int64_t index) {
        (void)strip, (void)index;
    }
};

class KVRSelectedPhotosDisplayView : public ui::View,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegateFlowLayout,
                                     public KVREditablePhotoCollectionViewCellDelegate {
public:
    // A picture, or the path of a picture file inside the app's home.
    using Photo = std::variant<std::shared_ptr<ui::Image>, std::string>;
    // Serves both as the value of the closing list entry and as the name of the bundle picture
    // drawn for it.
    static constexpr const char* kAddEntry = "icon_addPhoto";

    static std::shared_ptr<KVRSelectedPhotosDisplayView> initWithFrame(const ui::Rect& frame) {
        return ui::make<KVRSelectedPhotosDisplayView>(frame);
    }

    void addPhotos(const std::vector<Photo>& photos);
    // Columns that fit the maximum width, or the present width when no maximum is set; can be 0.
    std::int64_t maxNumberOfItemsInSection() const;
    // Rows of the grid (the add cell counted); not the data source's section count.
    using ui::CollectionViewDataSource::numberOfSectionsInCollectionView;
    // Having the same name, this overload would hide the inherited one that takes a collection
    // view if it were not for the using line above.
    std::int64_t numberOfSectionsInCollectionView() const;
    void updateViewSize();
    // The photos, without the add entry.
    std::vector<Photo> photos() const { return {dataSource_.begin(), dataSource_.end() - 1}; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return photoCollectionView_; }
    bool collectionViewEditing() const { return editing_; }
    // Sets the flag only; cells show the new mode when they are next configured, for example after
    // a reload of collectionView().
    void setCollectionViewEditing(bool on) { editing_ = on; }
    // Zero or less means no maximum, here and for the height.
    void setMaxWidth(double w) { maxWidth_ = w; }
    void setMaxHeight(double h) { maxHeight_ = h; }
    void setDelegate(const std::weak_ptr<KVRSelectedPhotosDisplayViewDelegate>& d) { delegate_ = d; }

    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void photoCollectionViewCellDelBtnClicked(KVREditablePhotoCollectionViewCell& cell, ui::Button& button) override;
    void photoCollectionViewCellLongpress(KVREditablePhotoCollectionViewCell& cell) override;

protected:
    explicit KVRSelectedPhotosDisplayView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::CollectionView> photoCollectionView_;
    // Starts with the add entry and never loses it: addPhotos inserts before it and deletion
    // refuses the last row. Code using end() - 1 depends on the list never being empty.
    std::vector<Photo> dataSource_{std::string(kAddEntry)};
    bool editing_ = false;
    double maxWidth_ = 0, maxHeight_ = 0;
    // Weak, so the strip does not keep its delegate alive; it is locked anew for each report, and
    // a delegate that is gone is skipped.
    std::weak_ptr<KVRSelectedPhotosDisplayViewDelegate> delegate_;
};

}  // namespace kvr
