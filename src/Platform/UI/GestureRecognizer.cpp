/*
 * Runs the state machine shared by the gesture recognisers and settles which of those sharing a
 * touch may go on. Subclasses ask for a state through setState; from Possible the request passes
 * the delegate, the controls touched, the active rivals and the failure requirements before it
 * takes effect, is held back or turns into a failure. Recognising fails the rivals and dependents,
 * while failing retries the dependents that were held. Once a round is finished and its touches
 * are gone, a reset starts a new generation, which makes the entries that touches still hold for
 * the old round stale. Target actions run in the middle of these steps and may change or release
 * the recogniser, so the code guards against both.
 */
#include "Platform/UI/GestureRecognizer.h"

#include <algorithm>

#include "Platform/UI/Control.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/TouchDelivery.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

void GestureRecognizer::installViewHook() {
    // The static initialiser runs once, however many recognisers are made. The lambda sits inside
    // a member function so that it can reach the private viewChanged.
    static const bool installed = [] {
        View::setGestureRecognizerHook(
            [](View& view, GestureRecognizer& g, bool attached) { g.viewChanged(&view, attached); });
        return true;
    }();
    (void)installed;
}

GestureRecognizer::GestureRecognizer(Action action) {
    installViewHook();
    // Stored without a target, so only removeTargetAction(nullptr) takes it out again.
    if (action) targets_.push_back({nullptr, std::move(action)});
}

void GestureRecognizer::init() { Object::init(); }

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTargetAction(const void* target, Action action) {
    if (action) targets_.push_back({target, std::move(action)});
}

void GestureRecognizer::removeTargetAction(const void* target) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [&](const TargetEntry& e) { return !target || e.target == target; }),
                   targets_.end());
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Actions run below may drop the last outside reference, so this one keeps the object alive to
    // the end.
    auto keep = sharedAs<GestureRecognizer>();
    if (!enabled) {
        // Done while still enabled: an active gesture reports Cancelled to its targets, and one
        // still undecided fails, which releases any recogniser waiting for it.
        if (isActive())
            setState(GestureRecognizerState::Cancelled);
        else if (state_ == GestureRecognizerState::Possible && !roundTouches_.empty())
            fail();
        enabled_ = false;
        // Unconditional, because the reset inside setState or fail is skipped while touches are
        // still down.
        resetRound();
        TouchDelivery::flush();
    } else {
        enabled_ = true;
    }
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (!other || other.get() == this) return;
    // Both links are weak, so neither recogniser keeps the other alive. The back link is what lets
    // a failure here find the ones waiting for it.
    requiredToFail_.push_back(other);
    other->dependents_.push_back(sharedAs<GestureRecognizer>());
}

// --- where the touches are ---

Point GestureRecognizer::centroidInWindow() const {
    if (touches_.empty()) return lastLocation_;
    // The mean of the touch positions: (10, 20) and (30, 40) give (20, 30).
    Point sum;
    for (auto& t : touches_) {
        sum.x += t->location_.x;
        sum.y += t->location_.y;
    }
    auto n = static_cast<Float>(touches_.size());
    return {sum.x / n, sum.y / n};
}

Point GestureRecognizer::windowPointToView(Point p, const View* view) const {
    if (!view) return p;
    auto win = window_.lock();
    return view->convertPointFromView(p, win.get());
}

Point GestureRecognizer::windowVectorToView(Point v, const View* view) const {
    // Maps both ends and subtracts, so the view's offset cancels out and only its scale and
    // rotation remain. For a view moved by (100, 50), the vector (3, 4) gives (-97, -46) - (-100,
    // -50) = (3, 4).
    Point a = windowPointToView({0, 0}, view), b = windowPointToView(v, view);
    return {b.x - a.x, b.y - a.y};
}

Point GestureRecognizer::viewVectorToWindow(Point v, const View* view) const {
    if (!view) return v;
    auto win = window_.lock();
    Point a = view->convertPointToView({0, 0}, win.get()), b = view->convertPointToView(v, win.get());
    return {b.x - a.x, b.y - a.y};
}

Point GestureRecognizer::locationInView(const View* view) const { return windowPointToView(centroidInWindow(), view); }

