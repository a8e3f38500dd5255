/*
 * Puts a cancel button, a pick button and, unless the source is the camera, a grid of album photos
 * on the picker's view, and turns the person's choice into a single answer. The photos are read on
 * a background queue and handed to the controller on the main queue, where cells are built and
 * laid out. Picking and cancelling share the answered_ flag: whichever succeeds first shuts out
 * the other, and a library read that ends later is dropped. The settable library and camera
 * pictures belong to the whole process, not to one picker, and are guarded by one mutex.
 */
#include "Platform/UI/ImagePickerController.h"

#include <algorithm>
#include <mutex>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {
struct ImagePickerDevice {
    std::shared_ptr<Image> library, camera;
    std::function<std::shared_ptr<Image>()> cameraSource;
};
// Held for every use of the shared device. It is not recursive, so no callback may run under it
// that could call one of the setters.
std::mutex gImagePickerMutex;
// Hands out a bare reference and takes no lock itself; the caller must already hold
// gImagePickerMutex.
ImagePickerDevice& imagePickerDevice() {
    static ImagePickerDevice device;
    return device;
}
constexpr Float kImagePickerBarHeight = 44;
constexpr Float kImagePickerGap = 4;
constexpr Float kImagePickerCellTarget = 110;
constexpr const char* kImagePickerEmptyLibraryText = "相册中没有照片";
}  // namespace

// An override takes over the dismissal too: pickPicture() dismisses the picker itself only when
// there is no delegate.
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

// Replaces the whole struct, so both pictures and the camera source go at once and the camera
// reads as unavailable again.
void ImagePickerController::resetDevice() {
    std::lock_guard guard(gImagePickerMutex);
    imagePickerDevice() = ImagePickerDevice{};
}

// Only the camera depends on the device. The library types answer true even with no picture to
// give, in which case pickPicture() returns false.
bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    if (type != SourceType::Camera) return true;
    std::lock_guard guard(gImagePickerMutex);
    return imagePickerDevice().camera != nullptr || imagePickerDevice().cameraSource != nullptr;
}

