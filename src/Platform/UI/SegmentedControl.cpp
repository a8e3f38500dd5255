/*
 * Keeps a row of segments, a title or an image in each, and lets a touch pick one. Titles are
 * shown by Label subviews that updateLabels() restyles, while images, fills, separators and the
 * border are painted in drawRect(). Layout, hit testing and drawing share rectForSegmentAtIndex(),
 * so they agree on where a segment lies. A touch sets highlightedSegment_ when it begins and can
 * change selected_ only when it ends; segmentState() combines both with the enabled flags to
 * decide the look.
 */
#include "Platform/UI/SegmentedControl.h"

#include <algorithm>

#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Touch.h"

namespace ui {

namespace {
constexpr Float kHeight = 28;
constexpr Float kSegmentPadding = 12;
}  // namespace

SegmentedControl::SegmentedControl(const Rect& frame, std::vector<Item> items)
    : Control(frame), initialItems_(std::move(items)) {
    // Unselected segments are not filled, so what lies behind must show through.
    setOpaque(false);
}

// The constructor only stores the items; they become segments here, through the same path as later
// insertions. A control created with an empty frame then takes its intrinsic size and keeps its
// origin.
void SegmentedControl::init() {
    Control::init();
    for (auto& item : initialItems_) {
        if (auto* title = std::get_if<std::string>(&item))
            insertSegmentWithTitleAtIndexAnimated(*title, numberOfSegments(), false);
        else
            insertSegmentWithImageAtIndexAnimated(std::get<std::shared_ptr<Image>>(item), numberOfSegments(), false);
    }
    initialItems_.clear();
    if (frame().isEmpty()) {
        Size s = intrinsicContentSize();
        setFrame(Rect(frame().origin, s));
    }
}

void SegmentedControl::insert(Segment segment, long index) {
    // An index out of range is not rejected: a negative one inserts at the front, one too large
    // appends.
    index = std::clamp(index, 0L, numberOfSegments());
    if (segment.title) {
        segment.label = Label::create();
        segment.label->setUserInteractionEnabled(false);
        segment.label->setTextAlignment(TextAlignment::Center);
        addSubview(segment.label);
    }
    segments_.insert(segments_.begin() + index, std::move(segment));
    // Keeps the same segment selected after the shift: with 1 selected, inserting at 0 or 1 makes
    // it 2, and inserting at 2 leaves it. This relies on SegmentedControlNoSegment being below the
    // valid indices.
    if (selected_ >= index) ++selected_;
    updateLabels();
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitleAtIndexAnimated(const std::string& title, long index, bool) {
    Segment s;
    s.title = title;
    insert(std::move(s), index);
}

void SegmentedControl::insertSegmentWithImageAtIndexAnimated(std::shared_ptr<Image> image, long index, bool) {
    Segment s;
    s.image = std::move(image);
    insert(std::move(s), index);
}

void SegmentedControl::removeSegmentAtIndexAnimated(long index, bool) {
    if (!valid(index)) return;
    if (auto& l = segments_[index].label) l->removeFromSuperview();
    segments_.erase(segments_.begin() + index);
    // Removing the selected segment clears the selection; removing an earlier one moves the index
    // down with its segment. No value-changed action is sent.
    if (selected_ == index)
        selected_ = SegmentedControlNoSegment;
    else if (selected_ > index)
        --selected_;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    while (!segments_.empty()) removeSegmentAtIndexAnimated(numberOfSegments() - 1, false);
}

// A segment shows a title or an image, not both, so the image is dropped. An existing label is
// reused; a segment that had an image gets a new one.
void SegmentedControl::setTitleForSegmentAtIndex(const std::string& title, long index) {
    if (!valid(index)) return;
    auto& s = segments_[index];
    s.image.reset();
    s.title = title;
    if (!s.label) {
        s.label = Label::create();
        s.label->setUserInteractionEnabled(false);
        s.label->setTextAlignment(TextAlignment::Center);
        addSubview(s.label);
    }
    updateLabels();
    setNeedsLayout();
    setNeedsDisplay();
}

// Gives nullopt for an invalid index and also for a segment that shows an image.
std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(long index) const {
    return valid(index) ? segments_[index].title : std::nullopt;
}

void SegmentedControl::setImageForSegmentAtIndex(std::shared_ptr<Image> image, long index) {
    if (!valid(index)) return;
    auto& s = segments_[index];
    s.title.reset();
    if (s.label) s.label->removeFromSuperview();
    s.label.reset();
    s.image = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<Image> SegmentedControl::imageForSegmentAtIndex(long index) const {
    return valid(index) ? segments_[index].image : nullptr;
}

void SegmentedControl::setWidthForSegmentAtIndex(Float width, long index) {
    if (!valid(index)) return;
    // Zero means no fixed width, so the segment takes a share of the free space; negative widths
    // become zero.
    segments_[index].width = std::max<Float>(0, width);
    setNeedsLayout();
    setNeedsDisplay();
}

Float SegmentedControl::widthForSegmentAtIndex(long index) const { return valid(index) ? segments_[index].width : 0; }

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, long index) {
    if (!valid(index)) return;
    segments_[index].enabled = enabled;
    updateLabels();
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(long index) const { return valid(index) && segments_[index].enabled; }

// An invalid index clears the selection. Setting it from code sends no value-changed action,
// unlike a tap.
void SegmentedControl::setSelectedSegmentIndex(long index) {
    selected_ = valid(index) ? index : SegmentedControlNoSegment;
    updateLabels();
    setNeedsDisplay();
}

void SegmentedControl::setTitleTextAttributesForState(const TextAttributes& attributes, ControlStates state) {
    titleAttributes_[state] = attributes;
    updateLabels();
    // A different title font can change the label widths the intrinsic size is computed from.
    invalidateIntrinsicContentSize();
}

// Looks up exactly this state; falling back to the normal attributes is done in updateLabels().
TextAttributes SegmentedControl::titleTextAttributesForState(ControlStates state) const {
    auto it = titleAttributes_.find(state);
    return it != titleAttributes_.end() ? it->second : TextAttributes{};
}

// The order of the tests sets the priority: disabled, then highlighted, then selected. Pressing
// the selected segment therefore shows it as highlighted, and a momentary control never shows one
// as selected. The index is not checked, so callers must pass a valid one.
ControlStates SegmentedControl::segmentState(long index) const {
    if (!isEnabled() || !segments_[index].enabled) return ControlStateDisabled;
    if (index == highlightedSegment_) return ControlStateHighlighted;
    if (index == selected_ && !momentary_) return ControlStateSelected;
    return ControlStateNormal;
}

void SegmentedControl::updateLabels() {
    TextAttributes normal = titleTextAttributesForState(ControlStateNormal);
    for (long i = 0; i < numberOfSegments(); ++i) {
        auto& s = segments_[i];
        if (!s.label || !s.title) continue;
        ControlStates st = segmentState(i);
        TextAttributes a = titleTextAttributesForState(st);
        // Attributes set for the state win, then the normal ones, then the defaults below. A
        // normal colour therefore also applies to selected titles, in place of the white default.
        a.fillFrom(normal);
        if (!a.font) a.font = Font::systemFontOfSize(13);
        if (!a.foregroundColor) {
            Color tint = tintColor();
            a.foregroundColor = st == ControlStateSelected ? Color::whiteColor()
                                : st == ControlStateDisabled ? tint.withAlpha(0.4)
                                                             : tint;
        }
        s.label->setAttributedText(AttributedString(*s.title, a));
    }
}

// Counts all segments at the width of the widest, so that equal shares fit the longest title.
// Labels 30 and 50 wide become 54 and 74 with padding, giving 148 by 28. A fixed width counts as
// it is, without padding.
Size SegmentedControl::intrinsicContentSize() const {
    Float widest = 0;
    for (auto& s : segments_) {
        Float w = s.width;
        if (w == 0 && s.label) w = s.label->intrinsicContentSize().width + 2 * kSegmentPadding;
        if (w == 0 && s.image) w = s.image->size().width + 2 * kSegmentPadding;
        widest = std::max(widest, w);
    }
    return {widest * numberOfSegments(), kHeight};
}

Rect SegmentedControl::rectForSegmentAtIndex(long index) const {
    if (!valid(index)) return {};
    Rect b = bounds();
    Float fixed = 0;
    long shared = 0;
    for (auto& s : segments_) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++shared;
    }
    // With bounds 300 wide and widths 60, 0 and 0, the share is (300 - 60) / 2 = 120, and segment
    // 2 starts at 180. Fixed widths beyond the bounds leave a share of 0, and the test on `shared`
    // avoids dividing by zero.
    Float share = shared ? std::max<Float>(0, b.size.width - fixed) / shared : 0;
    Float x = 0;
    for (long i = 0; i < index; ++i) x += segments_[i].width > 0 ? segments_[i].width : share;
    Float w = segments_[index].width > 0 ? segments_[index].width : share;
    return Rect(x, 0, w, b.size.height);
}

std::shared_ptr<Label> SegmentedControl::labelForSegmentAtIndex(long index) const {
    return valid(index) ? segments_[index].label : nullptr;
}

void SegmentedControl::layoutSubviews() {
    Control::layoutSubviews();
    for (long i = 0; i < numberOfSegments(); ++i)
        if (auto& l = segments_[i].label) l->setFrame(insetRect(rectForSegmentAtIndex(i), EdgeInsets{0, 4, 0, 4}));
}

long SegmentedControl::segmentAt(Point p) const {
    for (long i = 0; i < numberOfSegments(); ++i)
        if (rectForSegmentAtIndex(i).containsPoint(p)) return i;
    return SegmentedControlNoSegment;
}

// Returning false for a touch outside the segments or on a disabled one declines tracking before
// anything is highlighted.
bool SegmentedControl::beginTrackingWithTouchWithEvent(Touch& touch, Event*) {
    long i = segmentAt(touch.locationInView(this));
    if (!valid(i) || !segments_[i].enabled) return false;
    highlightedSegment_ = i;
    updateLabels();
    setNeedsDisplay();
    return true;
}

void SegmentedControl::endTrackingWithTouchWithEvent(Touch* touch, Event*) {
    long pressed = highlightedSegment_;
    // Cleared before the actions run, so a handler that restyles the control does not see the
    // segment as still pressed.
    highlightedSegment_ = SegmentedControlNoSegment;
    long i = touch ? segmentAt(touch->locationInView(this)) : SegmentedControlNoSegment;
    // The finger must lift over the segment it went down on; sliding to another one selects
    // nothing. A null touch counts as a miss.
    if (valid(i) && i == pressed && segments_[i].enabled) {
        bool changed = i != selected_;
        selected_ = i;
        // Tapping the segment already selected sends nothing, except in a momentary control, where
        // each tap counts.
        if (changed || momentary_) sendActionsForControlEvents(ControlEventValueChanged);
        // A momentary control keeps the index only for the actions.
        if (momentary_) selected_ = SegmentedControlNoSegment;
    }
    // Runs after the actions, so the titles reflect the final selection, including a change made
    // by a handler.
    updateLabels();
    setNeedsDisplay();
}

void SegmentedControl::cancelTrackingWithEvent(Event*) {
    highlightedSegment_ = SegmentedControlNoSegment;
    updateLabels();
    setNeedsDisplay();
}

void SegmentedControl::drawRect(GraphicsContext& ctx, const Rect&) {
    // A line of width 1 is centred on its path, so the half-point inset keeps the border inside
    // the bounds.
    Rect b = insetRect(bounds(), EdgeInsets{0.5, 0.5, 0.5, 0.5});
    Color tint = isEnabled() ? tintColor() : tintColor().withAlpha(0.4);
    for (long i = 0; i < numberOfSegments(); ++i) {
        Rect r = rectForSegmentAtIndex(i);
        ControlStates st = segmentState(i);
        if (st == ControlStateSelected || st == ControlStateHighlighted) {
            ctx.setFillColor(st == ControlStateSelected ? tint : tint.withAlpha(0.2));
            ctx.fillRect(r);
        }
        if (auto& img = segments_[i].image) {
            Size s = img->size();
            // The image is centred at its own size, not scaled to the segment.
            Rect ir(r.midX() - s.width / 2, r.midY() - s.height / 2, s.width, s.height);
            ctx.drawImageInRect(*img, ir, st == ControlStateSelected ? Color::whiteColor() : tint);
        }
        // The separator straddles the left edge, from 99.5 to 100.5 for a segment at 100. It is
        // drawn after the fills on both sides, so neither covers half of it.
        if (i > 0) {
            ctx.setFillColor(tint);
            ctx.fillRect(Rect(r.origin.x - 0.5, 0, 1, r.size.height));
        }
    }
    ctx.setStrokeColor(tint);
    ctx.setLineWidth(1);
    // Stroked last so that the segment fills do not paint over the border.
    ctx.strokeRect(b);
}

}  // namespace ui
