#include "Platform/UI/TableView.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/Touch.h"

namespace ui {

namespace {

constexpr Float kFallbackEstimate = 44;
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
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    swipe_ = SwipeGestureRecognizer::create([weak](GestureRecognizer& r) {
        auto self = weak.lock();
        if (!self || r.state() != GestureRecognizerState::Recognized) return;
        if (auto ip = self->indexPathForRowAtPoint(r.locationInView(self.get()))) self->beginSwipeToDeleteAtIndexPath(*ip);
    });
    swipe_->setDirection(SwipeGestureRecognizerDirectionLeft);
    swipe_->setDelaysTouchesEnded(false);
    addGestureRecognizer(swipe_);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(const std::weak_ptr<TableViewDelegate>& delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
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
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    separatorInset_ = inset;
    for (auto& [ip, cell] : visible_) cell->setSeparatorInset(inset);
}

void TableView::setAllowsSelection(bool on) {
    allowsSelection_ = on;
    if (!on) {
        for (auto ip : std::vector<IndexPath>(selected_)) deselectRowAtIndexPathAnimated(ip, false);
    }
}

void TableView::setFrame(const Rect& frame) {
    Float old = bounds().width();
    ScrollView::setFrame(frame);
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

Float TableView::defaultFooterHeight(long section, const Section& s) const {
    if (auto d = tableDelegate()) {
        if (auto h = d->tableViewHeightForFooterInSection(const_cast<TableView&>(*this), section)) {
            return *h == TableViewAutomaticDimension ? (s.footerTitle ? sectionFooterHeight_ : 0) : std::max<Float>(0, *h);
        }
    }
    if (s.footerTitle) return sectionFooterHeight_;
    return style_ == TableViewStyle::Grouped ? kGroupedSpacing : 0;
}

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
    if (!estimate || *estimate <= 0) estimate = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : kFallbackEstimate;
    return *estimate;
}

TableView::Section TableView::loadSection(long section) {
    Section s;
    auto ds = dataSource();
    if (!ds) return s;
    s.rows = std::max<long>(0, ds->tableViewNumberOfRowsInSection(*this, section));
    s.headerTitle = ds->tableViewTitleForHeaderInSection(*this, section);
    s.footerTitle = ds->tableViewTitleForFooterInSection(*this, section);
    s.header = defaultHeaderHeight(section, s);
    s.footer = defaultFooterHeight(section, s);
    s.heights.resize(static_cast<std::size_t>(s.rows));
    s.measured.resize(static_cast<std::size_t>(s.rows));
    for (long r = 0; r < s.rows; ++r) {
        std::optional<Float> fixed;
        IndexPath ip{section, r};
        bool automatic = usesAutomaticHeight(ip, &fixed);
        s.heights[static_cast<std::size_t>(r)] = automatic ? initialRowHeight(ip) : *fixed;
        s.measured[static_cast<std::size_t>(r)] = !automatic;
    }
    return s;
}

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

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= numberOfSections()) return Rect::zero();
    auto& s = sections_[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= s.rows) return Rect::zero();
    auto r = static_cast<std::size_t>(ip.row);
    return Rect(0, s.top + s.tops[r], bounds().width(), s.heights[r]);
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) const {
    std::vector<IndexPath> out;
    Float lo = rect.minY(), hi = rect.maxY();
    for (std::size_t si = 0; si < sections_.size(); ++si) {
        auto& s = sections_[si];
        if (s.top + s.height <= lo) continue;
        if (s.top >= hi) break;
        // The first row whose bottom is below `lo`.
        auto it = std::upper_bound(s.tops.begin(), s.tops.end(), lo - s.top);
        std::size_t r = it == s.tops.begin() ? 0 : static_cast<std::size_t>(it - s.tops.begin()) - 1;
        for (; r < s.tops.size() && s.top + s.tops[r] < hi; ++r) {
            if (s.top + s.tops[r] + s.heights[r] <= lo) continue;
            if (s.heights[r] <= 0) continue;
            out.push_back({static_cast<long>(si), static_cast<long>(r)});
        }
    }
    return out;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    auto paths = indexPathsForRowsInRect(Rect(p.x, p.y, 1, 0.001));
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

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
        o.y = r.midY() - (b.height() - in.top - in.bottom) / 2 - in.top;
        break;
    case TableViewScrollPosition::Bottom:
        o.y = r.maxY() - b.height() + in.bottom;
        break;
    case TableViewScrollPosition::None:
        if (r.minY() < o.y + in.top) o.y = r.minY() - in.top;
        else if (r.maxY() > o.y + b.height() - in.bottom) o.y = r.maxY() - b.height() + in.bottom;
        break;
    }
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
    if (!cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleAll() {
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
    recycleAll();
    selected_.clear();
    confirming_.reset();
    sections_.clear();
    loaded_ = true;
    if (auto ds = dataSource()) {
        long n = std::max<long>(0, ds->numberOfSectionsInTableView(*this));
        sections_.reserve(static_cast<std::size_t>(n));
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
    if (updateDepth_ == 0 && !checkCounts()) return reloadData();
    layoutSections();
    tile();
}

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
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const IndexPath& ip = *it;
        if (ip.section < 0 || ip.section >= numberOfSections()) return false;
        auto& s = sections_[static_cast<std::size_t>(ip.section)];
        if (ip.row < 0 || ip.row >= s.rows) return false;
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

void TableView::insertSectionsWithRowAnimation(const std::vector<long>&, TableViewRowAnimation) {
    if (updateDepth_ == 0) reloadData();
}

void TableView::deleteSectionsWithRowAnimation(const std::vector<long>&, TableViewRowAnimation) {
    if (updateDepth_ == 0) reloadData();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    auto deletes = std::move(batchDeletes_), inserts = std::move(batchInserts_);
    batchDeletes_.clear();
    batchInserts_.clear();
    if (!applyRowDeletes(std::move(deletes)) || !applyRowInserts(std::move(inserts)) || !checkCounts())
        return reloadData();
    layoutSections();
    tile();
}

bool TableView::checkCounts() {
    auto ds = dataSource();
    if (!ds) return sections_.empty();
    if (ds->numberOfSectionsInTableView(*this) != numberOfSections()) return false;
    for (long s = 0; s < numberOfSections(); ++s)
        if (ds->tableViewNumberOfRowsInSection(*this, s) != sections_[static_cast<std::size_t>(s)].rows) return false;
    return true;
}

// --- tiling ---

Float TableView::measureCell(TableViewCell& cell, Float width) {
    cell.setFrame(Rect(0, 0, width, cell.frame().height()));
    auto& content = cell.contentView();
    if (!content->hasConstraintsInSubtree()) return cell.frame().height();
    auto pin = content->widthAnchor().constraintEqualToConstant(cell.contentFrameForBounds(cell.bounds()).width());
    pin->setActive(true);
    Size fit = content->systemLayoutSizeFittingSize(LayoutFittingCompressedSize);
    pin->setActive(false);
    return std::ceil(fit.height);
}

void TableView::showCell(const IndexPath& ip) {
    auto ds = dataSource();
    TableViewCellPtr cell = ds ? ds->tableViewCellForRowAtIndexPath(*this, ip) : nullptr;
    // A data source that gives no cell gets an empty row rather than a crash.
    if (!cell) cell = TableViewCell::create(TableViewCellStyle::Default, "");
    auto& s = sections_[static_cast<std::size_t>(ip.section)];
    auto r = static_cast<std::size_t>(ip.row);
    if (!s.measured[r]) {
        s.heights[r] = std::max<Float>(0, measureCell(*cell, bounds().width()));
        s.measured[r] = true;
    }
    cell->setSeparatorInset(separatorInset_);
    cell->applySeparator(separatorStyle_ != TableViewCellSeparatorStyle::None, separatorColor_);
    prepareEditing(*cell, ip);
    cell->setEditing(editing_);
    cell->setSelected(std::find(selected_.begin(), selected_.end(), ip) != selected_.end());
    cell->setFrame(rectForRowAtIndexPath(ip));
    insertSubviewAtIndex(cell, 0);
    visible_[ip] = cell;
    if (auto d = tableDelegate()) d->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, ip);
    cell->layoutIfNeeded();
}

void TableView::tile() {
    if (tiling_) return;
    tiling_ = true;
    if (!loaded_) {
        tiling_ = false;
        reloadData();
        return;
    }
    // Rows measured while showing change the positions below them: go again until stable.
    for (int pass = 0; pass < 64; ++pass) {
        auto needed = indexPathsForRowsInRect(bounds());
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
                auto ip = it->first;
                auto cell = it->second;
                it = visible_.erase(it);
                recycle(ip, cell);
            } else {
                ++it;
            }
        }
        bool measured = false;
        for (auto& ip : needed) {
            if (visible_.count(ip)) continue;
            bool wasMeasured = sections_[static_cast<std::size_t>(ip.section)].measured[static_cast<std::size_t>(ip.row)];
            Float before = rectForRowAtIndexPath(ip).height();
            showCell(ip);
            if (!wasMeasured && rectForRowAtIndexPath(ip).height() != before) {
                // Keep the row's own height, positions follow below.
                measured = true;
            }
        }
        if (measured) layoutSections();
        for (auto& [ip, cell] : visible_) cell->setFrame(rectForRowAtIndexPath(ip));
        if (!measured) break;
    }
    placeSectionViews();
    tiling_ = false;
}

