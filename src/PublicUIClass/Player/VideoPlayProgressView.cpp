#include "PublicUIClass/Player/VideoPlayProgressView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"

namespace kvr {

void ProgressSliderBtn::init() {
    SliderKnobButton::init();
    setBackgroundColor(ui::Color::clear());
    iconImageView_ = ui::ImageView::create();
    iconImageView_->setImage(BaseHelper::themeImageWithImageName("playerSliderPoint"));
    addSubview(iconImageView_);
}

void ProgressSliderBtn::layoutSubviews() {
    SliderKnobButton::layoutSubviews();
    const ui::Float inset = (bounds().size.height - 20) / 2;
    iconImageView_->setFrame({inset, inset, 20, 20});
}

void VideoPlayProgressView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
    progressView_ = ui::View::create();
    progressView_->setBackgroundColor(ui::Color::rgb255(102, 102, 102));
    trackView_ = ui::View::create();
    trackView_->setBackgroundColor(ui::Color::white(0.876));
    playView_ = ui::View::create();
    playView_->setBackgroundColor(ui::Color::rgb255(228, 126, 17));
    addSubview(progressView_);
    addSubview(trackView_);
    addSubview(playView_);
    sliderBtn_ = ProgressSliderBtn::create({0, 0, 44, 44});
    addSubview(sliderBtn_);
    sliderBtn_->bindScrubbingTo(sharedAs<VideoPlayProgressView>());
    updateUI();
}

void VideoPlayProgressView::layoutSubviews() {
    ui::View::layoutSubviews();
    updateUI();
}

void VideoPlayProgressView::updateUI() {
    const ui::Float w = bounds().size.width, h = bounds().size.height;
    const ui::Float y = (h - 3) / 2;
    progressView_->setFrame({10, y, w - 20, 3});
    trackView_->setFrame({24, y, 0, 3});
    playView_->setFrame({10, y, 0, 3});
    const ui::Float side = sliderBtn_->frame().size.height;
    sliderBtn_->setFrame({-5, (h - side) / 2, side, side});
    setValue(value_);
    setTrackValue(trackValue_);
}

void VideoPlayProgressView::setValue(double value) {
    value_ = value;
    if (maximumValue_ == 0 || value > maximumValue_) return;
    const ui::Float w = bounds().size.width;
    auto play = playView_->frame();
    play.size.width = static_cast<ui::Float>(value / maximumValue_ * (w - 34));
    playView_->setFrame(play);
    auto thumb = sliderBtn_->frame();
    thumb.origin.x = play.origin.x + play.size.width - 15;
    sliderBtn_->setFrame(thumb);
}

void VideoPlayProgressView::setTrackValue(double value) {
    trackValue_ = value;
    if (!(maximumValue_ > 0) || value > maximumValue_) return;
    auto track = trackView_->frame();
    track.size.width = static_cast<ui::Float>(value / maximumValue_ * (bounds().size.width - 34));
    trackView_->setFrame(track);
}

void VideoPlayProgressView::setPlayProgressBackgoundColor(const ui::Color& color) {
    playColor_ = color;
    playView_->setBackgroundColor(color);
}
void VideoPlayProgressView::setTrackBackgoundColor(const ui::Color& color) {
    trackColor_ = color;
    trackView_->setBackgroundColor(color);
}
void VideoPlayProgressView::setProgressBackgoundColor(const ui::Color& color) {
    backColor_ = color;
    progressView_->setBackgroundColor(color);
}

void VideoPlayProgressView::beiginSliderScrubbing() {
    if (auto d = delegate.lock()) d->beiginSliderScrubbing();
}

void VideoPlayProgressView::dragMovingWithX(ui::Float x) {
    dragging_ = true;
    const ui::Float w = bounds().size.width;
    const ui::Float c = std::min(w - 8, std::max<ui::Float>(21, x));
    auto thumb = sliderBtn_->frame();
    thumb.origin.x = c - 26;
    sliderBtn_->setFrame(thumb);
    const double ratio = (thumb.origin.x + thumb.size.width / 2 - 17) / (w - 29);
    setValue(ratio * maximumValue_);
    if (auto d = delegate.lock()) d->sliderScrubbing();
}

void VideoPlayProgressView::endSliderScrubbing() {
    if (auto d = delegate.lock()) d->endSliderScrubbing();
    dragging_ = false;
}

}  // namespace kvr
