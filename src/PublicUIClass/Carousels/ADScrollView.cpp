/*
 * Shows a list of banners as a paged strip that seems endless, by repeating the list in a
 * collection view and starting in the middle. Drags and animationTimerDidFired move the strip;
 * scrollViewDidScroll turns its offset into currentPageIndex_ and updates the dots. After a tick
 * or a drag, changeOffset jumps back towards the middle when an end is near. A drag pauses the
 * timer and holds enclosing tables still until release. The section count, page index and dots
 * depend on the banner list, so a new list has to go through reloadCollectionViewWithNewList.
 */
#include "PublicUIClass/Carousels/ADScrollView.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/Carousels/CarouselTimer.h"
#include "RVUtils/NSCategory/NSTimerAddition.h"

namespace kvr {

namespace {

// Half of the copies must be a whole number, so that the start section shows banner 0: 3 banners
// give 60 sections, start at 30, and 30 % 3 = 0. changeOffset spells out 10, 11 and 20 to match
// this value, so they change together.
constexpr long kCopies = 20;

}  // namespace

std::shared_ptr<ADScrollView> ADScrollView::initWithFrame(const ui::Rect& frame) {
    return ui::make<ADScrollView>(frame);
}

std::shared_ptr<ADScrollView> ADScrollView::initWithFrameAnimationDurationAdList(const ui::Rect& frame,
                                                                               double interval,
                                                                               std::vector<std::string> adList) {
    // The list goes in before the view is built, so the start position counts the banners.
    auto view = ui::make<ADScrollView>(frame, std::move(adList));
    // An interval of zero or less creates no timer, and the strip then moves by dragging alone.
    if (interval > 0) {
        view->animationDuration_ = interval;
        view->animationTimer_ = carouselAdvanceTimer(view, interval);
    }
    return view;
}

ADScrollView::~ADScrollView() {
    if (animationTimer_) animationTimer_->invalidate();
    // The callbacks hold weak references and so do not keep the view alive; their registrations
    // are dropped here.
    for (auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
}

// Needs the view to be owned by a shared pointer, because sharedAs hands it out as data source and
// delegate.
void ADScrollView::init() {
    View::init();
    setAutoresizesSubviews(true);
    const ui::Size size = frame().size;
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    layout->setItemSize(size);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset(ui::EdgeInsets{0, 0, 0, 0});
    collectionView_ = ui::CollectionView::create(ui::Rect(0, 0, size.width, size.height), layout);
    // Cells are made at the banner's size, so what they build first fits them.
    collectionView_->registerCellFactoryForCellWithReuseIdentifier(
        [size] { return ui::CollectionViewCell::create(ui::Rect(0, 0, size.width, size.height)); }, "cell");
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleWidth |
                                         ui::ViewAutoresizingFlexibleRightMargin | ui::ViewAutoresizingFlexibleTopMargin |
                                         ui::ViewAutoresizingFlexibleHeight | ui::ViewAutoresizingFlexibleBottomMargin);
    collectionView_->setContentMode(ui::ContentMode::Center);
    auto self = sharedAs<ADScrollView>();
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    collectionView_->setPagingEnabled(true);
    addSubview(collectionView_);
    collectionView_->reloadData();
    // Lays the sections out first, so the start offset is applied to a strip that already has its
    // pages.
    collectionView_->layoutIfNeeded();
    collectionView_->setContentOffset({size.width * static_cast<ui::Float>(count() * kCopies / 2), 0});
    // Setting an unchanged offset reports no scroll; the dots still belong to page 0.
    createDotView();
}

// Takes the text before the first comma as the address and the text after the last one as the
// title: "a,b,c" gives "a" and "c", "a," gives an empty title, and "a" gives none. An empty banner
// still yields one empty piece, so front() is valid.
std::pair<std::string, std::optional<std::string>> ADScrollView::splitBanner(const std::string& banner) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = banner.find(',', start);
        pieces.push_back(banner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::optional<std::string> title;
    if (pieces.size() >= 2) title = pieces.back();
    return {pieces.front(), title};
}

// An empty list gives no sections. With one item in each, the section number alone is the page
// number.
long ADScrollView::numberOfSectionsInCollectionView(ui::CollectionView&) { return count() * kCopies; }

long ADScrollView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) { return 1; }

std::optional<ui::Size> ADScrollView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                ui::CollectionViewLayout&,
                                                                                const ui::IndexPath&) {
    return frame().size;
}

