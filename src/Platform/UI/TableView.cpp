/*
 * Keeps a cache of row counts, heights and offsets per section and answers geometry questions from
 * it rather than from the data source. loadSection() fills in counts and heights, and
 * layoutSections() turns them into positions and the content size, so it has to run after any
 * change to the heights. Row edits move the cache, the visible cells, the selection and the row
 * being confirmed for deletion together, then compare counts with the data source; a mismatch ends
 * in a full reloadData(). Cells that leave visible_ pass through recycle() into pools by
 * identifier, where the dequeue methods find them.
 */
#include "Platform/UI/TableView.h"

#include <algorithm>

#include "Platform/UI/SwipeGestureRecognizer.h"

namespace ui {

namespace {

// Height assumed for a self-sizing row when neither the delegate nor the table gives a positive
// estimate.
constexpr Float kFallbackEstimate = 44;
// Gap above and below a grouped section that has no title and no height from the delegate.
constexpr Float kGroupedSpacing = 18;

}  // namespace

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 28 : 38),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 28 : 38) {}

TableView::~TableView() = default;

void TableView::init() {
    ScrollView::init();
    setAlwaysBounceVertical(true);
    setBackgroundColor(style_ == TableViewStyle::Plain ? Color::whiteColor() : Color::white(0.94));
    // The table owns swipe_, which holds this handler, so capturing a strong pointer would keep
    // the table alive for good.
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    swipe_ = SwipeGestureRecognizer::create([weak](GestureRecognizer& r) {
        auto self = weak.lock();
        if (!self || r.state() != GestureRecognizerState::Recognized) return;
        // Row rectangles are in the table's own coordinates, so the touch is taken in them too. A
        // swipe over a header, a footer or the empty space below the rows finds no path and does
        // nothing.
        if (auto ip = self->indexPathForRowAtPoint(r.locationInView(self.get()))) self->beginSwipeToDeleteAtIndexPath(*ip);
    });
    swipe_->setDirection(SwipeGestureRecognizerDirectionLeft);
    swipe_->setDelaysTouchesEnded(false);
    addGestureRecognizer(swipe_);
}

// Asks the new source nothing yet. With loaded_ false, the next row change, section reload or
// scroll to a row starts with a full reloadData(), and the height setters skip theirs.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(const std::weak_ptr<TableViewDelegate>& delegate) {
    tableDelegate_ = delegate;
    // The scroll view keeps its own weak pointer to the same object, seen through its base type;
    // an expired delegate clears both.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    // The cached heights came from the old delegate's answers, so they are all asked for again.
    if (loaded_) reloadData();
}

// --- settings ---

void TableView::setRowHeight(Float height) {
    rowHeight_ = height;
    if (loaded_) reloadData();
}

void TableView::setEstimatedRowHeight(Float height) {
    estimatedRowHeight_ = height;
    if (loaded_) reloadData();
}

void TableView::setSectionHeaderHeight(Float height) {
    sectionHeaderHeight_ = height;
    if (loaded_) reloadData();
}

void TableView::setSectionFooterHeight(Float height) {
    sectionFooterHeight_ = height;
    if (loaded_) reloadData();
}

// Row heights do not depend on this view, so positions are recomputed without a reload. The view's
// frame height must be set beforehand, because layoutSections() reads it and replaces only the
// origin and width.
void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    if (loaded_) {
        layoutSections();
        tile();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) {
        layoutSections();
        tile();
    }
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    for (auto& [ip, cell] : visible_) cell->applySeparator(style != TableViewCellSeparatorStyle::None, separatorColor_);
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    // Hands the unchanged style back to the setter, whose loop passes the new color to the visible
    // cells.
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    separatorInset_ = inset;
    for (auto& [ip, cell] : visible_) cell->setSeparatorInset(inset);
}

void TableView::setAllowsSelection(bool on) {
    allowsSelection_ = on;
    if (!on) {
        // Walks a copy, so the loop stays valid if deselecting removes entries from selected_.
        for (auto ip : std::vector<IndexPath>(selected_)) deselectRowAtIndexPathAnimated(ip, false);
    }
}

