/*
 * Draws the grid from resultPhotos_: each change to that list is followed by setUpView, which
 * throws away the image views, lays out new ones, fits the height and tells the delegate. View
 * tags tie cells to the list, a cell carrying its photo's index and a delete button that index
 * plus kDeleteTagBase. Album photos are decoded on a background queue and join the list on the
 * main queue, while camera photos join it directly in the picker's callback.
 */
#include "PublicUIClass/Photos/PhotosCollectionView.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Model/ImageModel.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
// Applied to album and camera pictures. Those passed to setResultPhotos are kept as given.
constexpr ui::Size kStoredPictureBox{1000, 1000};
}  // namespace

void PhotosCollectionView::init() {
    ui::View::init();
    cameraButton_ = ui::Button::create({0, 0, photoSize_.width, photoSize_.height});
    cameraButton_->setBackgroundImageForState(BaseHelper::themeImageWithImageName("camera_new"), ui::ControlStateNormal);
    // The grid owns the button and the button owns the recognizer, so a strong capture here would
    // form a cycle and the grid would never be freed.
    std::weak_ptr<PhotosCollectionView> weak = sharedAs<PhotosCollectionView>();
    cameraButton_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->addImageTap();
    }));
    addSubview(cameraButton_);
}

// Null in gives null out, so the camera callback can test the result before adding it.
std::shared_ptr<ui::Image> PhotosCollectionView::storedPicture(const std::shared_ptr<ui::Image>& image) {
    return image ? BaseHelper::imageCompressForSizeTargetSize(image, kStoredPictureBox) : nullptr;
}

void PhotosCollectionView::setResultPhotos(std::vector<Photo> photos) {
    resultPhotos_ = std::move(photos);
    setUpView();
}

void PhotosCollectionView::cleanResult() {
    resultPhotos_.clear();
    setUpView();
}

// Called at the end of every setUpView. A delegate that calls setResultPhotos or cleanResult from
// here starts another rebuild inside the current one.
void PhotosCollectionView::completeUpdateUI() {
    if (auto d = delegate_.lock()) d->completeUpdateUI(*this);
}

