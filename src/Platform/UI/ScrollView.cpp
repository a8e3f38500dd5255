/*
 * Scrolls content by moving the origin of the view's bounds, which is the content offset. The pan
 * recognizer drives the offset during a drag and on release hands over to a fling or a page
 * animation; both advance in timed steps on the main run loop until finishMotion reports the end.
 * One motion runs at a time, with at most one step pending. Changes normally go through
 * setContentOffset, which tells the delegate, while corrections after a size change use
 * moveContentOffset and stay silent. Zooming scales the delegate's view and derives the content
 * size from it.
 */
#include "Platform/UI/ScrollView.h"

#include <cmath>

#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/PinchGestureRecognizer.h"

namespace ui {

namespace {

// Each step counts as exactly this much time, however late it runs, so a busy run loop slows a
// motion instead of making it jump.
constexpr pf::TimeInterval kStep = 1.0 / 60;
constexpr Float kRubberBand = 0.5;      // share of the finger's travel past an edge
constexpr Float kFlingThreshold = 50;   // points a second below which a release just stops
// Points a second at which a fling axis counts as stopped. The velocity only shrinks by a factor,
// so it needs a cut-off.
constexpr Float kStopSpeed = 5;
constexpr pf::TimeInterval kAnimationDuration = 0.3;

// When hi is below lo the result is lo.
Float clampF(Float v, Float lo, Float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {}

ScrollView::~ScrollView() {
    // The posted step holds only a weak reference, so cancelling it just removes a task that has
    // nothing left to do.
    if (stepScheduled_) pf::RunLoop::main().cancel(stepTask_);
}

void ScrollView::init() {
    View::init();
    setClipsToBounds(true);
    // The view owns its recognizers, so a strong capture in their callbacks would form a cycle and
    // keep the view alive forever.
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    pan_ = PanGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->handlePan();
    });
    pan_->setDelegate(std::weak_ptr<GestureRecognizerDelegate>(sharedAs<ScrollView>()));
    // Touches of the content must still end normally after a tap.
    pan_->setDelaysTouchesEnded(false);
    addGestureRecognizer(pan_);
    pinch_ = PinchGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->handlePinch();
    });
    pinch_->setDelegate(std::weak_ptr<GestureRecognizerDelegate>(sharedAs<ScrollView>()));
    pinch_->setDelaysTouchesEnded(false);
    addGestureRecognizer(pinch_);
}

// --- offsets ---

void ScrollView::setContentSize(Size size) {
    if (contentSize_ != size) {
        contentSize_ = size;
        setNeedsLayout();
    }
    // Also runs for an unchanged size, which pulls in an offset left past the end by an earlier
    // inset change.
    keepOffsetWithinContent();
}

void ScrollView::boundsSizeChanged(Size oldSize) {
    View::boundsSizeChanged(oldSize);
    keepOffsetWithinContent();
}

// Only the far end moves with the content and the view's size. A finger on the content
// and a fling keep theirs: both spring back inside on their own. A running offset
// animation is retargeted instead, so it does not carry the offset out again. The move
// follows the content and is no scroll: the delegate is not told (screens that close the
// keyboard on any scroll keep it while a search list refills).
void ScrollView::keepOffsetWithinContent() {
    if (tracking_ || dragging_ || motion_ == Motion::Fling) return;
    Point hi = maximumContentOffset();
    if (motion_ == Motion::Animation) {
        animTo_ = {std::min(animTo_.x, hi.x), std::min(animTo_.y, hi.y)};
        return;
    }
    Point o = contentOffset();
    // Content shrinking from 1000 to 700 in a view of 600 moves an offset of 400 to 100. An offset
    // before the near edge is left alone.
    Point kept{std::min(o.x, hi.x), std::min(o.y, hi.y)};
    if (kept != o) moveContentOffset(kept);
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    if (contentInset_ == insets) return;
    // The offset does not move here. Callers that want the new space shown or hidden scroll
    // themselves, as the refresh header and footer do.
    contentInset_ = insets;
    setNeedsLayout();
}

