#include "Platform/UI/ImagePickerController.h"

#include <algorithm>
#include <mutex>

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {
struct ImagePickerDevice {
    std::shared_ptr<Image> library, camera;
    std::function<std::shared_ptr<Image>()> cameraSource;
};
std::mutex gImagePickerMutex;
ImagePickerDevice& imagePickerDevice() {
    static ImagePickerDevice device;
    return device;
}
constexpr Float kImagePickerBarHeight = 44;
}  // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                                       const ImagePickerMediaInfo&) {
    picker.dismissViewControllerAnimatedCompletion(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewControllerAnimatedCompletion(true);
}

void ImagePickerController::setLibraryPicture(std::shared_ptr<Image> picture) {
    std::lock_guard guard(gImagePickerMutex);
    imagePickerDevice().library = std::move(picture);
}

void ImagePickerController::setCameraPicture(std::shared_ptr<Image> picture) {
    std::lock_guard guard(gImagePickerMutex);
    imagePickerDevice().camera = std::move(picture);
}

void ImagePickerController::setCameraSource(std::function<std::shared_ptr<Image>()> source) {
    std::lock_guard guard(gImagePickerMutex);
    imagePickerDevice().cameraSource = std::move(source);
}

void ImagePickerController::resetDevice() {
    std::lock_guard guard(gImagePickerMutex);
    imagePickerDevice() = ImagePickerDevice{};
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    if (type != SourceType::Camera) return true;
    std::lock_guard guard(gImagePickerMutex);
    return imagePickerDevice().camera != nullptr || imagePickerDevice().cameraSource != nullptr;
}

bool ImagePickerController::pickPicture() {
    if (answered_) return false;
    std::shared_ptr<Image> picture;
    std::function<std::shared_ptr<Image>()> shoot;
    {
        std::lock_guard guard(gImagePickerMutex);
        picture = sourceType_ == SourceType::Camera ? imagePickerDevice().camera : imagePickerDevice().library;
        if (sourceType_ == SourceType::Camera && !picture) shoot = imagePickerDevice().cameraSource;
    }
    if (shoot) picture = shoot();
    if (!picture) return false;
    answered_ = true;
    // The delegate may release the picker while it answers.
    auto keep = sharedAs<ImagePickerController>();
    ImagePickerMediaInfo info{kMediaTypeImage, picture, nullptr};
    if (allowsEditing_) {
        const int side = std::min(picture->pixelWidth(), picture->pixelHeight());
        info.editedImage = picture->croppedToPixelRect({static_cast<Float>((picture->pixelWidth() - side) / 2),
                                                        static_cast<Float>((picture->pixelHeight() - side) / 2),
                                                        static_cast<Float>(side), static_cast<Float>(side)});
    }
    if (auto d = delegate())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    else
        dismissViewControllerAnimatedCompletion(true);
    return true;
}

void ImagePickerController::cancel() {
    if (answered_) return;
    answered_ = true;
    auto keep = sharedAs<ImagePickerController>();
    if (auto d = delegate())
        d->imagePickerControllerDidCancel(*this);
    else
        dismissViewControllerAnimatedCompletion(true);
}

void ImagePickerController::viewDidLoad() {
    view()->setBackgroundColor(Color{0, 0, 0, 1});
    const Color tint = barTint_.value_or(Color::whiteColor());
    cancelButton_ = Button::create();
    cancelButton_->setTitleForState(std::string("取消"), ControlStateNormal);
    cancelButton_->setTitleColorForState(tint, ControlStateNormal);
    std::weak_ptr<ImagePickerController> weak = sharedAs<ImagePickerController>();
    cancelButton_->addTargetActionForControlEvents(
        [weak](Control&) {
            if (auto self = weak.lock()) self->cancel();
        },
        ControlEventTouchUpInside);
    view()->addSubview(cancelButton_);
    pickButton_ = Button::create();
    pickButton_->setTitleForState(std::string(sourceType_ == SourceType::Camera ? "拍照" : "选取"), ControlStateNormal);
    pickButton_->setTitleColorForState(tint, ControlStateNormal);
    pickButton_->addTargetActionForControlEvents(
        [weak](Control&) {
            if (auto self = weak.lock()) self->pickPicture();
        },
        ControlEventTouchUpInside);
    view()->addSubview(pickButton_);
}

void ImagePickerController::viewDidLayoutSubviews() {
    const Rect bounds = view()->bounds();
    if (cancelButton_) cancelButton_->setFrame({0, 0, 80, kImagePickerBarHeight});
    if (pickButton_)
        pickButton_->setFrame({bounds.size.width / 2 - 40, bounds.size.height - kImagePickerBarHeight - 20, 80,
                               kImagePickerBarHeight});
}

}  // namespace ui
