/*
 * Lays photos out in as many columns as the original width allows and resizes itself to fit them.
 * setPhotoURLs stores the records and runs refrshGridViews, which derives columns, lines and both
 * frames before it reloads; the collection view then calls back for the count, cells and spacing.
 * A tap gathers the visible thumbnails, offers the touch to the delegate and otherwise opens
 * BaseImageViewer. The static height function uses the same column rule, so a caller can reserve
 * room before a grid exists.
 */
#include "PublicUIClass/Photos/GridPhotoCollectionView.h"

#include <algorithm>

#include "BaseDatas/Model/ImageModel.h"
#include "Platform/UI/ImageView.h"
#include "PublicUIClass/ImageViewers/BaseImageViewer.h"
#include "PublicUIClass/Photos/BasePhotoCollectionViewCell.h"

namespace kvr {

namespace {
constexpr ui::Float kGridThumb = 75;

// Whole 80-point columns, but no more than there are photos: 320 points fit 4, yet three photos
// give 3. No photos or a width below 80 gives 0, which callers must check before dividing.
std::int64_t gridColumns(double width, std::size_t count) {
    const auto fit = static_cast<std::int64_t>(width / 80);
    return std::min<std::int64_t>(fit, static_cast<std::int64_t>(count));
}
}  // namespace

std::optional<LoadImage> LoadImage::initWithDictionary(const std::map<std::string, std::string>& d) {
    LoadImage m;
    auto pick = [&d](const char* first, const char* second) -> std::optional<std::string> {
        std::optional<std::string> v;
        if (auto it = d.find(first); it != d.end()) v = it->second;
        // Looked up last so that the second key overrides the first.
        if (auto it = d.find(second); it != d.end()) v = it->second;
        if (v && v->empty()) v.reset();
        return v;
    };
    m.originPicURL = pick("original", "avatar");
    m.thumbPicURL = pick("thumb", "avatarThumb");
    if (!m.originPicURL && !m.thumbPicURL) return std::nullopt;
    return m;
}

void GridPhotoCollectionView::init() {
    ui::View::init();
    addSubview(collectionView());
}

const std::shared_ptr<ui::CollectionView>& GridPhotoCollectionView::collectionView() {
    if (!collectionView_) {
        flowLayout_ = ui::CollectionViewFlowLayout::create();
        flowLayout_->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
        const ui::Rect f = frame();
        collectionView_ = ui::CollectionView::create({0, 0, f.size.width, f.size.height}, flowLayout_);
        collectionView_->setScrollEnabled(false);
        collectionView_->setDataSource(sharedAs<GridPhotoCollectionView>());
        collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(sharedAs<GridPhotoCollectionView>()));
        collectionView_->registerClassForCellWithReuseIdentifier<BasePhotoCollectionViewCell>("GridPhotoCollectionCell");
        collectionView_->setBackgroundColor(ui::Color::clear());
    }
    return collectionView_;
}

double GridPhotoCollectionView::getGridPhotoCollectionViewHeightWithPhotoUrlsArrayAndViewFrameWidth(std::size_t count,
                                                                                                  double width) {
    const auto columns = gridColumns(width, count);
    // Under one column nothing is laid out: only the margin is reserved.
    if (columns <= 0) return 10;
    const auto n = static_cast<std::int64_t>(count);
    // The remainder adds a partly filled line: 7 photos at width 320 make 4 columns and 2 lines,
    // so 170 points with the margin.
    const auto lines = n / columns + (n % columns ? 1 : 0);
    return 80.0 * static_cast<double>(lines) + 10;
}

// Counts from the width given at creation, because refrshGridViews changes the frame. Two photos
// shrink a 320-point grid to 160; counting from that would hold a later set of five to 2 columns
// instead of 4.
std::int64_t GridPhotoCollectionView::rowCount() const { return gridColumns(initCollectionViewWidth_, photoURLs_.size()); }

void GridPhotoCollectionView::setPhotoURLs(std::vector<std::shared_ptr<ImageModel>> photos) {
    photoURLs_ = std::move(photos);
    // An empty list keeps the present frame and only reloads, which clears the cells.
    if (!photoURLs_.empty()) refrshGridViews();
    else collectionView()->reloadData();
}

void GridPhotoCollectionView::refrshGridViews() {
    cols_ = rowCount();
    if (cols_ <= 0) return;
    const auto n = static_cast<std::int64_t>(photoURLs_.size());
    const auto lines = n / cols_ + (n % cols_ ? 1 : 0);
    // A column is a 75-point cell and a 10-point gap, with no gap after the last; a line is 75
    // points plus the line spacing of 5. Seven photos in 4 columns give 330 by 160.
    const ui::Float w = 85 * static_cast<ui::Float>(cols_) - 10, h = 80 * static_cast<ui::Float>(lines);
    const ui::Rect f = frame();
    setFrame({f.origin.x, f.origin.y, w, h});
    const ui::Rect cf = collectionView()->frame();
    collectionView()->setFrame({cf.origin.x, cf.origin.y, w, h});
    collectionView()->reloadData();
}

long GridPhotoCollectionView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(photoURLs_.size());
}

ui::CollectionViewCellPtr GridPhotoCollectionView::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                       const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<BasePhotoCollectionViewCell>(
        cv.dequeueReusableCellWithReuseIdentifierForIndexPath("GridPhotoCollectionCell", ip));
    if (cell && ip.row >= 0 && ip.row < static_cast<long>(photoURLs_.size()))
        cell->setImageModel(photoURLs_[static_cast<std::size_t>(ip.row)]);
    return cell;
}

std::optional<ui::Size> GridPhotoCollectionView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& cv,
                                                                                            ui::CollectionViewLayout& layout,
                                                                                            const ui::IndexPath& ip) {
    // The delegate may leave the size open by returning nothing, and the 75-point default then
    // applies.
    if (auto d = delegate_.lock())
        if (auto size = d->gridPhotoCollectionViewLayoutSizeForItemAtIndexPath(cv, layout, ip)) return size;
    return ui::Size{kGridThumb, kGridThumb};
}

std::optional<ui::Float> GridPhotoCollectionView::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    // Together with the 75-point cell this makes the 80-point line that both height sums rely on.
    return 5;
}

std::optional<ui::EdgeInsets> GridPhotoCollectionView::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                                 ui::CollectionViewLayout&,
                                                                                                 long section) {
    return section == 0 ? ui::EdgeInsets{} : ui::EdgeInsets{0, 5, 0, 0};
}

void GridPhotoCollectionView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& ip) {
    auto paths = cv.indexPathsForVisibleItems();
    // The visible paths come in no fixed order, so they are sorted to hand the viewer its
    // thumbnails in grid order.
    std::sort(paths.begin(), paths.end(), [](const ui::IndexPath& a, const ui::IndexPath& b) { return a.row < b.row; });
    std::vector<std::shared_ptr<ui::View>> thumbs;
    std::shared_ptr<ui::View> selected;
    for (const auto& p : paths) {
        auto cell = std::dynamic_pointer_cast<BasePhotoCollectionViewCell>(cv.cellForItemAtIndexPath(p));
        if (!cell) continue;
        thumbs.push_back(cell->thumbImageView());
        if (p.row == ip.row) selected = cell->thumbImageView();
    }
    if (auto d = delegate_.lock(); d && d->gridPhotoCollectionViewDidSelectItemAtIndexPath(*this, ip)) return;
    BaseImageViewer::create()->showWithImageViewsSelectedView(thumbs, selected);
}

}  // namespace kvr
