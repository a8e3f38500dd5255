#pragma once
// A horizontal slider: the thumb is dragged along the track; the value follows the finger's
// movement (not its position), kept between minimum and maximum. While continuous it sends
// value changed on every change, otherwise once when the finger lifts after a change.

#include <map>
#include <memory>
#include <optional>

#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"

namespace ui {

class Slider : public Control {
public:
    static std::shared_ptr<Slider> create(const Rect& frame = {}) { return make<Slider>(frame); }

    float value() const { return value_; }
    // Clamped to [minimum, maximum]; sends nothing.
    void setValue(float value);
    void setValueAnimated(float value, bool) { setValue(value); }
    float minimumValue() const { return minimumValue_; }
    // Moving a limit past the other moves that one too; the value is clamped again.
    void setMinimumValue(float v);
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    // Per-state images (a state without its own shows the normal one; nullptr clears).
    void setThumbImageForState(std::shared_ptr<Image> image, ControlStates state);
    std::shared_ptr<Image> thumbImageForState(ControlStates state) const;
    void setMinimumTrackImageForState(std::shared_ptr<Image> image, ControlStates state);
    std::shared_ptr<Image> minimumTrackImageForState(ControlStates state) const;
    void setMaximumTrackImageForState(std::shared_ptr<Image> image, ControlStates state);
    std::shared_ptr<Image> maximumTrackImageForState(ControlStates state) const;
    std::shared_ptr<Image> currentThumbImage() const { return thumbImageForState(state()); }

    // nullopt: the tint (minimum track), light grey (maximum track), white (thumb).
    std::optional<Color> minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(std::optional<Color> c);
    std::optional<Color> maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(std::optional<Color> c);
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> c);

    virtual Rect trackRectForBounds(const Rect& bounds) const;
    virtual Rect thumbRectForBoundsTrackRectValue(const Rect& bounds, const Rect& trackRect, float value) const;

    Size intrinsicContentSize() const override { return {ViewNoIntrinsicMetric, 31}; }
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    bool beginTrackingWithTouchWithEvent(Touch& touch, Event* event) override;
    bool continueTrackingWithTouchWithEvent(Touch& touch, Event* event) override;
    void endTrackingWithTouchWithEvent(Touch* touch, Event* event) override;
    void cancelTrackingWithEvent(Event* event) override;

protected:
    explicit Slider(const Rect& frame);
    void stateDidChange() override { setNeedsDisplay(); }

private:
    using ImageMap = std::map<ControlStates, std::shared_ptr<Image>>;
    static std::shared_ptr<Image> lookup(const ImageMap& map, ControlStates state);
    static void store(ImageMap& map, std::shared_ptr<Image> image, ControlStates state);
    Size thumbSize() const;

    float value_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
    bool continuous_ = true;
    ImageMap thumbImages_, minTrackImages_, maxTrackImages_;
    std::optional<Color> minimumTrackTint_, maximumTrackTint_, thumbTint_;
    // Drag state: where the finger went down and the value then.
    Float dragStartX_ = 0;
    float dragStartValue_ = 0;
    bool changedDuringDrag_ = false;
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace ui
