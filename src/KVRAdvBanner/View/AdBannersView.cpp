/*
 * Runs a banner carousel as a horizontally paging collection view whose data source and delegate
 * are the view itself. The factory stores the list, builds the subviews and starts a repeating
 * timer. Timer ticks and drags both move the content offset, and changeOffset brings it back to
 * the middle when it nears an end. scrollViewDidScroll turns the offset into currentPageIndex_,
 * which the dots show and a tap reports. The section count, start offset and dot row all follow
 * from dataSource_, so a new list comes in through reloadCollectionViewWithDataList, which drops
 * the old dots first.
 */
#include "KVRAdvBanner/View/AdBannersView.h"

#include <cmath>

#include "KVRAdvBanner/View/AdvBaseHelper.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/TableView.h"

namespace kvr {

namespace {
// Registration and dequeue must share this identifier: the static cast to AdBannersCell relies on
// the class registered under it.
constexpr const char* kAdCellIdentifier = "adCell";
constexpr const char* kAdvBundle = "KVRAdvBanner";
}  // namespace

void AdBannersCell::init() {
    CollectionViewCell::init();
    setBackgroundColor(ui::Color::clear());
    adImage_ = ui::ImageView::create(bounds());
    // Aspect fill covers the whole cell, so a picture of another shape overhangs it and has to be
    // clipped. A 640 by 320 picture in a 320 by 80 cell is drawn 320 by 160 and loses 80 of its
    // height.
    adImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
    adImage_->setClipsToBounds(true);
    adImage_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The picture joins the content view before the constraints are activated, since constraints
    // between two views need a common ancestor.
    contentView()->addSubview(adImage_);
    auto host = contentView();
    ui::LayoutConstraint::activateConstraints({adImage_->leftAnchor().constraintEqualToAnchor(host->leftAnchor()),
                                               adImage_->rightAnchor().constraintEqualToAnchor(host->rightAnchor()),
                                               adImage_->topAnchor().constraintEqualToAnchor(host->topAnchor()),
                                               adImage_->bottomAnchor().constraintEqualToAnchor(host->bottomAnchor())});
}

std::shared_ptr<AdBannersView> AdBannersView::initWithFrameAdListDurationTimeAllowClose(const ui::Rect& frame,
                                                                                       const DataList& list,
                                                                                       double duration,
                                                                                       bool allowClose) {
    auto view = ui::make<AdBannersView>(frame);
    // The list and the close flag must be in place before buildViews, which reads the count for
    // the start offset and the flag for the close button.
    view->dataSource_ = list;
    view->allowCloseAd_ = allowClose;
    view->buildViews();
    // Exactly zero selects the 3 second default; other values reach the timer as given.
    view->animationDuration_ = duration == 0 ? 3 : duration;
    std::weak_ptr<AdBannersView> weak = view;
    // The timer holds only a weak reference: a carousel that goes away stops its timer.
    view->animationTimer_ = pf::Timer::scheduledTimerWithTimeInterval(view->animationDuration_, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->animationTimerDidFired();
    });
    return view;
}

AdBannersView::~AdBannersView() {
    if (animationTimer_) animationTimer_->invalidate();
}

void AdBannersView::buildViews() {
    setAutoresizesSubviews(true);
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    // With no spacing, page n starts at n * pageWidth(), which all the offset arithmetic here
    // relies on.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = ui::CollectionView::create(bounds(), layout);
    collectionView_->registerClassForCellWithReuseIdentifier<AdBannersCell>(kAdCellIdentifier);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    collectionView_->setPagingEnabled(true);
    collectionView_->setDataSource(sharedAs<AdBannersView>());
    collectionView_->setDelegate(sharedAs<AdBannersView>());
    addSubview(collectionView_);
    // Starts in the middle so that there is room to scroll both ways. With 3 banners 320 wide the
    // offset is 320 * 3 * 20 / 2 = 9600, which is page 30, and 30 % 3 = 0 shows the first banner.
    if (count() > 1) collectionView_->setContentOffset({pageWidth() * count() * kCopies / 2, 0});

    closeButton_ = ui::Button::create({bounds().size.width - 50, 7, 44, 44});
    closeButton_->setImageForState(AdvBaseHelper::themeImageWithBundleNameImageName(kAdvBundle, "notice_close"),
                                   ui::ControlStateNormal);
    // The view owns the button and the button owns this closure, so a strong capture would be a
    // cycle that keeps both alive.
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    closeButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeButtonAction();
        },
        ui::ControlEventTouchUpInside);
    closeButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(closeButton_);
    // With the autoresizing translation off, these constraints place the button: 5 below the top
    // edge and 7 in from the right.
    ui::LayoutConstraint::activateConstraints(
        {closeButton_->topAnchor().constraintEqualToAnchorConstant(topAnchor(), 5),
         closeButton_->rightAnchor().constraintEqualToAnchorConstant(rightAnchor(), -7)});
    closeButton_->setHidden(!allowCloseAd_);
}

