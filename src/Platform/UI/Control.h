#pragma once
// A view that turns touches into control events (touch down, drag inside/outside, touch up
// inside...) and sends them to its targets; it keeps the enabled, selected and highlighted
// states that buttons and switches show.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {

class GestureRecognizer;
class Touch;

enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventPrimaryActionTriggered = 1u << 13,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventApplicationReserved = 0x0F000000u,
    ControlEventSystemReserved = 0xF0000000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};
using ControlEvents = unsigned;

// A bit set: normal is no bit.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
    ControlStateFocused = 1u << 3,
};
using ControlStates = unsigned;

enum class ContentHorizontalAlignment { Center, Left, Right, Fill, Leading, Trailing };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    static std::shared_ptr<Control> create(const Rect& frame = {}) { return make<Control>(frame); }

    // --- States ---
    ControlStates state() const;
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // --- Targets ---
    // `target` identifies the entry for removal (it may be nullptr); entries run in the order
    // added, once per send whatever the number of matching events.
    void addTargetActionForControlEvents(const void* target, Action action, ControlEvents events);
    void addTargetActionForControlEvents(Action action, ControlEvents events) {
        addTargetActionForControlEvents(nullptr, std::move(action), events);
    }
    // Takes `events` off the target's entries (nullptr: every entry); empty entries go.
    void removeTargetActionForControlEvents(const void* target, ControlEvents events);
    ControlEvents allControlEvents() const;
    std::vector<const void*> allTargets() const;
    void sendActionsForControlEvents(ControlEvents events);

    // --- Tracking ---
    // Subclasses refine these; returning false from the first two stops the tracking.
    virtual bool beginTrackingWithTouchWithEvent(Touch& touch, Event* event);
    virtual bool continueTrackingWithTouchWithEvent(Touch& touch, Event* event);
    virtual void endTrackingWithTouchWithEvent(Touch* touch, Event* event);
    virtual void cancelTrackingWithEvent(Event* event);
    bool isTracking() const { return tracking_; }
    // Whether the tracked touch is within the bounds grown by the 70-point slop.
    bool isTouchInside() const { return touchInside_; }
    // How far outside the bounds a touch still counts as inside.
    static constexpr Float kTouchSlop = 70;

    // A tap recogniser of a view above takes no single tap from an enabled control.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

protected:
    explicit Control(const Rect& frame);
    // What a touch up inside sends (buttons add the primary action).
    virtual ControlEvents touchUpInsideEvents() const { return ControlEventTouchUpInside; }
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() {}

private:
    struct TargetEntry {
        const void* target;
        Action action;
        ControlEvents events;
    };
    bool insideWithSlop(Point p) const;
    void stopTrackingQuietly();

    std::vector<TargetEntry> targets_;
    std::weak_ptr<Touch> trackedTouch_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

using ControlPtr = std::shared_ptr<Control>;

}  // namespace ui