void PhotosCollectionView::setUpView() {
    // Loops over a copy, because removal changes the subview list. Only image views go, the add
    // slot among them, so the camera button and the shared delete button survive a rebuild.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(subviews()))
        if (std::dynamic_pointer_cast<ui::ImageView>(v)) v->removeFromSuperview();
    const ui::Float w = photoSize_.width, h = photoSize_.height, p = static_cast<ui::Float>(padding_);
    const auto n = static_cast<std::int64_t>(resultPhotos_.size());
    // Is 1 when the add slot needs a place of its own, so that the row count below makes room for
    // it.
    const std::int64_t a = isAddIcon_ && n < maxShowPhoto_ ? 1 : 0;
    // The camera button stands in for the first cell while the grid is empty.
    cameraButton_->setHidden(n != 0);
    // Each cell is counted with its gap: width 320 with 75 point cells and a gap of 5 gives 320 /
    // 80 = 4 columns. The test avoids dividing by zero, and 0 columns lays out no cells.
    const std::int64_t c = w + p > 0 ? static_cast<std::int64_t>(std::floor(frame().size.width / (w + p))) : 0;
    // Rounds up: 4 photos plus the add slot in 4 columns give (4 + 1 + 3) / 4 = 2 rows.
    const std::int64_t r = c > 0 ? (n + a + c - 1) / c : 0;
    std::weak_ptr<PhotosCollectionView> weak = sharedAs<PhotosCollectionView>();
    for (std::int64_t i = 0; i < r; ++i) {
        for (std::int64_t j = 0; j < c; ++j) {
            const std::int64_t k = i * c + j;
            // The last row may be partly filled, or hold just the add slot, which is placed after
            // the loops.
            if (k >= n) break;
            auto cell = ui::ImageView::create({static_cast<ui::Float>(j) * (w + p), static_cast<ui::Float>(i) * (h + p), w, h});
            // longTap and showDelButton read this index back to know which photo the delete button
            // is for.
            cell->setTag(static_cast<long>(k));
            cell->setContentMode(ui::ContentMode::ScaleAspectFill);
            cell->setClipsToBounds(true);
            const Photo& photo = resultPhotos_[static_cast<std::size_t>(k)];
            // A null model leaves the cell without a picture, but the cell is still made, so tags
            // and positions keep matching the list.
            if (auto model = std::get_if<std::shared_ptr<ImageModel>>(&photo); model && *model)
                UIImageViewCategory::setImageWithURLStr(cell, (*model)->thumb());
            else if (auto image = std::get_if<std::shared_ptr<ui::Image>>(&photo))
                cell->setImage(*image);
            // Weak, because the cell owns the recognizers whose handlers use it.
            std::weak_ptr<ui::ImageView> weakCell = cell;
            cell->addGestureRecognizer(ui::TapGestureRecognizer::create([weak, weakCell](ui::GestureRecognizer&) {
                auto self = weak.lock();
                if (auto c2 = weakCell.lock(); self && c2) self->imgViewTap(c2);
            }));
            // Governs both gestures: when isEdit_ is false the tap recognizer is attached but gets
            // no touches, so the viewer does not open.
            cell->setUserInteractionEnabled(isEdit_);
            if (isEdit_) {
                cell->addGestureRecognizer(ui::LongPressGestureRecognizer::create([weak, weakCell](ui::GestureRecognizer& g) {
                    auto self = weak.lock();
                    auto c2 = weakCell.lock();
                    // A long press reports several states. Acting on Began alone shows the button
                    // once, while the finger is still down.
                    if (self && c2 && g.state() == ui::GestureRecognizerState::Began) self->longTap(c2);
                }));
                if (isShowDel_) {
                    auto badge = getDeleBtnWithFrame({20, 0, 20, 20});
                    // The badge for photo 2 gets 900013, which delBtnClicked turns back into 2.
                    badge->setTag(static_cast<long>(k + kDeleteTagBase));
                    // Replaces the origin passed above, so only the 20 x 20 size of that frame
                    // counts.
                    badge->setCenter({w - 5, 5});
                    cell->addSubview(badge);
                }
            }
            addSubview(cell);
        }
    }
    // An empty grid has the camera button instead, and a full one takes no more photos. The test
    // of c also protects the division below.
    if (isAddIcon_ && maxShowPhoto_ > 0 && n >= 1 && n < maxShowPhoto_ && c > 0) {
        // The slot takes the place of index n: with 5 photos in 4 columns that is column 5 % 4 =
        // 1, row 5 / 4 = 1.
        auto slot = ui::ImageView::create({static_cast<ui::Float>(n % c) * (w + p), static_cast<ui::Float>(n / c) * (h + p), w, h});
        slot->setImage(BaseHelper::themeImageWithImageName("add_photo"));
        slot->setUserInteractionEnabled(true);
        // Lets imgViewTap tell the slot from the photo cells.
        slot->setTag(kAddSlotTag);
        slot->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->addImageTap();
        }));
        addSubview(slot);
    }
    ui::Rect f = frame();
    // There is one gap fewer than rows: 2 rows of 75 with a gap of 5 give 80 + 75 = 155. With no
    // rows, one cell height is kept for the camera button. The frame is set before
    // completeUpdateUI so that the delegate reads the new height.
    f.size.height = r > 0 ? static_cast<ui::Float>(r - 1) * (h + p) + h : h;
    setFrame(f);
    completeUpdateUI();
}