void ScrollView::setContentOffset(Point offset) {
    if (moveContentOffset(offset))
        if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

bool ScrollView::moveContentOffset(Point offset) {
    Rect b = bounds();
    // An unchanged offset returns false, so the delegate hears of real moves only and a delegate
    // setting the same offset again does not loop.
    if (b.origin == offset) return false;
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange();
    return true;
}

void ScrollView::setContentOffsetAnimated(Point offset, bool animated) {
    if (!animated) {
        // A jump ends a running offset animation: its next steps would undo the jump.
        if (motion_ == Motion::Animation) stopScrolling();
        setContentOffset(offset);
        return;
    }
    // The target is taken as given, without clamping it to the content.
    startAnimationTo(offset, false);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    Point lo = minimumContentOffset();
    Size b = bounds().size;
    // The maximum never falls below the minimum. Content 200 high in a view of 600 with a top
    // inset of 64 would give -400, so it becomes -64 and the list stays at its top.
    return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clampedOffset(Point o) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {clampF(o.x, lo.x, hi.x), clampF(o.y, lo.y, hi.y)};
}

Point ScrollView::rubberBandedOffset(Point o) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    auto axis = [this](Float v, Float a, Float b) {
        // With a range of 0 to 400, a raw offset of -80 shows as -40 and 460 shows as 430. Without
        // bouncing they become 0 and 400.
        if (v >= a && v <= b) return v;
        if (!bounces_) return clampF(v, a, b);
        return v < a ? a - (a - v) * kRubberBand : b + (v - b) * kRubberBand;
    };
    return {axis(o.x, lo.x, hi.x), axis(o.y, lo.y, hi.y)};
}

bool ScrollView::canScrollHorizontally() const {
    if (!scrollEnabled_) return false;
    // Content that fits can still be dragged when the always-bounce flag of that axis is set.
    return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const {
    if (!scrollEnabled_) return false;
    return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

void ScrollView::setScrollEnabled(bool on) {
    scrollEnabled_ = on;
    // Only dragging is switched off: pinching depends on canZoom, and setting the offset from code
    // still works.
    pan_->setEnabled(on);
}

void ScrollView::scrollRectToVisibleAnimated(const Rect& rect, bool animated) {
    Rect b = bounds();
    Point o = b.origin;
    // The far edge is handled first and the near edge second, so a rectangle larger than the view
    // ends up showing its start. In a view of 600 at offset 0, one spanning 300 to 1000 first
    // gives 400, then 300.
    if (rect.maxX() > b.maxX()) o.x = rect.maxX() - b.width();
    if (rect.minX() < o.x) o.x = rect.minX();
    if (rect.maxY() > b.maxY()) o.y = rect.maxY() - b.height();
    if (rect.minY() < o.y) o.y = rect.minY();
    setContentOffsetAnimated(clampedOffset(o), animated);
}

// --- indicators ---

Rect ScrollView::verticalScrollIndicatorFrame() const {
    Rect b = bounds();
    Float content = contentSize_.height + contentInset_.top + contentInset_.bottom;
    if (!showsVertical_ || content <= b.height()) return {};
    Float track = b.height() - indicatorInsets_.top - indicatorInsets_.bottom;
    // The thumb takes the visible share of the track but at least 36 points. A view of 600 over
    // content of 2400 gives 150.
    Float thumb = std::max<Float>(36, track * b.height() / content);
    Float range = maximumContentOffset().y - minimumContentOffset().y;
    // The clamp keeps the thumb on its track while the content is pulled past an edge. The frame
    // is in content coordinates, so b.origin is added to hold it still on screen.
    Float t = range > 0 ? clampF((b.origin.y - minimumContentOffset().y) / range, 0, 1) : 0;
    return Rect(b.maxX() - 3 - indicatorInsets_.right, b.origin.y + indicatorInsets_.top + t * (track - thumb), 2.5,
                thumb);
}

Rect ScrollView::horizontalScrollIndicatorFrame() const {
    Rect b = bounds();
    Float content = contentSize_.width + contentInset_.left + contentInset_.right;
    if (!showsHorizontal_ || content <= b.width()) return {};
    Float track = b.width() - indicatorInsets_.left - indicatorInsets_.right;
    // Same computation as the vertical indicator, along the other axis.
    Float thumb = std::max<Float>(36, track * b.width() / content);
    Float range = maximumContentOffset().x - minimumContentOffset().x;
    Float t = range > 0 ? clampF((b.origin.x - minimumContentOffset().x) / range, 0, 1) : 0;
    return Rect(b.origin.x + indicatorInsets_.left + t * (track - thumb), b.maxY() - 3 - indicatorInsets_.bottom,
                thumb, 2.5);
}

// --- touches and gestures ---

void ScrollView::touchesBeganWithEvent(const TouchSet& touches, Event* event) {
    // A finger on the content catches a fling.
    if (motion_ == Motion::Fling) {
        stopScrolling();
        // Stopping a fling past an edge also stops its spring back, so the offset is brought
        // inside at once. A page turn is an Animation and continues until a pan begins.
        setContentOffset(clampedOffset(contentOffset()));
    }
    View::touchesBeganWithEvent(touches, event);
}

void ScrollView::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    View::touchesEndedWithEvent(touches, event);
}

void ScrollView::touchesCancelledWithEvent(const TouchSet& touches, Event* event) {
    View::touchesCancelledWithEvent(touches, event);
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer == pan_.get()) {
        if (!scrollEnabled_) return false;
        Point t = pan_->translationInView(this);
        // The longer direction of travel decides, and a tie counts as vertical. A sideways drag
        // therefore does not start the pan of a list that only scrolls vertically.
        if (std::fabs(t.x) > std::fabs(t.y)) return canScrollHorizontally();
        return canScrollVertically();
    }
    if (&recognizer == pinch_.get()) {
        if (!canZoom()) return false;
        // A zooming scroll view nearer the fingers takes the pinch.
        auto hit = hitTestWithEvent(pinch_->locationInView(this), nullptr);
        // Walks from the view under the fingers up to this one, and gives way if a scroll view on
        // the path can zoom.
        for (auto v = hit; v && v.get() != this; v = v->superview()) {
            if (auto inner = std::dynamic_pointer_cast<ScrollView>(v); inner && inner->canZoom()) return false;
        }
        return true;
    }
    return true;
}

