/*
 * Pages through photos full screen, one collection view section per photo, each holding a single
 * item as wide as the screen. A cell first shows the asset's ready thumbnail; loadFullScreenImage
 * then decodes a sharper picture on a global queue and hands it back on the main queue, where
 * isShouldUpdateImage drops it if the pager has moved on. currentIndex_ links these steps: the
 * opener sets it before the view loads, and each settled scroll sets it again. Selecting a photo
 * changes the lists shared through DataManager and posts a notification that other screens listen
 * for.
 */
#include "KVRImagePicker/Controllers/BrowseViewController.h"

#include <algorithm>

#include "KVRImagePicker/Category/UIImageAsset.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "KVRImagePicker/Views/SelectImageViewCell.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {
ui::Size browseScreen() { return ui::Screen::mainScreen().bounds().size; }
}  // namespace

// The image view clips because aspect fill draws past the frame when the picture's proportions
// differ. The button is added after it, so it lies on top and gets the touches; on a 375-point
// screen it spans x 340 to 370.
void BrowseViewCell::init() {
    ui::CollectionViewCell::init();
    imgView_ = ui::ImageView::create();
    imgView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgView_->setClipsToBounds(true);
    contentView()->addSubview(imgView_);
    selectedButton_ = ui::Button::create({browseScreen().width - 35, 7, 30, 30});
    selectedButton_->setBackgroundImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("imagepicker_normal"),
                                                ui::ControlStateNormal);
    selectedButton_->setBackgroundImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("imagepicker_selected"),
                                                ui::ControlStateSelected);
    contentView()->addSubview(selectedButton_);
}

// currentIndex_ and dataSource_ must be set before this runs, as the starting offset and the first
// cells are made from them.
void BrowseViewController::viewDidLoad() {
    isFirstLoadView_ = true;
    view()->setBackgroundColor(ui::Color::black());
    const ui::Size s = browseScreen();
    layout_ = ui::CollectionViewFlowLayout::create();
    layout_->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    // Items as large as the screen, with no insets or spacing, make page n start exactly at n
    // times the screen width. The index arithmetic in scrollViewDidEndDecelerating and
    // isShouldUpdateImage relies on this.
    layout_->setItemSize(s);
    layout_->setSectionInset({});
    layout_->setMinimumLineSpacing(0);
    layout_->setMinimumInteritemSpacing(0);
    collectionView_ = ui::CollectionView::create({0, 0, s.width, s.height}, layout_);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setBackgroundColor(ui::Color::black());
    collectionView_->setPagingEnabled(true);
    collectionView_->registerClassForCellWithReuseIdentifier<BrowseViewCell>("BrowseViewCell");
    collectionView_->setDataSource(sharedAs<BrowseViewController>());
    collectionView_->setDelegate(sharedAs<BrowseViewController>());
    view()->addSubview(collectionView_);
    // Layout runs before the jump so that the content has its size when the offset is set. With
    // index 4 on a 375-point screen the pager opens at x 1500.
    collectionView_->layoutIfNeeded();
    collectionView_->setContentOffset({s.width * static_cast<ui::Float>(currentIndex_), 0});
    // Added last, so that the back button stays above the pages.
    view()->addSubview(topView());
}

// Built on first use and then kept. It covers only the left half of the screen, which leaves the
// select button at the right edge of a page free for touches.
const std::shared_ptr<ui::View>& BrowseViewController::topView() {
    if (topView_) return topView_;
    topView_ = ui::View::create({0, 0, browseScreen().width / 2, 64});
    topView_->setBackgroundColor(ui::Color::clear());
    auto back = ui::Button::create({0, 0, 60, 44});
    back->setImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("imagepicker_goback"),
                           ui::ControlStateNormal);
    // The controller owns this view and the view owns the button's handler, so a strong pointer
    // here would form a cycle and the controller would never be freed.
    std::weak_ptr<BrowseViewController> weak = sharedAs<BrowseViewController>();
    back->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->backAction();
        },
        ui::ControlEventTouchUpInside);
    topView_->addSubview(back);
    return topView_;
}

void BrowseViewController::backAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

long BrowseViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<long>(dataSource_.size());
}

long BrowseViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) { return 1; }

// Cells are reused, so the image, content mode and frame are set anew on each call. A section
// outside the list returns the dequeued cell as it is.
ui::CollectionViewCellPtr BrowseViewController::collectionViewCellForItemAtIndexPath(ui::CollectionView& collection,
                                                                                    const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BrowseViewCell>(
        collection.dequeueReusableCellWithReuseIdentifierForIndexPath("BrowseViewCell", indexPath));
    if (!cell || indexPath.section < 0 || indexPath.section >= static_cast<long>(dataSource_.size())) return cell;
    const auto& model = dataSource_[static_cast<std::size_t>(indexPath.section)];
    // loadFullScreenImage finds the cell for a decoded picture by this number.
    cell->page = indexPath.section;
    auto thumb = model->asset() ? model->asset()->aspectRatioThumbnail() : nullptr;
    cell->imgView()->setImage(thumb ? thumb : UIImageAsset::placeholderImage());
    // The placeholder is centred at its own size rather than stretched over the page.
    cell->imgView()->setContentMode(thumb ? ui::ContentMode::ScaleAspectFill : ui::ContentMode::Center);
    const ui::Size pixels = model->asset() ? model->asset()->pixelSize() : ui::Size{};
    // An asset with no known pixel width takes the screen's size, so the frame is never worked out
    // from a zero width.
    cell->imgView()->setFrame(UIImageAsset::imageViewFrameWithSize(pixels.width > 0 ? pixels : browseScreen()));
    // No scroll has settled yet when the pager opens, so the first cell built starts a load
    // itself. Later loads come from scrollViewDidEndDecelerating.
    if (isFirstLoadView_) {
        loadFullScreenImage(cell);
        isFirstLoadView_ = false;
    }
    auto data = DataManager::sharedDataManager();
    const auto position = data->selectionPosition(model);
    std::weak_ptr<BrowseViewController> weak = sharedAs<BrowseViewController>();
    // The section is passed as the button's tag, and selectButton reads it back as the index into
    // dataSource_.
    imagePickerSetUpSelectButton(*cell->selectedButton(), indexPath.section, position, this, [weak](ui::Button& b) {
        if (auto self = weak.lock()) self->selectButton(b);
    });
    return cell;
}

// The division is cut to a whole page: x 1125 at a width of 375 gives page 3. A zero width gives
// page 0 instead of dividing by zero. The load gets no cell and looks for the page among the
// visible ones.
void BrowseViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const ui::Float w = browseScreen().width;
    currentIndex_ = w > 0 ? static_cast<std::int64_t>(scrollView.contentOffset().x / w) : 0;
    loadFullScreenImage(nullptr);
}

// Loads the picture of currentIndex_. With a cell given, the result goes to that cell, or nowhere
// if it is gone by then; with nullptr, the target is looked up when the picture is ready. Runs on
// the main thread, since it reads view state before handing over to the worker.
void BrowseViewController::loadFullScreenImage(const std::shared_ptr<BrowseViewCell>& cell) {
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<std::int64_t>(dataSource_.size())) return;
    auto model = dataSource_[static_cast<std::size_t>(currentIndex_)];
    const auto index = currentIndex_;
    const bool dragging = collectionView_ && collectionView_->isDragging();
    std::weak_ptr<BrowseViewController> weak = sharedAs<BrowseViewController>();
    std::weak_ptr<BrowseViewCell> weakCell = cell;
    const bool hadCell = cell != nullptr;
    // The model is held strongly for the decode, while the controller and the cell are held
    // weakly, so a slow decode does not keep a closed pager alive. A pager being dragged at the
    // time of the call skips the decode.
    pf::dispatchAsyncGlobal([weak, weakCell, hadCell, model, index, dragging] {
        auto decoded = dragging ? std::nullopt : compressImageWithIndex(model, index);
        pf::dispatchAsyncMain([weak, weakCell, hadCell, decoded] {
            auto self = weak.lock();
            // Checked again on the main queue, because the user may have scrolled or left while
            // the picture was being decoded.
            if (!self || !decoded || !decoded->image || !self->isShouldUpdateImage(decoded->index)) return;
            std::shared_ptr<BrowseViewCell> target = weakCell.lock();
            if (!hadCell && self->collectionView_) {
                auto visible = self->collectionView_->visibleCells();
                // The last visible cell is only the fallback; a cell whose page equals the decoded
                // index replaces it.
                if (!visible.empty()) target = std::dynamic_pointer_cast<BrowseViewCell>(visible.back());
                for (const auto& c : visible)
                    if (auto b = std::dynamic_pointer_cast<BrowseViewCell>(c); b && b->page == decoded->index) target = b;
            }
            if (target) {
                target->imgView()->setContentMode(ui::ContentMode::ScaleAspectFill);
                target->imgView()->setImage(decoded->image);
            }
        });
    });
}

