/*
 * Provides two horizontal strips, one of tab titles and one of pages, each giving every entry a
 * section of its own with a single item. An entry's index is therefore the section of its index
 * path. The title strip rebuilds its cells on each new list or selection, and building the
 * selected cell also places the underline. During a swipe the owner passes progress to
 * setNextTitleStateWithIndexAndScaleIsLeft(), which blends two cells and shifts the underline. The
 * page strip shows the controllers' views and forwards its scroll events to a delegate.
 */
#include "PublicUIClass/Tabs/RVScrollViewMenuView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Base/Tabs/RVScrollViewMenuViewCell.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

// Brings an index into the list. With five entries, 7 becomes 4, and so does -1, because as an
// unsigned number it is larger than any count. An empty list gives 0, which is not a valid entry,
// so callers still check the size before reading.
long clampedMenuIndex(long index, std::size_t count) {
    long value = index;
    if (static_cast<unsigned long>(index) >= count) value = static_cast<long>(count) - 1;
    return value < 0 ? 0 : value;
}

namespace {

std::shared_ptr<ui::CollectionView> horizontalStrip(const ui::Rect& frame) {
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    // The layout adds no gaps of its own; those between titles come from the section insets.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    auto strip = ui::CollectionView::create(frame, layout);
    strip->setBackgroundColor(ui::Color::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    return strip;
}

}  // namespace

// --- RVScrollViewMenuView ---

std::shared_ptr<RVScrollViewMenuView> RVScrollViewMenuView::initWithFrame(const ui::Rect& frame) {
    return ui::make<RVScrollViewMenuView>(frame);
}

void RVScrollViewMenuView::init() {
    ui::View::init();
    // Done here rather than in the constructor, because sharedAs() needs an object already owned
    // by a shared pointer.
    configureViews();
}

void RVScrollViewMenuView::configureViews() {
    collectionView_ = horizontalStrip(bounds());
    collectionView_->registerClassForCellWithReuseIdentifier<RVScrollViewMenuViewCell>(kCellIdentifier);
    auto self = sharedAs<RVScrollViewMenuView>();
    // The strip is owned by this view, so it gets weak references back to avoid a cycle.
    collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
    addSubview(collectionView_);

    // Two points high, with its top 7 above the lower edge: y 37 in a strip 44 high.
    bottomView_ = ui::View::create(ui::Rect(0, frame().size.height - 7, 30, 2));
    bottomView_->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    bottomView_->setHidden(true);
    // Being inside the scrolling view, the underline travels with the titles and its x is in
    // content coordinates.
    collectionView_->addSubview(bottomView_);
}

// Width of a title on one line in the 18-point font. Labels, item sizes and scroll targets all add
// the same 5 points to it, and they have to change together or the underline and centring drift.
ui::Float RVScrollViewMenuView::measuredWidth(const std::string& title) {
    return BaseHelper::getSizeWithStringFontContentWidthContentHight(title, ui::Font::systemFontOfSize(18), DBL_MAX,
                                                                     DBL_MAX)
        .width;
}

void RVScrollViewMenuView::layoutSubviews() {
    ui::View::layoutSubviews();
    collectionView_->setFrame(bounds());
}

void RVScrollViewMenuView::reloadStrip() {
    if (!collectionView_) return;
    collectionView_->reloadData();
    // Laying out at once builds the visible cells now, so loadedCell() can find them straight
    // after a reload.
    collectionView_->layoutIfNeeded();
}

void RVScrollViewMenuView::setDataSource(std::vector<std::string> titles) {
    dataSource_ = std::move(titles);
    reloadStrip();
}

void RVScrollViewMenuView::setSelectedIndex(long index) {
    // Clamped against the titles present now, so set the titles first: 3 on an empty list is
    // stored as 0.
    selectedIndex_ = clampedMenuIndex(index, dataSource_.size());
    reloadStrip();
}

void RVScrollViewMenuView::setShowBottomView(bool show) {
    // The underline changes at once, while the cells take the flag when they are next built.
    showBottomView_ = show;
    bottomView_->setHidden(!show);
}

// Null for an index outside the titles, and for a title scrolled out of view, which has no cell.
// Callers handle both.
std::shared_ptr<RVScrollViewMenuViewCell> RVScrollViewMenuView::loadedCell(long index) const {
    if (index < 0 || index >= static_cast<long>(dataSource_.size())) return nullptr;
    return std::dynamic_pointer_cast<RVScrollViewMenuViewCell>(collectionView_->cellForItemAtIndexPath({index, 0}));
}

long RVScrollViewMenuView::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<long>(dataSource_.size());
}

