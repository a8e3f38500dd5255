#include "Platform/Shell/FrameScheduler.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {
constexpr double kDefaultInterval = 1.0 / 60;
}

FrameScheduler::FrameScheduler(double frameInterval) : frameInterval_(kDefaultInterval) {
    setFrameInterval(frameInterval);
}

void FrameScheduler::setFrameInterval(double seconds) {
    // A display that reports no rate (0) or nonsense gets the common one.
    frameInterval_ = std::isfinite(seconds) && seconds > 0 && seconds <= 1 ? seconds : kDefaultInterval;
}

bool FrameScheduler::shouldDraw(double now, bool animating) const {
    return (dirty_ || animating) && now >= lastFrame_ + frameInterval_;
}

void FrameScheduler::didDraw(double now) {
    lastFrame_ = now;
    dirty_ = false;
}

int FrameScheduler::waitMilliseconds(double now, double nextTimerDue, bool animating) const {
    double wait = -1;
    auto consider = [&](double due) {
        double d = std::max(0.0, due - now);
        if (wait < 0 || d < wait) wait = d;
    };
    if (nextTimerDue >= 0) consider(nextTimerDue);
    if (dirty_ || animating) consider(lastFrame_ + frameInterval_);
    if (wait < 0) return -1;
    // Up to the next millisecond, past the float noise of adding seconds to a large clock.
    double ms = std::max(0.0, std::ceil(wait * 1000 - 1e-6));
    return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace ui
