// The table's tiling: the cells and section views placed for the visible rect.
#include "Platform/UI/TableView.h"

#include <algorithm>

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace ui {

// --- tiling ---

Float TableView::measureCell(TableViewCell& cell, Float width) {
    // The cell is laid out at the target width before measuring, because the content width used
    // below derives from its bounds. This also moves the cell to the origin, so showCell() sets
    // the real frame afterwards.
    cell.setFrame(Rect(0, 0, width, cell.frame().height()));
    auto& content = cell.contentView();
    // Content without constraints has nothing to solve, so the cell keeps the height it came with.
    if (!content->hasConstraintsInSubtree()) return cell.frame().height();
    // The temporary pin fixes the width so that the fitting yields the height at that width. It is
    // released straight after, or it would hold the content to this width on later layouts.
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
    // A row is measured once and its height kept in the section. While the flag stays set, later
    // showings reuse that height, which lets the passes in tile() settle.
    if (!s.measured[r]) {
        s.heights[r] = std::max<Float>(0, measureCell(*cell, bounds().width()));
        s.measured[r] = true;
    }
    cell->setSeparatorInset(separatorInset_);
    cell->applySeparator(separatorStyle_ != TableViewCellSeparatorStyle::None, separatorColor_);
    prepareEditing(*cell, ip);
    cell->setEditing(editing_);
    cell->setSelected(std::find(selected_.begin(), selected_.end(), ip) != selected_.end());
    // Placed after measuring, so that the rect has the row's new height.
    cell->setFrame(rectForRowAtIndexPath(ip));
    // Index 0 puts the cell behind the other subviews, so section views stay above the rows.
    insertSubviewAtIndex(cell, 0);
    visible_[ip] = cell;
    if (auto d = tableDelegate()) d->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, ip);
    // Runs after the delegate call, so layout the delegate's changes ask for is done before the
    // cell is first seen.
    cell->layoutIfNeeded();
}

void TableView::tile() {
    // Placing cells can lead back here through layout or a scroll offset change. The flag turns
    // such nested calls away while visible_ is being changed.
    if (tiling_) return;
    tiling_ = true;
    if (!loaded_) {
        // Released before reloading, so a tile() reached from reloadData() is not turned away.
        tiling_ = false;
        reloadData();
        return;
    }
    // Rows measured while showing change the positions below them: go again until stable.
    for (int pass = 0; pass < 64; ++pass) {
        // The binary search below relies on these paths being in ascending order.
        auto needed = indexPathsForRowsInRect(bounds());
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
                // Path and cell are copied out first, since erasing destroys the map entry that
                // holds them.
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
            // A row assumed 44 high that measures 60 shifts each later row by 16, so positions are
            // rebuilt and another pass checks which rows still fit. A row that measures exactly 44
            // causes no further pass.
            if (!wasMeasured && rectForRowAtIndexPath(ip).height() != before) {
                // Keep the row's own height, positions follow below.
                measured = true;
            }
        }
        if (measured) layoutSections();
        // Covers cells kept from earlier passes too, as a height change above them moves them.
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
    // The label follows its parent's size, and tag 1 lets placeSectionViews() find it again to
    // inset it.
    label->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    label->setTag(1);
    v->addSubview(label);
    return v;
}

void TableView::placeSectionViews() {
    Rect b = bounds();
    // The upper edge of the visible area, below the content inset.
    Float pinTop = b.minY() + contentInset().top;
    auto d = tableDelegate();
    for (long si = 0; si < numberOfSections(); ++si) {
        auto& s = sections_[static_cast<std::size_t>(si)];
        Rect header = rectForHeaderInSection(si);
        // Plain headers stay at the top while their section scrolls under them.
        if (style_ == TableViewStyle::Plain && header.height() > 0 && pinTop > header.minY()) {
            // The header stops where the footer begins. With top 100, height 500, footer 20 and
            // header 30, a pin at 300 puts it at 300, while a pin at 580 leaves it at 550.
            header.origin.y = std::min(pinTop, s.top + s.height - s.footer - header.height());
            // Keeps the header from rising above its section when the section is too short for it.
            header.origin.y = std::max(header.origin.y, s.top);
        }
        Rect footer = rectForFooterInSection(si);
        bool headerShown = header.height() > 0 && header.intersects(b);
        bool footerShown = footer.height() > 0 && footer.intersects(b);
        auto& views = sectionViews_[si];
        auto place = [&](std::shared_ptr<View>& slot, bool shown, const Rect& frame, bool isHeader) {
            // A view scrolled out is dropped, so the next showing asks the delegate or builds the
            // title again.
            if (!shown) {
                if (slot) slot->removeFromSuperview();
                slot = nullptr;
                return;
            }
            if (!slot) {
                // The delegate's view wins, and the title is a fallback. With neither, the slot
                // stays empty and is asked for again on the next tiling.
                if (d) slot = isHeader ? d->tableViewViewForHeaderInSection(*this, si) : d->tableViewViewForFooterInSection(*this, si);
                auto& title = isHeader ? s.headerTitle : s.footerTitle;
                if (!slot && title) slot = makeTitleView(*title, isHeader);
                if (!slot) return;
                addSubview(slot);
            }
            slot->setFrame(frame);
            // The second test skips a section view that itself carries tag 1. The label gets 15
            // points on each side, so a 320 wide header leaves it 290.
            if (auto label = slot->viewWithTag(1); label && label.get() != slot.get())
                label->setFrame(Rect(15, 0, std::max<Float>(0, frame.width() - 30), frame.height()));
            bringSubviewToFront(slot);
        };
        place(views.header, headerShown, header, true);
        place(views.footer, footerShown, footer, false);
        // The lookup above created an entry, which is removed again if the section shows nothing.
        if (!views.header && !views.footer) sectionViews_.erase(si);
    }
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // With no data source and nothing loaded there is nothing to tile. A table already loaded goes
    // on tiling.
    if (!dataSource() && !loaded_) return;
    tile();
}

void TableView::contentOffsetDidChange() {
    // Scrolling before the first load does not trigger it; layoutSubviews() does.
    if (loaded_) tile();
}

}  // namespace ui
