/*
 * Shows columns of rows around a fixed centre line and lets a drag choose the row in each. Counts
 * come from the data source and are kept in components_, while widths, heights, titles and row
 * views are asked of the delegate; both are held weakly and may be gone. Reloads, selections and
 * drags change this state and request a layout, and layoutSubviews then rebuilds just the columns
 * whose layout key changed. A drag lives in dragComponent_ and dragOffset_ and becomes a selection
 * only when the touch ends.
 */
#include "Platform/UI/PickerView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Touch.h"

namespace ui {

PickerView::PickerView(const Rect& frame) : View(frame.isEmpty() ? Rect(frame.origin, Size{320, 216}) : frame) {
    // Rows at the top and bottom edges reach past the bounds and would otherwise be drawn outside
    // the picker.
    setClipsToBounds(true);
    setOpaque(false);
}

void PickerView::setDataSource(const std::shared_ptr<PickerViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate) {
    delegate_ = delegate;
    // The layout key knows nothing of the delegate, so without this reset the columns would keep
    // the views of the previous one.
    for (auto& c : components_) c.laidOutFor.reset();
    setNeedsLayout();
}

long PickerView::numberOfRowsInComponent(long component) const {
    return component >= 0 && component < numberOfComponents() ? components_[component].rows : 0;
}

Float PickerView::rowHeight(long component) const {
    auto d = delegate_.lock();
    Float h = d ? d->pickerViewRowHeightForComponent(const_cast<PickerView&>(*this), component) : 0;
    // Anything not above zero becomes the default, so the divisions by row height in layout and at
    // the end of a drag have a positive divisor.
    return h > 0 ? h : kDefaultRowHeight;
}

// Columns without a width of their own share what is left, and the whole set is centred. In 320
// points, widths 100, 0 and 0 give shares of 110 and columns at 0, 100 and 210; two fixed widths
// of 100 start at 60. `component` must be a valid index, as it is not checked here.
Rect PickerView::columnRect(long component) const {
    Rect b = bounds();
    auto d = delegate_.lock();
    long n = numberOfComponents();
    std::vector<Float> widths(n, 0);
    Float fixed = 0;
    long shared = 0;
    for (long i = 0; i < n; ++i) {
        widths[i] = d ? d->pickerViewWidthForComponent(const_cast<PickerView&>(*this), i) : 0;
        if (widths[i] > 0)
            fixed += widths[i];
        else
            ++shared;
    }
    Float share = shared ? std::max<Float>(0, b.size.width - fixed) / shared : 0;
    Float total = fixed + share * shared;
    Float x = (b.size.width - total) / 2;
    for (long i = 0; i < component; ++i) x += widths[i] > 0 ? widths[i] : share;
    return Rect(x, 0, widths[component] > 0 ? widths[component] : share, b.size.height);
}

Size PickerView::rowSizeForComponent(long component) const {
    if (component < 0 || component >= numberOfComponents()) return {};
    return {columnRect(component).size.width, rowHeight(component)};
}

void PickerView::readComponent(long component) {
    auto ds = dataSource_.lock();
    auto& c = components_[component];
    c.rows = ds ? std::max(0L, ds->pickerViewNumberOfRowsInComponent(*this, component)) : 0;
    c.laidOutFor.reset();
    // Keeps the selection within the new count: row 8 becomes 4 when only 5 rows remain. The inner
    // max keeps the clamp's bounds in order for an empty column.
    c.selected = std::clamp(c.selected, 0L, std::max(0L, c.rows - 1));
}

void PickerView::reloadAllComponents() {
    auto ds = dataSource_.lock();
    long n = ds ? std::max(0L, ds->numberOfComponentsInPickerView(*this)) : 0;
    // The row views must leave the picker before components_ is replaced, since c.shown is the
    // record used to remove them.
    for (auto& c : components_)
        for (auto& [row, v] : c.shown) v->removeFromSuperview();
    std::vector<Component> next(n);
    // Selections carry over by column index, and readComponent clamps them afterwards.
    for (long i = 0; i < n && i < numberOfComponents(); ++i) next[i].selected = components_[i].selected;
    components_ = std::move(next);
    for (long i = 0; i < n; ++i) readComponent(i);
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::reloadComponent(long component) {
    if (component < 0 || component >= numberOfComponents()) return;
    readComponent(component);
    setNeedsLayout();
}

// The delegate is not told of a selection made in code. A row out of range leaves the old
// selection in place.
void PickerView::selectRowInComponentAnimated(long row, long component, bool) {
    if (component < 0 || component >= numberOfComponents()) return;
    auto& c = components_[component];
    if (row < 0 || row >= c.rows) return;
    c.selected = row;
    setNeedsLayout();
}

long PickerView::selectedRowInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents() || components_[component].rows == 0) return -1;
    return components_[component].selected;
}