std::shared_ptr<View> TableView::makeTitleView(const std::string& title, bool header) {
    auto v = View::create();
    auto label = Label::create();
    label->setText(title);
    if (style_ == TableViewStyle::Plain) {
        v->setBackgroundColor(Color::white(0.97));
        label->setFont(header ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(15));
    } else {
        label->setFont(Font::systemFontOfSize(13));
        label->setTextColor(Color::white(0.43));
    }
    label->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    label->setTag(1);
    v->addSubview(label);
    return v;
}

void TableView::placeSectionViews() {
    Rect b = bounds();
    Float pinTop = b.minY() + contentInset().top;
    auto d = tableDelegate();
    for (long si = 0; si < numberOfSections(); ++si) {
        auto& s = sections_[static_cast<std::size_t>(si)];
        Rect header = rectForHeaderInSection(si);
        // Plain headers stay at the top while their section scrolls under them.
        if (style_ == TableViewStyle::Plain && header.height() > 0 && pinTop > header.minY()) {
            header.origin.y = std::min(pinTop, s.top + s.height - s.footer - header.height());
            header.origin.y = std::max(header.origin.y, s.top);
        }
        Rect footer = rectForFooterInSection(si);
        bool headerShown = header.height() > 0 && header.intersects(b);
        bool footerShown = footer.height() > 0 && footer.intersects(b);
        auto& views = sectionViews_[si];
        auto place = [&](std::shared_ptr<View>& slot, bool shown, const Rect& frame, bool isHeader) {
            if (!shown) {
                if (slot) slot->removeFromSuperview();
                slot = nullptr;
                return;
            }
            if (!slot) {
                if (d) slot = isHeader ? d->tableViewViewForHeaderInSection(*this, si) : d->tableViewViewForFooterInSection(*this, si);
                auto& title = isHeader ? s.headerTitle : s.footerTitle;
                if (!slot && title) slot = makeTitleView(*title, isHeader);
                if (!slot) return;
                addSubview(slot);
            }
            slot->setFrame(frame);
            if (auto label = slot->viewWithTag(1); label && label.get() != slot.get())
                label->setFrame(Rect(15, 0, std::max<Float>(0, frame.width() - 30), frame.height()));
            bringSubviewToFront(slot);
        };
        place(views.header, headerShown, header, true);
        place(views.footer, footerShown, footer, false);
        if (!views.header && !views.footer) sectionViews_.erase(si);
    }
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (!dataSource() && !loaded_) return;
    tile();
}