void TableView::setFrame(const Rect& frame) {
    Float old = bounds().width();
    ScrollView::setFrame(frame);
    // Only the width matters to the section layout: a change of height or origin leaves every row
    // where it was. The cached row heights are kept, not asked for again.
    if (loaded_ && bounds().width() != old) {
        layoutSections();
        setNeedsLayout();
    }
}

void TableView::setBounds(const Rect& b) {
    Float old = bounds().width();
    ScrollView::setBounds(b);
    if (loaded_ && bounds().width() != old) {
        layoutSections();
        setNeedsLayout();
    }
}

// --- reuse ---

void TableView::registerCellFactoryForCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    if (factory) factories_[identifier] = std::move(factory);
    else factories_.erase(identifier);
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it != reusable_.end() && !it->second.empty()) {
        // Takes the most recently recycled cell. It is copied out before pop_back() so that it
        // stays alive, and only reused cells get prepareForReuse(), not ones fresh from the
        // factory.
        auto cell = it->second.back();
        it->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto f = factories_.find(identifier);
    if (f == factories_.end()) return nullptr;
    auto cell = f->second(identifier);
    if (cell) ++factoryCells_;
    return cell;
}

// The path plays no part in the choice, so an identifier with neither a waiting cell nor a factory
// gives nullptr here as well.
TableViewCellPtr TableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                                         const IndexPath&) {
    return dequeueReusableCellWithIdentifier(identifier);
}

// --- loading and geometry ---

Float TableView::defaultHeaderHeight(long section, const Section& s) const {
    if (auto d = tableDelegate()) {
        if (auto h = d->tableViewHeightForHeaderInSection(const_cast<TableView&>(*this), section)) {
            return *h == TableViewAutomaticDimension ? (s.headerTitle ? sectionHeaderHeight_ : 0) : std::max<Float>(0, *h);
        }
    }
    if (s.headerTitle) return sectionHeaderHeight_;
    return style_ == TableViewStyle::Grouped ? kGroupedSpacing : 0;
}

// Follows the same order as the header, with the footer's title and height.
Float TableView::defaultFooterHeight(long section, const Section& s) const {
    if (auto d = tableDelegate()) {
        if (auto h = d->tableViewHeightForFooterInSection(const_cast<TableView&>(*this), section)) {
            return *h == TableViewAutomaticDimension ? (s.footerTitle ? sectionFooterHeight_ : 0) : std::max<Float>(0, *h);
        }
    }
    if (s.footerTitle) return sectionFooterHeight_;
    return style_ == TableViewStyle::Grouped ? kGroupedSpacing : 0;
}

// Returns true without touching *fixed, so callers may read it only after false. The delegate is
// asked first, then rowHeight_. Only the exact automatic value counts as self-sizing; other
// negative heights become 0.
bool TableView::usesAutomaticHeight(const IndexPath& ip, std::optional<Float>* fixed) {
    std::optional<Float> h;
    if (auto d = tableDelegate()) h = d->tableViewHeightForRowAtIndexPath(*this, ip);
    if (!h) h = rowHeight_;
    if (*h == TableViewAutomaticDimension) return true;
    *fixed = std::max<Float>(0, *h);
    return false;
}

Float TableView::initialRowHeight(const IndexPath& ip) {
    std::optional<Float> estimate;
    if (auto d = tableDelegate()) estimate = d->tableViewEstimatedHeightForRowAtIndexPath(*this, ip);
    // Estimates of zero or less are passed over: indexPathsForRowsInRect() leaves out rows without
    // height, so such a row would not be found as visible.
    if (!estimate || *estimate <= 0) estimate = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : kFallbackEstimate;
    return *estimate;
}

