/*
 * Loading the screen builds a crop view only if a picture was set beforehand, then adds the tool
 * bar. The bar's tap leads to submitAction, which asks the crop view for the cut picture, passes
 * it on and leaves the screen.
 */
#include "UserInformation/Avatar/ZNImageEditViewController.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "UserInformation/Avatar/ImageCropView.h"
#include "UserInformation/Avatar/ZNImageCropperViewController.h"

namespace kvr {

void ZNImageEditViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("移动缩放");
    view()->setBackgroundColor(ui::Color{0, 0, 0, 1});
    const ui::Rect bounds = view()->bounds();
    if (editImage_) {
        // Above the tool bar, centred on the screen's view.
        imageCropper_ = ImageCropView::create({0, 0, bounds.size.width, bounds.size.height - 44}, editImage_, kLargestSize);
        imageCropper_->setForbidsScaling(true);
        imageCropper_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        auto layer = imageCropper_->imageView()->layer();
        layer->setShadowColor(ui::Color{0, 0, 0, 1});
        layer->setShadowRadius(3);
        layer->setShadowOpacity(0.8);
        layer->setShadowOffset({1, 1});
        view()->addSubview(imageCropper_);
    }
    // The bar sits in this screen's own view, so a strong reference in its action could make the
    // screen keep itself alive; the weak one is locked only for the tap.
    std::weak_ptr<ZNImageEditViewController> weak = sharedAs<ZNImageEditViewController>();
    view()->addSubview(ZNImageCropperViewController::submitToolbar(bounds, [weak] {
        if (auto self = weak.lock()) self->submitAction();
    }));
}

void ZNImageEditViewController::submitAction() {
    if (resultBlock_ && imageCropper_) {
        auto block = resultBlock_;
        block(imageCropper_->croppedImage());
    }
    // Leaves even when there was no picture or no block to call.
    popViewController();
}

}  // namespace kvr