ui::CollectionViewCellPtr ADScrollView::collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath("cell", indexPath);
    // The modulo below would divide by zero with an empty list.
    if (!cell || count() == 0) return cell;
    auto [address, title] = splitBanner(dataSource_[static_cast<std::size_t>(indexPath.section % count())]);
    const auto& content = cell->contentView();
    // Subviews are built once and kept when the cell is reused. Their order matters, as the code
    // below finds them by position: image first, title bar second, label first inside the bar.
    if (content->subviews().empty()) {
        content->addSubview(ui::ImageView::create(content->frame()));
        if (isShowTitle_) {
            // Scales with the screen: 30 points on a 480-high screen, 60 on a 960-high one.
            const ui::Float barHeight = ui::Screen::mainScreen().bounds().size.height * 30 / 480;
            const ui::Rect c = content->frame();
            auto bar = ui::View::create(ui::Rect(0, c.size.height - barHeight, c.size.width, barHeight));
            bar->setBackgroundColor(ui::Color::white(0, 0.4));
            const ui::Float dots = dotView_ ? dotView_->frame().size.width : 0;
            // Ends where right-aligned dots begin: at width 320 with 3 dots already built, the
            // label is 320 - 20 - 33 = 267 wide and stops at 277.
            auto label = ui::Label::create(ui::Rect(10, 0, c.size.width - 20 - dots, barHeight));
            label->setTextColor(ui::Color::whiteColor());
            label->setFont(ui::Font::boldSystemFontOfSize(14));
            bar->addSubview(label);
            content->addSubview(bar);
        }
    }
    // A cell built without a title bar holds the image alone. Where a label exists, a banner
    // without a title clears it, so no text remains from the cell's previous banner.
    if (content->subviews().size() > 1 && !content->subviews()[1]->subviews().empty()) {
        if (auto* label = dynamic_cast<ui::Label*>(content->subviews()[1]->subviews()[0].get()))
            label->setText(title.value_or(""));
    }
    auto image = std::dynamic_pointer_cast<ui::ImageView>(content->subviews()[0]);
    if (image) {
        if (placeImage_)
            UIImageViewCategory::setImageWithURLStrPlaceholderImage(image, address, placeImage_);
        else
            UIImageViewCategory::setImageWithURLStr(image, address);
    }
    return cell;
}

void ADScrollView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) {
    // Passes the banner's index in the list rather than the section, which counts through all the
    // copies.
    if (tapActionBlock_) tapActionBlock_(currentPageIndex_);
}

void ADScrollView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const ui::Float w = frame().size.width;
    if (w <= 0) return;
    // Rounding switches the page at the halfway point: at width 320, offset 500 is 1.56 pages and
    // counts as page 2. With 3 banners, page 31 is banner 1.
    auto page = static_cast<std::int64_t>(std::round(scrollView.contentOffset().x / w));
    currentPageIndex_ = count() > 0 ? page % count() : page;
    createDotView();
}

// Builds the dots on the first call and afterwards just moves the selection, so it can run on
// every scroll. Fewer than two banners get no dots.
void ADScrollView::createDotView() {
    const long n = count();
    if (n < 2) return;
    if (dotView_) {
        const auto& dots = dotView_->subviews();
        if (dots.empty()) return;
        for (std::size_t j = 0; j < dots.size(); ++j) {
            if (auto* dot = dynamic_cast<ui::Button*>(dots[j].get()))
                dot->setSelected(static_cast<std::int64_t>(j) == currentPageIndex_);
        }
        bringSubviewToFront(dotView_);
        return;
    }
    const ui::Size size = frame().size;
    // Each dot is 6 wide in an 11-point step. Three dots at width 320 take 33 points, starting at
    // 277 on the right or at 143.5 when centred by style 1.
    const ui::Float d = 11 * static_cast<ui::Float>(n);
    ui::Float x = size.width - d - 10;
    std::string normal = "feature_point", selected = "feature_point_cur";
    if (dotViewStyle_ == 1) {
        x = size.width / 2 - d / 2;
        normal = "grayDot";
        selected = "blueDot";
    }
    dotView_ = ui::View::create(ui::Rect(x, size.height - 6 - 10, d, 6));
    auto normalImage = BaseHelper::themeImageWithImageName(normal);
    auto selectedImage = BaseHelper::themeImageWithImageName(selected);
    for (long i = 0; i < n; ++i) {
        auto dot = ui::Button::create(ui::Rect(11 * static_cast<ui::Float>(i), 0, 6, 6));
        dot->setImageForState(normalImage, ui::ControlStateNormal);
        dot->setImageForState(selectedImage, ui::ControlStateSelected);
        dot->setSelected(i == currentPageIndex_);
        dotView_->addSubview(dot);
    }
    addSubview(dotView_);
    bringSubviewToFront(dotView_);
}

