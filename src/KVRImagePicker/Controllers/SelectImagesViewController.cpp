/*
 * Shows one album's photos in a grid, either flat or split into day sections, and lets the user
 * choose them singly or a day at a time. DataManager's isGroup decides which of two lists is
 * filled and read, dataSource_ or dataSourceOfGroup_; both paths end in
 * reloadCollectionViewWithHeight. Day sections are computed on a serial queue and kept until the
 * album or its photo count changes. The select handlers change the shared selection and the
 * album's own, then post kSelectedAssetArrayChange, which comes back through reloadCollectionView
 * to redraw the grid.
 */
#include "KVRImagePicker/Controllers/SelectImagesViewController.h"

#include <algorithm>

#include "Base/Overlays/RVUIViewHelper.h"
#include "KVRImagePicker/Category/UIImageAsset.h"
#include "KVRImagePicker/Controllers/BrowseViewController.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "KVRImagePicker/Views/SelectImageViewCell.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {

// Packs a section and a row into one button tag: section 2, row 37 becomes 200037, and
// OneSelectButton gets them back by division and remainder. This holds while a section has fewer
// than 100000 photos.
constexpr long kGridTagSection = 100000;

ui::Size gridScreen() { return ui::Screen::mainScreen().bounds().size; }

// Removes each entry that points to this very model and does nothing if there is none, so callers
// need not check first.
void gridRemove(ALAssetModelList& list, const ALAssetModelPtr& model) { std::erase(list, model); }

}  // namespace

// viewDidLoad registers the observers under this pointer, so they are removed under it before the
// address can belong to another object.
SelectImagesViewController::~SelectImagesViewController() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void SelectImagesViewController::init() {
    BaseImagePickerViewController::init();
    // Despite its name this is the number of columns, not the limit on chosen photos. It must be
    // set before layout() and getContentOffsetY run, because the cell side and the row count are
    // worked out from it.
    maxCount_ = SelectImageViewCell::columnsForScreen();
}

// Made once; the header size is left out here because reloadCollectionViewWithHeight sets it for
// the current mode.
const std::shared_ptr<ui::CollectionViewFlowLayout>& SelectImagesViewController::layout() {
    if (!layout_) {
        layout_ = ui::CollectionViewFlowLayout::create();
        layout_->setSectionHeadersPinToVisibleBounds(true);
        const ui::Float side = SelectImageViewCell::sideForColumns(maxCount_);
        layout_->setItemSize({side, side});
        layout_->setSectionInset({0, 5, 0, 5});
        // The full rows spread to the gap that the side leaves, 5: an incomplete last row
        // packs at the minimum, so the minimum is that gap, or it would not line up.
        layout_->setMinimumInteritemSpacing(5);
        layout_->setMinimumLineSpacing(5);
    }
    return layout_;
}

// Built on demand because setGroupModel can lead to a reload before the view is loaded, as when
// the album list prepares a grid and then pushes it.
const std::shared_ptr<ui::CollectionView>& SelectImagesViewController::collectionView() {
    if (collectionView_) return collectionView_;
    const ui::Size s = gridScreen();
    collectionView_ = ui::CollectionView::create({0, 0, s.width, s.height - 44 - 64}, layout());
    collectionView_->setBackgroundColor(ui::Color::whiteColor());
    collectionView_->setAllowsMultipleSelection(true);
    collectionView_->registerClassForCellWithReuseIdentifier<SelectImageViewCell>("cell");
    collectionView_->registerClassForSupplementaryViewOfKindWithReuseIdentifier<HeaderReusableView>(
        ui::CollectionElementKindSectionHeader, "reusableView");
    collectionView_->setDataSource(sharedAs<SelectImagesViewController>());
    collectionView_->setDelegate(sharedAs<SelectImagesViewController>());
    return collectionView_;
}

void SelectImagesViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    std::weak_ptr<SelectImagesViewController> weak = sharedAs<SelectImagesViewController>();
    // Both notifications share one handler, which tells them apart by whether an object comes with
    // them. The handler holds the grid weakly, so the notification centre does not keep a closed
    // grid alive.
    for (const char* name : {kSelectedAssetArrayChange, kIsGroupChange})
        pf::NotificationCenter::defaultCenter().addObserver(this, name, [weak](const pf::Notification& n) {
            if (auto self = weak.lock()) self->reloadCollectionView(n);
        });
    view()->addSubview(collectionView());
}

// The jump to the end belongs to opening an album. Once the grid is on screen, reloads leave the
// scroll position to the user.
void SelectImagesViewController::viewDidAppear(bool) { isNeedSetContentOffsetY_ = false; }