// Fills everything except the positions (tops, top and height), which stay unset until
// layoutSections() runs. Without a data source the section is empty, and a negative row count is
// taken as 0.
TableView::Section TableView::loadSection(long section) {
    Section s;
    auto ds = dataSource();
    if (!ds) return s;
    s.rows = std::max<long>(0, ds->tableViewNumberOfRowsInSection(*this, section));
    s.headerTitle = ds->tableViewTitleForHeaderInSection(*this, section);
    s.footerTitle = ds->tableViewTitleForFooterInSection(*this, section);
    // The titles must be stored before this point, because both height helpers look at them.
    s.header = defaultHeaderHeight(section, s);
    s.footer = defaultFooterHeight(section, s);
    s.heights.resize(static_cast<std::size_t>(s.rows));
    s.measured.resize(static_cast<std::size_t>(s.rows));
    for (long r = 0; r < s.rows; ++r) {
        std::optional<Float> fixed;
        IndexPath ip{section, r};
        bool automatic = usesAutomaticHeight(ip, &fixed);
        s.heights[static_cast<std::size_t>(r)] = automatic ? initialRowHeight(ip) : *fixed;
        // A fixed height is final and counts as measured; an automatic one is still an estimate.
        s.measured[static_cast<std::size_t>(r)] = !automatic;
    }
    return s;
}

// Stacks the table header, the sections and the table footer from top to bottom. With a table
// header of 50, a section header of 28, two rows of 44 and no footer, the section's top is 50, its
// row tops are 28 and 72, its height is 116, and the next section starts at 166.
void TableView::layoutSections() {
    Float width = bounds().width();
    Float y = 0;
    if (tableHeaderView_) {
        tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
        y = tableHeaderView_->frame().height();
    }
    rowsTop_ = y;
    for (auto& s : sections_) {
        s.top = y;
        s.tops.resize(s.heights.size());
        Float t = s.header;
        for (std::size_t r = 0; r < s.heights.size(); ++r) {
            s.tops[r] = t;
            t += s.heights[r];
        }
        s.height = t + s.footer;
        y += s.height;
    }
    if (tableFooterView_) {
        tableFooterView_->setFrame(Rect(0, y, width, tableFooterView_->frame().height()));
        y += tableFooterView_->frame().height();
    }
    setContentSize({width, y});
}

long TableView::numberOfRowsInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return sections_[static_cast<std::size_t>(section)].rows;
}

Rect TableView::rectForSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return Rect::zero();
    auto& s = sections_[static_cast<std::size_t>(section)];
    return Rect(0, s.top, bounds().width(), s.height);
}

Rect TableView::rectForHeaderInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return Rect::zero();
    auto& s = sections_[static_cast<std::size_t>(section)];
    return Rect(0, s.top, bounds().width(), s.header);
}

Rect TableView::rectForFooterInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return Rect::zero();
    auto& s = sections_[static_cast<std::size_t>(section)];
    return Rect(0, s.top + s.height - s.footer, bounds().width(), s.footer);
}

// Adds the section's top to the row's relative top. Paths outside the loaded rows give the zero
// rectangle instead of reading past the vectors.
Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= numberOfSections()) return Rect::zero();
    auto& s = sections_[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= s.rows) return Rect::zero();
    auto r = static_cast<std::size_t>(ip.row);
    return Rect(0, s.top + s.tops[r], bounds().width(), s.heights[r]);
}

