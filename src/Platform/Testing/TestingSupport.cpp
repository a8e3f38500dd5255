/*
 * Plays finger gestures into windows as touch events. The longer gestures are built from
 * touchDown, touchesMove and touchesUp, which update the touch objects and hand them to send, and
 * send delivers one event per window. Two function-local maps carry state between calls: where
 * each live touch went down, and the event its window is using. A touch has to come from touchDown
 * before it can be moved or lifted, because that is where it enters the first map. The clock
 * advances only through runFor, so taps take no time while holds and drags do.
 */
#include "Platform/Testing/TestingSupport.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace pf::testing {

namespace {

// Both references are weak, so a finger that is still down keeps neither its view nor its window
// alive.
struct Finger {
    std::weak_ptr<ui::View> view;  // the coordinates of its points
    std::weak_ptr<ui::Window> window;
};

std::map<const ui::Touch*, Finger>& fingers() {
    static std::map<const ui::Touch*, Finger> f;
    return f;
}

// One event per window, reused while fingers are down there.
std::map<const ui::Window*, std::shared_ptr<ui::Event>>& events() {
    static std::map<const ui::Window*, std::shared_ptr<ui::Event>> e;
    return e;
}

std::shared_ptr<ui::Event> eventFor(const ui::Window* window) {
    auto& slot = events()[window];
    if (!slot) slot = ui::Event::create();
    return slot;
}

// Sends the event with the given touches changed and every other finger stationary.
void send(const std::shared_ptr<ui::Window>& window, const std::vector<TouchPtr>& changed) {
    // windowOf gives null for a touch with no entry or whose window is gone; such touches are
    // dropped here.
    if (!window) return;
    auto event = eventFor(window.get());
    for (auto& t : event->allTouches())
        if (std::find(changed.begin(), changed.end(), t) == changed.end() && !t->isFinished())
            t->setPhase(ui::TouchPhase::Stationary);
    for (auto& t : changed) event->addTouch(t);
    event->setTimestamp(Clock::monotonic());
    window->sendEvent(event.get());
    // Finished touches are forgotten only after sendEvent returns, so toWindow and windowOf can
    // still resolve them while handlers run.
    for (auto& t : changed)
        if (t->isFinished()) fingers().erase(t.get());
    if (event->allTouches().empty()) events().erase(window.get());
}

// Converts from the view the finger went down on, even if it has since moved over another. The
// point comes back unchanged when the touch is unknown or that view is gone.
ui::Point toWindow(const TouchPtr& touch, ui::Point p) {
    auto it = fingers().find(touch.get());
    if (it == fingers().end()) return p;
    auto view = it->second.view.lock();
    auto window = it->second.window.lock();
    return view ? view->convertPointToView(p, window.get()) : p;
}

std::shared_ptr<ui::Window> windowOf(const TouchPtr& touch) {
    auto it = fingers().find(touch.get());
    return it == fingers().end() ? nullptr : it->second.window.lock();
}

ui::Point centreOf(const ui::View& view) {
    ui::Rect b = view.bounds();
    return {b.midX(), b.midY()};
}

}  // namespace

TouchPtr touchDown(ui::View& view, std::optional<ui::Point> point) {
    auto window = view.window();
    if (!window) return nullptr;
    // What the display pass would have done before the finger arrived.
    ui::View::layoutAllWindows();
    // Converted after the layout pass, so the default centre and the view's place in the window
    // are current.
    ui::Point p = view.convertPointToView(point.value_or(centreOf(view)), window.get());
    auto touch = ui::Touch::create(p);
    fingers()[touch.get()] = {view.sharedView(), window};
    send(window, {touch});
    return touch;
}

void touchesMove(const std::vector<std::pair<TouchPtr, ui::Point>>& moves) {
    // Grouped by window, so two fingers in one window change in a single event instead of one
    // after the other.
    std::map<std::shared_ptr<ui::Window>, std::vector<TouchPtr>> byWindow;
    for (auto& [touch, p] : moves) {
        if (!touch || touch->isFinished()) continue;
        touch->moveTo(toWindow(touch, p));
        byWindow[windowOf(touch)].push_back(touch);
    }
    for (auto& [window, touches] : byWindow) send(window, touches);
}

void touchMove(const TouchPtr& touch, ui::Point point) { touchesMove({{touch, point}}); }

void touchesUp(const std::vector<TouchPtr>& touches) {
    std::map<std::shared_ptr<ui::Window>, std::vector<TouchPtr>> byWindow;
    for (auto& touch : touches) {
        if (!touch || touch->isFinished()) continue;
        touch->end();
        byWindow[windowOf(touch)].push_back(touch);
    }
    for (auto& [window, list] : byWindow) send(window, list);
}

void touchUp(const TouchPtr& touch) { touchesUp({touch}); }

void touchCancel(const TouchPtr& touch) {
    if (!touch || touch->isFinished()) return;
    touch->cancel();
    send(windowOf(touch), {touch});
}

void tap(ui::View& view, std::optional<ui::Point> point, int taps) {
    for (int i = 0; i < taps; ++i) {
        auto t = touchDown(view, point);
        if (!t) return;
        touchUp(t);
    }
}

void longPress(ui::View& view, TimeInterval seconds, std::optional<ui::Point> point) {
    auto t = touchDown(view, point);
    if (!t) return;
    runFor(seconds);
    touchUp(t);
}

void drag(ui::View& view, ui::Point from, ui::Point to, int steps, TimeInterval duration) {
    auto t = touchDown(view, from);
    if (!t) return;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // Time passes before each move, so the last move lands at `duration` and the finger lifts
        // with no pause. Ten steps over 0.2 s come 0.02 s apart.
        runFor(duration / steps);
        double f = double(i) / steps;
        touchMove(t, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touchUp(t);
}

void pinch(ui::View& view, double scale, int steps, TimeInterval duration) {
    ui::Point c = centreOf(view);
    ui::Rect b = view.bounds();
    // Each finger starts a quarter of the shorter side from the centre, but at least 20 points. A
    // 200 by 100 view gives 25.
    double half = std::max(20.0, std::min(b.width(), b.height()) / 4);
    auto a = touchDown(view, ui::Point{c.x - half, c.y});
    auto z = touchDown(view, ui::Point{c.x + half, c.y});
    if (!a || !z) return;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        runFor(duration / steps);
        // Linear from half to half * scale: with half 25, scale 2 and 10 steps, d is 27.5 after
        // the first step and 50 after the last.
        double d = half * (1 + (scale - 1) * double(i) / steps);
        touchesMove({{a, {c.x - d, c.y}}, {z, {c.x + d, c.y}}});
    }
    touchesUp({a, z});
}

void swipe(ui::View& view, unsigned direction) {
    ui::Point c = centreOf(view), d{0, 0};
    // One flag from each axis makes a diagonal. Within an axis the later test wins: Left over
    // Right, Down over Up.
    if (direction & ui::SwipeGestureRecognizerDirectionRight) d.x = 1;
    if (direction & ui::SwipeGestureRecognizerDirectionLeft) d.x = -1;
    if (direction & ui::SwipeGestureRecognizerDirectionUp) d.y = -1;
    if (direction & ui::SwipeGestureRecognizerDirectionDown) d.y = 1;
    drag(view, c, {c.x + 120 * d.x, c.y + 120 * d.y}, 6, 0.1);
}

}  // namespace pf::testing
