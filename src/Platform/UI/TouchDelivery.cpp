/*
 * Routes an event's touches to gesture recognisers and to the views they hit. A new touch is first
 * attached: hit tested, given a tap count and offered to the recognisers up the view chain. Each
 * phase then goes to the recognisers before the views, and a view call that a recogniser delays is
 * held until flush finds nothing blocking it. The hold list, the last tap and the nesting depth
 * are statics shared by all windows and have no lock, so delivery must stay on one thread.
 */
#include "Platform/UI/TouchDelivery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Platform/UI/Event.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {

// A second touch-down this soon and this near the last touch-up on the same view counts as
// the next tap of a series.
constexpr pf::TimeInterval kMultiTapInterval = 0.35;
constexpr Float kMultiTapDistance = 45;

struct LastTap {
    std::weak_ptr<View> view;
    Point location;
    // Far enough in the past that the first touch-down cannot pass for a second tap.
    pf::TimeInterval time = -1e9;
    unsigned long count = 0;
};
LastTap& lastTap() {
    static LastTap tap;
    return tap;
}

// A count rather than a flag, because a callback may start another delivery, and the inner one's
// end must not look like the end of the outer one.
int& depth() {
    static int d = 0;
    return d;
}

// Touches whose view delivery waits for a recogniser.
std::vector<TouchPtr>& heldTouches() {
    static std::vector<TouchPtr> held;
    return held;
}

// A touch may be held at its start and again at its end, yet must be in the list once.
void hold(const TouchPtr& t) {
    auto& held = heldTouches();
    if (std::find(held.begin(), held.end(), t) == held.end()) held.push_back(t);
}

}  // namespace

// Friend access to Touch and GestureRecognizer internals lives in this helper.
struct TouchDeliveryAccess {
    using ViewState = Touch::ViewState;

    // True while a recogniser that took this touch is undecided and asks for a delay of the start
    // (`began`) or the end. One that has left Possible, was disabled or has begun a new round
    // since taking the touch no longer holds it back.
    static bool blocked(const Touch& t, bool began) {
        for (auto& e : t.recognizers_) {
            auto& g = *e.recognizer;
            if (g.generation_ != e.generation || g.state_ != GestureRecognizerState::Possible || !g.enabled_) continue;
            if (began ? g.delaysTouchesBegan_ : g.delaysTouchesEnded_) return true;
        }
        return false;
    }

    // The map's shared pointers keep the views alive through the callbacks. Views are called in
    // address order, so no handler may count on coming before another.
    static void deliver(std::map<View*, std::pair<std::shared_ptr<View>, TouchSet>>& byView, TouchPhase phase,
                        Event* event) {
        for (auto& [raw, entry] : byView) {
            (void)raw;
            auto& [view, set] = entry;
            switch (phase) {
                case TouchPhase::Began: view->touchesBeganWithEvent(set, event); break;
                case TouchPhase::Moved: view->touchesMovedWithEvent(set, event); break;
                case TouchPhase::Ended: view->touchesEndedWithEvent(set, event); break;
                case TouchPhase::Cancelled: view->touchesCancelledWithEvent(set, event); break;
                case TouchPhase::Stationary: break;
            }
        }
    }