long RVScrollViewMenuView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) { return 1; }

ui::CollectionViewCellPtr RVScrollViewMenuView::collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<RVScrollViewMenuViewCell>(
        view.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellIdentifier, indexPath));
    long k = indexPath.section;
    if (!cell || k < 0 || k >= static_cast<long>(dataSource_.size())) return cell;
    const std::string& title = dataSource_[static_cast<std::size_t>(k)];
    ui::Float measured = measuredWidth(title);
    cell->setUnSelectedColor(unSelectedColor_);
    cell->setShowBottomView(showBottomView_);
    cell->label()->setText(title);
    // A reused or new cell gets its size only after this: the label spans the item's height.
    cell->label()->setFrame(ui::Rect(0, 0, measured + 5, frame().size.height));
    if (k == selectedIndex_) {
        cell->label()->setTextColor(ThemeColorHelper::currentThemeColor());
        cell->setTransform(ui::AffineTransform::identity());
        // Building the selected cell also records it as the current one, so a reload alone updates
        // this path.
        oldIndexPath_ = indexPath;
        // The cell is placed after it is configured: its place comes from the layout.
        ui::Float cellX = 0;
        if (auto a = view.collectionViewLayout()->layoutAttributesForItemAtIndexPath(indexPath))
            cellX = a->frame.origin.x;
        ui::Rect b = bottomView_->frame();
        // Width first, then centre, because centring derives the left edge from the width.
        bottomView_->setFrame(ui::Rect(b.origin.x, b.origin.y, measured, b.size.height));
        // With the cell at 100 and a title 40 wide, the centre is 122.5 and the underline starts
        // at 102.5, stored below as 102. The left margin steps in when the layout gives no
        // position.
        ui::Float centerX = std::max(cellX, static_cast<ui::Float>(leftSpacing_)) + (measured + 5) / 2;
        bottomView_->setCenter({centerX, bottomView_->center().y});
        // The resting position from which swipe progress is measured.
        bottomOriginX_ = static_cast<long>(std::trunc(bottomView_->frame().origin.x));
    } else {
        cell->label()->setTextColor(unSelectedColor_);
        // Unselected titles rest at nine tenths of full size.
        cell->setTransform(ui::AffineTransform::makeScale(0.9, 0.9));
    }
    return cell;
}

std::optional<ui::Size> RVScrollViewMenuView::collectionViewLayoutSizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath& indexPath) {
    long k = indexPath.section;
    if (k < 0 || k >= static_cast<long>(dataSource_.size())) return ui::Size{0, 0};
    return ui::Size{measuredWidth(dataSource_[static_cast<std::size_t>(k)]) + 5, frame().size.height};
}

std::optional<ui::EdgeInsets> RVScrollViewMenuView::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long section) {
    // Neighbours each contribute half, so a spacing of 20 gives 10 + 10 between titles. The first
    // title has the left margin instead.
    ui::Float half = static_cast<ui::Float>(spacing_ / 2);
    return ui::EdgeInsets{0, section == 0 ? static_cast<ui::Float>(leftSpacing_) : half, 0, half};
}

