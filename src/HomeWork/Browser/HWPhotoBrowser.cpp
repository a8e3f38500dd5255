/*
 * Runs a full-screen sideways pager over a list of pictures shared with its caller, from the
 * opening flight to the closing one. Showing presents the controller unanimated and then passes
 * its window and view to the animate delegate, for which the methods at the end supply the flying
 * picture and its frames. currentIndex_, startIndexPath_ and the header text describe the same
 * page and move together on scrolling and deletion, because each layout pass scrolls to
 * startIndexPath_. Cells report their loads to a single ring owned here, and the header's buttons
 * lead to closing or to a confirmed deletion.
 */
#include "HomeWork/Browser/HWPhotoBrowser.h"

#include <cmath>
#include <cstdio>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace kvr {

namespace {

// page is one-based: the picture at index 1 of 5 is passed as 2 and gives "2/5".
std::string browserPageText(std::int64_t page, std::size_t count) {
    return std::to_string(page) + "/" + std::to_string(count);
}

// The picture a thumbnail shows: an image view's image or a button's background.
std::shared_ptr<ui::Image> browserSourcePicture(const std::shared_ptr<ui::View>& source) {
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(source)) return image->image();
    if (auto button = std::dynamic_pointer_cast<ui::Button>(source)) return button->currentBackgroundImage();
    // Reached by other kinds of view and by a null source, since casting a null pointer yields
    // null.
    return nullptr;
}

// A frame is expressed in the superview's coordinates, so the conversion starts from the superview
// and not from the source itself: a thumbnail at x 10 in a row standing at x 20 of the window
// comes out at x 30. A source that is gone or has no superview gives a default rectangle.
ui::Rect browserWindowFrame(const std::shared_ptr<ui::View>& source) {
    if (!source) return {};
    auto superview = source->superview();
    if (!superview) return {};
    auto window = source->window();
    return superview->convertRectToView(source->frame(), window.get());
}

}  // namespace

HWPhotoBrowser::HWPhotoBrowser(bool isEditting) : isEditting_(isEditting) {}

void HWPhotoBrowser::init() {
    ui::ViewController::init();
    // The index, page text and data source methods dereference photos_ directly, so it holds a
    // list from here on; setPhotos keeps that rule by replacing null with an empty list.
    photos_ = std::make_shared<PhotoList>();
    setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
    // Called here and not in the constructor, because linking the delegate uses
    // shared_from_this(), which needs a shared_ptr that already owns the object.
    browserAnimateDelegate();
}

HWPhotoBrowser::~HWPhotoBrowser() { std::fprintf(stderr, "%s[行号:%d] dealloc\n", __func__, __LINE__); }

const std::shared_ptr<HWBrowserAnimateDelegate>& HWPhotoBrowser::browserAnimateDelegate() {
    if (!browserAnimateDelegate_) {
        browserAnimateDelegate_ = HWBrowserAnimateDelegate::create();
        // The link back is weak: the browser owns this object, and a strong one would keep both
        // alive for good.
        browserAnimateDelegate_->setDelegate(
            std::weak_ptr<HWBrowserAnimateDelegateProtocol>(std::dynamic_pointer_cast<HWBrowserAnimateDelegateProtocol>(
                shared_from_this())));
    }
    return browserAnimateDelegate_;
}

const std::shared_ptr<HomeWorkHeaderView>& HWPhotoBrowser::homeWorkHeaderView() {
    if (!homeWorkHeaderView_) homeWorkHeaderView_ = HomeWorkHeaderView::initWithEditting(isEditting_);
    return homeWorkHeaderView_;
}

const std::shared_ptr<HWProgressCircleView>& HWPhotoBrowser::progressView() {
    if (!progressView_) progressView_ = HWProgressCircleView::create({0, 0, 60, 60});
    return progressView_;
}

void HWPhotoBrowser::setPhotos(const std::shared_ptr<PhotoList>& photos) {
    photos_ = photos ? photos : std::make_shared<PhotoList>();
    if (collectionView_) collectionView_->reloadData();
}