// Callers return early for fewer than two banners. With 3 banners, page 1 jumps to page 31, both
// banner 1, and page 59 jumps to page 32, both banner 2, so the swap does not show.
void ADScrollView::changeOffset() {
    const ui::Float w = frame().size.width;
    const auto n = static_cast<ui::Float>(count());
    // The jumps stop a tick's running advance, which would otherwise carry the strip on
    // from the end of the copies into empty space.
    ui::Float x = collectionView_->contentOffset().x;
    if (x < 2 * w) {
        collectionView_->setContentOffsetAnimated({w * (10 * n + 1), 0}, false);
    }
    // Read again because the jump above may have moved the strip.
    x = collectionView_->contentOffset().x;
    if (x > w * (20 * n - 2)) {
        collectionView_->setContentOffsetAnimated({w * (11 * n - 1), 0}, false);
    }
}

void ADScrollView::animationTimerDidFired() {
    if (count() <= 1) return;
    const ui::Float w = frame().size.width;
    const ui::Point offset = collectionView_->contentOffset();
    // Drops any fraction, so a strip caught between pages lands on a whole one: offset 9700 at
    // width 320 is page 30.3, and the target is page 31.
    const auto p = static_cast<ui::Float>(std::trunc(offset.x / w));
    collectionView_->setContentOffsetAnimated({(p + 1) * w, offset.y}, true);
    // Moves the index on at once; scrollViewDidScroll derives it again from the offset with each
    // reported scroll.
    currentPageIndex_ = (currentPageIndex_ + 1) % count();
    changeOffset();
}

void ADScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (count() < 2) return;
    // Stops ticks from moving the strip under the finger.
    pauseTimer();
    setUITableViewScrollEnabled(false);
}

void ADScrollView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) {
    if (count() < 2) return;
    // Waits a full interval, so the banner just dragged into view is not replaced straight away.
    NSTimerAddition::resumeTimerAfterTimeInterval(animationTimer_, animationDuration_);
    changeOffset();
    // Undoes the lock set when the drag began; without it the enclosing tables would stay fixed.
    setUITableViewScrollEnabled(true);
}

// Walks up the ancestors and switches each table on the way, as nested tables could all take the
// drag. The controller test comes first, so a table that is itself a controller's root view is
// left as it is.
void ADScrollView::setUITableViewScrollEnabled(bool enabled) {
    for (auto view = superview(); view; view = view->superview()) {
        // A controller's root view ends the walk.
        if (view->viewController()) break;
        if (auto* table = dynamic_cast<ui::TableView*>(view.get())) table->setScrollEnabled(enabled);
    }
}

void ADScrollView::reloadCollectionViewWithNewList(std::vector<std::string> list) {
    // The number of dots is fixed when they are built, so the old ones go and createDotView starts
    // afresh from the new list.
    if (dotView_) {
        dotView_->removeFromSuperview();
        dotView_.reset();
    }
    dataSource_ = std::move(list);
    createDotView();
    collectionView_->reloadData();
    collectionView_->layoutIfNeeded();
    // Returns to the middle for the new count: 4 banners start at section 40. An empty list gives
    // offset 0.
    collectionView_->setContentOffset({frame().size.width * static_cast<ui::Float>(count() * kCopies / 2), 0});
    // A single banner has nowhere to go, so dragging is switched off.
    collectionView_->setScrollEnabled(count() > 1);
}

void ADScrollView::pauseTimer() { NSTimerAddition::pauseTimer(animationTimer_); }

void ADScrollView::startTimer() { NSTimerAddition::resumeTimer(animationTimer_); }

// Ends the timer for good, unlike pauseTimer; startTimer resumes a timer and does not create one.
void ADScrollView::stopTimer() {
    if (animationTimer_) animationTimer_->invalidate();
    animationTimer_.reset();
}

// Restarts the advance and ties the timer to the application becoming inactive or active. Each
// call adds two more observers, so it is paired with removeNotification.
void ADScrollView::addNotification() {
    NSTimerAddition::resumeTimerAfterTimeInterval(animationTimer_, animationDuration_);
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<ADScrollView> weak = sharedAs<ADScrollView>();
    observers_.push_back(center.addObserver(this, kApplicationWillResignActiveNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->pauseTimer();
    }));
    observers_.push_back(center.addObserver(this, kApplicationDidBecomeActiveNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->startTimer();
    }));
}

void ADScrollView::removeNotification() {
    pauseTimer();
    auto& center = pf::NotificationCenter::defaultCenter();
    for (auto id : observers_) center.removeObserver(id);
    // Forgets the removed ids, so the destructor or a later call does not remove them again.
    observers_.clear();
}

}  // namespace kvr