// Switches the grid to an album, or to an empty one for nullptr, and asks for the next reload to
// jump to the last photos.
void SelectImagesViewController::setGroupModel(const ImagePickerGroupModelPtr& album) {
    groupModel_ = album;
    isNeedSetContentOffsetY_ = true;
    setTitle(album ? album->name() : std::string());
    // Cleared first, since setDataSourceOfGroup would otherwise take the previous album's sections
    // as ready and show them again.
    dataSourceOfGroup_.clear();
    const ALAssetModelList list = album ? album->assetArray() : ALAssetModelList{};
    if (DataManager::sharedDataManager()->isGroup())
        setDataSourceOfGroup(list);
    else
        setDataSource(list);
    // A library with no photo says so rather than showing a blank page.
    if (!isViewLoaded()) return;
    if (list.empty() && DataManager::sharedDataManager()->isLoaded())
        RVUIViewHelper::showPromptViewInViewTextTextLabelBlock(view(), kEmptyPhotoLibraryText);
    else
        RVUIViewHelper::removePromptViewInView(view());
}

// The list is stored in either mode, but the grid reloads only in flat mode, where it is the list
// on show.
void SelectImagesViewController::setDataSource(const ALAssetModelList& list) {
    dataSource_ = list;
    if (!DataManager::sharedDataManager()->isGroup()) reloadCollectionViewWithHeight(getContentOffsetY(false));
}

// Shows day sections for the list. Sections that already exist are shown again without grouping,
// and a call during a running grouping returns at once, so repeated notifications do not queue the
// same work twice.
void SelectImagesViewController::setDataSourceOfGroup(const ALAssetModelList& list) {
    if (!dataSourceOfGroup_.empty()) {
        reloadCollectionViewWithHeight(getContentOffsetY(true));
        return;
    }
    if (grouping_) return;
    grouping_ = true;
    // Remembered so that reloadCollectionView can notice when the album has gained or lost photos
    // since.
    groupedCount_ = list.size();
    auto self = sharedAs<SelectImagesViewController>();
    std::weak_ptr<SelectImagesViewController> weak = self;
    // The worker reads its own copy, as the album's list may change on the main queue in the
    // meantime.
    auto copy = std::make_shared<ALAssetModelList>(list);
    // Grouping thousands of photos stays off the main queue.
    pf::DispatchQueue::serial("kvr.imagepicker.grouping")->async([self, weak, copy]() mutable {
        auto result = DataManager::groupingSortingWithSourceArray(*copy);
        self.reset();
        // Grid state is changed only on the main queue, and nothing happens if the grid is gone by
        // then.
        pf::dispatchAsyncMain([weak, result] {
            auto grid = weak.lock();
            if (!grid) return;
            grid->grouping_ = false;
            // A grouping without a result leaves no sections, and grouping_ is already false, so a
            // later call can try again.
            grid->dataSourceOfGroup_ = result.value_or(std::vector<ImagePickerSubGroupModelPtr>{});
            // The estimate reads dataSourceOfGroup_, so it must follow the assignment above.
            const ui::Float estimate = grid->getContentOffsetY(true);
            // The user may have gone back to the flat grid during the grouping. The sections are
            // then kept for later but not drawn.
            if (DataManager::sharedDataManager()->isGroup()) grid->reloadCollectionViewWithHeight(estimate);
        });
    });
}

// Handles both observed notifications. A Boolean object switches the grouping mode for the whole
// picker; the selection change is posted without one and leaves the mode alone.
void SelectImagesViewController::reloadCollectionView(const pf::Notification& notification) {
    auto data = DataManager::sharedDataManager();
    if (notification.object.has_value()) data->setIsGroup(notification.objectAs<bool>(false));
    if (!groupModel_) return;
    // A deleted photo left the album's list: the day sections are made again.
    if (groupedCount_ != groupModel_->assetArray().size()) dataSourceOfGroup_.clear();
    if (data->isGroup())
        setDataSourceOfGroup(groupModel_->assetArray());
    else
        setDataSource(groupModel_->assetArray());
}

// Redraws the grid and, when an album has just been opened and fills more than the screen, scrolls
// to its end. The header height of 50 is the same figure getContentOffsetY counts per section.
void SelectImagesViewController::reloadCollectionViewWithHeight(ui::Float estimate) {
    const ui::Size s = gridScreen();
    layout()->setHeaderReferenceSize({s.width, DataManager::sharedDataManager()->isGroup() ? 50.0 : 0.0});
    collectionView()->reloadData();
    if (estimate > s.height - 44 && isNeedSetContentOffsetY_) {
        // The estimate counts 10 points a row where the rows are 5 apart: for a large album
        // it lies past the end, which would show an empty grid. The jump stops at the end.
        collectionView()->layoutIfNeeded();
        const ui::Float end = collectionView()->maximumContentOffset().y;
        // On a 667-point screen an estimate of 2000 gives 2000 - 667 + 108 = 1441; if the content
        // ends at 1200, the grid stops there.
        collectionView()->setContentOffset({0, std::min<ui::Float>(estimate - s.height + 64 + 44, end)});
    }
}

