#pragma once
// A thin bar of three layers (track, buffered, finished) with a knob on the finished
// layer's end that the user drags. Values run from 0 to the caller's maximum; while the
// knob is dragged the bar sets its finished value itself and tells its delegate. The
// microphone check uses it as its volume slider.

#include <memory>
#include <optional>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Player/SliderKnobButton.h"

namespace kvr {

class MicrophoneCheckingVolumeView;

class MicrophoneCheckingVolumeViewDelegate {
public:
    virtual ~MicrophoneCheckingVolumeViewDelegate() = default;
    virtual void volumeViewBeiginDrag(MicrophoneCheckingVolumeView& view) { (void)view; }
    virtual void volumeViewDragging(MicrophoneCheckingVolumeView& view) { (void)view; }
    virtual void volumeViewEndDrag(MicrophoneCheckingVolumeView& view) { (void)view; }
};

class MicrophoneCheckingVolumeView : public ui::View {
public:
    static constexpr ui::Float kTrackInset = 10;
    static constexpr ui::Float kLayerHeight = 3;
    static constexpr ui::Float kKnobSide = 44;

    static std::shared_ptr<MicrophoneCheckingVolumeView> initWithFrame(const ui::Rect& frame) {
        return ui::make<MicrophoneCheckingVolumeView>(frame);
    }

    std::weak_ptr<MicrophoneCheckingVolumeViewDelegate> delegate;

    double maximumValue() const { return maximumValue_; }
    void setMaximumValue(double value) { maximumValue_ = value; }
    double finishedValue() const { return finishedValue_; }
    void setFinishedValue(double value);
    double bufferedValue() const { return bufferedValue_; }
    void setBufferedValue(double value);
    void setBackgroundProgressColor(const ui::Color& color);
    void setBufferedProgressColor(const ui::Color& color);
    void setFinishedPlayProgressColor(const ui::Color& color);
    bool dragging() const { return dragging_; }

    const std::shared_ptr<ui::View>& backgroundProgressView() const { return backgroundProgressView_; }
    const std::shared_ptr<ui::View>& bufferedProgressView() const { return bufferedProgressView_; }
    const std::shared_ptr<ui::View>& finishedPlayProgressView() const { return finishedPlayProgressView_; }
    const std::shared_ptr<SliderKnobButton>& sliderBtn() const { return sliderBtn_; }
    ui::Float trackWidth() const;

    void beiginSliderScrubbing();
    // A move of the finger to `x` in the bar's own coordinates.
    void dragMovingWithX(ui::Float x);
    void endSliderScrubbing();

    void layoutSubviews() override;

protected:
    explicit MicrophoneCheckingVolumeView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    // The layer's width ratio for a value; none where the value leaves the layer as it was.
    std::optional<double> ratioFor(double value, bool buffered) const;
    void placeLayers();

    double maximumValue_ = 0;
    double finishedValue_ = 0;
    double bufferedValue_ = 0;
    double finishedRatio_ = 0;
    double bufferedRatio_ = 0;
    bool dragging_ = false;
    std::shared_ptr<ui::View> backgroundProgressView_, bufferedProgressView_, finishedPlayProgressView_;
    std::shared_ptr<SliderKnobButton> sliderBtn_;
};

}  // namespace kvr
