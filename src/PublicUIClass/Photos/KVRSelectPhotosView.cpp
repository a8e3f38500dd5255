/*
 * Collects photos from the camera or the album up to a limit and shows them in a strip. bigPhotos_
 * holds the large pictures while photosDisplayView_ gets the thumbnails; one index must mean the
 * same photo in both, so each addition goes to both together. The strip reports its add button,
 * taps and deletions here, which open the action sheet, open the browser on bigPhotos_ or remove
 * an entry from it.
 */
#include "PublicUIClass/Photos/KVRSelectPhotosView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "KVRPhotoBrowser/KVRPhotoBrowser.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

void KVRSelectPhotosView::init() {
    ui::View::init();
    photosDisplayView_ = KVRSelectedPhotosDisplayView::initWithFrame(bounds());
    photosDisplayView_->setBackgroundColor(ui::Color::rgba(1, 1, 0));
    photosDisplayView_->setDelegate(std::weak_ptr<KVRSelectedPhotosDisplayViewDelegate>(sharedAs<KVRSelectPhotosView>()));
    addSubview(photosDisplayView_);
}

// The strip is made in init, so neither limit can be set before that.
void KVRSelectPhotosView::setMaxWidth(double w) {
    maxWidth_ = w;
    photosDisplayView_->setMaxWidth(w);
}

void KVRSelectPhotosView::setMaxHeight(double h) {
    maxHeight_ = h;
    photosDisplayView_->setMaxHeight(h);
}

void KVRSelectPhotosView::photosDisplayViewDidSelectItemAtAddBtn(KVRSelectedPhotosDisplayView&) {
    // Checked before the sheet opens, so no source is offered once the limit is reached.
    if (static_cast<std::int64_t>(bigPhotos_.size()) >= maximumOfSelected_) {
        SystemAlertView::create("提示", "最多只能选择" + std::to_string(maximumOfSelected_) + "张，请删除一些已选择后再试试",
                                "好的")
            ->show();
        return;
    }
    auto sheet = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        std::nullopt, std::weak_ptr<KVRActionSheetViewDelegate>(sharedAs<KVRSelectPhotosView>()), "取消", std::nullopt,
        {"拍照", "从相册选择"});
    sheet->setListTextColor(ui::Color::white(0.333));
    sheet->show();
}

void KVRSelectPhotosView::actionSheetClickedButtonAtIndex(KVRActionSheetView&, std::int64_t index) {
    // Indices 1 and 2 stand for the two other titles in the order given to the sheet; any other
    // index does nothing.
    if (index == 1) openCamera();
    else if (index == 2) openAlbum();
}

// Climbs the superviews to the first one whose next responder is a controller. The result is null
// while the view is in no controller's hierarchy.
std::shared_ptr<ui::ViewController> KVRSelectPhotosView::viewController() const {
    for (auto v = superview(); v; v = v->superview())
        if (auto vc = std::dynamic_pointer_cast<ui::ViewController>(v->nextResponder())) return vc;
    return nullptr;
}

void KVRSelectPhotosView::openCamera() {
    // Permission is checked first, then the hardware; each failure shows its own message and ends
    // the attempt.
    if (!RVImageHelper::isOpenCameraPermissions()) {
        BaseHelper::cameraAccessPrompt(std::nullopt);
        return;
    }
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) {
        SystemAlertView::create("温馨提示", "该设备没有照相机", "确定")->show();
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(sharedAs<KVRSelectPhotosView>()));
    // The user may crop the shot; the result keeps the photo as taken.
    picker->setAllowsEditing(true);
    picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    picker->setMediaTypes({ui::ImagePickerController::kMediaTypeImage});
    if (auto vc = viewController()) vc->presentViewControllerAnimatedCompletion(picker, true, nullptr);
}

void KVRSelectPhotosView::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                            const ui::ImagePickerMediaInfo& info) {
    // A shot brings no separate thumbnail, so the same image goes to both sides. The picker closes
    // even when no image came.
    if (info.originalImage) {
        bigPhotos_.push_back(info.originalImage);
        photosDisplayView_->addPhotos({info.originalImage});
    }
    picker.dismissViewControllerAnimatedCompletion(true);
}

void KVRSelectPhotosView::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimatedCompletion(true);
}

void KVRSelectPhotosView::openAlbum() {
    auto picker = KVRImagePickerViewController::create();
    picker->setSelectImageDelegate(std::weak_ptr<KVRImagePickerViewControllerDelegate>(sharedAs<KVRSelectPhotosView>()));
    // Only the places left are offered: with a limit of 9 and 3 photos held, 6.
    picker->setMaxCountOfSelected(maximumOfSelected_ - static_cast<std::int64_t>(bigPhotos_.size()));
    picker->show();
}

void KVRSelectPhotosView::imagePickerViewControllerArrayOfAssetIsOriginal(KVRImagePickerViewController&,
                                                                          const std::vector<ui::PhotoAssetPtr>& assets,
                                                                          bool) {
    std::weak_ptr<KVRSelectPhotosView> weak = sharedAs<KVRSelectPhotosView>();
    // Pictures are read off the main queue so the interface stays responsive, then each pair is
    // added on the main queue, which keeps the order of the assets. A photo lacking either size is
    // skipped whole, or the indices of the two lists would drift apart.
    pf::dispatchAsyncGlobal([weak, assets] {
        for (const auto& asset : assets) {
            auto thumb = asset ? asset->thumbnail() : nullptr;
            auto full = asset ? asset->fullScreenImage() : nullptr;
            if (!thumb || !full) continue;
            pf::dispatchAsyncMain([weak, thumb, full] {
                auto self = weak.lock();
                if (!self) return;
                self->bigPhotos_.push_back(full);
                self->photosDisplayView_->addPhotos({thumb});
            });
        }
    });
}

void KVRSelectPhotosView::photosDisplayViewDidSelectItemAtIndex(KVRSelectedPhotosDisplayView& strip, std::int64_t index) {
    auto cell = strip.collectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(static_cast<long>(index), 0));
    auto key = ui::Application::shared().keyWindow();
    // The browser gets the cell's place in window coordinates. A cell scrolled out of sight is not
    // found, and the rectangle is then empty.
    const ui::Rect rect = cell && key ? cell->convertRectToView(cell->bounds(), key.get()) : ui::Rect{};
    auto browser = KVRPhotoBrowser::create();
    const double width = maxWidth_ > 0 ? maxWidth_ : frame().size.width;
    // A width of 320 gives (320 - 10) / 80 = 3.875, cut to 3.
    browser->setNumberOfItemsInSection(static_cast<std::int64_t>((width - 10) / 80));
    browser->setSpacingHorizontal(10);
    browser->setSpacingVertical(10);
    browser->setCurrentIndex(index);
    browser->setPhotos(bigPhotos_);
    browser->showInRect(rect);
}

void KVRSelectPhotosView::photosDisplayViewDeleteSelectItemAtIndex(KVRSelectedPhotosDisplayView&, std::int64_t index) {
    // Later pictures move down one place, as the strip's indices must too; an index out of range
    // is ignored.
    if (index >= 0 && index < static_cast<std::int64_t>(bigPhotos_.size())) bigPhotos_.erase(bigPhotos_.begin() + index);
}

}  // namespace kvr