// Returns the rows that overlap the rectangle vertically, in order; x and width are ignored.
// Touching an edge is not overlap: a row ending exactly at the top of the rectangle is left out.
std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) const {
    std::vector<IndexPath> out;
    Float lo = rect.minY(), hi = rect.maxY();
    for (std::size_t si = 0; si < sections_.size(); ++si) {
        auto& s = sections_[si];
        if (s.top + s.height <= lo) continue;
        // Sections are stacked in order, so none after this one can reach the rectangle either.
        if (s.top >= hi) break;
        // The first row whose bottom is below `lo`.
        auto it = std::upper_bound(s.tops.begin(), s.tops.end(), lo - s.top);
        // Steps back from the first row starting after `lo` to the last one starting at or before
        // it. With tops 28, 72 and 116 and a local `lo` of 80, the search stops at index 2 and the
        // scan begins at row 1, which covers 72 to 116. If `lo` lies in the section header, it
        // begins at row 0.
        std::size_t r = it == s.tops.begin() ? 0 : static_cast<std::size_t>(it - s.tops.begin()) - 1;
        for (; r < s.tops.size() && s.top + s.tops[r] < hi; ++r) {
            // Reached when `lo` falls in the section footer, below the last row.
            if (s.top + s.tops[r] + s.heights[r] <= lo) continue;
            if (s.heights[r] <= 0) continue;
            out.push_back({static_cast<long>(si), static_cast<long>(r)});
        }
    }
    return out;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    // The sliver is thin but not empty, so a point on the border of two rows belongs to the lower
    // one. Should the sliver reach into the next row, front() still picks the upper.
    auto paths = indexPathsForRowsInRect(Rect(p.x, p.y, 1, 0.001));
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

// Compares addresses among the visible cells, so a cell waiting for reuse has no path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (auto& [ip, c] : visible_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<TableViewCellPtr> TableView::visibleCells() const {
    std::vector<TableViewCellPtr> out;
    for (auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

std::shared_ptr<View> TableView::headerViewForSection(long section) const {
    auto it = sectionViews_.find(section);
    return it == sectionViews_.end() ? nullptr : it->second.header;
}

std::shared_ptr<View> TableView::footerViewForSection(long section) const {
    auto it = sectionViews_.find(section);
    return it == sectionViews_.end() ? nullptr : it->second.footer;
}

// Loads the table first if needed, since the target comes from cached rectangles. Rows that are
// still estimated give an estimated target.
void TableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& ip, TableViewScrollPosition position,
                                                               bool animated) {
    if (!loaded_) reloadData();
    Rect r = rectForRowAtIndexPath(ip);
    if (r.isEmpty() && r.height() == 0 && rectForSection(ip.section).isEmpty()) return;
    Rect b = bounds();
    EdgeInsets in = contentInset();
    Point o = contentOffset();
    switch (position) {
    case TableViewScrollPosition::Top:
        o.y = r.minY() - in.top;
        break;
    case TableViewScrollPosition::Middle:
        // Centers the row in the area between the insets. With a height of 400, insets of 20 and
        // 40 and a row centered at 500, the offset is 500 - 170 - 20 = 310.
        o.y = r.midY() - (b.height() - in.top - in.bottom) / 2 - in.top;
        break;
    case TableViewScrollPosition::Bottom:
        o.y = r.maxY() - b.height() + in.bottom;
        break;
    case TableViewScrollPosition::None:
        // Moves no further than needed: a row above the visible area is aligned to its top, one
        // below to its bottom, and a row fully in view leaves the offset alone.
        if (r.minY() < o.y + in.top) o.y = r.minY() - in.top;
        else if (r.maxY() > o.y + b.height() - in.bottom) o.y = r.maxY() - b.height() + in.bottom;
        break;
    }
    // Keeps the target within the scrollable range. The minimum is applied last, so it wins if the
    // content is too short to scroll.
    o.y = std::max(minimumContentOffset().y, std::min(o.y, maximumContentOffset().y));
    setContentOffsetAnimated(o, animated);
}

// --- data ---

void TableView::recycle(const IndexPath& ip, const TableViewCellPtr& cell) {
    if (auto hl = highlighted_.lock(); hl == cell) {
        cell->setHighlighted(false);
        highlighted_.reset();
    }
    cell->removeFromSuperview();
    if (auto d = tableDelegate()) d->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, *cell, ip);
    cell->hideDeleteConfirmation();
    // Pooling comes last, so a delegate that dequeues during the callback above cannot receive
    // this same cell. Cells without an identifier are not kept for reuse.
    if (!cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleAll() {
    // Moves the cells to a local map so that delegate callbacks which touch visible_ cannot
    // disturb the loop. The clear() is needed because a moved-from map has no guaranteed contents.
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [ip, cell] : cells) recycle(ip, cell);
    for (auto& [s, v] : sectionViews_) {
        if (v.header) v.header->removeFromSuperview();
        if (v.footer) v.footer->removeFromSuperview();
    }
    sectionViews_.clear();
}

void TableView::reloadData() {
    // The data source's answers now hold; row changes still waiting are part of them.
    batchDeletes_.clear();
    batchInserts_.clear();
    // Runs while sections_ still holds the old rows, so the paths reported to the delegate match
    // what the table answers.
    recycleAll();
    // Stored paths may name different rows after the reload, so the selection and the delete
    // confirmation are dropped, not carried over.
    selected_.clear();
    confirming_.reset();
    sections_.clear();
    loaded_ = true;
    if (auto ds = dataSource()) {
        long n = std::max<long>(0, ds->numberOfSectionsInTableView(*this));
        sections_.reserve(static_cast<std::size_t>(n));
        // Sections are appended one by one, so a callback that asks the table during loading sees
        // only those already finished.
        for (long s = 0; s < n; ++s) sections_.push_back(loadSection(s));
    }
    layoutSections();
    tile();
}

void TableView::reloadSectionsWithRowAnimation(const std::vector<long>& sections, TableViewRowAnimation) {
    if (!loaded_) return reloadData();
    for (long s : sections) {
        if (s < 0 || s >= numberOfSections()) continue;
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (it->first.section == s) {
                // The cell and path are copied because erase() destroys the map entry, while
                // recycle() takes both by reference.
                auto cell = it->second;
                auto ip = it->first;
                it = visible_.erase(it);
                recycle(ip, cell);
            } else {
                ++it;
            }
        }
        if (auto v = sectionViews_.find(s); v != sectionViews_.end()) {
            if (v->second.header) v->second.header->removeFromSuperview();
            if (v->second.footer) v->second.footer->removeFromSuperview();
            sectionViews_.erase(v);
        }
        sections_[static_cast<std::size_t>(s)] = loadSection(s);
    }
    // Inside a batch the source may already count row changes that are still queued, so the
    // comparison is left to endUpdates().
    if (updateDepth_ == 0 && !checkCounts()) return reloadData();
    layoutSections();
    tile();
}

