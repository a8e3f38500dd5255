/*
 * Keeps the photos and a closing add entry in one list and shows them through a collection view
 * for which it is both data source and delegate. Changes to the list are followed by a refresh of
 * the grid and by updateViewSize, which derives the columns and rows, resizes the views and tells
 * the delegate. Edit mode is a single flag: the handlers change it and reload, and the cells pick
 * it up as they are configured. Whether a row is a photo or the add entry is decided by its
 * position, the last row being the add entry.
 */
#include "KVRSelectedPhotosDisplayView/KVRSelectedPhotosDisplayView.h"

#include <cmath>
#include <filesystem>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"

namespace kvr {

namespace {

// These two give the numbers used in the size arithmetic below: 70 + 10 = 80 for each cell with
// its gap, plus 10 for the remaining edge.
constexpr ui::Float kStripItem = 70;
constexpr ui::Float kStripGap = 10;

// A photo path is read only when it names a file inside the app's home.
std::shared_ptr<ui::Image> stripImageAtPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path home = fs::weakly_canonical(pf::AppFolders::home(), ec);
    // Links and dot segments are resolved first, so the test below judges where the path really
    // leads. With home /app, the path /app/a/../../x becomes /x, whose relative form ../x is
    // refused.
    const fs::path file = fs::weakly_canonical(path, ec);
    if (ec || home.empty()) return nullptr;
    auto rel = file.lexically_relative(home);
    // The relative form is empty when the two paths have no common root, as with a relative path
    // compared to an absolute home. The rfind from position 0 is a "begins with" test.
    if (rel.empty() || rel.native().rfind("..", 0) == 0) return nullptr;
    return ui::Image::imageWithContentsOfFile(file.string());
}

}  // namespace

void KVRSelectedPhotosDisplayView::init() {
    ui::View::init();
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setItemSize({kStripItem, kStripItem});
    layout->setSectionInset({kStripGap, kStripGap, kStripGap, kStripGap});
    layout->setMinimumInteritemSpacing(kStripGap);
    layout->setMinimumLineSpacing(kStripGap);
    photoCollectionView_ = ui::CollectionView::create(bounds(), layout);
    photoCollectionView_->setBackgroundColor(ui::Color::clear());
    photoCollectionView_->registerClassForCellWithReuseIdentifier<KVREditablePhotoCollectionViewCell>(
        "KVREditablePhotoCollectionViewCell");
    photoCollectionView_->setDataSource(sharedAs<KVRSelectedPhotosDisplayView>());
    photoCollectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(sharedAs<KVRSelectedPhotosDisplayView>()));
    addSubview(photoCollectionView_);
}

void KVRSelectedPhotosDisplayView::addPhotos(const std::vector<Photo>& photos) {
    for (const auto& p : photos) {
        // Inserting before the last element keeps the add entry at the end and the photos in the
        // order given: [a, add] plus b and c becomes [a, b, c, add]. The delegate gets one size
        // report for each photo, and none for an empty list.
        dataSource_.insert(dataSource_.end() - 1, p);
        photoCollectionView_->reloadData();
        updateViewSize();
    }
}

// Solves 80 * n + 10 <= width for n, rounding down: a width of 330 gives 4 columns, 329 gives 3.
// The result is 0 for a width under 90, so callers must handle that before dividing.
std::int64_t KVRSelectedPhotosDisplayView::maxNumberOfItemsInSection() const {
    const double width = maxWidth_ > 0 ? maxWidth_ : frame().size.width;
    return static_cast<std::int64_t>((width - 10) / 80);
}

std::int64_t KVRSelectedPhotosDisplayView::numberOfSectionsInCollectionView() const {
    const auto columns = maxNumberOfItemsInSection();
    if (columns <= 0) return static_cast<std::int64_t>(dataSource_.size());
    // Rounded up so that a partly filled last row counts: 5 entries in 4 columns make 2 rows. The
    // casts avoid integer division, which would give 1.
    return static_cast<std::int64_t>(std::ceil(static_cast<float>(dataSource_.size()) / static_cast<float>(columns)));
}

// The add entry counts as an item. With a maximum width of 330, 5 entries need 2 rows and give 330
// by 170, while 3 entries fit in one row and give 250 by 90. Without a maximum width the present
// width is kept, and only the height follows the rows.
void KVRSelectedPhotosDisplayView::updateViewSize() {
    const auto items = static_cast<std::int64_t>(dataSource_.size());
    // At least 1, so that a lone entry in a very narrow strip still takes the single-row branch.
    const auto columns = std::max<std::int64_t>(1, maxNumberOfItemsInSection());
    const auto rows = numberOfSectionsInCollectionView();
    ui::Float w, h;
    if (items > columns) {
        w = static_cast<ui::Float>(maxWidth_ > 0 ? maxWidth_ : frame().size.width);
        h = 80 * static_cast<ui::Float>(rows) + 10;
        if (maxHeight_ > 0) h = std::min<ui::Float>(h, static_cast<ui::Float>(maxHeight_));
    } else {
        h = 90;
        w = maxWidth_ > 0 ? 80 * static_cast<ui::Float>(items) + 10 : frame().size.width;
    }
    ui::Rect cf = photoCollectionView_->frame();
    photoCollectionView_->setFrame({cf.origin.x, cf.origin.y, w, h});
    setFrame({cf.origin.x, cf.origin.y, w, h});
    if (auto parent = superview()) {
        // The container keeps its position and takes over the size only.
        ui::Rect pf = parent->frame();
        parent->setFrame({pf.origin.x, pf.origin.y, w, h});
    }
    // Told last, when the frames already have the reported size.
    if (auto d = delegate_.lock()) d->photosDisplayViewViewSizeChanged(*this, {w, h});
}