// Finds only rows placed by the last layout, so a row scrolled out of sight gives nullptr.
std::shared_ptr<View> PickerView::viewForRowForComponent(long row, long component) const {
    if (component < 0 || component >= numberOfComponents()) return nullptr;
    for (auto& [r, v] : components_[component].shown)
        if (r == row) return v;
    return nullptr;
}

std::string PickerView::titleForRowForComponent(long row, long component) const {
    auto d = delegate_.lock();
    if (!d || row < 0 || row >= numberOfRowsInComponent(component)) return "";
    return d->pickerViewTitleForRowForComponent(const_cast<PickerView&>(*this), row, component).value_or("");
}

void PickerView::layoutSubviews() {
    View::layoutSubviews();
    auto d = delegate_.lock();
    Rect b = bounds();
    for (long ci = 0; ci < numberOfComponents(); ++ci) {
        auto& c = components_[ci];
        Rect col = columnRect(ci);
        Float h = rowHeight(ci);
        Float offset = ci == dragComponent_ ? dragOffset_ : 0;
        // Holds the numbers that place the rows. A change of content alone does not alter it,
        // which is why reloads reset laidOutFor.
        auto key = std::make_tuple(c.rows, c.selected, offset, h, col);
        if (c.laidOutFor == key) continue;
        c.laidOutFor = key;
        auto old = std::move(c.shown);
        c.shown.clear();
        Float centreTop = b.midY() - h / 2 + offset;
        // The range is estimated with a spare row at each end, then trimmed by the bounds test in
        // the loop. With a height of 216, rows of 36, no drag and row 10 selected, centreTop is
        // 90, the range is 6 to 15, and rows 7 to 13 remain.
        long first = std::max(0L, c.selected - static_cast<long>(std::ceil((centreTop - b.minY()) / h)) - 1);
        long last = std::min(c.rows - 1, c.selected + static_cast<long>(std::ceil((b.maxY() - centreTop) / h)) + 1);
        for (long row = first; row <= last; ++row) {
            Rect r(col.origin.x, centreTop + (row - c.selected) * h, col.size.width, h);
            if (r.maxY() <= b.minY() || r.minY() >= b.maxY()) continue;
            // Only the view that showed this same row is offered for reuse, not one from another
            // row.
            std::shared_ptr<View> reuse;
            for (auto& [oldRow, v] : old)
                if (oldRow == row) reuse = v;
            std::shared_ptr<View> view =
                d ? d->pickerViewViewForRowForComponentReusingView(*this, row, ci, reuse) : nullptr;
            if (!view) {
                auto label = std::dynamic_pointer_cast<Label>(reuse);
                if (!label) label = Label::create();
                label->setTextAlignment(TextAlignment::Center);
                // During a drag the larger font stays with the row selected before, because
                // c.selected changes only when the touch ends.
                label->setFont(Font::systemFontOfSize(row == c.selected ? 21 : 18));
                label->setTextColor(row == c.selected ? Color::black() : Color::gray());
                label->setText(titleForRowForComponent(row, ci));
                view = label;
            }
            // Rows take no touches themselves, so the drag reaches the picker.
            view->setUserInteractionEnabled(false);
            view->setFrame(r);
            if (view->superview().get() != this) addSubview(view);
            c.shown.emplace_back(row, view);
        }
        for (auto& [oldRow, v] : old) {
            bool kept = false;
            // Compares views and not row numbers, since the delegate may return an old view for a
            // different row.
            for (auto& [row, nv] : c.shown) kept = kept || nv == v;
            if (!kept) v->removeFromSuperview();
        }
    }
}

