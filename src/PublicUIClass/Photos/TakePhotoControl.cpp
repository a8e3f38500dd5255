#include "PublicUIClass/Photos/TakePhotoControl.h"

#include "Base/Theme/UIColorCategory.h"

namespace kvr {

void TakePhotoControl::openImagePickerControllerWithSourceTypeInViewController(
    ui::ImagePickerController::SourceType source, const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen || !ui::ImagePickerController::isSourceTypeAvailable(source)) return;
    auto picker = ui::ImagePickerController::create();
    picker->setNavigationBarTintColor(UIColorCategory::colorWithHexadecimal("666666"));
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(sharedAs<TakePhotoControl>()));
    picker->setSourceType(source);
    screen->presentViewControllerAnimatedCompletion(picker, true, nullptr);
}

void TakePhotoControl::dismissimagePickerController(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimatedCompletion(true);
}

void TakePhotoControl::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                         const ui::ImagePickerMediaInfo& info) {
    dismissimagePickerController(picker);
    if (auto d = delegate_.lock()) d->takePhotoControlDidFinishPickingMediaWithInfo(*this, info);
}

void TakePhotoControl::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    dismissimagePickerController(picker);
}

}  // namespace kvr
