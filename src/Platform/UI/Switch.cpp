/*
 * Draws the switch and animates its thumb. The value in on_ changes at once, while thumbPosition_
 * follows it from a repeating timer and drives both the thumb's place and the track's colour in
 * drawRect. A tap flips the value before it sends value changed, so handlers already read the new
 * state.
 */
#include "Platform/UI/Switch.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/GraphicsContext.h"

namespace ui {

namespace {
constexpr double kSlideDuration = 0.25;
const Color kSystemGreen = Color::rgb255(76, 217, 100);
}  // namespace

Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)) { setOpaque(false); }

void Switch::setFrame(const Rect& frame) { Control::setFrame(Rect(frame.origin, kSize)); }

void Switch::setOnAnimated(bool on, bool animated) {
    on_ = on;
    // The running slide must end first, or its timer would go on moving the thumb beside the new
    // one.
    stopSlide();
    Float target = on ? 1 : 0;
    if (!animated || thumbPosition_ == target) {
        thumbPosition_ = target;
        setNeedsDisplay();
        return;
    }
    // A change in mid-slide starts from where the thumb is shown: turned off at 0.6, it travels
    // from 0.6 to 0.
    slideFrom_ = thumbPosition_;
    slideStart_ = pf::Clock::monotonic();
    // The timer's block holds the switch weakly, so a slide doesn't keep it alive; a tick that
    // finds it gone ends the timer.
    std::weak_ptr<Switch> weak = sharedAs<Switch>();
    slide_ = pf::Timer::scheduledTimerWithTimeInterval(1.0 / 60, true, [weak](pf::Timer& timer) {
        auto self = weak.lock();
        if (!self) return timer.invalidate();
        // Progress comes from the clock, not from counting ticks, so late ticks don't lengthen the
        // slide: 0.125 s after the start, t is 0.5.
        Float t = std::clamp((pf::Clock::monotonic() - self->slideStart_) / kSlideDuration, 0.0, 1.0);
        Float target = self->on_ ? 1 : 0;
        self->thumbPosition_ = self->slideFrom_ + (target - self->slideFrom_) * t;
        self->setNeedsDisplay();
        if (t >= 1) self->stopSlide();
    });
}

void Switch::stopSlide() {
    if (slide_) slide_->invalidate();
    slide_.reset();
}

void Switch::removeFromSuperview() {
    stopSlide();
    // The thumb jumps to its end position, so a switch added again later doesn't show a
    // half-finished slide.
    thumbPosition_ = on_ ? 1 : 0;
    Control::removeFromSuperview();
}

void Switch::setOnTintColor(std::optional<Color> color) {
    onTintColor_ = color;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(std::optional<Color> color) {
    thumbTintColor_ = color;
    setNeedsDisplay();
}

void Switch::endTrackingWithTouchWithEvent(Touch* touch, Event* event) {
    Control::endTrackingWithTouchWithEvent(touch, event);
    if (!isTouchInside()) return;
    setOnAnimated(!on_, true);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::drawRect(GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    Float radius = b.size.height / 2;
    Rect track = insetRect(b, EdgeInsets{1, 1, 1, 1});
    Color onColor = onTintColor_.value_or(kSystemGreen);
    Color offBorder = Color::white(0.9);
    // The track fills with the on colour as the thumb moves right.
    ctx.beginPath();
    ctx.addArc(track.origin.x + radius - 1, b.size.height / 2, radius - 1, M_PI / 2, 3 * M_PI / 2, false);
    ctx.addArc(track.origin.x + track.size.width - radius + 1, b.size.height / 2, radius - 1, -M_PI / 2, M_PI / 2,
               false);
    ctx.closePath();
    Float p = thumbPosition_;
    ctx.setFillColor(Color::rgba(onColor.r * p + (1 - p), onColor.g * p + (1 - p), onColor.b * p + (1 - p),
                                 std::max(onColor.a * p, 1.0 - p)));
    ctx.fillPath();
    if (p < 1) {
        ctx.setStrokeColor(offBorder);
        ctx.setLineWidth(1.5);
        ctx.beginPath();
        ctx.addArc(track.origin.x + radius - 1, b.size.height / 2, radius - 1, M_PI / 2, 3 * M_PI / 2, false);
        ctx.addArc(track.origin.x + track.size.width - radius + 1, b.size.height / 2, radius - 1, -M_PI / 2,
                   M_PI / 2, false);
        ctx.closePath();
        ctx.strokePath();
    }
    Float d = b.size.height - 4;
    // At 51 × 31, d is 27 and the travel is 20, so x runs from 2 to 22.
    Float x = 2 + (b.size.width - 4 - d) * p;
    Rect thumb(x, 2, d, d);
    ctx.setFillColor(Color::white(0, 0.15));
    // The shadow lies one point lower and is drawn first, leaving only its lower rim in view.
    ctx.fillEllipseInRect(Rect(x, 3, d, d));
    ctx.setFillColor(thumbTintColor_.value_or(Color::whiteColor()));
    ctx.fillEllipseInRect(thumb);
}

}  // namespace ui