Point GestureRecognizer::locationOfTouchInView(unsigned long index, const View* view) const {
    // An index past the touches now down falls back to the centre instead of failing.
    if (index >= touches_.size()) return locationInView(view);
    return touches_[index]->locationInView(view);
}

void GestureRecognizer::addTouch(const std::shared_ptr<Touch>& touch, const std::shared_ptr<Window>& window) {
    if (std::find(touches_.begin(), touches_.end(), touch) != touches_.end()) return;
    touches_.push_back(touch);
    // Held weakly and kept until the reset, so rivals can still be found through a touch that has
    // already been lifted.
    roundTouches_.push_back(touch);
    window_ = window;
    updateLastLocation();
}

// Leaves roundTouches_ and lastLocation_ alone: the round goes on without the touch, and the last
// centre still answers when no touch is left.
void GestureRecognizer::removeTouch(const Touch* touch) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.get() == touch; }),
                   touches_.end());
}

void GestureRecognizer::updateLastLocation() {
    if (!touches_.empty()) lastLocation_ = centroidInWindow();
}

// --- default touch handling: nothing (subclasses recognise) ---

void GestureRecognizer::touchesBeganWithEvent(const TouchSet&, Event*) {}
void GestureRecognizer::touchesMovedWithEvent(const TouchSet&, Event*) {}
void GestureRecognizer::touchesEndedWithEvent(const TouchSet&, Event*) {}
void GestureRecognizer::touchesCancelledWithEvent(const TouchSet&, Event*) {}

// --- the state machine ---

std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizer::competitors() {
    // Gathers the other recognisers attached to this round's touches, each once. The strong
    // pointers returned keep them alive while callers fail them one by one.
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& w : roundTouches_) {
        auto t = w.lock();
        if (!t) continue;
        for (auto& e : t->recognizers_) {
            auto& g = e.recognizer;
            // A different generation means that recogniser was reset after it joined the touch, so
            // it no longer competes for it.
            if (g.get() == this || g->generation_ != e.generation) continue;
            if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
        }
    }
    return out;
}

// One consent is enough: each delegate is asked with its own recogniser first, and a missing
// delegate counts as a no.
bool GestureRecognizer::canRunWith(GestureRecognizer& other) {
    if (auto d = delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other))
        return true;
    if (auto d = other.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this))
        return true;
    return false;
}

// A control's own tap wins over a tap recogniser of a view above it.
bool GestureRecognizer::viewsLetBegin() {
    auto mine = view_.lock();
    for (auto& w : roundTouches_) {
        auto t = w.lock();
        if (!t) continue;
        auto v = t->view_.lock();
        auto* control = dynamic_cast<Control*>(v.get());
        // A recogniser attached to the control itself is not asked about; only those on other
        // views need the control's consent.
        if (control && v != mine && !control->gestureRecognizerShouldBegin(*this)) return false;
    }
    return true;
}

void GestureRecognizer::setState(GestureRecognizerState s) {
    using S = GestureRecognizerState;
    auto keep = sharedAs<GestureRecognizer>();
    if (state_ == S::Possible) {
        if (s == S::Began || s == S::Ended) {
            if (pending_) {
                // Already held back, so just remember the outcome. A held Began followed by Ended
                // becomes Ended, and the release then goes straight to Ended with one call to the
                // targets; a later Began never undoes a held Ended.
                pending_ = (s == S::Ended) ? S::Ended : *pending_;
                return;
            }
            tryToRecognize(s);
        } else if (s == S::Failed || s == S::Cancelled) {
            fail();
        }
        // Changed has no effect here: a gesture must have begun first.
        return;
    }
    if (!isActive()) return;  // the round is over until the reset
    // Targets have already been told of a beginning, so a late failure reaches them as a
    // cancellation.
    if (s == S::Failed) s = S::Cancelled;
    if (s == S::Began || s == S::Possible) return;
    state_ = s;
    fireTargets();
    if (s == S::Ended || s == S::Cancelled) {
        TouchDelivery::flush();
        resetIfDone();
    }
}