// Item sizes come from the view's frame, so the strip is resized first and then reloaded to ask
// for them again.
void AdBannersView::layoutSubviews() {
    View::layoutSubviews();
    collectionView_->setFrame(bounds());
    collectionView_->reloadData();
}

// Each section is one page. A lone banner gets one section and so nothing to wrap; 3 banners give
// 60 sections, and an empty list gives 0.
long AdBannersView::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return count() == 1 ? 1 : count() * kCopies;
}

long AdBannersView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) { return count() > 0 ? 1 : 0; }

ui::CollectionViewCellPtr AdBannersView::collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                              const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<AdBannersCell>(
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kAdCellIdentifier, indexPath));
    // Keeps the remainder below from dividing by zero.
    if (count() == 0) return cell;
    // The remainder maps each copy back to its banner: with 3 banners, sections 1, 31 and 58 all
    // show banner 1.
    const auto& item = dataSource_[static_cast<std::size_t>(indexPath.section % count())];
    // A missing item shows the grey placeholder, not the picture the reused cell had.
    if (item && item->placeImage())
        UIImageViewAdv::Adv_setImageWithURLStrPlaceholderImage(cell->adImage(), item->imageURL(), item->placeImage());
    else
        UIImageViewAdv::Adv_setImageWithURLStr(cell->adImage(), item ? item->imageURL() : std::string());
    return cell;
}

std::optional<ui::Size> AdBannersView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                  ui::CollectionViewLayout&,
                                                                                  const ui::IndexPath&) {
    // An item as large as the view makes each paging stop show exactly one banner.
    return frame().size;
}

std::optional<ui::EdgeInsets> AdBannersView::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                        ui::CollectionViewLayout&,
                                                                                        long) {
    return ui::EdgeInsets{0, 0, 0, 0};
}

// Reports the index kept by the scroll and timer handlers, already reduced to the list, rather
// than the tapped section, which counts through all the copies.
void AdBannersView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) {
    if (TapActionBlock_) TapActionBlock_(currentPageIndex_);
}

void AdBannersView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The negated comparison also turns away a NaN width, so the division below has a positive
    // divisor.
    if (count() == 0 || !(pageWidth() > 0)) return;
    // Rounds to the nearest page, so the index changes halfway through a swipe: at width 320 an
    // offset of 150 is page 0 and one of 170 is page 1.
    const auto page = static_cast<std::int64_t>(std::lround(scrollView.contentOffset().x / pageWidth()));
    // C++ remainders keep the sign, and a bounce past the left end can give page -1. With 3
    // banners that becomes (-1 + 3) % 3 = 2, a valid index.
    currentPageIndex_ = ((page % count()) + count()) % count();
    createDotView();
}

void AdBannersView::animationTimerDidFired() {
    if (count() <= 1 || !(pageWidth() > 0)) return;
    const ui::Point offset = collectionView_->contentOffset();
    const ui::Float w = pageWidth();
    // Near either end the jump below replaces the advance (a jump stops a running scroll).
    const bool jumps = offset.x < 2 * w || offset.x > w * (count() * kCopies - 2);
    // Flooring first makes the target a page boundary even if the strip rests between pages:
    // offset 9700 at width 320 is page 30, so it scrolls to 31 * 320 = 9920.
    const auto page = std::floor(offset.x / w);
    if (!jumps) collectionView_->setContentOffsetAnimated({(page + 1) * w, offset.y}, true);
    currentPageIndex_ = (currentPageIndex_ + 1) % count();
    changeOffset();
}

// Moves the strip without animation from either end to the middle copies. With 3 banners there are
// pages 0 to 59, and offsets below page 2 or beyond page 58 trigger the jump.
void AdBannersView::changeOffset() {
    if (count() <= 1) return;
    const ui::Float w = pageWidth();
    const ui::Float x = collectionView_->contentOffset().x;
    if (x < 2 * w) {
        // Lands on banner 1 of a middle copy: with 3 banners, page 31, the same picture as page 1.
        collectionView_->setContentOffset({w * (count() * 10 + 1), 0});
    } else if (x > w * (count() * kCopies - 2)) {
        // Lands on the last banner of a middle copy: with 3 banners, page 32, the same picture as
        // page 59.
        collectionView_->setContentOffset({w * (count() * 11 - 1), 0});
    }
}

void AdBannersView::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (count() < 2) return;
    // Pushes the next tick far into the future instead of invalidating, so the same timer can
    // resume when the drag ends.
    if (animationTimer_) animationTimer_->setFireDateAfter(1e9);
    setUITableViewScrollEnabled(false);
}

void AdBannersView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) {
    if (count() < 2) return;
    // Counts a full interval from the release, so the banner the user dragged to is not moved on
    // at once.
    if (animationTimer_) animationTimer_->setFireDateAfter(animationDuration_);
    changeOffset();
    setUITableViewScrollEnabled(true);
}

