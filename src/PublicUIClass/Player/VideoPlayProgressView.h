#pragma once
// The player's progress bar: background, buffered and played bars and a thumb the user
// drags. It works on plain numbers (a maximum, a value, a buffered value).

#include <memory>
#include <optional>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "PublicUIClass/Player/SliderKnobButton.h"

namespace kvr {

class VideoPlayProgressViewDelegate {
public:
    virtual ~VideoPlayProgressViewDelegate() = default;
    virtual void beiginSliderScrubbing() {}
    virtual void sliderScrubbing() {}
    virtual void endSliderScrubbing() {}
};

// The thumb: a clear 44-point button with the 20-point "playerSliderPoint" in its middle.
class ProgressSliderBtn : public SliderKnobButton {
public:
    static std::shared_ptr<ProgressSliderBtn> create(const ui::Rect& frame) { return ui::make<ProgressSliderBtn>(frame); }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    void layoutSubviews() override;

protected:
    explicit ProgressSliderBtn(const ui::Rect& frame) : SliderKnobButton(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> iconImageView_;
};

class VideoPlayProgressView : public ui::View {
public:
    static std::shared_ptr<VideoPlayProgressView> create(const ui::Rect& frame = {}) {
        return ui::make<VideoPlayProgressView>(frame);
    }

    double maximumValue() const { return maximumValue_; }
    void setMaximumValue(double value) { maximumValue_ = value; }
    double value() const { return value_; }
    void setValue(double value);
    double trackValue() const { return trackValue_; }
    void setTrackValue(double value);
    bool dragging() const { return dragging_; }

    std::optional<ui::Color> playProgressBackgoundColor() const { return playColor_; }
    void setPlayProgressBackgoundColor(const ui::Color& color);
    std::optional<ui::Color> trackBackgoundColor() const { return trackColor_; }
    void setTrackBackgoundColor(const ui::Color& color);
    std::optional<ui::Color> progressBackgoundColor() const { return backColor_; }
    void setProgressBackgoundColor(const ui::Color& color);

    std::weak_ptr<VideoPlayProgressViewDelegate> delegate;

    const std::shared_ptr<ui::View>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::View>& trackView() const { return trackView_; }
    const std::shared_ptr<ui::View>& playView() const { return playView_; }
    const std::shared_ptr<ProgressSliderBtn>& sliderBtn() const { return sliderBtn_; }

    void layoutSubviews() override;
    void updateUI();
    void beiginSliderScrubbing();
    void dragMovingWithX(ui::Float x);
    void endSliderScrubbing();

protected:
    explicit VideoPlayProgressView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    double maximumValue_ = 0;
    double value_ = 0;
    double trackValue_ = 0;
    bool dragging_ = false;
    std::optional<ui::Color> playColor_, trackColor_, backColor_;
    std::shared_ptr<ui::View> progressView_, trackView_, playView_;
    std::shared_ptr<ProgressSliderBtn> sliderBtn_;
};

}  // namespace kvr