void HWPhotoBrowser::setCurrentIndex(std::int64_t index) {
    // A caller's index outside the list opens the nearest page instead.
    const auto count = static_cast<std::int64_t>(photos_->size());
    // The order of the two tests matters for an empty list: the first gives -1 and the second
    // lifts it to 0. Index 7 among 5 pictures becomes 4. The limit comes from the list held now,
    // so setPhotos has to come first; setCurrentIndex(3) on the initial empty list ends at 0.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    currentIndex_ = index;
    // Layout scrolls to this path, so it must follow the index; left behind, it would make the
    // next layout pass jump back to the old page.
    startIndexPath_ = ui::IndexPath::indexPathForItemInSection(static_cast<long>(index), 0);
}

void HWPhotoBrowser::setPageText(std::int64_t page) {
    homeWorkHeaderView()->setPage(browserPageText(page, photos_->size()));
}

void HWPhotoBrowser::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto header = homeWorkHeaderView();
    header->setFrame({0, 0, screen.size.width, kHeaderHeight});
    header->setDelegate(std::weak_ptr<HomeWorkHeaderViewDelegate>(sharedAs<HWPhotoBrowser>()));
    setPageText(currentIndex_ + 1);
    view()->addSubview(header);

    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    // In a sideways flow the line spacing is the gap between neighbouring pages. With none, and
    // items as wide as the view, page n starts at n times the width, which
    // scrollViewDidEndDecelerating relies on.
    layout->setMinimumLineSpacing(0);
    // On a 375 by 667 screen this is {0, 64, 375, 603}.
    const ui::Rect frame{0, kHeaderHeight, screen.size.width, screen.size.height - kHeaderHeight};
    layout->setItemSize(frame.size);
    collectionView_ = ui::CollectionView::create(frame, layout);
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(sharedAs<HWPhotoBrowser>()));
    collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(sharedAs<HWPhotoBrowser>()));
    collectionView_->registerCellFactoryForCellWithReuseIdentifier([] { return HWPhotoBrowserCell::create(); },
                                                                   HWPhotoBrowserCell::identifier());
    view()->addSubview(collectionView_);

    auto ring = progressView();
    ring->setCenter(view()->center());
    ring->setHidden(true);
    // Added last so that it lies above the pages; it stays hidden until a cell reports progress.
    view()->addSubview(ring);
}

void HWPhotoBrowser::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (!collectionView_) return;
    // The pages must know their content before one can be scrolled to.
    collectionView_->layoutIfNeeded();
    // An empty list, or a path beyond a list that has shrunk, offers no item to scroll to.
    if (startIndexPath_.item() >= collectionView_->numberOfItemsInSection(0)) return;
    collectionView_->scrollToItemAtIndexPathAtScrollPositionAnimated(startIndexPath_,
                                                                     ui::CollectionViewScrollPositionNone, false);
}

void HWPhotoBrowser::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // A ring without a superview also makes a completion that arrives later return early in
    // photoBrowserCellLoadCompleted.
    if (progressView_) progressView_->removeFromSuperview();
}

long HWPhotoBrowser::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(photos_->size());
}

ui::CollectionViewCellPtr HWPhotoBrowser::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                              const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<HWPhotoBrowserCell>(
        cv.dequeueReusableCellWithReuseIdentifierForIndexPath(HWPhotoBrowserCell::identifier(), indexPath));
    if (!cell) return nullptr;
    cell->setDelegate(std::weak_ptr<HWPhotoBrowserCellDelegate>(sharedAs<HWPhotoBrowser>()));
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item < photos_->size()) cell->setImageSouce((*photos_)[item]);
    return cell;
}

void HWPhotoBrowser::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    // The selection is just passed on; it neither closes the browser nor changes the page.
    if (auto d = delegate()) d->photoBrowserDidClickImageForIndexPath(indexPath);
}