// Looks for a picture in order: the marked photo, then the device's picture for the source, then a
// fresh shot from the camera source. The answer counts as given only once a picture is in hand.
bool ImagePickerController::pickPicture() {
    if (answered_) return false;
    std::shared_ptr<Image> picture;
    std::function<std::shared_ptr<Image>()> shoot;
    const bool markedPhoto = sourceType_ != SourceType::Camera && marked_ && *marked_ < libraryAssets_.size();
    // A marked photo that does not decode gives nothing: no other picture stands in for it.
    if (markedPhoto) picture = libraryAssets_[*marked_]->fullScreenImage();
    else {
        std::lock_guard guard(gImagePickerMutex);
        picture = sourceType_ == SourceType::Camera ? imagePickerDevice().camera : imagePickerDevice().library;
        if (sourceType_ == SourceType::Camera && !picture) shoot = imagePickerDevice().cameraSource;
    }
    // Called after the lock is released, so a source that itself calls setCameraPicture or
    // resetDevice does not deadlock.
    if (shoot) picture = shoot();
    // answered_ is still false here, so the person can mark another photo, try again or cancel.
    if (!picture) return false;
    // Set before the delegate is called, so a delegate that calls cancel() or pickPicture() from
    // its answer gets no second callback.
    answered_ = true;
    // The delegate may release the picker while it answers.
    auto keep = sharedAs<ImagePickerController>();
    ImagePickerMediaInfo info{kMediaTypeImage, picture, nullptr};
    if (allowsEditing_) {
        // The largest centred square: a 400 by 300 picture gives side 300 at x 50, y 0. Integer
        // division keeps the corner on a whole pixel when the difference is odd.
        const int side = std::min(picture->pixelWidth(), picture->pixelHeight());
        info.editedImage = picture->croppedToPixelRect({static_cast<Float>((picture->pixelWidth() - side) / 2),
                                                        static_cast<Float>((picture->pixelHeight() - side) / 2),
                                                        static_cast<Float>(side), static_cast<Float>(side)});
    }
    // The delegate is held weakly; one that has been destroyed counts as none, and the picker then
    // dismisses itself.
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

// The source type and tint are read here for the buttons, so changing them after the view has
// loaded alters neither the pick button's title nor the title colours.
void ImagePickerController::viewDidLoad() {
    view()->setBackgroundColor(Color{0, 0, 0, 1});
    const Color tint = barTint_.value_or(Color::whiteColor());
    cancelButton_ = Button::create();
    cancelButton_->setTitleForState(std::string("取消"), ControlStateNormal);
    cancelButton_->setTitleColorForState(tint, ControlStateNormal);
    // The controller owns the buttons and they own these actions; a strong capture would form a
    // cycle and keep the picker alive for good.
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
    if (sourceType_ != SourceType::Camera) loadLibrary();
}

// Adds the grid empty at once and fills it when the background read returns. If the picker has
// been released by then, the weak pointer fails to lock and the photos are discarded.
void ImagePickerController::loadLibrary() {
    // The system's picker runs apart from the app: it shows the album without the app's
    // own permission to read it, as on the phone.
    libraryGrid_ = ScrollView::create();
    view()->addSubview(libraryGrid_);
    std::weak_ptr<ImagePickerController> weak = sharedAs<ImagePickerController>();
    pf::dispatchAsyncGlobal([weak] {
        // Saved photos first, then each folder's, as the album lists them.
        auto found = std::make_shared<std::vector<std::shared_ptr<PhotoAsset>>>();
        for (const auto& group : PhotoLibrary::loadGroups())
            found->insert(found->end(), group.assets.begin(), group.assets.end());
        pf::dispatchAsyncMain([weak, found] {
            if (auto self = weak.lock()) self->showLibrary(std::move(*found));
        });
    });
}

// Expects to run once per picker, since cells are appended and never cleared. Cell i belongs to
// asset i, and the tap actions capture that index, so neither vector may be reordered afterwards.
// libraryLoaded_ also becomes true for an empty album.
void ImagePickerController::showLibrary(std::vector<std::shared_ptr<PhotoAsset>> assets) {
    if (answered_ || !libraryGrid_) return;
    libraryAssets_ = std::move(assets);
    libraryLoaded_ = true;
    std::weak_ptr<ImagePickerController> weak = sharedAs<ImagePickerController>();
    for (std::size_t i = 0; i < libraryAssets_.size(); ++i) {
        auto cell = Button::create();
        cell->setBackgroundColor(Color::white(0.2));
        cell->setClipsToBounds(true);
        cell->addTargetActionForControlEvents(
            [weak, i](Control&) {
                if (auto self = weak.lock()) self->markLibraryAsset(i);
            },
            ControlEventTouchUpInside);
        std::weak_ptr<Button> weakCell = cell;
        // The thumbnail may arrive after the cell is gone, hence the weak pointer. With no
        // thumbnail the cell keeps its grey background and can still be marked.
        libraryAssets_[i]->loadThumbnail([weakCell](std::shared_ptr<Image> thumbnail) {
            if (auto c = weakCell.lock(); c && thumbnail) c->setBackgroundImageForState(thumbnail, ControlStateNormal);
        });
        libraryGrid_->addSubview(cell);
        libraryCells_.push_back(cell);
    }
    // The new cells have no frames yet, and the view's own layout pass may have run before the
    // photos arrived.
    layoutLibrary();
    if (libraryAssets_.empty()) {
        // An empty library says so rather than showing a black page.
        auto empty = Label::create(libraryGrid_->bounds());
        // The label took the grid's bounds after the layout above; the flexible mask keeps it
        // filling the grid when that is resized.
        empty->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        empty->setText(kImagePickerEmptyLibraryText);
        empty->setTextAlignment(TextAlignment::Center);
        empty->setTextColor(Color::white(0.6));
        empty->setFont(Font::systemFontOfSize(16));
        libraryGrid_->addSubview(empty);
    }
}

// Marks one photo at a time by redrawing every border. Tapping the marked cell again leaves it
// marked.
void ImagePickerController::markLibraryAsset(std::size_t index) {
    if (index >= libraryAssets_.size()) return;
    marked_ = index;
    const Color tint = barTint_.value_or(Color::whiteColor());
    for (std::size_t i = 0; i < libraryCells_.size(); ++i) {
        libraryCells_[i]->layer()->setBorderWidth(i == index ? 3 : 0);
        libraryCells_[i]->layer()->setBorderColor(tint);
    }
}

// Runs from the view's layout pass and again once the cells exist; over the camera there is no
// grid and it does nothing. The space kept at the bottom is 44 + 20 + 4 = 68, so in a view 568
// high the grid is 456 high and ends at 500, 4 above the pick button.
void ImagePickerController::layoutLibrary() {
    if (!libraryGrid_) return;
    const Rect bounds = view()->bounds();
    const Float top = kImagePickerBarHeight, bottom = kImagePickerBarHeight + 20 + kImagePickerGap;
    libraryGrid_->setFrame({0, top, bounds.size.width, std::max<Float>(0, bounds.size.height - top - bottom)});
    // At least three columns, however narrow the view: width 320 gives 320 / 110 = 2, raised to 3,
    // with a side of (320 - 4 * 4) / 3, about 101. Width 768 gives 6 columns.
    const int columns = std::max(3, static_cast<int>(bounds.size.width / kImagePickerCellTarget));
    const Float side = std::max<Float>(
        1, (bounds.size.width - kImagePickerGap * static_cast<Float>(columns + 1)) / static_cast<Float>(columns));
    for (std::size_t i = 0; i < libraryCells_.size(); ++i) {
        const auto column = static_cast<Float>(i % static_cast<std::size_t>(columns));
        const auto row = static_cast<Float>(i / static_cast<std::size_t>(columns));
        libraryCells_[i]->setFrame({kImagePickerGap + column * (side + kImagePickerGap),
                                    kImagePickerGap + row * (side + kImagePickerGap), side, side});
    }
    // Rounds up so that a part-filled last row can be scrolled to: 7 cells in 3 columns make 3
    // rows.
    const std::size_t rows = (libraryCells_.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    libraryGrid_->setContentSize(
        {bounds.size.width, kImagePickerGap + static_cast<Float>(rows) * (side + kImagePickerGap)});
}

// Layout can be asked for before the buttons or the grid exist, so each is checked first.
void ImagePickerController::viewDidLayoutSubviews() {
    const Rect bounds = view()->bounds();
    if (cancelButton_) cancelButton_->setFrame({0, 0, 80, kImagePickerBarHeight});
    if (pickButton_)
        pickButton_->setFrame({bounds.size.width / 2 - 40, bounds.size.height - kImagePickerBarHeight - 20, 80,
                               kImagePickerBarHeight});
    layoutLibrary();
}

}  // namespace ui