// Scrolls so that the title sits in the middle of the strip, as far as the ends of the content
// allow.
void RVScrollViewMenuView::setScrollViewOffsetWithIndexPath(const ui::IndexPath& indexPath) {
    long n = indexPath.section;
    if (n < 0 || n >= static_cast<long>(dataSource_.size())) return;
    ui::Float x = 0, w = 0;
    if (auto cell = loadedCell(n)) {
        x = cell->convertRectToView(cell->bounds(), collectionView_.get()).origin.x;
        w = cell->frame().size.width;
    } else {
        // With no cell to measure, the position is added up from the widths and gaps. For a margin
        // of 10, spacing of 20 and titles 40 and 50 wide, the third starts at 10 + 65 + 75 = 150.
        x = static_cast<ui::Float>(leftSpacing_);
        for (long i = 0; i < n; ++i)
            x += measuredWidth(dataSource_[static_cast<std::size_t>(i)]) + 5 + static_cast<ui::Float>(spacing_);
        w = measuredWidth(dataSource_[static_cast<std::size_t>(n)]) + 5;
    }
    ui::Float c = x + w / 2;
    ui::Float W = frame().size.width;
    // The content width is only current after a layout pass.
    collectionView_->layoutIfNeeded();
    ui::Float S = collectionView_->contentSize().width;
    // Titles that all fit need no scrolling.
    if (S < W) return;
    // In a strip 300 wide with content of 1000, a centre at 500 scrolls to 350, one at 100 to 0,
    // and one at 950 to 700.
    ui::Point offset{c - W / 2, 0};
    if (c < W / 2)
        offset = {0, 0};
    else if (c > S - W / 2)
        offset = {S - W, 0};
    collectionView_->setContentOffsetAnimated(offset, true);
}

void RVScrollViewMenuView::setScrollViewOffsetX(long index) { setScrollViewOffsetWithIndexPath({index, 0}); }

// Shows swipe progress towards the title at index, where scale runs from 0 at the start to 1 on
// arrival.
void RVScrollViewMenuView::setNextTitleStateWithIndexAndScaleIsLeft(long index, double scale, bool isLeft) {
    if (index < 0 || index >= static_cast<long>(dataSource_.size())) return;
    // Blending works between neighbours only. After a larger jump the selection first moves next
    // to the target: from 5 towards 2 leftwards, it becomes 3, and the next call can blend.
    if (std::labs(index - selectedIndex_) != 1) {
        setSelectedIndex(isLeft ? index + 1 : index - 1);
        return;
    }
    // The two scales add up to 1: at 0.3 the current title gets 0.7 and the next 0.3.
    if (auto current = loadedCell(selectedIndex_)) current->setScale(1 - scale);
    if (auto next = loadedCell(index)) next->setScale(scale);
    if (scale > 0) {
        ui::Float move = std::min(static_cast<ui::Float>(spacing_) * scale, static_cast<ui::Float>(spacing_));
        ui::Rect b = bottomView_->frame();
        // Counted from the stored resting position, not the current one, so repeated calls do not
        // add up. With a spacing of 20, scale 0.5 shifts the underline by 10, and by 20 at most.
        b.origin.x = static_cast<ui::Float>(bottomOriginX_) + (isLeft ? -move : move);
        bottomView_->setFrame(b);
    }
    oldIndexPath_ = ui::IndexPath{index, 0};
}

void RVScrollViewMenuView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    long t = indexPath.section;
    if (t == selectedIndex_) return;
    // The delegate hears the new index while selectedIndex_ still holds the previous one.
    if (auto d = delegate()) d->scrollViewMenuViewDidSelectItemAtIndex(*this, t);
    setScrollViewOffsetWithIndexPath(indexPath);
    setSelectedIndex(t);
    if (oldIndexPath_) {
        if (auto old = loadedCell(oldIndexPath_->section)) {
            std::weak_ptr<RVScrollViewMenuViewCell> weak = old;
            ui::View::animateWithDurationAnimations(0.5, [weak] {
                if (auto c = weak.lock()) c->setScale(0);
            });
        }
    }
    if (auto cell = loadedCell(t)) {
        std::weak_ptr<RVScrollViewMenuViewCell> weak = cell;
        ui::View::animateWithDurationAnimations(0.5, [weak] {
            if (auto c = weak.lock()) c->setScale(1);
        });
    }
    oldIndexPath_ = indexPath;
}