void ScrollView::handlePan() {
    switch (pan_->state()) {
    case GestureRecognizerState::Began: {
        // Stopped before the start offset is read, so the drag continues from wherever the motion
        // had got to.
        stopScrolling();
        decelerating_ = false;
        tracking_ = true;
        dragging_ = true;
        dragStartOffset_ = contentOffset();
        if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
        break;
    }
    case GestureRecognizerState::Changed: {
        // The offset is computed from the drag's start and the whole translation, not step by
        // step, so the rubber band is not applied to its own result. From 100, moving the finger
        // up by 30 gives 130.
        Point t = pan_->translationInView(this);
        Point o = dragStartOffset_;
        if (canScrollHorizontally()) o.x -= t.x;
        if (canScrollVertically()) o.y -= t.y;
        if (directionalLock_) {
            // The lock is decided anew on each change from the total travel, so the moving axis
            // can switch during one drag.
            if (std::fabs(t.x) > std::fabs(t.y)) o.y = dragStartOffset_.y;
            else o.x = dragStartOffset_.x;
        }
        setContentOffset(rubberBandedOffset(o));
        break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
        Point v = pan_->velocityInView(this);
        // The content moves against the offset, so the finger's velocity changes sign. An axis
        // that cannot scroll gets none.
        v = {canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0};
        // A cancelled drag does not fling, but it still springs back from outside or settles on a
        // page.
        if (pan_->state() == GestureRecognizerState::Cancelled) v = {};
        // Cleared before the delegate is told, so content it changes in that call can be fitted by
        // keepOffsetWithinContent.
        tracking_ = false;
        dragging_ = false;
        Point here = contentOffset();
        bool outside = clampedOffset(here) != here;
        bool decelerate;
        if (pagingEnabled_) {
            decelerate = pageTarget(v) != here;
        } else {
            decelerate = outside || std::hypot(v.x, v.y) > kFlingThreshold;
        }
        if (auto d = delegate()) d->scrollViewDidEndDraggingWillDecelerate(*this, decelerate);
        // A delegate that jumped the content (an endless strip re-centring) takes the
        // drag's start along, so the page turn counts from where the content now is.
        Point jumped = contentOffset();
        dragStartOffset_ = {dragStartOffset_.x + jumped.x - here.x, dragStartOffset_.y + jumped.y - here.y};
        if (!decelerate) break;
        decelerating_ = true;
        if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
        // The target is worked out again because the delegate calls above may have moved the
        // content. Passing true makes the end count as the end of a deceleration.
        if (pagingEnabled_) startAnimationTo(pageTarget(v), true);
        else beginFling(v);
        break;
    }
    default:
        break;
    }
}

