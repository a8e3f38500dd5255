#pragma once
// Base of the gesture recognisers: a state machine fed with the touches of its view (and of
// the view's subviews) before the views see them. Recognisers that share touches compete:
// the first to begin wins unless a delegate lets them run together, and one can be made to
// wait for another's failure.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Object.h"
#include "Platform/UI/Responder.h"

namespace ui {

class Event;
class Touch;
class TouchDelivery;
struct TouchDeliveryAccess;
class View;
class Window;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class GestureRecognizer;

// Every operation is optional; the defaults are what "not implemented" means.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
        (void)recognizer;
        return true;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, Touch& touch) {
        (void)recognizer, (void)touch;
        return true;
    }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& recognizer,
                                                                                    GestureRecognizer& other) {
        (void)recognizer, (void)other;
        return false;
    }
};

class GestureRecognizer : public Object {
public:
    using Action = std::function<void(GestureRecognizer& recognizer)>;

    ~GestureRecognizer() override;

    // Targets run on every change to began, changed, ended (recognised) and cancelled.
    void addTarget(Action action) { addTargetAction(nullptr, std::move(action)); }
    // `target` only identifies the entry for removeTargetAction.
    void addTargetAction(const void* target, Action action);
    // nullptr: every target.
    void removeTargetAction(const void* target);

    GestureRecognizerState state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }

    // Turning it off cancels a gesture in progress; it then takes no touches.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Default true: on recognition the view gets touchesCancelled for the gesture's touches.
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    // Default false: the view gets touchesBegan only once this recogniser has failed.
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
    // Default true: the view's touchesEnded waits while this recogniser may still recognise.
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool on) { delaysTouchesEnded_ = on; }

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }

    // This recogniser recognises only once `other` has failed (and fails if `other` recognises).
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // The centre of the touches (the last one seen once they are gone); nullptr: the window.
    virtual Point locationInView(const View* view) const;
    Point locationInView(const std::shared_ptr<View>& view) const { return locationInView(view.get()); }
    unsigned long numberOfTouches() const { return static_cast<unsigned long>(touches_.size()); }
    Point locationOfTouchInView(unsigned long index, const View* view) const;

    // Fed by the window: the touches of this recogniser in each phase.
    virtual void touchesBeganWithEvent(const TouchSet& touches, Event* event);
    virtual void touchesMovedWithEvent(const TouchSet& touches, Event* event);
    virtual void touchesEndedWithEvent(const TouchSet& touches, Event* event);
    virtual void touchesCancelledWithEvent(const TouchSet& touches, Event* event);

    // Installs the hook that tells recognisers their view (done by the first recogniser made).
    static void installViewHook();

protected:
    explicit GestureRecognizer(Action action = {});
    void init() override;

    // Subclasses drive the machine: began/changed/ended for continuous gestures, recognized
    // or failed for discrete ones. Competition and failure requirements are settled here.
    void setState(GestureRecognizerState state);
    // Back to possible for the next gesture; subclasses clear their own state and timers.
    virtual void reset() {}

    // The touches down now, in the order they came.
    const std::vector<std::shared_ptr<Touch>>& touches() const { return touches_; }
    // Centre of the touches down now, window coordinates (the last known when none).
    Point centroidInWindow() const;
    std::shared_ptr<Window> touchWindow() const { return window_.lock(); }
    // A point (or a vector, with `vector` true) from window coordinates into `view`'s.
    Point windowPointToView(Point p, const View* view) const;
    Point windowVectorToView(Point v, const View* view) const;
    Point viewVectorToWindow(Point v, const View* view) const;

private:
    friend struct TouchDeliveryAccess;
    struct TargetEntry {
        const void* target;
        Action action;
    };

    bool isActive() const { return state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed; }
    bool isFinishedRound() const {
        return state_ == GestureRecognizerState::Ended || state_ == GestureRecognizerState::Cancelled ||
               state_ == GestureRecognizerState::Failed;
    }
    void addTouch(const std::shared_ptr<Touch>& touch, const std::shared_ptr<Window>& window);
    void removeTouch(const Touch* touch);
    void updateLastLocation();
    std::vector<std::shared_ptr<GestureRecognizer>> competitors();
    bool canRunWith(GestureRecognizer& other);
    bool viewsLetBegin();
    void tryToRecognize(GestureRecognizerState state);
    void enter(GestureRecognizerState state);
    void fail();
    void fireTargets();
    void resetRound();
    void resetIfDone();
    void viewChanged(View* view, bool attached);

    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    std::optional<GestureRecognizerState> pending_;  // waiting for a required failure
    std::vector<TargetEntry> targets_;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::shared_ptr<Touch>> touches_;
    std::vector<std::weak_ptr<Touch>> roundTouches_;  // every touch of this round
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
    Point lastLocation_;
    unsigned long generation_ = 1;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
};

using GestureRecognizerPtr = std::shared_ptr<GestureRecognizer>;

}  // namespace ui
