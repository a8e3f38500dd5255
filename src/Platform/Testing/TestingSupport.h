#pragma once
// Test helpers that touch views as a finger would: every touch goes through the window's
// sendEvent, so hit testing, recognisers and controls all take part. Points are in the
// coordinates of the view given; the view must be in a window. Time passes on pf::Clock
// (use a VirtualClockScope) only where a gesture needs it.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Touch;
class View;
}  // namespace ui

namespace pf::testing {

using TouchPtr = std::shared_ptr<ui::Touch>;

// A finger down at `point` (default: the view's centre); nullptr when the view has no window.
TouchPtr touchDown(ui::View& view, std::optional<ui::Point> point = {});
// Moves it, in the coordinates of the view it went down on.
void touchMove(const TouchPtr& touch, ui::Point point);
// Several fingers moving in one event.
void touchesMove(const std::vector<std::pair<TouchPtr, ui::Point>>& moves);
void touchUp(const TouchPtr& touch);
// Several fingers lifting in one event.
void touchesUp(const std::vector<TouchPtr>& touches);
void touchCancel(const TouchPtr& touch);

// Down and up `taps` times at once (no time passes: a quick series).
void tap(ui::View& view, std::optional<ui::Point> point = {}, int taps = 1);
// Holds a finger for `seconds`, running the main queue meanwhile.
void longPress(ui::View& view, TimeInterval seconds = 1, std::optional<ui::Point> point = {});
// Down at `from`, `steps` moves to `to` spread over `duration`, up.
void drag(ui::View& view, ui::Point from, ui::Point to, int steps = 10, TimeInterval duration = 0.2);
// Two fingers about the centre, their distance multiplied by `scale`.
void pinch(ui::View& view, double scale, int steps = 10, TimeInterval duration = 0.3);
// A quick 120-point stroke from the centre; `direction` is a ui::SwipeGestureRecognizerDirection.
void swipe(ui::View& view, unsigned direction);

inline TouchPtr touchDown(const std::shared_ptr<ui::View>& view, std::optional<ui::Point> point = {}) {
    return touchDown(*view, point);
}
inline void tap(const std::shared_ptr<ui::View>& view, std::optional<ui::Point> point = {}, int taps = 1) {
    tap(*view, point, taps);
}
inline void longPress(const std::shared_ptr<ui::View>& view, TimeInterval seconds = 1,
                      std::optional<ui::Point> point = {}) {
    longPress(*view, seconds, point);
}
inline void drag(const std::shared_ptr<ui::View>& view, ui::Point from, ui::Point to, int steps = 10,
                 TimeInterval duration = 0.2) {
    drag(*view, from, to, steps, duration);
}
inline void pinch(const std::shared_ptr<ui::View>& view, double scale, int steps = 10, TimeInterval duration = 0.3) {
    pinch(*view, scale, steps, duration);
}
inline void swipe(const std::shared_ptr<ui::View>& view, unsigned direction) { swipe(*view, direction); }

}  // namespace pf::testing