// Keeps an enclosing table from scrolling along with a drag on the strip. The walk doesn't stop at
// the first table: each one below the screen's root view is switched.
void AdBannersView::setUITableViewScrollEnabled(bool enabled) {
    for (auto view = superview(); view; view = view->superview()) {
        // A screen's root view is where the walk ends.
        if (view->viewController()) break;
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) table->setScrollEnabled(enabled);
    }
}

void AdBannersView::reloadCollectionViewWithDataList(const DataList& list) {
    // createDotView only updates the selection of an existing row, so the old row must go for the
    // new one to have the right number of dots.
    if (dotView_) {
        dotView_->removeFromSuperview();
        dotView_.reset();
    }
    dataSource_ = list;
    createDotView();
    if (list.empty()) return;
    collectionView_->reloadData();
    if (count() > 1) {
        // Uses the new count, since the middle page depends on the list's length.
        collectionView_->setContentOffset({pageWidth() * count() * kCopies / 2, 0});
    } else {
        // A single banner is the only page: the index kept from a longer list would name
        // no banner, and a tap on the one in view would open nothing.
        currentPageIndex_ = 0;
        collectionView_->setContentOffset({0, collectionView_->contentOffset().y});
    }
    // A lone banner has no other page to drag to.
    collectionView_->setScrollEnabled(count() >= 2);
}

// Builds the row on the first call with two or more banners; later calls only move the selected
// state.
void AdBannersView::createDotView() {
    if (count() < 2) return;
    if (dotView_) {
        const auto& buttons = dotView_->subviews();
        for (long j = 0; j < count(); ++j) {
            if (buttons.empty()) return;
            if (j >= static_cast<long>(buttons.size())) return;
            if (auto b = std::dynamic_pointer_cast<ui::Button>(buttons[static_cast<std::size_t>(j)]))
                b->setSelected(j == currentPageIndex_);
        }
        return;
    }
    const ui::Float dotW = 8, dotH = 4, gap = 5;
    // Each dot brings its gap, the last one too: 3 dots make a row of (8 + 5) * 3 = 39.
    const ui::Float rowW = (dotW + gap) * count();
    const ui::Rect strip = collectionView_->frame();
    // Style 1 centres the row, other styles put it at the right. For 3 dots on a strip 320 wide, x
    // is 160 - 19.5 = 140.5 or 320 - 39 - 6 = 275.
    const ui::Float x = dotViewStyle_ == 1 ? strip.size.width / 2 - rowW / 2 : strip.size.width - rowW - 6;
    dotView_ = ui::View::create({x, strip.size.height - dotH - 6, rowW, dotH});
    dotView_->setBackgroundColor(ui::Color::clear());
    const char* normal = dotViewStyle_ == 1 ? "grayDot" : "feature_point";
    const char* current = dotViewStyle_ == 1 ? "blueDot" : "feature_point_cur";
    for (long i = 0; i < count(); ++i) {
        auto dot = ui::Button::create({i * (dotW + gap), 0, dotW, dotH});
        dot->setImageForState(AdvBaseHelper::themeImageWithBundleNameImageName(kAdvBundle, normal),
                              ui::ControlStateNormal);
        dot->setImageForState(AdvBaseHelper::themeImageWithBundleNameImageName(kAdvBundle, current),
                              ui::ControlStateSelected);
        dot->setSelected(i == currentPageIndex_);
        dotView_->addSubview(dot);
    }
    // Directly above the strip also means below the close button, which was added after the strip.
    insertSubviewAboveSubview(dotView_, collectionView_);
}

// The closures hold the view strongly, so it outlives the animation even if its owner lets go.
void AdBannersView::showAdBannerView() {
    auto self = sharedAs<AdBannersView>();
    ui::View::animateWithDurationAnimationsCompletion(
        1, [self] { self->setAlpha(1); }, [self](bool) { self->setHidden(false); });
}

// Hiding waits for the completion, as a view hidden at the start would show no fade.
void AdBannersView::dismissAdBannerView() {
    auto self = sharedAs<AdBannersView>();
    ui::View::animateWithDurationAnimationsCompletion(
        1, [self] { self->setAlpha(0); }, [self](bool) { self->setHidden(true); });
}

void AdBannersView::updateCloseButtonStatus(bool show) { closeButton_->setHidden(!show); }

// Only tells the owner; the banner stays until the owner dismisses or removes it.
void AdBannersView::closeButtonAction() {
    if (closeActionBlock_) closeActionBlock_();
}

// Final for this view: nothing here creates a second timer, and with the pointer cleared the
// pause, start and drag handlers leave the timer alone.
void AdBannersView::invalidateTimer() {
    if (animationTimer_) animationTimer_->invalidate();
    animationTimer_.reset();
}

void AdBannersView::pauseTimer() {
    if (animationTimer_) animationTimer_->setFireDateAfter(1e9);
}

// Makes the timer due immediately, so the strip moves on at once instead of after another
// interval.
void AdBannersView::startTimer() {
    if (animationTimer_) animationTimer_->setFireDateAfter(0);
}

}  // namespace kvr