void RVScrollViewMenuView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    ui::Rect f = collectionView_->frame();
    ui::Float W = frame().size.width;
    // At the end of the content the strip is 20 points narrower: with content of 500 in a width of
    // 300, that starts at offset 200. Scrolling back, or a layout pass, restores the full width.
    f.size.width = scrollView.contentOffset().x >= scrollView.contentSize().width - W ? W - 20 : W;
    collectionView_->setFrame(f);
    if (auto d = delegate()) d->scrollViewMenuViewScrollViewDidScroll(*this, scrollView);
}

// --- RVCollectionChildVCView ---

std::shared_ptr<RVCollectionChildVCView> RVCollectionChildVCView::initWithFrame(const ui::Rect& frame) {
    return ui::make<RVCollectionChildVCView>(frame);
}

void RVCollectionChildVCView::init() {
    ui::View::init();
    collectionView_ = horizontalStrip(bounds());
    collectionView_->setPagingEnabled(true);
    collectionView_->registerClassForCellWithReuseIdentifier<ui::CollectionViewCell>(kCellIdentifier);
    auto self = sharedAs<RVCollectionChildVCView>();
    collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
    addSubview(collectionView_);
}

// Set the pages before the index, which is clamped against them.
void RVCollectionChildVCView::setDataSource(std::vector<std::shared_ptr<ui::ViewController>> pages) {
    dataSource_ = std::move(pages);
    collectionView_->reloadData();
    collectionView_->layoutIfNeeded();
}

void RVCollectionChildVCView::setSelectedIndex(long index) {
    selectedIndex_ = clampedMenuIndex(index, dataSource_.size());
    // Jumps without animation. Page 2 in a view 375 wide lies at 750, which holds only while each
    // page is exactly one view wide with no gaps.
    collectionView_->setContentOffset(
        {static_cast<ui::Float>(selectedIndex_) * frame().size.width, collectionView_->contentOffset().y});
}

long RVCollectionChildVCView::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<long>(dataSource_.size());
}

long RVCollectionChildVCView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) { return 1; }

ui::CollectionViewCellPtr RVCollectionChildVCView::collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                        const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellIdentifier, indexPath);
    if (!cell) return cell;
    auto subviews = cell->contentView()->subviews();
    // A reused cell may still hold another page's view, which would show beneath the new one.
    for (auto& v : subviews) v->removeFromSuperview();
    long p = indexPath.section;
    if (p >= 0 && p < static_cast<long>(dataSource_.size()) && dataSource_[static_cast<std::size_t>(p)]) {
        // Asking for the view here loads a page only when its cell is built. A null page leaves
        // the cell empty.
        auto page = dataSource_[static_cast<std::size_t>(p)]->view();
        page->setFrame(bounds());
        cell->contentView()->addSubview(page);
    }
    return cell;
}

std::optional<ui::Size> RVCollectionChildVCView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                            ui::CollectionViewLayout&,
                                                                                            const ui::IndexPath&) {
    // Together with the zero insets and spacing below, this keeps page starts at whole multiples
    // of the width, as setSelectedIndex() and paging require.
    return frame().size;
}

std::optional<ui::EdgeInsets> RVCollectionChildVCView::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return ui::EdgeInsets{};
}

std::optional<ui::Float> RVCollectionChildVCView::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return 0;
}

void RVCollectionChildVCView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (auto d = delegate()) d->scrollViewDidScroll(scrollView);
}

void RVCollectionChildVCView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (auto d = delegate()) d->scrollViewWillBeginDragging(scrollView);
}

void RVCollectionChildVCView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(scrollView);
}

}  // namespace kvr