void PickerView::drawRect(GraphicsContext& ctx, const Rect&) {
    if (!showsSelectionIndicator_ || numberOfComponents() == 0) return;
    Rect b = bounds();
    Float h = rowHeight(0);
    ctx.setFillColor(Color::white(0.8));
    ctx.fillRect(Rect(0, b.midY() - h / 2, b.size.width, 0.5));
    ctx.fillRect(Rect(0, b.midY() + h / 2, b.size.width, 0.5));
}

long PickerView::componentAt(Point p) const {
    for (long i = 0; i < numberOfComponents(); ++i)
        if (columnRect(i).containsPoint(p)) return i;
    // Centred columns can leave room at the sides; a touch there gives -1 and starts no drag.
    return -1;
}

void PickerView::touchesBeganWithEvent(const TouchSet& touches, Event*) {
    if (touches.empty()) return;
    Point p = (*touches.begin())->locationInView(this);
    dragComponent_ = componentAt(p);
    dragStartY_ = p.y;
    dragOffset_ = 0;
}

void PickerView::touchesMovedWithEvent(const TouchSet& touches, Event*) {
    if (touches.empty() || dragComponent_ < 0) return;
    dragOffset_ = (*touches.begin())->locationInView(this).y - dragStartY_;
    // The offset is part of the layout key, so only the dragged column is laid out again.
    setNeedsLayout();
}

void PickerView::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    long ci = dragComponent_;
    // A reload during the drag may have left fewer columns than when it began.
    if (ci < 0 || ci >= numberOfComponents()) return touchesCancelledWithEvent(touches, event);
    if (!touches.empty()) dragOffset_ = (*touches.begin())->locationInView(this).y - dragStartY_;
    auto& c = components_[ci];
    Float h = rowHeight(ci);
    // Rounds to the nearest row, with halves going away from zero. With rows of 36, a drag of -50
    // gives -1 and moves the selection from 10 to 11, and a drag of 18 already counts as one row.
    long moved = static_cast<long>(std::lround(dragOffset_ / h));
    // The drag is cleared before the delegate is called, so the delegate finds the picker settled.
    dragComponent_ = -1;
    dragOffset_ = 0;
    if (c.rows == 0) return setNeedsLayout();
    // Dragging down brings earlier rows to the centre.
    long row = std::clamp(c.selected - moved, 0L, c.rows - 1);
    bool changed = row != c.selected;
    c.selected = row;
    setNeedsLayout();
    // Comes last because the delegate may reload the picker, which replaces components_ and leaves
    // `c` dangling. A tap or a drag back to the same row is not reported.
    if (changed)
        if (auto d = delegate_.lock()) d->pickerViewDidSelectRowInComponent(*this, row, ci);
}

// The selection was not touched during the drag, so the rows return to where they were.
void PickerView::touchesCancelledWithEvent(const TouchSet&, Event*) {
    dragComponent_ = -1;
    dragOffset_ = 0;
    setNeedsLayout();
}

// Tells the delegate even when the row was already selected, unlike the end of a drag.
void PickerView::userDidSelectRowInComponent(long row, long component) {
    if (component < 0 || component >= numberOfComponents()) return;
    if (row < 0 || row >= components_[component].rows) return;
    components_[component].selected = row;
    setNeedsLayout();
    if (auto d = delegate_.lock()) d->pickerViewDidSelectRowInComponent(*this, row, component);
}

}  // namespace ui

namespace pf::testing {
// Goes the user's way, so the delegate is told, which selectRowInComponentAnimated would not do.
void selectPickerRow(ui::PickerView& picker, long row, long component) {
    picker.userDidSelectRowInComponent(row, component);
}
}  // namespace pf::testing