// The number of rows stays the same, so no count check follows. Paths outside the table are
// skipped, and a self-sizing row falls back to its estimate.
void TableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    if (!loaded_) return reloadData();
    for (auto& ip : paths) {
        if (ip.section < 0 || ip.section >= numberOfSections()) continue;
        auto& s = sections_[static_cast<std::size_t>(ip.section)];
        if (ip.row < 0 || ip.row >= s.rows) continue;
        if (auto it = visible_.find(ip); it != visible_.end()) {
            auto cell = it->second;
            visible_.erase(it);
            recycle(ip, cell);
        }
        std::optional<Float> fixed;
        bool automatic = usesAutomaticHeight(ip, &fixed);
        s.heights[static_cast<std::size_t>(ip.row)] = automatic ? initialRowHeight(ip) : *fixed;
        s.measured[static_cast<std::size_t>(ip.row)] = !automatic;
    }
    layoutSections();
    tile();
}

// Renumbers the rows of one section from `from` onward in the visible cells, the selection and the
// delete confirmation. Map keys cannot be changed in place, so a new map is built. With a delta of
// -1 the row just before `from` must already be gone, or two cells would claim the same key.
void TableView::shiftRows(long section, long from, long delta) {
    std::map<IndexPath, TableViewCellPtr> moved;
    for (auto& [ip, cell] : visible_) {
        IndexPath n = ip;
        if (ip.section == section && ip.row >= from) n.row += delta;
        moved[n] = cell;
    }
    visible_ = std::move(moved);
    for (auto& ip : selected_)
        if (ip.section == section && ip.row >= from) ip.row += delta;
    if (confirming_ && confirming_->section == section && confirming_->row >= from) confirming_->row += delta;
}

// Paths are final positions, so they are applied in ascending order. Inserting 1 and 3 into A B C
// gives A x B, C and then A x B y C. A path equal to the row count appends, and duplicates insert
// one row. After false, earlier inserts remain in the cache, and the callers clear them with a
// reload.
bool TableView::applyRowInserts(std::vector<IndexPath> sorted) {
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (auto& ip : sorted) {
        if (ip.section < 0 || ip.section >= numberOfSections()) return false;
        auto& s = sections_[static_cast<std::size_t>(ip.section)];
        if (ip.row < 0 || ip.row > s.rows) return false;
        shiftRows(ip.section, ip.row, 1);
        std::optional<Float> fixed;
        bool automatic = usesAutomaticHeight(ip, &fixed);
        s.heights.insert(s.heights.begin() + ip.row, automatic ? initialRowHeight(ip) : *fixed);
        s.measured.insert(s.measured.begin() + ip.row, !automatic);
        ++s.rows;
    }
    return true;
}