// Serves both the badges in the cells and the shared delete button. The handler knows the photo
// only by the button's tag, so the caller must set the tag.
std::shared_ptr<ui::Button> PhotosCollectionView::getDeleBtnWithFrame(const ui::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setImageForState(BaseHelper::themeImageWithImageName("photo_delete"), ui::ControlStateNormal);
    std::weak_ptr<PhotosCollectionView> weak = sharedAs<PhotosCollectionView>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->delBtnClicked(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    return button;
}

void PhotosCollectionView::longTap(const std::shared_ptr<ui::ImageView>& cell) {
    // In this mode the cells of an editable grid already carry a badge.
    if (isShowDel_) return;
    showDelButton(cell);
}

// One button, made on the first long press, serves all cells and moves to whichever was pressed
// last. It is a child of the grid, not of the cell, so its tag has to be set anew each time.
void PhotosCollectionView::showDelButton(const std::shared_ptr<ui::View>& cell) {
    if (!delButton_) {
        delButton_ = getDeleBtnWithFrame({0, 0, 44, 44});
        addSubview(delButton_);
    }
    delButton_->setHidden(false);
    // Cells built after the button was added would otherwise cover it.
    bringSubviewToFront(delButton_);
    delButton_->setTag(cell->tag() + kDeleteTagBase);
    // Centres it on the cell's top right corner: a 75 wide cell at x 80, y 0 gives (155, 0).
    delButton_->setCenter({cell->frame().maxX(), cell->frame().minY()});
}

void PhotosCollectionView::delBtnClicked(ui::Button& button) {
    // The shared button outlives the rebuild below and would stay visible over another photo. A
    // badge simply goes with its cell.
    button.setHidden(true);
    selectIndex_ = button.tag() - kDeleteTagBase;
    // The tag may date from a longer list, so the index is checked before the erase.
    if (selectIndex_ >= 0 && selectIndex_ < static_cast<std::int64_t>(resultPhotos_.size())) {
        resultPhotos_.erase(resultPhotos_.begin() + selectIndex_);
        setUpView();
    }
}

void PhotosCollectionView::addImageTap() {
    if (delButton_) delButton_->setHidden(true);
}

void PhotosCollectionView::capturePhotoFromAlbum() {
    if (!RVImageHelper::isOpenAlbumPermissions()) {
        BaseHelper::showAlertViewWithTitleWithMessage("温馨提示", "请在设备的\"设置-隐私-照片\"中允许访问照片")->show();
        return;
    }
    auto picker = KVRImagePickerViewController::create();
    picker->setSelectImageDelegate(sharedAs<PhotosCollectionView>());
    // The picker may return only what still fits: a limit of 9 with 4 photos held leaves 5.
    picker->setMaxCountOfSelected(maxShowPhoto_ - static_cast<std::int64_t>(resultPhotos_.size()));
    picker->show();
}

void PhotosCollectionView::imagePickerViewControllerArrayOfAssetIsOriginal(KVRImagePickerViewController&,
                                                                           const std::vector<ui::PhotoAssetPtr>& assets,
                                                                           bool) {
    // Decoding can outlast the grid. The weak reference lets the grid go meanwhile, and the
    // pictures are then dropped.
    std::weak_ptr<PhotosCollectionView> weak = sharedAs<PhotosCollectionView>();
    pf::dispatchAsyncGlobal([weak, assets] {
        std::vector<std::shared_ptr<ui::Image>> pictures;
        for (const auto& asset : assets) {
            // A photo that no longer decodes (deleted, broken) is left out.
            auto full = asset ? asset->fullScreenImage() : nullptr;
            // At scale 1 a point equals a pixel, so the size box limits the real pixel count.
            if (full) pictures.push_back(storedPicture(full->withScale(1)));
        }
        // The list and the views are touched on the main queue only. The pictures are added in
        // picking order, behind whatever the list holds by then.
        pf::dispatchAsyncMain([weak, pictures] {
            auto self = weak.lock();
            if (!self) return;
            for (const auto& p : pictures) self->resultPhotos_.push_back(p);
            self->setUpView();
        });
    });
}

// A controller is the next responder of its own root view, so climbing the superviews finds the
// nearest one. A grid outside such a tree falls back to the key window's root controller, and the
// result is null if there is no key window.
std::shared_ptr<ui::ViewController> PhotosCollectionView::currentViewController() const {
    for (auto v = superview(); v; v = v->superview()) {
        if (auto vc = std::dynamic_pointer_cast<ui::ViewController>(v->nextResponder())) return vc;
    }
    auto window = ui::Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

void PhotosCollectionView::capturePhotoFromCamera() {
    if (!RVImageHelper::isOpenCameraPermissions()) {
        BaseHelper::cameraAccessPrompt(std::nullopt);
        return;
    }
    // Permission alone is not enough, as a device or simulator may have no camera, and presenting
    // the picker with that source type would then fail.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) {
        SystemAlertView::create("警告", "摄像头不可用", "确定")->show();
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(sharedAs<PhotosCollectionView>()));
    picker->setNavigationBarTintColor(UIColorCategory::colorWithHexadecimal("666666"));
    if (auto vc = currentViewController()) vc->presentViewControllerAnimatedCompletion(picker, true, nullptr);
}

void PhotosCollectionView::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                             const ui::ImagePickerMediaInfo& info) {
    // Without a usable picture nothing is added, but the picker still closes and the grid is
    // rebuilt.
    if (auto stored = storedPicture(info.originalImage)) resultPhotos_.push_back(stored);
    picker.dismissViewControllerAnimatedCompletion(true);
    setUpView();
}

