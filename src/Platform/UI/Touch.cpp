/*
 * Creates touches and records each change to them: the old location becomes the previous one, then
 * the phase and a monotonic timestamp are set. Locations are stored in window coordinates and
 * converted to a view's on request.
 */
#include "Platform/UI/Touch.h"

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

std::shared_ptr<Touch> Touch::create(Point locationInWindow) { return make<Touch>(locationInWindow); }

Touch::Touch(Point locationInWindow)
    : location_(locationInWindow), previous_(locationInWindow), timestamp_(pf::Clock::monotonic()) {}

namespace {
Point inView(const Touch& touch, Point p, const View* view) {
    if (!view) return p;
    auto win = touch.window();
    return view->convertPointFromView(p, win.get());
}
}  // namespace

Point Touch::locationInView(const View* view) const { return inView(*this, location_, view); }
Point Touch::previousLocationInView(const View* view) const { return inView(*this, previous_, view); }

std::vector<std::shared_ptr<GestureRecognizer>> Touch::gestureRecognizers() const {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& e : recognizers_) out.push_back(e.recognizer);
    return out;
}

void Touch::moveTo(Point locationInWindow) {
    // Has to run before location_ is overwritten, or both would be equal and the move would show
    // no distance.
    previous_ = location_;
    location_ = locationInWindow;
    phase_ = TouchPhase::Moved;
    timestamp_ = pf::Clock::monotonic();
}

// The finger lifts where it last was, so the previous and current locations become equal.
void Touch::end() {
    previous_ = location_;
    phase_ = TouchPhase::Ended;
    timestamp_ = pf::Clock::monotonic();
}

void Touch::cancel() {
    previous_ = location_;
    phase_ = TouchPhase::Cancelled;
    timestamp_ = pf::Clock::monotonic();
}

}  // namespace ui