Point ScrollView::pageTarget(Point v) const {
    Size page = bounds().size;
    Point o = contentOffset();
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    auto axis = [](Float offset, Float velocity, Float size, Float start, Float lo, Float hi) {
        // A view without size has no pages, and dividing by it must be avoided.
        if (size <= 0) return offset;
        // With pages of 375, a drag from 375 released at 450 has p = 1.2 and startPage = 1. Above
        // 200 points a second it turns to page 2 at 750; released slowly it returns to 375.
        Float startPage = std::round((start - lo) / size);
        Float p = (offset - lo) / size;
        Float target;
        // A quick flick turns one page from where the drag began, whatever the distance.
        if (velocity > kFlingThreshold * 4) target = std::max(std::floor(p) + 1, startPage + 1);
        else if (velocity < -kFlingThreshold * 4) target = std::min(std::ceil(p) - 1, startPage - 1);
        else target = std::round(p);
        // However far the drag went, it ends at most one page from where it began.
        target = std::min(std::max(target, startPage - 1), startPage + 1);
        // A last page narrower than the view stops at the content's end instead of a whole page
        // multiple.
        return clampF(lo + target * size, lo, hi);
    };
    return {axis(o.x, v.x, page.width, dragStartOffset_.x, lo.x, hi.x),
            axis(o.y, v.y, page.height, dragStartOffset_.y, lo.y, hi.y)};
}

// --- motion on the clock ---

void ScrollView::beginFling(Point velocity) {
    motion_ = Motion::Fling;
    velocity_ = velocity;
    scheduleStep();
}

void ScrollView::startAnimationTo(Point target, bool fromFling) {
    motion_ = Motion::Animation;
    // Starts from the current offset, so replacing a running motion causes no jump. A step already
    // pending is reused by scheduleStep.
    animFrom_ = contentOffset();
    animTo_ = target;
    animElapsed_ = 0;
    animDuration_ = kAnimationDuration;
    animFromFling_ = fromFling;
    scheduleStep();
}

void ScrollView::scheduleStep() {
    if (stepScheduled_) return;
    stepScheduled_ = true;
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    stepTask_ = pf::RunLoop::main().postAfter(kStep, [weak] {
        if (auto self = weak.lock()) {
            // Cleared before step runs, since step calls scheduleStep for the next one and would
            // otherwise be turned away. The locked pointer also keeps the view alive through the
            // delegate calls.
            self->stepScheduled_ = false;
            self->step();
        }
    });
}

void ScrollView::step() {
    if (motion_ == Motion::Animation) {
        animElapsed_ += kStep;
        // The duration of 0.3 seconds takes about 18 steps. Halfway through, e is 1 - 0.5³ =
        // 0.875, so the move covers its distance early and slows into the target.
        Float t = std::min<Float>(1, animElapsed_ / animDuration_);
        Float e = 1 - std::pow(1 - t, 3);  // ease out
        setContentOffset({animFrom_.x + (animTo_.x - animFrom_.x) * e, animFrom_.y + (animTo_.y - animFrom_.y) * e});
        if (t >= 1) finishMotion();
        else scheduleStep();
        return;
    }
    if (motion_ != Motion::Fling) return;
    Point o = contentOffset();
    Point c = clampedOffset(o);
    // The rate applies per millisecond and a step lasts about 16.7 of them, so a rate of 0.998
    // leaves about 0.967 of the velocity.
    Float decay = std::pow(decelerationRate_, kStep * 1000);
    auto axis = [&](Float& pos, Float& vel, Float target) {
        // The target is the clamped offset, so it differs from pos only outside the content. At 40
        // points past an edge with no velocity, one step returns 8 and leaves 32.
        if (pos != target) {
            // Past an edge: brake hard and spring back.
            vel *= 0.75;
            pos += vel * kStep;
            pos += (target - pos) * 0.2;
            // Each step closes only a share of the gap, so the offset is set to the edge once it
            // is near. The settled test below needs exact equality.
            if (std::fabs(vel) < kStopSpeed && std::fabs(target - pos) < 0.5) pos = target, vel = 0;
            return;
        }
        vel *= decay;
        pos += vel * kStep;
        if (std::fabs(vel) < kStopSpeed) vel = 0;
    };
    axis(o.x, velocity_.x, c.x);
    axis(o.y, velocity_.y, c.y);
    if (!bounces_) {
        // Without bouncing, the offset is cut at the edge and only the axis that hit it stops; the
        // other one glides on.
        Point k = clampedOffset(o);
        if (k.x != o.x) velocity_.x = 0;
        if (k.y != o.y) velocity_.y = 0;
        o = k;
    }
    setContentOffset(o);
    // Zero velocity alone is not enough, since content outside its limits still has to be drawn
    // back.
    bool settled = velocity_.x == 0 && velocity_.y == 0 && clampedOffset(o) == o;
    if (settled) finishMotion();
    else scheduleStep();
}

