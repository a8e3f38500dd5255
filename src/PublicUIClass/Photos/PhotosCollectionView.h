/*
 * Declares the grid and the interface through which it reports to its owner. The grid acts as
 * delegate of the pickers, the viewer and the action sheet it works with, so their results come
 * straight back to the list of photos it holds. A photo is either a picture in memory or a model
 * whose thumbnail is loaded by URL, and both kinds share that list and its order. The plain
 * setters do not redraw, so call setUpView after changing a limit on a grid already shown.
 */
#pragma once
// A small grid of chosen pictures with an add slot: pictures from the album picker (up to
// the grid's limit minus what it holds) or the camera, fixed-size thumbnails in rows, a
// delete badge, and a tap opens the zooming viewer (where a picture can be deleted too).
// The grid fits its height to its rows and tells its owner after every rebuild.

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "KVRActionSheetView/KVRActionSheetView.h"
#include "KVRImagePicker/Main/KVRImagePickerViewController.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/ImageViewers/BaseImageViewer.h"

namespace ui {
class Button;
class Image;
class ImageView;
class ViewController;
}  // namespace ui

namespace kvr {

class ImageModel;
class PhotosCollectionView;

// The method has an empty body, so an owner overrides it only if it needs to react, for instance
// by moving the views below the grid when its height changes.
class PhotosCollectionViewDelegate {
public:
    virtual ~PhotosCollectionViewDelegate() = default;
    virtual void completeUpdateUI(PhotosCollectionView& grid) { (void)grid; }
};

class PhotosCollectionView : public ui::View,
                             public ui::ImagePickerControllerDelegate,
                             public KVRImagePickerViewControllerDelegate,
                             public BaseImageViewerDelegate,
                             public KVRActionSheetViewDelegate {
public:
    using Photo = std::variant<std::shared_ptr<ui::Image>, std::shared_ptr<ImageModel>>;
    // Added to a photo's index to form the tag of its delete button, and subtracted again on a
    // press. It keeps those tags apart from the cells' own, which are bare indexes from 0.
    static constexpr long kDeleteTagBase = 900011;
    // Negative, so it cannot equal a photo index or a delete tag.
    static constexpr long kAddSlotTag = -9214;

    // Long-press variant: it passes false for showDel, so an editable grid shows its delete button
    // only after a long press.
    static std::shared_ptr<PhotosCollectionView> initWithFramePaddingPhotoSizeIsEditIsAddIcon(
        const ui::Rect& frame, double padding, ui::Size photoSize, bool isEdit, bool isAddIcon) {
        return ui::make<PhotosCollectionView>(frame, padding, photoSize, isEdit, false, isAddIcon);
    }
    // With showDel true, the cells of an editable grid carry a delete badge from the start. It has
    // no effect when isEdit is false.
    static std::shared_ptr<PhotosCollectionView> initWithFramePaddingPhotoSizeIsEditShowDelImmediIsAddIcon(
        const ui::Rect& frame, double padding, ui::Size photoSize, bool isEdit, bool showDel, bool isAddIcon) {
        return ui::make<PhotosCollectionView>(frame, padding, photoSize, isEdit, showDel, isAddIcon);
    }

    void setUpView();
    // A reference to the live list. Adding or deleting a photo changes it and can invalidate
    // iterators, so copy it before making such calls in a loop.
    const std::vector<Photo>& resultPhotos() const { return resultPhotos_; }
    void setResultPhotos(std::vector<Photo> photos);
    void cleanResult();
    void completeUpdateUI();
    void capturePhotoFromAlbum();
    void capturePhotoFromCamera();
    std::shared_ptr<ui::ViewController> currentViewController() const;
    void addImageTap();
    void imgViewTap(const std::shared_ptr<ui::ImageView>& cell);
    void longTap(const std::shared_ptr<ui::ImageView>& cell);
    void showDelButton(const std::shared_ptr<ui::View>& cell);
    void delBtnClicked(ui::Button& button);
    std::shared_ptr<ui::Button> getDeleBtnWithFrame(const ui::Rect& frame);
    // A picture fitted into 1000 x 1000 points, as every added picture is kept.
    static std::shared_ptr<ui::Image> storedPicture(const std::shared_ptr<ui::Image>& image);

    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void imagePickerViewControllerArrayOfAssetIsOriginal(KVRImagePickerViewController& picker,
                                                         const std::vector<ui::PhotoAssetPtr>& assets,
                                                         bool isOriginal) override;
    void delBtnClickedIndex(BaseImageViewer& viewer, std::int64_t index) override;
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    // Row numbers start at 0, unlike the action sheet's button indexes.
    void didSelectRowAtIndexPopViewController(long row);

    std::int64_t maxShowPhoto() const { return maxShowPhoto_; }
    // Takes effect at the next setUpView, and photos beyond a lower limit are not removed.
    void setMaxShowPhoto(std::int64_t n) { maxShowPhoto_ = n; }
    bool isShowNavigationBar() const { return isShowNavigationBar_; }
    void setIsShowNavigationBar(bool on) { isShowNavigationBar_ = on; }
    std::shared_ptr<PhotosCollectionViewDelegate> viewControllerDelegate() const { return delegate_.lock(); }
    // Held weakly, so an owner that also holds the grid does not form a cycle with it. Once the
    // owner is gone, reports are skipped.
    void setViewControllerDelegate(const std::weak_ptr<PhotosCollectionViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::Button>& cameraButton() const { return cameraButton_; }
    // Null until the first long press creates the button.
    const std::shared_ptr<ui::Button>& delButton() const { return delButton_; }
    // Null until a photo is first tapped, then the viewer of the latest tap, even after it has
    // closed.
    const std::shared_ptr<BaseImageViewer>& lastViewer() const { return viewer_; }

protected:
    // The cell size has to be known before init runs, because init sizes the camera button from
    // it.
    PhotosCollectionView(const ui::Rect& frame, double padding, ui::Size photoSize, bool isEdit, bool showDel,
                         bool isAddIcon)
        : ui::View(frame), padding_(padding), photoSize_(photoSize), isEdit_(isEdit), isShowDel_(showDel),
          isAddIcon_(isAddIcon) {}
    void init() override;

private:
    double padding_;
    ui::Size photoSize_;
    bool isEdit_, isShowDel_, isAddIcon_;
    // The single source for the layout: a cell's tag is its photo's position here.
    std::vector<Photo> resultPhotos_;
    // At the default of 0 no add slot appears, since no count is below 0.
    std::int64_t maxShowPhoto_ = 0;
    bool isShowNavigationBar_ = false;
    std::weak_ptr<PhotosCollectionViewDelegate> delegate_;
    std::shared_ptr<ui::Button> cameraButton_, delButton_;
    std::shared_ptr<BaseImageViewer> viewer_;
    std::int64_t selectIndex_ = 0;
};

}  // namespace kvr
