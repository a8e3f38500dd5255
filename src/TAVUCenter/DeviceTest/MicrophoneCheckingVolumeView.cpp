/*
 * Shows a value as a share of a track and turns finger positions back into values. The setters
 * store the value and, through ratioFor, its ratio; placeLayers builds the frames from the ratios,
 * so a resize needs no values. A drag passes through setFinishedValue before the delegate is told,
 * so the delegate reads the new value.
 */
#include "TAVUCenter/DeviceTest/MicrophoneCheckingVolumeView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"

namespace kvr {

void MicrophoneCheckingVolumeView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
    backgroundProgressView_ = ui::View::create();
    backgroundProgressView_->setBackgroundColor(ui::Color::white(0.4));
    bufferedProgressView_ = ui::View::create();
    bufferedProgressView_->setBackgroundColor(ui::Color::white(0.876));
    finishedPlayProgressView_ = ui::View::create();
    finishedPlayProgressView_->setBackgroundColor(ui::Color::rgb255(228, 126, 17));
    sliderBtn_ = SliderKnobButton::create({0, 0, kKnobSide, kKnobSide});
    auto knob = BaseHelper::themeImageWithImageName("CheckMicrophone/iconVolumeSize");
    sliderBtn_->setImageForState(knob, ui::ControlStateNormal);
    sliderBtn_->setImageForState(knob, ui::ControlStateHighlighted);
    // Later subviews lie on top, so the finished layer covers the buffered one and the knob, added
    // last, stays above all three.
    for (const auto& v : {backgroundProgressView_, bufferedProgressView_, finishedPlayProgressView_}) addSubview(v);
    addSubview(sliderBtn_);
    sliderBtn_->bindScrubbingTo(sharedAs<MicrophoneCheckingVolumeView>());
    placeLayers();
}

// The inset comes off both ends; a bar made with an empty frame gets 0, not -20.
ui::Float MicrophoneCheckingVolumeView::trackWidth() const {
    return std::max<ui::Float>(0, bounds().size.width - 2 * kTrackInset);
}

void MicrophoneCheckingVolumeView::layoutSubviews() {
    ui::View::layoutSubviews();
    placeLayers();
}

void MicrophoneCheckingVolumeView::placeLayers() {
    const ui::Float h = bounds().size.height, w = trackWidth();
    const ui::Float y = (h - kLayerHeight) / 2;
    backgroundProgressView_->setFrame({kTrackInset, y, w, kLayerHeight});
    bufferedProgressView_->setFrame({kTrackInset, y, static_cast<ui::Float>(w * bufferedRatio_), kLayerHeight});
    const ui::Float finished = static_cast<ui::Float>(w * finishedRatio_);
    finishedPlayProgressView_->setFrame({kTrackInset, y, finished, kLayerHeight});
    // Centres the knob on the finished layer's end. With bounds 220 by 25 and a ratio of 0.5, the
    // layer ends at 110 and the knob starts at x 88, y -9.5, reaching beyond the bar's height.
    sliderBtn_->setFrame({kTrackInset + finished - kKnobSide / 2, (h - kKnobSide) / 2, kKnobSide, kKnobSide});
}

std::optional<double> MicrophoneCheckingVolumeView::ratioFor(double value, bool buffered) const {
    if (buffered ? !(maximumValue_ > 0) : maximumValue_ == 0) return std::nullopt;
    // A value above the maximum leaves the layer where it was and is not cut to full width; a
    // negative one is clamped to 0 below.
    if (value > maximumValue_) return std::nullopt;
    std::fprintf(stderr, buffered ? "已缓冲时长：%f\n" : "已播放时长：%f\n", value);
    const double ratio = value / maximumValue_;
    return std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
}

void MicrophoneCheckingVolumeView::setFinishedValue(double value) {
    // Stored even if the ratio is refused, so finishedValue() can differ from what the bar shows.
    finishedValue_ = value;
    if (auto ratio = ratioFor(value, false)) {
        finishedRatio_ = *ratio;
        placeLayers();
    }
}

void MicrophoneCheckingVolumeView::setBufferedValue(double value) {
    bufferedValue_ = value;
    if (auto ratio = ratioFor(value, true)) {
        bufferedRatio_ = *ratio;
        placeLayers();
    }
}

void MicrophoneCheckingVolumeView::setBackgroundProgressColor(const ui::Color& color) {
    backgroundProgressView_->setBackgroundColor(color);
}
void MicrophoneCheckingVolumeView::setBufferedProgressColor(const ui::Color& color) {
    bufferedProgressView_->setBackgroundColor(color);
}
void MicrophoneCheckingVolumeView::setFinishedPlayProgressColor(const ui::Color& color) {
    finishedPlayProgressView_->setBackgroundColor(color);
}

void MicrophoneCheckingVolumeView::beiginSliderScrubbing() {
    if (auto d = delegate.lock()) d->volumeViewBeiginDrag(*this);
}

void MicrophoneCheckingVolumeView::dragMovingWithX(ui::Float x) {
    dragging_ = true;
    const ui::Float w = trackWidth();
    // Counted from the bar's own left edge, capped at the track's width only.
    const double value = w > 0 ? std::min<double>(x, w) / w * maximumValue_ : 0;
    std::fprintf(stderr, "拖动百分比：%f\n", value);
    setFinishedValue(value);
    if (auto d = delegate.lock()) d->volumeViewDragging(*this);
}

void MicrophoneCheckingVolumeView::endSliderScrubbing() {
    // The delegate is told before the flag is cleared, so after a move it still sees dragging() as
    // true here.
    if (auto d = delegate.lock()) d->volumeViewEndDrag(*this);
    dragging_ = false;
}

}  // namespace kvr
