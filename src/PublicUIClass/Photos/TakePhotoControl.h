#pragma once
// Opens the system picture picker for a source from a given screen and hands the result
// to its delegate; the control itself is never shown.

#include <memory>

#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

class TakePhotoControl;

class TakePhotoControlDelegate {
public:
    virtual ~TakePhotoControlDelegate() = default;
    virtual void takePhotoControlDidFinishPickingMediaWithInfo(TakePhotoControl& control,
                                                               const ui::ImagePickerMediaInfo& info) = 0;
};

class TakePhotoControl : public ui::ViewController, public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<TakePhotoControl> create() { return ui::make<TakePhotoControl>(); }
    void setDelegate(const std::weak_ptr<TakePhotoControlDelegate>& d) { delegate_ = d; }
    // A source the device lacks opens nothing.
    void openImagePickerControllerWithSourceTypeInViewController(ui::ImagePickerController::SourceType source,
                                                                 const std::shared_ptr<ui::ViewController>& screen);
    void dismissimagePickerController(ui::ImagePickerController& picker);
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

protected:
    TakePhotoControl() = default;

private:
    std::weak_ptr<TakePhotoControlDelegate> delegate_;
};

}  // namespace kvr