void HWPhotoBrowser::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const ui::Float width = scrollView.bounds().size.width;
    // The width is a divisor below, and std::clamp requires its upper bound, size - 1, not to be
    // less than 0.
    if (width <= 0 || photos_->empty()) return;
    // Offset 750 at width 375 is page 2; the clamp then covers offsets pulled past either end.
    auto page = static_cast<std::int64_t>(std::floor(scrollView.contentOffset().x / width));
    page = std::clamp<std::int64_t>(page, 0, static_cast<std::int64_t>(photos_->size()) - 1);
    // This has to run before setCurrentIndex, which makes the two equal. Settling back on the same
    // page therefore reloads nothing.
    if (page != currentIndex_)
        collectionView_->reloadItemsAtIndexPaths({ui::IndexPath::indexPathForItemInSection(static_cast<long>(page), 0)});
    setCurrentIndex(page);
    setPageText(page + 1);
}

void HWPhotoBrowser::showWithPresentingVc(const std::shared_ptr<ui::ViewController>& presentingVc) {
    if (!presentingVc) return;
    browserAnimateDelegate()->animationControllerForPresentedController();
    auto self = sharedAs<HWPhotoBrowser>();
    // Presenting comes first because the flight needs the window the view is then in; without a
    // window the browser is shown with no flight. The platform's own animation is off so that the
    // flight takes its place.
    presentingVc->presentViewControllerAnimatedCompletion(self, false);
    auto window = isViewLoaded() ? view()->window() : nullptr;
    if (!window) return;
    browserAnimateDelegate()->animatePresentation(window, view());
}

void HWPhotoBrowser::dismissBrowser() {
    if (closing_) return;
    closing_ = true;
    auto self = sharedAs<HWPhotoBrowser>();
    auto window = isViewLoaded() ? view()->window() : nullptr;
    browserAnimateDelegate()->animationControllerForDismissedController();
    // The strong capture keeps the browser alive for as long as the callback is held, even if the
    // caller has dropped its pointer.
    browserAnimateDelegate()->animateDismissal(window, isViewLoaded() ? view() : nullptr,
                                               [self] { self->dismissViewControllerAnimatedCompletion(false); });
}

void HWPhotoBrowser::homeWorkHeaderViewCloseBtnClicked(ui::Button&) { dismissBrowser(); }

void HWPhotoBrowser::photoBrowserCellDidClickCell(HWPhotoBrowserCell&) { dismissBrowser(); }

void HWPhotoBrowser::homeWorkHeaderViewDeleteBtnClicked(ui::Button&) {
    if (!isEditting_) return;
    // Weak, so that an open alert does not keep a released browser alive; confirming then does
    // nothing.
    std::weak_ptr<HWPhotoBrowser> weak = sharedAs<HWPhotoBrowser>();
    auto cancel = KVRAlertButtonItem::itemWithLabelAction("取消", [] {});
    auto confirm = KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
        if (auto self = weak.lock()) self->deleteCurrentPhoto();
    });
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(kDeleteMessage, cancel, {confirm});
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
}

void HWPhotoBrowser::deleteCurrentPhoto() {
    if (photos_->empty() || currentIndex_ < 0 || currentIndex_ >= static_cast<std::int64_t>(photos_->size())) return;
    auto photo = (*photos_)[static_cast<std::size_t>(currentIndex_)];
    // The block runs before the erase and still finds the picture in the shared list. It must
    // leave the removal to the next line: if it erased the picture as well, a second one would go,
    // or the iterator would lie outside the list.
    if (deletePicBlock_) deletePicBlock_(photo);
    photos_->erase(photos_->begin() + currentIndex_);
    // With no picture left, currentSource() is null, so the closing flight gets a view without an
    // image and a default end frame.
    if (photos_->empty()) {
        dismissBrowser();
        return;
    }
    collectionView_->reloadData();
    const auto count = static_cast<std::int64_t>(photos_->size());
    if (currentIndex_ < count) {
        // The following picture now stands on this page.
        startIndexPath_ = ui::IndexPath::indexPathForItemInSection(static_cast<long>(currentIndex_), 0);
        // Deleting index 1 of 5 keeps the index at 1 and changes the text from "2/5" to "2/4".
        setPageText(currentIndex_ + 1);
    } else {
        // The last page was deleted, so the one before it is shown. Index 4 of 5 leaves 4
        // pictures: the text becomes "4/4" and the index 3. The text is set while currentIndex_ is
        // still 4, which is why no 1 is added.
        startIndexPath_ = ui::IndexPath::indexPathForItemInSection(static_cast<long>(currentIndex_ - 1), 0);
        setPageText(currentIndex_);
        setCurrentIndex(currentIndex_ - 1);
    }
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    // Scrolls to startIndexPath_ now that the reloaded pages have been laid out.
    viewDidLayoutSubviews();
}

