#pragma once
// One finger on the screen: where it is, where it was, its phase and the view it went down on.
// The window fills it in while delivering; test helpers and the window shell make new ones.

#include <memory>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Object.h"

namespace ui {

class Event;
class GestureRecognizer;
class View;
class Window;
class TouchDelivery;
struct TouchDeliveryAccess;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch : public Object {
public:
    // A new finger at `location` (window coordinates), phase began, stamped with the clock.
    static std::shared_ptr<Touch> create(Point locationInWindow);

    TouchPhase phase() const { return phase_; }
    // Seconds on pf::Clock's monotonic scale of the last change.
    pf::TimeInterval timestamp() const { return timestamp_; }
    // 1 for a single tap, 2 for the second of a quick double tap...
    unsigned long tapCount() const { return tapCount_; }
    // The view hit at touch-down and the window it is in (nullptr before delivery).
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // nullptr: the touch's window coordinates.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInView(const std::shared_ptr<View>& view) const { return locationInView(view.get()); }
    Point previousLocationInView(const std::shared_ptr<View>& view) const { return previousLocationInView(view.get()); }
    // The recognisers that receive this touch.
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const;

    // --- For whoever makes the touches (the window shell, test helpers) ---
    // Moves the finger (window coordinates): phase moved, previous location kept.
    void moveTo(Point locationInWindow);
    // Phase ended, or cancelled, at the current location.
    void end();
    void cancel();
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setTimestamp(pf::TimeInterval t) { timestamp_ = t; }
    void setTapCount(unsigned long n) { tapCount_ = n; }
    bool isFinished() const { return phase_ == TouchPhase::Ended || phase_ == TouchPhase::Cancelled; }

protected:
    explicit Touch(Point locationInWindow);

private:
    friend struct TouchDeliveryAccess;
    friend class GestureRecognizer;

    // How far the touched view has been told about this touch.
    enum class ViewState { Unattached, Pending, Delivered, Finished, Cancelled, Ignored };
    struct RecognizerEntry {
        std::shared_ptr<GestureRecognizer> recognizer;
        unsigned long generation;  // the recogniser's round when it took the touch
    };

    Point location_;
    Point previous_;
    TouchPhase phase_ = TouchPhase::Began;
    pf::TimeInterval timestamp_ = 0;
    unsigned long tapCount_ = 0;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    std::weak_ptr<Event> event_;
    std::vector<RecognizerEntry> recognizers_;
    ViewState viewState_ = ViewState::Unattached;
    bool endPending_ = false;  // ended while a recogniser held back the view's end
};

using TouchPtr = std::shared_ptr<Touch>;

}  // namespace ui
