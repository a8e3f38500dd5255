#pragma once
// Delivers touch events for the windows: hit testing at touch-down, the recognisers first,
// then the touched views (held back or cancelled as the recognisers ask).

namespace ui {

class Event;
class GestureRecognizer;
class Window;

class TouchDelivery {
public:
    static void sendEvent(Window& window, Event& event);
    // The view side of a recogniser's touches ends in touchesCancelled.
    static void cancelViewTouches(GestureRecognizer& recognizer);
    // Hands held-back touches to their views once no recogniser holds them.
    static void flush();
    static bool isDelivering();
};

}  // namespace ui
