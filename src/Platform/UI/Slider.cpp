/*
 * Keeps a value between two limits and maps it to a thumb position along a track, for drawing and
 * for hit testing alike. A touch that starts near the thumb records the finger's x and the current
 * value; each move then computes a new value from that starting pair and passes it through the
 * clamping setter. Value changed is sent from the tracking methods alone, so setting a value or a
 * limit in code only redraws. Drawing layers the two track parts first and the thumb over them.
 */
#include "Platform/UI/Slider.h"

#include <algorithm>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Touch.h"

namespace ui {

namespace {
constexpr Float kThumbDiameter = 28;
constexpr Float kTrackHeight = 2;
}  // namespace

Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

void Slider::setValue(float value) {
    float v = std::clamp(value, minimumValue_, maximumValue_);
    // An unchanged value skips the redraw. The drag code also relies on this clamping to tell
    // whether a move had any effect.
    if (v == value_) return;
    value_ = v;
    setNeedsDisplay();
}

void Slider::setMinimumValue(float v) {
    minimumValue_ = v;
    // Raising the other limit first keeps minimum <= maximum, which std::clamp requires. With
    // limits 0 and 1, a new minimum of 5 gives 5 and 5, and the value becomes 5.
    maximumValue_ = std::max(maximumValue_, v);
    value_ = std::clamp(value_, minimumValue_, maximumValue_);
    setNeedsDisplay();
}

void Slider::setMaximumValue(float v) {
    maximumValue_ = v;
    minimumValue_ = std::min(minimumValue_, v);
    value_ = std::clamp(value_, minimumValue_, maximumValue_);
    setNeedsDisplay();
}

std::shared_ptr<Image> Slider::lookup(const ImageMap& map, ControlStates state) {
    auto it = map.find(state);
    if (it != map.end()) return it->second;
    it = map.find(ControlStateNormal);
    return it != map.end() ? it->second : nullptr;
}

void Slider::store(ImageMap& map, std::shared_ptr<Image> image, ControlStates state) {
    // Null erases the entry instead of storing it, so a later lookup for that state falls back to
    // the normal image.
    if (image)
        map[state] = std::move(image);
    else
        map.erase(state);
}

void Slider::setThumbImageForState(std::shared_ptr<Image> image, ControlStates state) {
    store(thumbImages_, std::move(image), state);
    setNeedsDisplay();
}
std::shared_ptr<Image> Slider::thumbImageForState(ControlStates state) const { return lookup(thumbImages_, state); }
void Slider::setMinimumTrackImageForState(std::shared_ptr<Image> image, ControlStates state) {
    store(minTrackImages_, std::move(image), state);
    setNeedsDisplay();
}
std::shared_ptr<Image> Slider::minimumTrackImageForState(ControlStates state) const {
    return lookup(minTrackImages_, state);
}
void Slider::setMaximumTrackImageForState(std::shared_ptr<Image> image, ControlStates state) {
    store(maxTrackImages_, std::move(image), state);
    setNeedsDisplay();
}
std::shared_ptr<Image> Slider::maximumTrackImageForState(ControlStates state) const {
    return lookup(maxTrackImages_, state);
}

void Slider::setMinimumTrackTintColor(std::optional<Color> c) {
    minimumTrackTint_ = c;
    setNeedsDisplay();
}
void Slider::setMaximumTrackTintColor(std::optional<Color> c) {
    maximumTrackTint_ = c;
    setNeedsDisplay();
}
void Slider::setThumbTintColor(std::optional<Color> c) {
    thumbTint_ = c;
    setNeedsDisplay();
}

Size Slider::thumbSize() const {
    if (auto img = currentThumbImage()) return img->size();
    return {kThumbDiameter, kThumbDiameter};
}

Rect Slider::trackRectForBounds(const Rect& b) const {
    Float h = kTrackHeight;
    // A taller minimum track image raises the track height above the default. The maximum track
    // image has no say here and is drawn at the same height.
    if (auto img = minimumTrackImageForState(state())) h = std::max(h, img->size().height);
    return Rect(b.origin.x, b.origin.y + (b.size.height - h) / 2, b.size.width, h);
}

Rect Slider::thumbRectForBoundsTrackRectValue(const Rect& b, const Rect& track, float value) const {
    Size t = thumbSize();
    float range = maximumValue_ - minimumValue_;
    // Equal limits would divide by zero, so the thumb then rests at the left end.
    Float fraction = range > 0 ? (value - minimumValue_) / range : 0;
    // The thumb's left edge travels the track width less the thumb width, which keeps the thumb
    // within the track. On a track of 300 from x 0 with a thumb of 28, a fraction of 0.5 gives x
    // 136 and a centre of 150.
    Float x = track.origin.x + (track.size.width - t.width) * fraction;
    return Rect(x, b.origin.y + (b.size.height - t.height) / 2, t.width, t.height);
}

bool Slider::beginTrackingWithTouchWithEvent(Touch& touch, Event*) {
    Rect thumb = thumbRectForBoundsTrackRectValue(bounds(), trackRectForBounds(bounds()), value_);
    // A little room around the thumb so a finger need not hit it exactly.
    Rect grab = insetRect(thumb, EdgeInsets{-10, -10, -10, -10});
    Point p = touch.locationInView(this);
    if (!grab.containsPoint(p)) return false;
    // Moves are measured from this point, so grabbing the thumb off centre doesn't make the value
    // jump.
    dragStartX_ = p.x;
    dragStartValue_ = value_;
    changedDuringDrag_ = false;
    setHighlighted(true);
    return true;
}

bool Slider::continueTrackingWithTouchWithEvent(Touch& touch, Event*) {
    Rect track = trackRectForBounds(bounds());
    // This must match the travel used to place the thumb, or the thumb would drift away from the
    // finger.
    Float travel = track.size.width - thumbSize().width;
    // With no room to move, the touch stays tracked but the value is left alone.
    if (travel <= 0) return true;
    Float dx = touch.locationInView(this).x - dragStartX_;
    float old = value_;
    // Computed from the value at touch down, not the last one, so rounding and clamping don't
    // build up over moves. With limits 0 and 10 and a travel of 272, a move of 68 adds 2.5.
    setValue(dragStartValue_ + static_cast<float>(dx / travel) * (maximumValue_ - minimumValue_));
    if (value_ != old) {
        changedDuringDrag_ = true;
        if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
    }
    return true;
}

void Slider::endTrackingWithTouchWithEvent(Touch*, Event*) {
    setHighlighted(false);
    // The flag records that some move changed the value, even if the finger later brought it back
    // to where it started.
    if (!continuous_ && changedDuringDrag_) sendActionsForControlEvents(ControlEventValueChanged);
    changedDuringDrag_ = false;
}

// A cancelled touch ends like a lifted one: the value reached is kept, and a slider that isn't
// continuous still reports its change.
void Slider::cancelTrackingWithEvent(Event* event) { endTrackingWithTouchWithEvent(nullptr, event); }

void Slider::drawRect(GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    Rect track = trackRectForBounds(b);
    Rect thumb = thumbRectForBoundsTrackRectValue(b, track, value_);
    // The two track parts meet under the thumb's centre, so the thumb covers the seam.
    Float split = thumb.origin.x + thumb.size.width / 2;
    Rect minPart(track.origin.x, track.origin.y, split - track.origin.x, track.size.height);
    Rect maxPart(split, track.origin.y, track.origin.x + track.size.width - split, track.size.height);
    if (auto img = minimumTrackImageForState(state()))
        ctx.drawImageInRect(*img, minPart);
    else {
        ctx.setFillColor(minimumTrackTint_.value_or(tintColor()));
        ctx.fillRect(minPart);
    }
    if (auto img = maximumTrackImageForState(state()))
        ctx.drawImageInRect(*img, maxPart);
    else {
        ctx.setFillColor(maximumTrackTint_.value_or(Color::white(0.72)));
        ctx.fillRect(maxPart);
    }
    if (auto img = currentThumbImage()) {
        ctx.drawImageInRect(*img, thumb, thumbTint_);
        return;
    }
    // A faint dark ellipse one point lower acts as a shadow, so it has to be drawn before the
    // thumb.
    ctx.setFillColor(Color::white(0, 0.2));
    ctx.fillEllipseInRect(Rect(thumb.origin.x, thumb.origin.y + 1, thumb.size.width, thumb.size.height));
    ctx.setFillColor(thumbTint_.value_or(Color::whiteColor()));
    ctx.fillEllipseInRect(thumb);
}

}  // namespace ui