    // Settles the touch's view for good and enlists its recognisers. A touch that hits nothing, or
    // is barred by an exclusive view, gets neither. One refused because its view already has a
    // finger and takes no second is kept from the view but still goes to the recognisers.
    static void attach(Window& window, Event& event, const TouchPtr& t) {
        t->window_ = window.sharedAs<Window>();
        t->event_ = event.sharedAs<Event>();
        auto hit = window.hitTestWithEvent(t->location_, &event);
        if (!hit) {
            t->viewState_ = ViewState::Ignored;
            return;
        }
        bool viewTakesIt = true;
        for (auto& other : event.allTouches()) {
            if (other == t || other->isFinished() || other->window_.lock().get() != &window) continue;
            // Fingers of this event that are not attached yet do not count, so of two landing
            // together the one attached first has precedence.
            if (other->viewState_ == ViewState::Unattached) continue;
            auto ov = other->view_.lock();
            if (!ov) continue;
            // Works both ways: an exclusive view that is touched bars other views, and an
            // exclusive view takes no touch while another view has one.
            if (ov != hit && (ov->isExclusiveTouch() || hit->isExclusiveTouch())) {
                t->viewState_ = ViewState::Ignored;
                return;
            }
            if (ov == hit && !hit->isMultipleTouchEnabled()) viewTakesIt = false;
        }
        t->view_ = hit;
        t->viewState_ = viewTakesIt ? ViewState::Pending : ViewState::Ignored;

        // A count set beforehand is kept. Otherwise, after a single tap that ended at 10.00 s, a
        // touch-down on the same view at 10.30 s and 12 away passes both limits (0.30 and 12) and
        // gets 2; at 10.40 s it would start again at 1.
        if (t->tapCount_ == 0) {
            auto& last = lastTap();
            Float dx = t->location_.x - last.location.x, dy = t->location_.y - last.location.y;
            bool next = last.view.lock() == hit && t->timestamp_ - last.time <= kMultiTapInterval &&
                        std::hypot(dx, dy) <= kMultiTapDistance;
            t->tapCount_ = next ? last.count + 1 : 1;
        }

        // The recognisers of the hit view and of every view above it, deepest first.
        auto win = window.sharedAs<Window>();
        for (auto v = hit; v; v = v->superview()) {
            // A copy, so a delegate that changes the view's recognisers does not disturb the loop.
            auto list = v->gestureRecognizers();
            for (auto& g : list) {
                if (!g->enabled_ || g->isFinishedRound()) continue;
                if (auto d = g->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*g, *t)) continue;
                // The generation ties the entry to the current round. Once the recogniser starts
                // another, the numbers differ and the entry is passed over.
                t->recognizers_.push_back({g, g->generation_});
                g->addTouch(t, win);
            }
        }
    }

    static void send(Window& window, Event& event) {
        auto keepEvent = event.sharedAs<Event>();
        auto keepWindow = window.sharedAs<Window>();
        // Handlers may change the event's touches, so the phases run over a copy that also keeps
        // the touches alive.
        std::vector<TouchPtr> all(event.allTouches().begin(), event.allTouches().end());
        for (auto& t : all)
            if (t->viewState_ == ViewState::Unattached && t->phase_ == TouchPhase::Began) attach(window, event, t);

        // While this is raised, a flush asked for by a handler returns at once, so held touches
        // are not sent in the middle of a phase.
        ++depth();
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
            std::vector<TouchPtr> now;
            for (auto& t : all)
                if (t->phase_ == phase && t->window_.lock().get() == &window) now.push_back(t);
            if (now.empty()) continue;
            // Recognisers go first, so a state one reaches in this call already counts when
            // toViews checks for delays.
            toRecognizers(now, phase, &event);
            toViews(now, phase, &event);
            if (phase == TouchPhase::Ended) {
                for (auto& t : now) {
                    if (auto v = t->view_.lock()) lastTap() = {v, t->location_, t->timestamp_, t->tapCount_};
                }
            }
        }
        --depth();
        // Has to follow the decrement, as flush does nothing at a depth above 0.
        flush();
        // Recognisers whose round is over and whose touches are gone start afresh.
        for (auto& t : all)
            for (auto& e : t->recognizers_)
                if (e.recognizer->generation_ == e.generation) e.recognizer->resetIfDone();
        // Finished touches no longer need their recognisers (nor keep them alive).
        for (auto& t : all)
            if (t->isFinished() && !t->endPending_) t->recognizers_.clear();
        event.removeFinishedTouches();
    }

    // Groups the touches by recogniser, so that each gets one call per phase with its whole set.
    // Groups keep the order in which they are met, which for a single touch runs from the deepest
    // view outwards.
    static void toRecognizers(const std::vector<TouchPtr>& now, TouchPhase phase, Event* event) {
        std::vector<std::pair<std::shared_ptr<GestureRecognizer>, TouchSet>> groups;
        for (auto& t : now) {
            for (auto& e : t->recognizers_) {
                if (e.recognizer->generation_ != e.generation) continue;
                auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == e.recognizer; });
                if (it == groups.end()) {
                    groups.push_back({e.recognizer, {}});
                    it = groups.end() - 1;
                }
                it->second.insert(t);
            }
        }
        for (auto& [g, set] : groups) {
            bool finishing = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
            // Checked just before each call, because a recogniser called earlier in this loop may
            // have ended or disabled this one.
            if (!g->isFinishedRound() && g->enabled_) {
                g->updateLastLocation();
                switch (phase) {
                    case TouchPhase::Began: g->touchesBeganWithEvent(set, event); break;
                    case TouchPhase::Moved: g->touchesMovedWithEvent(set, event); break;
                    case TouchPhase::Ended: g->touchesEndedWithEvent(set, event); break;
                    case TouchPhase::Cancelled: g->touchesCancelledWithEvent(set, event); break;
                    case TouchPhase::Stationary: break;
                }
            }
            if (finishing) {
                // Done even when the call above was skipped, so a recogniser does not keep a
                // finger that is gone.
                for (auto& t : set) g->removeTouch(t.get());
            }
        }
    }

    // Moves each touch from Pending to Delivered and on to Finished or Cancelled, collecting those
    // the view may hear of now. States change before deliver runs any handler, so a nested call
    // finds them up to date.
    static void toViews(const std::vector<TouchPtr>& now, TouchPhase phase, Event* event) {
        std::map<View*, std::pair<std::shared_ptr<View>, TouchSet>> byView;
        auto add = [&](const TouchPtr& t) {
            auto v = t->view_.lock();
            if (!v) return false;
            auto& slot = byView[v.get()];
            slot.first = v;
            slot.second.insert(t);
            return true;
        };
        for (auto& t : now) {
            switch (phase) {
                case TouchPhase::Began:
                    if (t->viewState_ != ViewState::Pending) break;
                    if (blocked(*t, true)) {
                        hold(t);
                    } else if (add(t)) {
                        t->viewState_ = ViewState::Delivered;
                    }
                    break;
                case TouchPhase::Moved:
                    // Moves of a touch still waiting are dropped; when its start is sent at last,
                    // the touch is already at its latest location.
                    if (t->viewState_ == ViewState::Delivered) add(t);
                    break;
                case TouchPhase::Ended:
                    // The view does not know of the start yet, so the end has to wait with it.
                    if (t->viewState_ == ViewState::Pending) {
                        t->endPending_ = true;
                        hold(t);
                    } else if (t->viewState_ == ViewState::Delivered) {
                        if (blocked(*t, false)) {
                            t->endPending_ = true;
                            hold(t);
                        } else if (add(t)) {
                            t->viewState_ = ViewState::Finished;
                        }
                    }
                    break;
                case TouchPhase::Cancelled:
                    if (t->viewState_ == ViewState::Delivered) {
                        if (add(t)) t->viewState_ = ViewState::Cancelled;
                    } else if (t->viewState_ == ViewState::Pending) {
                        // The view never heard of this touch, so there is nothing to cancel for
                        // it.
                        t->viewState_ = ViewState::Cancelled;
                    }
                    t->endPending_ = false;
                    break;
                case TouchPhase::Stationary: break;
            }
        }
        deliver(byView, phase, event);
    }

    static void flush() {
        if (depth() > 0) return;
        ++depth();
        // Began first for every touch, then the ends, so a view never sees an end before its start.
        for (int pass = 0; pass < 2; ++pass) {
            // A copy, since a handler may cause further touches to be held while this loop runs.
            auto held = heldTouches();
            for (auto& t : held) {
                auto view = t->view_.lock();
                auto ev = t->event_.lock();
                if (!view) {
                    // With the view gone nobody is left to tell, and this state lets the touch
                    // leave the list below.
                    t->viewState_ = ViewState::Cancelled;
                    continue;
                }
                TouchSet one{t};
                // A quick tap held back whole is Pending with endPending_ set: pass 0 sends its
                // start and makes it Delivered, and pass 1 can then send its end.
                if (pass == 0 && t->viewState_ == ViewState::Pending && !blocked(*t, true)) {
                    t->viewState_ = ViewState::Delivered;
                    view->touchesBeganWithEvent(one, ev.get());
                } else if (pass == 1 && t->viewState_ == ViewState::Delivered && t->endPending_ &&
                           !blocked(*t, false)) {
                    t->endPending_ = false;
                    t->viewState_ = ViewState::Finished;
                    TouchPhase was = t->phase_;
                    // The handler must see an ended touch, whatever its phase is by now; the real
                    // one is put back afterwards.
                    t->phase_ = TouchPhase::Ended;
                    view->touchesEndedWithEvent(one, ev.get());
                    t->phase_ = was;
                }
            }
        }
        auto& held = heldTouches();
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [](const TouchPtr& t) {
                                      bool waiting = t->viewState_ == ViewState::Pending ||
                                                     (t->viewState_ == ViewState::Delivered && t->endPending_);
                                      // send leaves a finished touch its recognisers while its end
                                      // is pending, because blocked still needs them, so they are
                                      // released here.
                                      if (!waiting && t->isFinished()) t->recognizers_.clear();
                                      return !waiting;
                                  }),
                   held.end());
        --depth();
    }

    // Takes the recogniser's touches away from their views. A view that saw the start gets one
    // cancelled call with all of its touches, while a pending touch is dropped unseen. With
    // endPending_ cleared, the next flush removes them from the hold list.
    static void cancelViewTouches(GestureRecognizer& g) {
        std::map<View*, std::pair<std::shared_ptr<View>, TouchSet>> byView;
        std::shared_ptr<Event> event;
        for (auto& w : g.roundTouches_) {
            auto t = w.lock();
            if (!t) continue;
            if (t->viewState_ == ViewState::Delivered) {
                if (auto v = t->view_.lock()) {
                    auto& slot = byView[v.get()];
                    slot.first = v;
                    slot.second.insert(t);
                    // One event serves all the views: the first found still alive, or null if
                    // there is none.
                    if (!event) event = t->event_.lock();
                }
                t->viewState_ = ViewState::Cancelled;
            } else if (t->viewState_ == ViewState::Pending) {
                t->viewState_ = ViewState::Cancelled;
            }
            t->endPending_ = false;
        }
        deliver(byView, TouchPhase::Cancelled, event.get());
    }
};

void TouchDelivery::sendEvent(Window& window, Event& event) { TouchDeliveryAccess::send(window, event); }
void TouchDelivery::cancelViewTouches(GestureRecognizer& recognizer) {
    TouchDeliveryAccess::cancelViewTouches(recognizer);
}
void TouchDelivery::flush() { TouchDeliveryAccess::flush(); }
// Also true inside flush, which raises the same count.
bool TouchDelivery::isDelivering() { return depth() > 0; }

}  // namespace ui