bool TableView::applyRowDeletes(std::vector<IndexPath> sorted) {
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Goes from the highest path down, so a removal cannot renumber rows still to be deleted. For
    // rows 2 and 5, removing 2 first would turn the old row 5 into row 4.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const IndexPath& ip = *it;
        if (ip.section < 0 || ip.section >= numberOfSections()) return false;
        auto& s = sections_[static_cast<std::size_t>(ip.section)];
        if (ip.row < 0 || ip.row >= s.rows) return false;
        // The cell, selection and confirmation of the deleted row are cleared before shiftRows(),
        // because the following row takes over its path.
        if (auto v = visible_.find(ip); v != visible_.end()) {
            auto cell = v->second;
            visible_.erase(v);
            recycle(ip, cell);
        }
        selected_.erase(std::remove(selected_.begin(), selected_.end(), ip), selected_.end());
        if (confirming_ == ip) confirming_.reset();
        s.heights.erase(s.heights.begin() + ip.row);
        s.measured.erase(s.measured.begin() + ip.row);
        --s.rows;
        shiftRows(ip.section, ip.row + 1, -1);
    }
    return true;
}

void TableView::changeRows(const std::vector<IndexPath>& paths, std::vector<IndexPath>& batch,
                           bool (TableView::*apply)(std::vector<IndexPath>)) {
    if (!loaded_) return reloadData();
    if (updateDepth_ > 0) {
        batch.insert(batch.end(), paths.begin(), paths.end());
        return;
    }
    // The reload also replaces whatever a failed change left half done. The counts are compared
    // only after all paths have been applied.
    if (!(this->*apply)(paths) || !checkCounts()) return reloadData();
    layoutSections();
    tile();
}

void TableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    changeRows(paths, batchInserts_, &TableView::applyRowInserts);
}

void TableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    changeRows(paths, batchDeletes_, &TableView::applyRowDeletes);
}

// Section changes are not applied one by one: outside a batch the whole table reloads. Inside one
// nothing is recorded, and a differing section count makes endUpdates() reload.
void TableView::insertSectionsWithRowAnimation(const std::vector<long>&, TableViewRowAnimation) {
    if (updateDepth_ == 0) reloadData();
}

void TableView::deleteSectionsWithRowAnimation(const std::vector<long>&, TableViewRowAnimation) {
    if (updateDepth_ == 0) reloadData();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    // An unmatched call is ignored. Nested batches only count down, and the outermost end applies
    // the queued changes.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    // The queues are emptied before anything is applied, so changes queued by a callback go into
    // fresh lists.
    auto deletes = std::move(batchDeletes_), inserts = std::move(batchInserts_);
    batchDeletes_.clear();
    batchInserts_.clear();
    // Deletes come first because they use the old numbering and inserts the new one. Deleting 1
    // and inserting 3 in A B C D gives A C D, then A C D x.
    if (!applyRowDeletes(std::move(deletes)) || !applyRowInserts(std::move(inserts)) || !checkCounts())
        return reloadData();
    layoutSections();
    tile();
}

bool TableView::checkCounts() {
    auto ds = dataSource();
    // Without a data source only an empty table is consistent.
    if (!ds) return sections_.empty();
    // The section counts are compared first, so the loop asks only about sections the source
    // reports.
    if (ds->numberOfSectionsInTableView(*this) != numberOfSections()) return false;
    for (long s = 0; s < numberOfSections(); ++s)
        if (ds->tableViewNumberOfRowsInSection(*this, s) != sections_[static_cast<std::size_t>(s)].rows) return false;
    return true;
}

}  // namespace ui