void HWPhotoBrowser::photoBrowserCellProgressViewWithProgress(double progress) {
    std::fprintf(stderr, "%s[行号:%d] progress==%f\n", __func__, __LINE__, progress);
    if (progressRetired_) return;
    auto ring = progressView();
    ring->setHidden(false);
    ring->setProgress(progress);
}

void HWPhotoBrowser::photoBrowserCellLoadCompleted() {
    // A completion with no progress before it finds the ring missing or hidden and leaves
    // progressRetired_ unset, so a later load can still bring the ring up.
    if (!progressView_ || progressView_->isHidden() || !progressView_->superview()) return;
    // Only the first load with progress reports shows a ring.
    progressView_->setHidden(true);
    progressView_->removeFromSuperview();
    progressRetired_ = true;
}

// Follows the page shown now, so after paging the closing flight heads for a different thumbnail
// than the one tapped. Null when the list is empty or that thumbnail's view no longer exists.
std::shared_ptr<ui::View> HWPhotoBrowser::currentSource() const {
    if (photos_->empty() || currentIndex_ < 0 || currentIndex_ >= static_cast<std::int64_t>(photos_->size()))
        return nullptr;
    return (*photos_)[static_cast<std::size_t>(currentIndex_)]->srcImageView();
}

// A new view is made for each flight, so the thumbnail itself is never moved out of its own
// screen.
std::shared_ptr<ui::View> HWPhotoBrowser::flyingViewOfCurrentSource() const {
    auto flying = ui::ImageView::create();
    flying->setImage(browserSourcePicture(currentSource()));
    flying->setContentMode(ui::ContentMode::ScaleAspectFill);
    return flying;
}

std::shared_ptr<ui::View> HWPhotoBrowser::browserAnimateFirstShowImageView() { return flyingViewOfCurrentSource(); }

std::shared_ptr<ui::View> HWPhotoBrowser::browserAnimateEndShowImageView() { return flyingViewOfCurrentSource(); }

ui::Rect HWPhotoBrowser::browserAnimationFromRect() { return browserWindowFrame(currentSource()); }

// Fits the thumbnail's picture to the full width and keeps its ratio. On a 375 by 667 screen an
// 800 by 600 picture gets the height 375 * 600 / 800 = 281.25 and is centred at y 192.875. With no
// picture, or one of zero width, the height is three quarters of the width. A result taller than
// the screen starts at y 0, so its top is what shows.
ui::Rect HWPhotoBrowser::browserAnimationToRect() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const ui::Float p = collectionView_ ? collectionView_->bounds().size.width : screen.width;
    auto picture = browserSourcePicture(currentSource());
    ui::Float h = p * 3 / 4;
    if (picture && picture->size().width > 0) h = p * picture->size().height / picture->size().width;
    if (h > screen.height) return {0, 0, screen.width, h};
    return {0, (screen.height - h) * 0.5, screen.width, h};
}

ui::Rect HWPhotoBrowser::browserAnimateEndRect() {
    auto source = currentSource();
    // Remembered weakly for endImageView(); the local pointer keeps the view alive while its frame
    // is worked out.
    endImageView_ = source;
    return browserWindowFrame(source);
}

}  // namespace kvr
