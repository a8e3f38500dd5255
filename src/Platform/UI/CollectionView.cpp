/*
 * Shows the items of a data source as cells, keeping views just for those the layout places inside
 * the current bounds. Most changes set needsPrepare_ and end in tile, which prepares the layout if
 * needed, recycles views that left the bounds and asks the data source for new ones. Removed views
 * wait in pools by reuse identifier until a dequeue call hands them out again. Item counts are
 * cached in counts_, so the data source must already hold its new data when a reload, insert or
 * delete is announced. Selection is kept as index paths, apart from the cells, and survives
 * scrolling.
 */
#include "Platform/UI/CollectionView.h"

#include <algorithm>

#include "Platform/UI/Touch.h"

namespace ui {

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)) {}

CollectionView::~CollectionView() = default;

void CollectionView::init() {
    ScrollView::init();
    setBackgroundColor(Color::black());
    if (!layout_) layout_ = CollectionViewLayout::create();
    // The link back is made here and not in the constructor, because a shared pointer to this
    // object cannot be had until construction is over.
    layout_->collectionView_ = sharedAs<CollectionView>();
}

void CollectionView::setCollectionViewLayoutAnimated(std::shared_ptr<CollectionViewLayout> layout, bool) {
    // A null layout is refused, so layout_ stays set after init and the rest of the class uses it
    // without checking.
    if (!layout || layout == layout_) return;
    layout_->collectionView_.reset();
    layout_ = std::move(layout);
    layout_->collectionView_ = sharedAs<CollectionView>();
    layoutInvalidated();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Clearing loaded_ makes the next tile run a full reloadData, so several setup calls in a row
    // cost one load.
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(const std::weak_ptr<CollectionViewDelegate>& delegate) {
    collectionDelegate_ = delegate;
    // The base keeps its own reference to the same object, seen as a scroll view delegate, so
    // scrolling callbacks reach it too.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    layoutInvalidated();
}

void CollectionView::layoutInvalidated() {
    needsPrepare_ = true;
    // Once data is loaded the views are updated at once; before that the work waits for the layout
    // pass, which also does the first load.
    if (loaded_) tile();
    else setNeedsLayout();
}

void CollectionView::setFrame(const Rect& frame) {
    Size old = bounds().size;
    ScrollView::setFrame(frame);
    // Only a change of size calls for a new layout; moving the view leaves the item positions as
    // they are.
    if (bounds().size != old) layoutInvalidated();
}

void CollectionView::setBounds(const Rect& b) {
    Size old = bounds().size;
    ScrollView::setBounds(b);
    // Scrolling that moves just the origin of the bounds does not invalidate the layout here;
    // contentOffsetDidChange deals with that.
    if (bounds().size != old) layoutInvalidated();
}

// --- reuse ---

void CollectionView::registerCellFactoryForCellWithReuseIdentifier(CellFactory factory, const std::string& id) {
    // An empty factory removes the registration. Cells already pooled under the identifier stay
    // there and can still be dequeued.
    if (factory) cellFactories_[id] = std::move(factory);
    else cellFactories_.erase(id);
}

void CollectionView::registerFactoryForSupplementaryViewOfKindWithReuseIdentifier(SupplementaryFactory factory,
                                                                                   const std::string& kind,
                                                                                   const std::string& id) {
    if (factory) supplementaryFactories_[{kind, id}] = std::move(factory);
    else supplementaryFactories_.erase({kind, id});
}

CollectionViewCellPtr CollectionView::dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& id,
                                                                                         const IndexPath&) {
    auto& pool = reusableCells_[id];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        // A pooled cell is reset before the data source sees it, so it must be filled again as if
        // new; a cell fresh from the factory skips this step.
        cell->prepareForReuse();
        return cell;
    }
    auto f = cellFactories_.find(id);
    if (f == cellFactories_.end()) return nullptr;
    auto cell = f->second();
    // The identifier is what later lets recycleCell find the right pool; a cell without one is
    // dropped instead of pooled.
    if (cell) cell->reuseIdentifier_ = id;
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKindWithReuseIdentifierForIndexPath(
    const std::string& kind, const std::string& id, const IndexPath&) {
    // The pool is keyed by kind as well as identifier, so a header and a footer sharing an
    // identifier do not get mixed.
    auto& pool = reusableSupplementary_[{kind, id}];
    if (!pool.empty()) {
        auto v = pool.back();
        pool.pop_back();
        v->prepareForReuse();
        return v;
    }
    auto f = supplementaryFactories_.find({kind, id});
    if (f == supplementaryFactories_.end()) return nullptr;
    auto v = f->second();
    if (v) v->reuseIdentifier_ = id;
    return v;
}