void PhotosCollectionView::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    // Dismissing on the presenting controller closes the picker it shows. The picker dismisses
    // itself only if no controller is found.
    if (auto vc = currentViewController()) vc->dismissViewControllerAnimatedCompletion(true);
    else picker.dismissViewControllerAnimatedCompletion(true);
}

void PhotosCollectionView::imgViewTap(const std::shared_ptr<ui::ImageView>& cell) {
    if (auto d = delegate_.lock())
        if (auto vc = std::dynamic_pointer_cast<ui::ViewController>(d)) vc->view()->endEditing(true);
    if (delButton_) delButton_->setHidden(true);
    // The viewer gets copies, so the grid's own cells stay where they are.
    std::vector<std::shared_ptr<ui::View>> copies;
    std::shared_ptr<ui::View> selected;
    for (const auto& v : subviews()) {
        auto iv = std::dynamic_pointer_cast<ui::ImageView>(v);
        // Leaving out the add slot keeps one copy per photo in list order, so a position in copies
        // is also an index into resultPhotos_.
        if (!iv || iv->tag() == kAddSlotTag) continue;
        auto copy = ui::ImageView::create(iv->frame());
        copy->setImage(iv->image());
        copy->setContentMode(ui::ContentMode::ScaleAspectFill);
        copy->setClipsToBounds(true);
        if (iv == cell) {
            ui::Rect f = copy->frame();
            f.origin.y = frame().origin.y + 64;
            copy->setFrame(f);
            selected = copy;
        }
        copies.push_back(copy);
    }
    // Kept in a member, so the viewer stays alive after this method returns and until the next tap
    // replaces it.
    viewer_ = BaseImageViewer::create();
    viewer_->setDelegate(std::weak_ptr<BaseImageViewerDelegate>(sharedAs<PhotosCollectionView>()));
    viewer_->setIsShowNavigationBar(isShowNavigationBar_);
    viewer_->showWithImageViewsSelectedView(copies, selected);
}

// Deletes as delBtnClicked does, but takes a plain index with no tag base to subtract.
void PhotosCollectionView::delBtnClickedIndex(BaseImageViewer&, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(resultPhotos_.size())) return;
    resultPhotos_.erase(resultPhotos_.begin() + index);
    setUpView();
}

// Choices count from 1 here, 1 for the camera and 2 for the album. Other indexes do nothing.
void PhotosCollectionView::actionSheetClickedButtonAtIndex(KVRActionSheetView&, std::int64_t index) {
    if (index == 1) capturePhotoFromCamera();
    else if (index == 2) capturePhotoFromAlbum();
}

// The same two choices as the action sheet, but counted from 0.
void PhotosCollectionView::didSelectRowAtIndexPopViewController(long row) {
    if (row == 0) capturePhotoFromCamera();
    else if (row == 1) capturePhotoFromAlbum();
}

}  // namespace kvr
