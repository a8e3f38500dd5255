#pragma once
// A touch event: the fingers on the screen at one moment, each with its own phase.
// One event object is reused for a whole sequence of touches, as on the phone.

#include <memory>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Object.h"
#include "Platform/UI/Responder.h"

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class EventType { Touches, Motion, RemoteControl, Presses };

class Event : public Object {
public:
    static std::shared_ptr<Event> create(EventType type = EventType::Touches) { return make<Event>(type); }

    EventType type() const { return type_; }
    pf::TimeInterval timestamp() const { return timestamp_; }
    void setTimestamp(pf::TimeInterval t) { timestamp_ = t; }

    const TouchSet& allTouches() const { return touches_; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;
    TouchSet touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

    // For whoever makes the touches: the window delivers the ones that are in the event.
    void addTouch(const std::shared_ptr<Touch>& touch) { touches_.insert(touch); }
    void removeTouch(const std::shared_ptr<Touch>& touch) { touches_.erase(touch); }
    // Drops the touches that have ended or been cancelled (the window does it after delivery).
    void removeFinishedTouches();

protected:
    explicit Event(EventType type) : type_(type), timestamp_(pf::Clock::monotonic()) {}

private:
    EventType type_;
    pf::TimeInterval timestamp_;
    TouchSet touches_;
};

using EventPtr = std::shared_ptr<Event>;

}  // namespace ui