// --- data ---

void CollectionView::loadCounts() {
    counts_.clear();
    auto ds = dataSource();
    if (!ds) return;
    // Negative answers count as zero, both for sections and for items.
    long n = std::max<long>(0, ds->numberOfSectionsInCollectionView(*this));
    for (long s = 0; s < n; ++s) counts_.push_back(std::max<long>(0, ds->collectionViewNumberOfItemsInSection(*this, s)));
}

long CollectionView::numberOfItemsInSection(long section) const {
    // An unknown section has zero items, so callers that compare a row with this count reject bad
    // sections without a check of their own.
    if (section < 0 || section >= numberOfSections()) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

void CollectionView::recycleCell(const IndexPath& ip, const CollectionViewCellPtr& cell) {
    // A cell leaving the screen during a touch loses its highlight. Otherwise the end of the touch
    // could select whatever item the reused cell shows by then.
    if (highlighted_.lock() == cell) {
        cell->setHighlighted(false);
        highlighted_.reset();
    }
    cell->removeFromSuperview();
    // The cell is pooled after this call, so it cannot be dequeued for another item while the
    // delegate is still looking at it.
    if (auto d = collectionDelegate()) d->collectionViewDidEndDisplayingCellForItemAtIndexPath(*this, *cell, ip);
    if (!cell->reuseIdentifier().empty()) reusableCells_[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::recycleAll() {
    // The cells are moved to a local map first, so delegate callbacks made while recycling find no
    // visible cells and cannot disturb this loop.
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [ip, cell] : cells) recycleCell(ip, cell);
    for (auto& [key, v] : visibleSupplementary_) {
        v->removeFromSuperview();
        if (!v->reuseIdentifier().empty()) reusableSupplementary_[{key.first, v->reuseIdentifier()}].push_back(v);
    }
    visibleSupplementary_.clear();
}

void CollectionView::reloadData() {
    recycleAll();
    // A full reload forgets the selection, since the old paths may now mean other items; inserts,
    // deletes and partial reloads keep it.
    selected_.clear();
    loadCounts();
    // Must be set before tile, which would otherwise call back into reloadData.
    loaded_ = true;
    needsPrepare_ = true;
    tile();
}

void CollectionView::reloadSections(const std::vector<long>& sections) {
    if (!loaded_) return reloadData();
    for (long s : sections) {
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (it->first.section != s) {
                ++it;
                continue;
            }
            // Path and cell are copied before the erase, which destroys the map entry they come
            // from.
            auto ip = it->first;
            auto cell = it->second;
            it = visible_.erase(it);
            recycleCell(ip, cell);
        }
    }
    loadCounts();
    needsPrepare_ = true;
    tile();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    if (!loaded_) return reloadData();
    for (auto& ip : paths) {
        // Paths not on screen need no work: their cells are requested when they scroll in.
        // Removing a visible one leaves a gap that tile fills by asking the data source again.
        if (auto it = visible_.find(ip); it != visible_.end()) {
            auto cell = it->second;
            visible_.erase(it);
            recycleCell(ip, cell);
        }
    }
    needsPrepare_ = true;
    tile();
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    auto sorted = paths;
    // Ascending order lets each insert build on the earlier ones: with row 1 selected, inserting
    // rows 1 and 2 moves it to 2 and then to 3.
    std::sort(sorted.begin(), sorted.end());
    for (auto& ip : sorted)
        for (auto& sel : selected_)
            if (sel.section == ip.section && sel.row >= ip.row) ++sel.row;
    auto keep = selected_;
    // Inside a batch the selection alone is adjusted; performBatchUpdatesCompletion recounts and
    // rebuilds once at the end.
    if (batchDepth_ > 0) return;
    recycleAll();
    loadCounts();
    selected_ = keep;
    needsPrepare_ = true;
    tile();
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    auto sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    // Going from the last row to the first keeps the remaining paths valid: with row 4 selected,
    // deleting rows 1 and 3 moves it to 3 and then to 2. A deleted item leaves the selection.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        selected_.erase(std::remove(selected_.begin(), selected_.end(), *it), selected_.end());
        for (auto& sel : selected_)
            if (sel.section == it->section && sel.row > it->row) --sel.row;
    }
    auto keep = selected_;
    if (batchDepth_ > 0) return;
    recycleAll();
    loadCounts();
    selected_ = keep;
    needsPrepare_ = true;
    tile();
}