void TableView::contentOffsetDidChange() {
    if (loaded_) tile();
}

// --- selection ---

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *std::min_element(selected_.begin(), selected_.end());
}

void TableView::selectRowAtIndexPathAnimatedScrollPosition(const std::optional<IndexPath>& ip, bool animated,
                                                           TableViewScrollPosition position) {
    if (!ip) {
        for (auto p : std::vector<IndexPath>(selected_)) deselectRowAtIndexPathAnimated(p, animated);
        return;
    }
    if (!allowsSelection_) return;
    if (ip->section < 0 || ip->section >= numberOfSections() || ip->row < 0 || ip->row >= numberOfRowsInSection(ip->section))
        return;
    if (!allowsMultipleSelection_) {
        for (auto p : std::vector<IndexPath>(selected_))
            if (p != *ip) deselectRowAtIndexPathAnimated(p, animated);
    }
    if (std::find(selected_.begin(), selected_.end(), *ip) == selected_.end()) selected_.push_back(*ip);
    if (auto cell = cellForRowAtIndexPath(*ip)) cell->setSelectedAnimated(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPathAtScrollPositionAnimated(*ip, position, animated);
}

void TableView::deselectRowAtIndexPathAnimated(const IndexPath& ip, bool animated) {
    auto it = std::find(selected_.begin(), selected_.end(), ip);
    if (it == selected_.end()) return;
    selected_.erase(it);
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelectedAnimated(false, animated);
}

void TableView::userSelect(const IndexPath& tapped) {
    auto d = tableDelegate();
    std::optional<IndexPath> ip = tapped;
    if (d) ip = d->tableViewWillSelectRowAtIndexPath(*this, tapped);
    if (!ip) return;
    bool already = std::find(selected_.begin(), selected_.end(), *ip) != selected_.end();
    if (allowsMultipleSelection_ && already) {
        deselectRowAtIndexPathAnimated(*ip, false);
        if (d) d->tableViewDidDeselectRowAtIndexPath(*this, *ip);
        return;
    }
    if (!allowsMultipleSelection_) {
        for (auto p : std::vector<IndexPath>(selected_)) {
            if (p == *ip) continue;
            deselectRowAtIndexPathAnimated(p, false);
            if (d) d->tableViewDidDeselectRowAtIndexPath(*this, p);
        }
    }
    selectRowAtIndexPathAnimatedScrollPosition(*ip, false, TableViewScrollPosition::None);
    if (d) d->tableViewDidSelectRowAtIndexPath(*this, *ip);
}

TableViewCellPtr TableView::cellAtPoint(Point p) const {
    auto ip = indexPathForRowAtPoint(p);
    return ip ? cellForRowAtIndexPath(*ip) : nullptr;
}

void TableView::touchesBeganWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesBeganWithEvent(touches, event);
    if (touches.empty()) return;
    Point p = (*touches.begin())->locationInView(this);
    if (confirming_) {
        // Any touch outside the delete button puts the row back.
        endSwipeToDelete();
        return;
    }
    bool selectable = allowsSelection_ && (!editing_ || allowsSelectionDuringEditing_);
    if (!selectable) return;
    auto ip = indexPathForRowAtPoint(p);
    if (!ip) return;
    auto cell = cellForRowAtIndexPath(*ip);
    if (!cell) return;
    if (auto d = tableDelegate(); d && !d->tableViewShouldHighlightRowAtIndexPath(*this, *ip)) return;
    cell->setHighlighted(true);
    highlighted_ = cell;
}