long KVRSelectedPhotosDisplayView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    // Includes the add entry, so there is at least one item. The section is ignored: all entries
    // belong to one section, and rows of the grid are not sections.
    return static_cast<long>(dataSource_.size());
}

std::optional<ui::Size> KVRSelectedPhotosDisplayView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                                 ui::CollectionViewLayout&,
                                                                                                 const ui::IndexPath&) {
    return ui::Size{kStripItem, kStripItem};
}

std::optional<ui::EdgeInsets> KVRSelectedPhotosDisplayView::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return ui::EdgeInsets{kStripGap, kStripGap, kStripGap, kStripGap};
}

ui::CollectionViewCellPtr KVRSelectedPhotosDisplayView::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                            const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KVREditablePhotoCollectionViewCell>(
        cv.dequeueReusableCellWithReuseIdentifierForIndexPath("KVREditablePhotoCollectionViewCell", ip));
    // A row outside the list returns the cell unconfigured instead of indexing past the end.
    if (!cell || ip.row < 0 || ip.row >= static_cast<long>(dataSource_.size())) return cell;
    cell->setDelegate(std::weak_ptr<KVREditablePhotoCollectionViewCellDelegate>(sharedAs<KVRSelectedPhotosDisplayView>()));
    const auto& entry = dataSource_[static_cast<std::size_t>(ip.row)];
    if (ip.row < static_cast<long>(dataSource_.size()) - 1) {
        // An entry holding a path is read from disk each time its cell is configured; a refused
        // path yields null, which clears the picture left by the cell's earlier use.
        if (auto image = std::get_if<std::shared_ptr<ui::Image>>(&entry)) cell->photoView()->setImage(*image);
        else cell->photoView()->setImage(stripImageAtPath(std::get<std::string>(entry)));
        cell->setEditing(editing_);
    } else {
        cell->photoView()->setImage(loadImageFromZSelectedPhotosDisplayerBundleWithName(kAddEntry));
        // Cells are reused, so one that wobbled as a photo has to be reset before it shows the add
        // picture.
        cell->setEditing(false);
    }
    return cell;
}

void KVRSelectedPhotosDisplayView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& ip) {
    const bool isAdd = ip.row == static_cast<long>(dataSource_.size()) - 1;
    if (isAdd) {
        // Edit mode ends before the delegate hears of the tap, so photos added in response appear
        // in normal mode.
        editing_ = false;
        photoCollectionView_->reloadData();
        if (auto d = delegate_.lock()) d->photosDisplayViewDidSelectItemAtAddBtn(*this);
        return;
    }
    // While editing, a tap on a photo only ends the mode and is not reported as a selection.
    if (editing_) {
        editing_ = false;
        photoCollectionView_->reloadData();
        return;
    }
    if (auto d = delegate_.lock()) d->photosDisplayViewDidSelectItemAtIndex(*this, ip.row);
}

void KVRSelectedPhotosDisplayView::photoCollectionViewCellLongpress(KVREditablePhotoCollectionViewCell& cell) {
    auto ip = photoCollectionView_->indexPathForCell(cell);
    // Ignores a cell that has no index path at the moment, and the add cell, which cannot start
    // edit mode.
    if (!ip || ip->row >= static_cast<long>(dataSource_.size()) - 1) return;
    editing_ = true;
    photoCollectionView_->reloadData();
}

// With [a, b, add], row 1 passes the check (1 < 2) and b goes, while row 2 is refused. Edit mode
// stays on, so several photos can be deleted in a row.
void KVRSelectedPhotosDisplayView::photoCollectionViewCellDelBtnClicked(KVREditablePhotoCollectionViewCell& cell,
                                                                        ui::Button&) {
    auto ip = photoCollectionView_->indexPathForCell(cell);
    // Only a photo can go; the add entry always stays last.
    if (!ip || ip->row < 0 || ip->row >= static_cast<long>(dataSource_.size()) - 1) return;
    const long index = ip->row;
    // The list must shrink before the grid is told: the collection view asks for the item count
    // again and expects it to match the deletion.
    dataSource_.erase(dataSource_.begin() + index);
    photoCollectionView_->deleteItemsAtIndexPaths({*ip});
    updateViewSize();
    // The index is the photo's place before the removal; photos() no longer contains it by now.
    if (auto d = delegate_.lock()) d->photosDisplayViewDeleteSelectItemAtIndex(*this, index);
}

}  // namespace kvr
