#pragma once
// An on/off switch: a tap (touch up inside) flips it and sends value changed; setting the
// value in code sends nothing. Its size is always 51 × 31.

#include <memory>
#include <optional>

#include "Platform/UI/Control.h"

namespace pf {
class Timer;
}

namespace ui {

class Switch : public Control {
public:
    static std::shared_ptr<Switch> create(const Rect& frame = {}) { return make<Switch>(frame); }

    bool isOn() const { return on_; }
    void setOn(bool on) { setOnAnimated(on, false); }
    // Animated: the thumb slides over 0.25 s of the clock.
    void setOnAnimated(bool on, bool animated);

    // nullopt: the system green for on, the tint for the off border, white for the thumb.
    std::optional<Color> onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<Color> color);
    std::optional<Color> thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::optional<Color> color);

    // Where the thumb is shown, 0 (off) .. 1 (on).
    Float thumbPosition() const { return thumbPosition_; }

    static constexpr Size kSize{51, 31};

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size) const override { return kSize; }
    Size intrinsicContentSize() const override { return kSize; }
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void endTrackingWithTouchWithEvent(Touch* touch, Event* event) override;
    void removeFromSuperview() override;

protected:
    explicit Switch(const Rect& frame);

private:
    void stopSlide();

    bool on_ = false;
    Float thumbPosition_ = 0;
    std::optional<Color> onTintColor_;
    std::optional<Color> thumbTintColor_;
    std::shared_ptr<pf::Timer> slide_;
    double slideStart_ = 0;
    Float slideFrom_ = 0;
};

using SwitchPtr = std::shared_ptr<Switch>;

}  // namespace ui