void CollectionView::performBatchUpdatesCompletion(const std::function<void()>& updates,
                                                   std::function<void(bool)> completion) {
    ++batchDepth_;
    if (updates) updates();
    --batchDepth_;
    // With nested batches only the outermost one rebuilds, so the data source is not asked for
    // counts halfway through.
    if (batchDepth_ == 0) {
        auto keep = selected_;
        recycleAll();
        loadCounts();
        selected_ = keep;
        needsPrepare_ = true;
        tile();
    }
    // The completion is handed to pf::runOnMain and gets true, for inner batches as well.
    if (completion) pf::runOnMain([completion = std::move(completion)] { completion(true); });
}

// --- placement ---

void CollectionView::prepareIfNeeded() {
    if (!needsPrepare_) return;
    // Cleared before the layout runs, so an invalidation made during preparation stays noted for
    // the next pass instead of being wiped.
    needsPrepare_ = false;
    layout_->prepareLayout();
    setContentSize(layout_->collectionViewContentSize());
}

void CollectionView::tile() {
    // Setting the content size or calling a delegate can lead back here; a nested call returns at
    // once, because the maps are being walked.
    if (tiling_) return;
    if (!loaded_) {
        if (!dataSource()) return;
        // Left before tiling_ is raised, since reloadData calls tile again and that call has to go
        // through.
        return reloadData();
    }
    tiling_ = true;
    prepareIfNeeded();
    auto ds = dataSource();
    auto d = collectionDelegate();
    auto attrs = layout_->layoutAttributesForElementsInRect(bounds());
    // These maps point into attrs, which must therefore stay unchanged until the end of the pass.
    std::map<IndexPath, const CollectionViewLayoutAttributes*> cells;
    std::map<SupplementaryKey, const CollectionViewLayoutAttributes*> supplementary;
    for (auto& a : attrs) {
        // A layout may still describe items that are gone from counts_; skipping them keeps the
        // data source from being asked for paths it does not have.
        if (a.indexPath.section < 0 || a.indexPath.section >= numberOfSections()) continue;
        if (a.representedElementCategory == CollectionElementCategory::Cell) {
            if (a.indexPath.row < 0 || a.indexPath.row >= numberOfItemsInSection(a.indexPath.section)) continue;
            cells[a.indexPath] = &a;
        } else {
            supplementary[{a.representedElementKind, a.indexPath}] = &a;
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (cells.count(it->first)) {
            ++it;
            continue;
        }
        auto ip = it->first;
        auto cell = it->second;
        it = visible_.erase(it);
        recycleCell(ip, cell);
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (supplementary.count(it->first)) {
            ++it;
            continue;
        }
        auto v = it->second;
        v->removeFromSuperview();
        if (!v->reuseIdentifier().empty()) reusableSupplementary_[{it->first.first, v->reuseIdentifier()}].push_back(v);
        it = visibleSupplementary_.erase(it);
    }
    for (auto& [ip, a] : cells) {
        auto found = visible_.find(ip);
        if (found != visible_.end()) {
            found->second->applyLayoutAttributes(*a);
            continue;
        }
        CollectionViewCellPtr cell = ds ? ds->collectionViewCellForItemAtIndexPath(*this, ip) : nullptr;
        // No cell from the data source: an empty one keeps the layout whole.
        if (!cell) cell = CollectionViewCell::create();
        cell->applyLayoutAttributes(*a);
        // Selection is restored from selected_, because a reused cell may carry the state of the
        // item it showed before.
        cell->setSelected(std::find(selected_.begin(), selected_.end(), ip) != selected_.end());
        // Index 0 puts the cell behind the other subviews, so headers and footers stay on top of
        // it.
        insertSubviewAtIndex(cell, 0);
        // Recorded before the delegate call, so cellForItemAtIndexPath already finds the cell from
        // inside it.
        visible_[ip] = cell;
        if (d) d->collectionViewWillDisplayCellForItemAtIndexPath(*this, *cell, ip);
        cell->layoutIfNeeded();
    }
    for (auto& [key, a] : supplementary) {
        auto found = visibleSupplementary_.find(key);
        if (found != visibleSupplementary_.end()) {
            found->second->applyLayoutAttributes(*a);
            bringSubviewToFront(found->second);
            continue;
        }
        auto v = ds ? ds->collectionViewViewForSupplementaryElementOfKindAtIndexPath(*this, key.first, key.second)
                    : nullptr;
        // Nothing is recorded for a missing view, so the data source is asked again on the next
        // pass.
        if (!v) continue;
        v->applyLayoutAttributes(*a);
        addSubview(v);
        visibleSupplementary_[key] = v;
        v->layoutIfNeeded();
    }
    tiling_ = false;
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    tile();
}

void CollectionView::contentOffsetDidChange() {
    if (!loaded_) return;
    // Most layouts can keep their prepared positions while scrolling; one that depends on the
    // offset answers true and is prepared again before tiling.
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) needsPrepare_ = true;
    tile();
}