void TableView::touchesMovedWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesMovedWithEvent(touches, event);
}

void TableView::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesEndedWithEvent(touches, event);
    auto cell = highlighted_.lock();
    highlighted_.reset();
    if (!cell) return;
    cell->setHighlighted(false);
    if (auto ip = indexPathForCell(*cell)) userSelect(*ip);
}

void TableView::touchesCancelledWithEvent(const TouchSet& touches, Event* event) {
    ScrollView::touchesCancelledWithEvent(touches, event);
    if (auto cell = highlighted_.lock()) cell->setHighlighted(false);
    highlighted_.reset();
}

// --- editing ---

void TableView::setEditingAnimated(bool on, bool animated) {
    if (editing_ == on) return;
    endSwipeToDelete();
    editing_ = on;
    for (auto& [ip, cell] : visible_) {
        prepareEditing(*cell, ip);
        cell->setEditingAnimated(on, animated);
    }
}

void TableView::prepareEditing(TableViewCell& cell, const IndexPath& ip) {
    auto style = TableViewCellEditingStyle::Delete;
    auto ds = dataSource();
    if (ds && !ds->tableViewCanEditRowAtIndexPath(*this, ip)) style = TableViewCellEditingStyle::None;
    else if (auto d = tableDelegate()) style = d->tableViewEditingStyleForRowAtIndexPath(*this, ip);
    cell.setEditingStyle(style);
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    std::weak_ptr<TableViewCell> weakCell = cell.sharedAs<TableViewCell>();
    cell.setEditControlAction([weak, weakCell] {
        auto self = weak.lock();
        auto c = weakCell.lock();
        if (!self || !c) return;
        if (auto row = self->indexPathForCell(*c)) self->showDeleteConfirmationAt(*row);
    });
}

std::string TableView::deleteConfirmationTitleForRowAtIndexPath(const IndexPath& ip) {
    if (auto d = tableDelegate())
        if (auto t = d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip)) return *t;
    return "Delete";
}

bool TableView::beginSwipeToDeleteAtIndexPath(const IndexPath& ip) {
    if (editing_) return false;
    return showDeleteConfirmationAt(ip);
}

bool TableView::showDeleteConfirmationAt(const IndexPath& ip) {
    auto cell = cellForRowAtIndexPath(ip);
    auto ds = dataSource();
    if (!cell || !ds || !ds->tableViewCanEditRowAtIndexPath(*this, ip)) return false;
    if (auto d = tableDelegate(); d && d->tableViewEditingStyleForRowAtIndexPath(*this, ip) != TableViewCellEditingStyle::Delete)
        return false;
    endSwipeToDelete();
    if (auto hl = highlighted_.lock()) hl->setHighlighted(false);
    highlighted_.reset();
    confirming_ = ip;
    std::weak_ptr<TableView> weak = sharedAs<TableView>();
    cell->showDeleteConfirmation(deleteConfirmationTitleForRowAtIndexPath(ip), [weak] {
        auto self = weak.lock();
        if (!self || !self->confirming_) return;
        IndexPath row = *self->confirming_;
        self->endSwipeToDelete();
        if (auto source = self->dataSource())
            source->tableViewCommitEditingStyleForRowAtIndexPath(*self, TableViewCellEditingStyle::Delete, row);
    });
    return true;
}

void TableView::endSwipeToDelete() {
    if (!confirming_) return;
    if (auto cell = cellForRowAtIndexPath(*confirming_)) cell->hideDeleteConfirmation();
    confirming_.reset();
}

}  // namespace ui