// Estimates the content height from counts alone, without a layout. Rows are rounded up: 9 photos
// in 4 columns give (9 + 3) / 4 = 3 rows, and no photos give 0. With a side of 80, days of 9 and 4
// photos come to 2 * 50 + (3 + 1) * 90 = 460.
ui::Float SelectImagesViewController::getContentOffsetY(bool grouped) const {
    const ui::Float side = SelectImageViewCell::sideForColumns(maxCount_);
    auto rows = [this](std::size_t n) { return static_cast<ui::Float>((n + static_cast<std::size_t>(maxCount_) - 1) / static_cast<std::size_t>(maxCount_)); };
    if (!grouped) return rows(dataSource_.size()) * (side + 10);
    ui::Float total = 50 * static_cast<ui::Float>(dataSourceOfGroup_.size());
    for (const auto& day : dataSourceOfGroup_) total += rows(day->assetArray().size()) * (side + 10);
    return total;
}

// In grouped mode the count is 0 until the sections arrive, so the grid stays empty while they are
// being made.
long SelectImagesViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return DataManager::sharedDataManager()->isGroup() ? static_cast<long>(dataSourceOfGroup_.size()) : 1;
}

long SelectImagesViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    if (!DataManager::sharedDataManager()->isGroup()) return static_cast<long>(dataSource_.size());
    if (section < 0 || section >= static_cast<long>(dataSourceOfGroup_.size())) return 0;
    return static_cast<long>(dataSourceOfGroup_[static_cast<std::size_t>(section)]->assetArray().size());
}

// The one place that turns a grid position into a photo, for cells, buttons and taps alike. Flat
// mode ignores the section. A position outside the list gives nullptr, which callers must check,
// since a button's tag can outlive the list it was made from.
ALAssetModelPtr SelectImagesViewController::modelAtIndexPath(const ui::IndexPath& indexPath) const {
    const ALAssetModelList* list = &dataSource_;
    if (DataManager::sharedDataManager()->isGroup()) {
        if (indexPath.section < 0 || indexPath.section >= static_cast<long>(dataSourceOfGroup_.size())) return nullptr;
        list = &dataSourceOfGroup_[static_cast<std::size_t>(indexPath.section)]->assetArray();
    }
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(indexPath.row)];
}