// --- queries ---

std::vector<CollectionViewCellPtr> CollectionView::visibleCells() const {
    std::vector<CollectionViewCellPtr> out;
    for (auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    for (auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

CollectionViewCellPtr CollectionView::cellForItemAtIndexPath(const IndexPath& ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (auto& [ip, c] : visible_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) const {
    // Asks for a one point square and then tests each frame, as the layout may return neighbours
    // too. It works from the layout, so an item needs no cell to be found.
    for (auto& a : layout_->layoutAttributesForElementsInRect(Rect(p.x, p.y, 1, 1))) {
        if (a.representedElementCategory == CollectionElementCategory::Cell && !a.hidden && a.frame.containsPoint(p))
            return a.indexPath;
    }
    return std::nullopt;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKindAtIndexPath(
    const std::string& kind, const IndexPath& ip) const {
    auto it = visibleSupplementary_.find({kind, ip});
    return it == visibleSupplementary_.end() ? nullptr : it->second;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& ip) {
    // Positions exist only once counts are loaded and the layout prepared, so both are done here
    // if still due. This lets a caller scroll to an item before the first layout pass.
    if (!loaded_) reloadData();
    prepareIfNeeded();
    return layout_->layoutAttributesForItemAtIndexPath(ip);
}

void CollectionView::scrollToItemAtIndexPathAtScrollPositionAnimated(const IndexPath& ip, unsigned position,
                                                                     bool animated) {
    auto a = layoutAttributesForItemAtIndexPath(ip);
    if (!a) return;
    Rect r = a->frame;
    Rect b = bounds();
    EdgeInsets in = contentInset();
    Point o = contentOffset();
    // Each axis takes the first flag that matches and keeps its current offset if none does. For
    // an item from y 500 to 600 in a view 400 high with no insets, top gives 500, centre 350 and
    // bottom 200.
    if (position & CollectionViewScrollPositionTop) o.y = r.minY() - in.top;
    else if (position & CollectionViewScrollPositionCenteredVertically) o.y = r.midY() - b.height() / 2;
    else if (position & CollectionViewScrollPositionBottom) o.y = r.maxY() - b.height() + in.bottom;
    if (position & CollectionViewScrollPositionLeft) o.x = r.minX() - in.left;
    else if (position & CollectionViewScrollPositionCenteredHorizontally) o.x = r.midX() - b.width() / 2;
    else if (position & CollectionViewScrollPositionRight) o.x = r.maxX() - b.width() + in.right;
    if (position == CollectionViewScrollPositionNone) {
        scrollRectToVisibleAnimated(r, animated);
        return;
    }
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Keeps the target within the scrollable range: a wanted 500 with a maximum of 300 becomes
    // 300. If the maximum lies below the minimum, the minimum wins.
    o = {std::max(lo.x, std::min(o.x, hi.x)), std::max(lo.y, std::min(o.y, hi.y))};
    setContentOffsetAnimated(o, animated);
}

// --- selection ---

void CollectionView::selectItemAtIndexPathAnimatedScrollPosition(const std::optional<IndexPath>& ip, bool animated,
                                                                 unsigned position) {
    // No path means clear the selection, which works even when selecting is not allowed.
    if (!ip) {
        for (auto p : std::vector<IndexPath>(selected_)) deselectItemAtIndexPathAnimated(p, animated);
        return;
    }
    if (!allowsSelection_) return;
    if (ip->row < 0 || ip->row >= numberOfItemsInSection(ip->section)) return;
    if (!allowsMultipleSelection_)
        for (auto p : std::vector<IndexPath>(selected_))
            if (p != *ip) deselectItemAtIndexPathAnimated(p, animated);
    // Selecting an item twice keeps one entry, so a single deselect is enough. The delegate's
    // select and deselect methods are not called from here; userSelect does that for touches.
    if (std::find(selected_.begin(), selected_.end(), *ip) == selected_.end()) selected_.push_back(*ip);
    if (auto cell = cellForItemAtIndexPath(*ip)) cell->setSelected(true);
    if (position != CollectionViewScrollPositionNone) scrollToItemAtIndexPathAtScrollPositionAnimated(*ip, position, animated);
}

void CollectionView::deselectItemAtIndexPathAnimated(const IndexPath& ip, bool) {
    auto it = std::find(selected_.begin(), selected_.end(), ip);
    if (it == selected_.end()) return;
    selected_.erase(it);
    if (auto cell = cellForItemAtIndexPath(ip)) cell->setSelected(false);
}

void CollectionView::userSelect(const IndexPath& ip) {
    auto d = collectionDelegate();
    bool already = std::find(selected_.begin(), selected_.end(), ip) != selected_.end();
    // With multiple selection a tap on a selected item turns it off, without asking the delegate
    // for leave first.
    if (already && allowsMultipleSelection_) {
        deselectItemAtIndexPathAnimated(ip, false);
        if (d) d->collectionViewDidDeselectItemAtIndexPath(*this, ip);
        return;
    }
    // Asked before anything is deselected, so a refusal leaves the old selection as it was.
    if (d && !d->collectionViewShouldSelectItemAtIndexPath(*this, ip)) return;
    if (!allowsMultipleSelection_) {
        for (auto p : std::vector<IndexPath>(selected_)) {
            if (p == ip) continue;
            deselectItemAtIndexPathAnimated(p, false);
            if (d) d->collectionViewDidDeselectItemAtIndexPath(*this, p);
        }
    }
    selectItemAtIndexPathAnimatedScrollPosition(ip, false, CollectionViewScrollPositionNone);
    if (d) d->collectionViewDidSelectItemAtIndexPath(*this, ip);
}

void CollectionView::touchesBeganWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesBeganWithEvent(touches, event);
    if (!allowsSelection_ || touches.empty()) return;
    auto ip = indexPathForItemAtPoint((*touches.begin())->locationInView(this));
    if (!ip) return;
    auto cell = cellForItemAtIndexPath(*ip);
    if (!cell) return;
    // Refusing the highlight also stops the selection, because touchesEndedWithEvent acts only on
    // a highlighted cell.
    if (auto d = collectionDelegate(); d && !d->collectionViewShouldHighlightItemAtIndexPath(*this, *ip)) return;
    cell->setHighlighted(true);
    highlighted_ = cell;
}

void CollectionView::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesEndedWithEvent(touches, event);
    auto cell = highlighted_.lock();
    highlighted_.reset();
    if (!cell) return;
    cell->setHighlighted(false);
    // The path is looked up now and not remembered from the start of the touch, so it fits the
    // cell's present item; a cell no longer visible selects nothing.
    if (auto ip = indexPathForCell(*cell)) userSelect(*ip);
}

void CollectionView::touchesCancelledWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesCancelledWithEvent(touches, event);
    // A cancelled touch removes the highlight but selects nothing.
    if (auto cell = highlighted_.lock()) cell->setHighlighted(false);
    highlighted_.reset();
}

}  // namespace ui