// Ends in one of three ways: the state is entered, the recogniser fails, or the request is held.
// Refusals come first, so a request is held only when nothing but a required failure stands in its
// way.
void GestureRecognizer::tryToRecognize(GestureRecognizerState s) {
    if (!enabled_) return;
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return fail();
    if (!viewsLetBegin()) return fail();
    for (auto& other : competitors())
        if (other->isActive() && !canRunWith(*other)) return fail();
    for (auto& w : requiredToFail_) {
        auto other = w.lock();
        if (!other || !other->enabled_) continue;
        // The required recogniser has won, so waiting would be pointless.
        if (other->isActive() || other->state_ == GestureRecognizerState::Ended) return fail();
        // Only a recogniser taking part in this gesture can hold this one back.
        if (other->state_ == GestureRecognizerState::Possible && !other->roundTouches_.empty()) {
            // The state stays Possible, so a rival can still fail this one while it waits; fail()
            // of the required recogniser tries the request again.
            pending_ = s;
            return;
        }
    }
    enter(s);
}

void GestureRecognizer::enter(GestureRecognizerState s) {
    pending_.reset();
    // Set before the rivals fail, because a failure can retry a held recogniser at once, and that
    // one must find this gesture already active when it has begun.
    state_ = s;
    for (auto& other : competitors())
        if (other->state_ == GestureRecognizerState::Possible && !canRunWith(*other)) other->fail();
    // Dependents fail even if a delegate would let both run together: the requirement outranks
    // that consent.
    for (auto& w : dependents_)
        if (auto d = w.lock(); d && d->state_ == GestureRecognizerState::Possible) d->fail();
    // Comes before the targets, so the cancellation is requested before any action runs.
    if (cancelsTouchesInView_) TouchDelivery::cancelViewTouches(*this);
    fireTargets();
    if (s == GestureRecognizerState::Ended) {
        TouchDelivery::flush();
        resetIfDone();
    }
}

void GestureRecognizer::fail() {
    if (state_ != GestureRecognizerState::Possible) return;
    auto keep = sharedAs<GestureRecognizer>();
    state_ = GestureRecognizerState::Failed;
    pending_.reset();
    for (auto& w : dependents_) {
        auto d = w.lock();
        if (d && d->state_ == GestureRecognizerState::Possible && d->pending_) {
            auto wanted = *d->pending_;
            // Cleared first because the retry runs all the checks again and may hold the request
            // once more, for instance when a second required recogniser is still undecided.
            d->pending_.reset();
            d->tryToRecognize(wanted);
        }
    }
    TouchDelivery::flush();
    resetIfDone();
}

void GestureRecognizer::fireTargets() {
    // A copy, since an action may add or remove targets while the loop runs; one removed during
    // the round of calls still gets this call.
    auto targets = targets_;
    for (auto& e : targets) e.action(*this);
}

void GestureRecognizer::resetIfDone() {
    // Resetting with touches down would let the rest of the same gesture start a new round, so the
    // finished state stays until they are gone and no delivery is running.
    if (isFinishedRound() && touches_.empty() && !TouchDelivery::isDelivering()) resetRound();
}

void GestureRecognizer::resetRound() {
    state_ = GestureRecognizerState::Possible;
    pending_.reset();
    touches_.clear();
    roundTouches_.clear();
    ++generation_;
    // Last, so the subclass hook sees the base already back in Possible with no touches.
    reset();
}

void GestureRecognizer::viewChanged(View* view, bool attached) {
    auto keep = sharedAs<GestureRecognizer>();
    if (attached) {
        auto old = view_.lock();
        // A view still in its constructor has no owner yet (add recognisers from init()).
        if (auto owner = view->weak_from_this().lock())
            view_ = std::shared_ptr<View>(owner, view);
        else
            view_.reset();
        // view_ already names the new view, so a detach notice from the old one fails the check
        // below and cannot cancel or clear anything.
        if (old && old.get() != view) old->removeGestureRecognizer(keep);
        return;
    }
    if (view_.lock().get() != view) return;
    view_.reset();
    // The view is already cleared, so targets told of this cancellation get null from view().
    if (isActive()) setState(GestureRecognizerState::Cancelled);
    resetRound();
}

}  // namespace ui