ui::CollectionViewCellPtr SelectImagesViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collection, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SelectImageViewCell>(
        collection.dequeueReusableCellWithReuseIdentifierForIndexPath("cell", indexPath));
    auto model = modelAtIndexPath(indexPath);
    // Without a photo the cell goes back unfilled, as the collection view still needs one.
    if (!cell || !model) return cell;
    auto data = DataManager::sharedDataManager();
    const auto position = data->selectionPosition(model);
    cell->layerView()->setHidden(position == 0);
    // Set before the thumbnail is requested, because the check below compares it with the asset
    // asked for. A cell that has since been reused for another photo refuses the late picture.
    cell->shownAsset = model->asset();
    std::weak_ptr<SelectImageViewCell> weakCell = cell;
    auto asset = model->asset();
    UIImageAsset::showThumbnailOfAsset(cell->imgView(), asset, [weakCell, asset] {
        auto c = weakCell.lock();
        return c && c->shownAsset == asset;
    });
    std::weak_ptr<SelectImagesViewController> weak = sharedAs<SelectImagesViewController>();
    // The tag carries section and row together, and the position is the photo's place in the
    // selection, 0 when it is not chosen.
    imagePickerSetUpSelectButton(*cell->selectedButton(), indexPath.section * kGridTagSection + indexPath.row, position,
                                 this, [weak](ui::Button& b) {
                                     if (auto self = weak.lock()) self->OneSelectButton(b);
                                 });
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> SelectImagesViewController::collectionViewViewForSupplementaryElementOfKindAtIndexPath(
    ui::CollectionView& collection, const std::string& kind, const ui::IndexPath& indexPath) {
    // Only grouped mode has headers; in flat mode their height is 0.
    if (!DataManager::sharedDataManager()->isGroup() || kind != ui::CollectionElementKindSectionHeader) return nullptr;
    auto header = std::dynamic_pointer_cast<HeaderReusableView>(
        collection.dequeueReusableSupplementaryViewOfKindWithReuseIdentifierForIndexPath(kind, "reusableView", indexPath));
    if (!header) return header;
    header->setBackgroundColor(ui::Color::white(1, 0.6));
    header->button()->setTag(indexPath.section);
    // Headers are reused, so the earlier handler is removed before a new one is added. With two
    // handlers on one button, a single tap would choose the whole day and then clear it again.
    header->button()->removeTargetActionForControlEvents(this, ui::ControlEventTouchUpInside);
    std::weak_ptr<SelectImagesViewController> weak = sharedAs<SelectImagesViewController>();
    header->button()->addTargetActionForControlEvents(
        this,
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->AllSelectButton(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    if (indexPath.section >= 0 && indexPath.section < static_cast<long>(dataSourceOfGroup_.size()))
        header->label()->setText(dataSourceOfGroup_[static_cast<std::size_t>(indexPath.section)]->dateStr());
    return header;
}

// Toggles one photo in the picker's selection and in the album's. The jump flag is cleared first,
// so the reload that follows the notification keeps the scroll position.
void SelectImagesViewController::OneSelectButton(ui::Button& button) {
    isNeedSetContentOffsetY_ = false;
    const long tag = button.tag();
    auto model = modelAtIndexPath({tag / kGridTagSection, tag % kGridTagSection});
    if (!model || !groupModel_) return;
    auto data = DataManager::sharedDataManager();
    if (data->isSelected(model)) {
        gridRemove(data->selectedAssetArray(), model);
        gridRemove(groupModel_->selectedAssetArray(), model);
    } else {
        AddAssetToArray(model);
    }
    // Sent once both lists are up to date, since the reload reads positions from them.
    pf::NotificationCenter::defaultCenter().postNotificationName(kSelectedAssetArrayChange);
}

// Adds a photo that is not yet chosen; callers check that, and that groupModel_ is set. The photo
// joins the picker's list before the test, so the size already counts it: with a maximum of 9, the
// ninth also enters the album's list, a tenth does not. A maximum of 0 lifts the limit.
void SelectImagesViewController::AddAssetToArray(const ALAssetModelPtr& model) {
    auto data = DataManager::sharedDataManager();
    data->selectedAssetArray().push_back(model);
    const auto max = data->maxCountOfSelected();
    if (max == 0 || static_cast<std::int64_t>(data->selectedAssetArray().size()) <= max)
        groupModel_->selectedAssetArray().push_back(model);
}

// Chooses a whole day, or clears it only if each of its photos is already chosen. With 2 of 5
// chosen, a tap adds the other 3, and the next tap removes all 5 if they were all taken. One
// notification follows for the whole day.
void SelectImagesViewController::AllSelectButton(ui::Button& button) {
    isNeedSetContentOffsetY_ = false;
    const long section = button.tag();
    if (!groupModel_ || section < 0 || section >= static_cast<long>(dataSourceOfGroup_.size())) return;
    auto data = DataManager::sharedDataManager();
    const auto day = dataSourceOfGroup_[static_cast<std::size_t>(section)]->assetArray();
    bool someChosen = false, someNot = false;
    for (const auto& m : day) {
        (data->isSelected(m) ? someChosen : someNot) = true;
        // One photo of each kind settles the choice, so the rest need not be looked up.
        if (someChosen && someNot) break;
    }
    if (someNot) {
        for (const auto& m : day)
            if (!data->isSelected(m)) AddAssetToArray(m);
    } else {
        for (const auto& m : day) {
            gridRemove(data->selectedAssetArray(), m);
            gridRemove(groupModel_->selectedAssetArray(), m);
        }
    }
    pf::NotificationCenter::defaultCenter().postNotificationName(kSelectedAssetArrayChange);
}

// Opens the pager on the tapped photo. It pages through the manager's allAssetArray rather than
// this album, so the start index is looked up there: the album's third photo may be page 120. A
// photo missing from that array opens page 0.
void SelectImagesViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collection,
                                                                       const ui::IndexPath& indexPath) {
    collection.deselectItemAtIndexPathAnimated(indexPath, true);
    auto model = modelAtIndexPath(indexPath);
    if (!model) return;
    auto data = DataManager::sharedDataManager();
    const auto& all = data->allAssetArray();
    auto it = std::find(all.begin(), all.end(), model);
    auto browse = BrowseViewController::create();
    // Index and list are both set before the push, because the pager reads them when its view
    // loads.
    browse->setCurrentIndex(it == all.end() ? 0 : it - all.begin());
    browse->setDataSource(all);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(browse, true);
}

// Once the user scrolls by hand, a reload that finishes later must not pull the grid to the end.
void SelectImagesViewController::scrollViewWillBeginDragging(ui::ScrollView&) { isNeedSetContentOffsetY_ = false; }

}  // namespace kvr
