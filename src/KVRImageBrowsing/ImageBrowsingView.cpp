/*
 * Builds a paged collection view with a counter label above it and hands taps to the full-screen
 * browser. The two getters create their view on the first call and return the same one afterwards.
 * The collection view asks back here for the number of pages, the cells and the page size, with
 * imageDataList_ as the source. When a swipe comes to rest, the page index is worked out from the
 * scroll offset and the counter is rewritten and resized.
 */
#include "KVRImageBrowsing/ImageBrowsingView.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

void ImageBrowsingView::init() {
    ui::View::init();
    // Created once and refilled at each tap, which uses the pointer without a null check.
    photoList_ = std::make_shared<std::vector<HWPhotoPtr>>();
    initBrowsingView();
}

const std::shared_ptr<ui::CollectionView>& ImageBrowsingView::collectionView() {
    if (!collectionView_) {
        auto layout = ui::CollectionViewFlowLayout::create();
        layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
        // With no spacing and no insets, page n starts exactly at n × width; the index calculation
        // after a swipe depends on this.
        layout->setMinimumInteritemSpacing(0);
        layout->setMinimumLineSpacing(0);
        layout->setSectionInset({});
        collectionView_ = ui::CollectionView::create({}, layout);
        collectionView_->setPagingEnabled(true);
        collectionView_->setShowsHorizontalScrollIndicator(false);
        collectionView_->setShowsVerticalScrollIndicator(false);
        collectionView_->setBackgroundColor(ThemeColorHelper::bgColor_F1());
        // Weak on purpose: this view owns the collection view, and a strong reference back would
        // keep both alive for good.
        collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(sharedAs<ImageBrowsingView>()));
        collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(sharedAs<ImageBrowsingView>()));
        collectionView_->registerCellFactoryForCellWithReuseIdentifier([] { return ImageBrowsingCell::create(); },
                                                                       ImageBrowsingCell::kIdentifier);
    }
    return collectionView_;
}

const std::shared_ptr<ui::Label>& ImageBrowsingView::pageSizeLabel() {
    if (!pageSizeLabel_) {
        pageSizeLabel_ = ui::Label::create();
        // Half of the fixed height of 16, so the label's ends are full half circles.
        pageSizeLabel_->layer()->setCornerRadius(8);
        pageSizeLabel_->setClipsToBounds(true);
        pageSizeLabel_->setBackgroundColor(ui::Color::lightGray());
        pageSizeLabel_->setAlpha(0.8);
        pageSizeLabel_->setTextColor(ui::Color::whiteColor());
        pageSizeLabel_->setFont(ui::Font::systemFontOfSize(ui::Screen::mainScreen().isPad() ? 13 : 12));
        pageSizeLabel_->setTextAlignment(ui::TextAlignment::Center);
    }
    return pageSizeLabel_;
}

void ImageBrowsingView::initBrowsingView() {
    setBackgroundColor(ThemeColorHelper::bgColor_F1());
    auto pages = collectionView();
    pages->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(pages);
    auto counter = pageSizeLabel();
    counter->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Added after the pages so that it lies on top of them.
    addSubview(counter);
    // These two constraints are kept as members because the counter's width and right edge change
    // with its text.
    counterWidth_ = counter->widthAnchor().constraintEqualToConstant(kCounterWidth);
    counterRight_ = counter->rightAnchor().constraintEqualToAnchorConstant(rightAnchor(), -10);
    ui::LayoutConstraint::activateConstraints({
        pages->topAnchor().constraintEqualToAnchor(topAnchor()),
        pages->leftAnchor().constraintEqualToAnchor(leftAnchor()),
        pages->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        pages->rightAnchor().constraintEqualToAnchor(rightAnchor()),
        counterRight_,
        counter->bottomAnchor().constraintEqualToAnchorConstant(bottomAnchor(), -10),
        counterWidth_,
        counter->heightAnchor().constraintEqualToConstant(16),
    });
    currentPageIndex_ = 0;
    // An empty list would read "1/0", so the counter is hidden in that case.
    counter->setText("1/" + std::to_string(imageDataList_.size()));
    counter->setHidden(imageDataList_.empty());
}

// laidOutSize_ starts at zero, so the first real size also invalidates the layout. The comparison
// keeps passes at an unchanged size from invalidating it again and again.
void ImageBrowsingView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Pages are as large as the view: a new size lays them out again.
    if (bounds().size != laidOutSize_) {
        laidOutSize_ = bounds().size;
        collectionView_->collectionViewLayout()->invalidateLayout();
    }
}

long ImageBrowsingView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(imageDataList_.size());
}

ui::CollectionViewCellPtr ImageBrowsingView::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                 const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ImageBrowsingCell>(
        cv.dequeueReusableCellWithReuseIdentifierForIndexPath(ImageBrowsingCell::kIdentifier, indexPath));
    if (!cell) return nullptr;
    // Held weakly, since the cells belong to the collection view; currentCell() gives null once
    // the cell is gone.
    currentCell_ = cell;
    const auto item = static_cast<std::size_t>(indexPath.item());
    // The list can be changed through imageDataList() without a reload, so an index the collection
    // view still knows may lie past its end. The cell then keeps the address it had.
    if (item < imageDataList_.size()) cell->setDownloadImageURL(imageDataList_[item]);
    return cell;
}

std::optional<ui::Size> ImageBrowsingView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                     ui::CollectionViewLayout&,
                                                                                     const ui::IndexPath&) {
    // One page is as large as this view; the layout asks again only after it is invalidated, which
    // layoutSubviews does on a new size.
    return frame().size;
}

void ImageBrowsingView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != collectionView_.get()) return;
    auto counter = pageSizeLabel();
    if (imageDataList_.empty()) {
        counter->setHidden(true);
        return;
    }
    counter->setHidden(false);
    const ui::Float width = scrollView.bounds().size.width;
    // A width of 0 keeps the last index and avoids the division. An offset of 750 at width 375
    // gives index 2, shown as "3/5" for five pictures; a slight pull before the first page, -10 /
    // 375, is cut to 0.
    if (width > 0) currentPageIndex_ = static_cast<std::int64_t>(std::trunc(scrollView.contentOffset().x / width));
    const std::string text = std::to_string(currentPageIndex_ + 1) + "/" + std::to_string(imageDataList_.size());
    const ui::Float measured = BaseHelper::sizeOfStringWithFont(text, counter->font()).width;
    const ui::Float newWidth = std::max(measured, kCounterWidth);
    // The counter widens to the right: its left edge, top and height stay.
    counterWidth_->setConstant(newWidth);
    counterRight_->setConstant(newWidth - kCounterWidth - 10);
    counter->setText(text);
}

void ImageBrowsingView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto cell = currentCell();
    // Emptied and rebuilt at each tap, so nothing is listed twice and changes to imageDataList_
    // are picked up.
    photoList_->clear();
    for (const auto& url : imageDataList_) {
        auto photo = HWPhoto::create();
        photo->setOrignalImgUrl(url);
        // The cell may be gone by now; the photos then go without a source view.
        if (cell) photo->setSrcImageView(cell->browsingImageView());
        photoList_->push_back(photo);
    }
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // Without a key window or root controller there is nothing to present on, and the tap has no
    // visible effect.
    if (!root) return;
    auto browser = HWPhotoBrowser::initWithEditting(false);
    browser->setPhotos(photoList_);
    browser->setCurrentIndex(indexPath.item());
    browser->showWithPresentingVc(root);
}

}  // namespace kvr