// Runs on a background queue and is static, so it touches no controller state. A file of 614400
// bytes is 600 KB and takes the 1024-pixel path; one of exactly 512 KB does not. The image inside
// the result can still be null, which the caller tests for.
std::optional<ImagePickerImageModel> BrowseViewController::compressImageWithIndex(const ALAssetModelPtr& model,
                                                                                 std::int64_t index) {
    if (!model || !model->asset()) return std::nullopt;
    const double kilobytes = static_cast<double>(model->asset()->byteSize()) / 1024.0;
    auto image = kilobytes > 512 ? UIImageAsset::thumbnailForAssetMaxPixelSize(model->asset(), 1024)
                                 : model->asset()->fullScreenImage();
    return ImagePickerImageModel{image, index};
}

// True only if the pager rests on this page: the page under the offset, currentIndex_ and the
// decoded index must all agree, with no drag under way.
bool BrowseViewController::isShouldUpdateImage(std::int64_t index) const {
    if (!collectionView_) return false;
    const ui::Float w = browseScreen().width;
    const auto page = w > 0 ? static_cast<std::int64_t>(collectionView_->contentOffset().x / w) : 0;
    return page >= 0 && page < static_cast<std::int64_t>(dataSource_.size()) && page == index && currentIndex_ == index &&
           !collectionView_->isDragging();
}

// Toggles the photo in both the picker's selection and its album's. The picker's list takes a new
// photo before the maximum is tested, so the count includes it: with a maximum of 9, the ninth
// passes as 9 <= 9, while a tenth reaches neither the album's list nor the button's state. A
// maximum of 0 means no limit.
void BrowseViewController::selectButton(ui::Button& button) {
    const long tag = button.tag();
    if (tag < 0 || tag >= static_cast<long>(dataSource_.size())) return;
    auto model = dataSource_[static_cast<std::size_t>(tag)];
    auto data = DataManager::sharedDataManager();
    // The album the photo was listed through, by identity: two albums may share a name.
    ImagePickerGroupModelPtr album = model->group();
    const auto max = data->maxCountOfSelected();
    if (data->isSelected(model)) {
        std::erase(data->selectedAssetArray(), model);
        if (album) std::erase(album->selectedAssetArray(), model);
    } else {
        data->selectedAssetArray().push_back(model);
        if (album && (max == 0 || static_cast<std::int64_t>(data->selectedAssetArray().size()) <= max))
            album->selectedAssetArray().push_back(model);
    }
    if (max == 0 || static_cast<std::int64_t>(data->selectedAssetArray().size()) <= max) {
        button.setSelected(!button.isSelected());
        const auto position = data->selectionPosition(model);
        // The title is the photo's place in the selection, so the third one chosen shows "3".
        // Position 0 means not chosen and clears the title.
        button.setTitleForState(position > 0 ? std::optional<std::string>(std::to_string(position)) : std::nullopt,
                                ui::ControlStateSelected);
    }
    // Posted after the lists have changed, because SelectImagesViewController reloads its grid
    // from them on this notification.
    pf::NotificationCenter::defaultCenter().postNotificationName(kSelectedAssetArrayChange);
}

// A tap on a page shows or hides the top bar; the select button is part of the cell and stays.
void BrowseViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) {
    isHiddenViews_ = !isHiddenViews_;
    topView()->setHidden(isHiddenViews_);
}

}  // namespace kvr
