/*
 * Turns touches into control events and runs the matching target actions. One touch is tracked at
 * a time, through trackedTouch_, tracking_ and touchInside_, and the others are passed on to View.
 * Each phase updates this state and calls its tracking hook before it sends events, so actions see
 * the new state. A control disabled mid-touch drops the touch at its next tracked move or at its
 * end.
 */
#include "Platform/UI/Control.h"

#include <algorithm>

#include "Platform/UI/Event.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Touch.h"

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

ControlStates Control::state() const {
    // The bits combine: disabled and selected together give 2 | 4 = 6.
    ControlStates s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Cleared directly, not through setHighlighted, so one stateDidChange covers both changes.
    // Tracking is left alone here; the touch handlers check enabled_ themselves.
    if (!enabled) highlighted_ = false;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    horizontalAlignment_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    verticalAlignment_ = a;
    setNeedsLayout();
}

// --- targets ---

void Control::addTargetActionForControlEvents(const void* target, Action action, ControlEvents events) {
    // An entry without events could never run, and calling an empty std::function throws.
    if (!action || events == 0) return;
    targets_.push_back({target, std::move(action), events});
}

void Control::removeTargetActionForControlEvents(const void* target, ControlEvents events) {
    // Clears bits first and erases afterwards, so an entry for touch down and touch up inside that
    // loses touch down stays for the other.
    for (auto& e : targets_)
        if (!target || e.target == target) e.events &= ~events;
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const TargetEntry& e) { return e.events == 0; }),
                   targets_.end());
}

ControlEvents Control::allControlEvents() const {
    ControlEvents all = 0;
    for (auto& e : targets_) all |= e.events;
    return all;
}

// Lists each target once, in the order first added; entries added without a target share one
// nullptr.
std::vector<const void*> Control::allTargets() const {
    std::vector<const void*> out;
    for (auto& e : targets_)
        if (std::find(out.begin(), out.end(), e.target) == out.end()) out.push_back(e.target);
    return out;
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    // Keeps the control alive if an action releases its last other owner.
    auto keep = sharedView();
    // A copy: an action may add or remove targets.
    auto targets = targets_;
    // An entry removed by an earlier action still runs in this round; one added waits for the next
    // send.
    for (auto& e : targets)
        if (e.events & events) e.action(*this);
}

// --- tracking ---

bool Control::beginTrackingWithTouchWithEvent(Touch&, Event*) { return true; }
bool Control::continueTrackingWithTouchWithEvent(Touch&, Event*) { return true; }
void Control::endTrackingWithTouchWithEvent(Touch*, Event*) {}
void Control::cancelTrackingWithEvent(Event*) {}

bool Control::insideWithSlop(Point p) const {
    // Negative insets grow the rectangle on every side: a 100 by 40 control accepts 240 by 180.
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).containsPoint(p);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // The control's own recognisers are not held back, and a disabled control claims no taps.
    if (!enabled_ || recognizer.view().get() == this) return true;
    auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
    // Only a one-finger single tap is refused, so double taps and other gestures above still work.
    return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

namespace {
// The tracked touch's entry in `touches`, or nullptr.
std::shared_ptr<Touch> findTracked(const TouchSet& touches, const std::weak_ptr<Touch>& tracked) {
    auto t = tracked.lock();
    return t && touches.count(t) ? t : nullptr;
}
TouchSet without(const TouchSet& touches, const std::shared_ptr<Touch>& t) {
    TouchSet rest = touches;
    if (t) rest.erase(t);
    return rest;
}
}  // namespace

// Turned off mid-touch: the touch ends without sending anything.
void Control::stopTrackingQuietly() {
    bool wasTracking = tracking_;
    // Cleared before the callbacks below, so they already see isTracking() as false.
    tracking_ = false;
    trackedTouch_.reset();
    setHighlighted(false);
    if (wasTracking) cancelTrackingWithEvent(nullptr);
}

void Control::touchesBeganWithEvent(const TouchSet& touches, Event* event) {
    auto keep = sharedView();
    std::shared_ptr<Touch> touch;
    // A second finger is not taken while the first is tracked; if the tracked touch object has
    // expired, a new one may take its place.
    if (enabled_ && !trackedTouch_.lock() && !touches.empty()) touch = *touches.begin();
    if (auto rest = without(touches, touch); !rest.empty()) View::touchesBeganWithEvent(rest, event);
    if (!touch) return;
    trackedTouch_ = touch;
    touchInside_ = true;
    // Set before the hook so that isTracking() holds inside it; the hook's answer then replaces
    // it.
    tracking_ = true;
    setHighlighted(true);
    tracking_ = beginTrackingWithTouchWithEvent(*touch, event);
    // Sent even if the hook refused tracking. trackedTouch_ stays set too, so the touch's end
    // still sends its event.
    ControlEvents events = ControlEventTouchDown;
    // Both bits go in one send, so an entry registered for both runs once.
    if (touch->tapCount() > 1) events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMovedWithEvent(const TouchSet& touches, Event* event) {
    auto keep = sharedView();
    auto touch = findTracked(touches, trackedTouch_);
    if (auto rest = without(touches, touch); !rest.empty()) View::touchesMovedWithEvent(rest, event);
    if (!touch || !tracking_) return;
    if (!enabled_) return stopTrackingQuietly();
    // The old side is kept to detect a crossing: moving from 60 to 80 points outside sends drag
    // exit, then drag outside.
    bool was = touchInside_;
    touchInside_ = insideWithSlop(touch->locationInView(this));
    setHighlighted(touchInside_);
    tracking_ = continueTrackingWithTouchWithEvent(*touch, event);
    if (was != touchInside_) sendActionsForControlEvents(touchInside_ ? ControlEventTouchDragEnter : ControlEventTouchDragExit);
    sendActionsForControlEvents(touchInside_ ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
}

void Control::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    auto keep = sharedView();
    auto touch = findTracked(touches, trackedTouch_);
    if (auto rest = without(touches, touch); !rest.empty()) View::touchesEndedWithEvent(rest, event);
    if (!touch) return;
    if (!enabled_) return stopTrackingQuietly();
    // Measured afresh, as the final position decides between touch up inside and outside.
    touchInside_ = insideWithSlop(touch->locationInView(this));
    // Remembered because the state is reset before the hook, which runs only if tracking had not
    // been stopped.
    bool wasTracking = tracking_;
    tracking_ = false;
    trackedTouch_.reset();
    setHighlighted(false);
    if (wasTracking) endTrackingWithTouchWithEvent(touch.get(), event);
    sendActionsForControlEvents(touchInside_ ? touchUpInsideEvents() : ControlEventTouchUpOutside);
}

void Control::touchesCancelledWithEvent(const TouchSet& touches, Event* event) {
    auto keep = sharedView();
    auto touch = findTracked(touches, trackedTouch_);
    if (auto rest = without(touches, touch); !rest.empty()) View::touchesCancelledWithEvent(rest, event);
    if (!touch) return;
    bool wasTracking = tracking_;
    tracking_ = false;
    trackedTouch_.reset();
    setHighlighted(false);
    // Cancellation calls this hook instead of the end hook, so a subclass can tell an abandoned
    // touch from a finished one.
    if (wasTracking) cancelTrackingWithEvent(event);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

}  // namespace ui
