/*
 * Picks out an event's touches by view, window or gesture recognizer, each time scanning them all
 * into a new set, and drops finished ones in place.
 */
#include "Platform/UI/Event.h"

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    // Compares addresses only, so a null view gathers the touches that have no view.
    for (auto& t : touches_)
        if (t->view().get() == view) out.insert(t);
    return out;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet out;
    for (auto& t : touches_)
        if (t->window().get() == window) out.insert(t);
    return out;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const {
    TouchSet out;
    for (auto& t : touches_)
        for (auto& r : t->gestureRecognizers())
            if (r.get() == recognizer) out.insert(t);
    return out;
}

void Event::removeFinishedTouches() {
    for (auto it = touches_.begin(); it != touches_.end();) {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        if ((*it)->isFinished())
            it = touches_.erase(it);
        else
            ++it;
    }
}

}  // namespace ui
