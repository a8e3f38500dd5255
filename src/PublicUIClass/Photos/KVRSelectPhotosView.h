/*
 * Declares a view that is its own delegate for the thumbnail strip, an action sheet, the album
 * picker and the camera picker, so the answers of all four reach one object and can share its
 * state. That state is the strip, the list of big pictures, two size limits and the count limit.
 * Callers create it through initWithFrame and set the limits afterwards, since the constructor
 * takes only a frame.
 */
#pragma once
// Gathers up to a set number of photos from the camera or the album into the selected-
// photos strip, keeps a full-size picture for each, and opens the window photo browser on
// a tapped thumbnail.

#include <cstdint>
#include <memory>
#include <vector>

#include "KVRActionSheetView/KVRActionSheetView.h"
#include "KVRImagePicker/Main/KVRImagePickerViewController.h"
#include "KVRSelectedPhotosDisplayView/KVRSelectedPhotosDisplayView.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/View.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace kvr {

class KVRSelectPhotosView : public ui::View,
                            public KVRSelectedPhotosDisplayViewDelegate,
                            public KVRActionSheetViewDelegate,
                            public KVRImagePickerViewControllerDelegate,
                            public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<KVRSelectPhotosView> initWithFrame(const ui::Rect& frame) {
        return ui::make<KVRSelectPhotosView>(frame);
    }
    void setMaxWidth(double w);
    void setMaxHeight(double h);
    std::int64_t maximumOfSelected() const { return maximumOfSelected_; }
    // Stores the number only: pictures already held are not trimmed to a lower limit, and nothing
    // is redrawn.
    void setMaximumOfSelected(std::int64_t n) { maximumOfSelected_ = n; }
    // Returns the live list by reference, so a caller that needs it to stay the same while photos
    // are added or deleted must copy it.
    const std::vector<std::shared_ptr<ui::Image>>& bigPhotos() const { return bigPhotos_; }
    const std::shared_ptr<KVRSelectedPhotosDisplayView>& photosDisplayView() const { return photosDisplayView_; }

    void openCamera();
    void openAlbum();
    std::shared_ptr<ui::ViewController> viewController() const;

    void photosDisplayViewDidSelectItemAtIndex(KVRSelectedPhotosDisplayView& strip, std::int64_t index) override;
    void photosDisplayViewDidSelectItemAtAddBtn(KVRSelectedPhotosDisplayView& strip) override;
    void photosDisplayViewDeleteSelectItemAtIndex(KVRSelectedPhotosDisplayView& strip, std::int64_t index) override;
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    void imagePickerViewControllerArrayOfAssetIsOriginal(KVRImagePickerViewController& picker,
                                                         const std::vector<ui::PhotoAssetPtr>& assets,
                                                         bool isOriginal) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

protected:
    // Protected, so outside code has to go through initWithFrame and gets an object under shared
    // ownership.
    explicit KVRSelectPhotosView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<KVRSelectedPhotosDisplayView> photosDisplayView_;
    std::vector<std::shared_ptr<ui::Image>> bigPhotos_;
    double maxWidth_ = 0, maxHeight_ = 0;
    // The limit is 0 until setMaximumOfSelected is called.
    std::int64_t maximumOfSelected_ = 0;
};

}  // namespace kvr