void ScrollView::finishMotion() {
    // Read before the fields are reset, as it chooses which delegate call follows. They are reset
    // before that call, so the delegate can start a new animation from it.
    bool wasFling = motion_ == Motion::Fling || animFromFling_;
    motion_ = Motion::None;
    animFromFling_ = false;
    if (wasFling) {
        decelerating_ = false;
        if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    } else {
        if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
    }
}

void ScrollView::stopScrolling() {
    // Ends any motion where it stands, without telling the delegate and without bringing the
    // offset inside.
    motion_ = Motion::None;
    animFromFling_ = false;
    decelerating_ = false;
    velocity_ = {};
    if (stepScheduled_) {
        pf::RunLoop::main().cancel(stepTask_);
        stepScheduled_ = false;
    }
}

// --- zoom ---

std::shared_ptr<View> ScrollView::zoomingView() {
    auto d = delegate();
    return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

// The delegate is asked each time, so whether zooming is possible can change as its answer does.
bool ScrollView::canZoom() { return maximumZoomScale_ > minimumZoomScale_ && zoomingView() != nullptr; }

void ScrollView::applyZoom(Float scale, std::optional<Point> anchor) {
    auto zv = zoomingView();
    if (!zv) return;
    // If the maximum is set below the minimum, the minimum wins.
    scale = clampF(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    Size base = zv->bounds().size;
    Rect b = bounds();
    // The anchor is in the zoomed view's own unscaled coordinates. Without one, the point at the
    // middle of the visible area is used.
    Point a = anchor.value_or(Point{(b.midX() - zv->frame().minX()) / zoomScale_,
                                    (b.midY() - zv->frame().minY()) / zoomScale_});
    // Where the anchor shows now, measured from the visible corner and with the old scale, so it
    // must come before zoomScale_ changes. Going from scale 1 to 2 at offset 0, an anchor at 100
    // needs the new offset 200 - 100 = 100 to stay in place.
    Point onScreen{a.x * zoomScale_ - b.origin.x, a.y * zoomScale_ - b.origin.y};
    zv->setTransform(AffineTransform::makeScale(scale, scale));
    // Keeps the scaled view's top left corner at the content's origin, which the offset arithmetic
    // relies on.
    zv->setCenter({base.width * scale / 2, base.height * scale / 2});
    zoomScale_ = scale;
    // Set directly rather than through setContentSize, so the offset is not corrected once before
    // the anchor places it.
    contentSize_ = {base.width * scale, base.height * scale};
    setContentOffset(clampedOffset({a.x * scale - onScreen.x, a.y * scale - onScreen.y}));
    if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScaleAnimated(Float scale, bool) {
    // Zoom changes show at once; the scale is what the content and offset follow.
    if (!zoomingView()) {
        // With no view to scale, the limited value is only remembered.
        zoomScale_ = clampF(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
        return;
    }
    applyZoom(scale, std::nullopt);
}

void ScrollView::zoomToRectAnimated(const Rect& rect, bool) {
    auto zv = zoomingView();
    if (!zv || rect.width() <= 0 || rect.height() <= 0) return;
    Size b = bounds().size;
    // The smaller ratio makes the whole rectangle fit. A 100 by 100 rectangle in a view of 300 by
    // 600 asks for 3, not 6.
    applyZoom(std::min(b.width / rect.width(), b.height / rect.height()), std::nullopt);
    // Read back because applyZoom may have limited the scale, and the centring must use the one in
    // effect.
    Float s = zoomScale_;
    setContentOffset(clampedOffset({rect.midX() * s - b.width / 2, rect.midY() * s - b.height / 2}));
}

void ScrollView::handlePinch() {
    auto zv = zoomingView();
    switch (pinch_->state()) {
    case GestureRecognizerState::Began:
        stopScrolling();
        zooming_ = true;
        // The recognizer's scale is multiplied by this starting value, not by the current one,
        // which would compound on each change. From 2, a pinch of 1.5 gives 3.
        pinchStartScale_ = zoomScale_;
        break;
    case GestureRecognizerState::Changed:
        if (zv) applyZoom(pinchStartScale_ * pinch_->scale(), pinch_->locationInView(zv.get()));
        break;
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled:
        zooming_ = false;
        // The view passed here is null when the delegate names none at that moment.
        if (auto d = delegate()) d->scrollViewDidEndZoomingWithViewAtScale(*this, zv.get(), zoomScale_);
        break;
    default:
        break;
    }
}

}  // namespace ui
