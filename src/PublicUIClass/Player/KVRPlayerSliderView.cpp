/*
 * Keeps the bar's labels, progress view and buttons in step with the player's state, and passes
 * the user's actions on. Values come in through the setters, which update the stored number and
 * the controls together. Drags come back from the progress view through its delegate calls, move
 * the position label by way of setCurrentTime(), and then go on to this view's own delegate. The
 * duration has to be set before the position and the cache progress, since both are worked out
 * from it.
 */
#include "PublicUIClass/Player/KVRPlayerSliderView.h"

#include <algorithm>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Screen.h"

namespace kvr {

// Minutes are not split into hours, and each part has at least two digits: 3725 gives "62:05" and
// 5 gives "00:05".
std::string KVRPlayerSliderView::changeIntToStringWithInt(std::int64_t n) {
    char minutes[32], seconds[8];
    std::snprintf(minutes, sizeof minutes, "%.2lld", static_cast<long long>(n / 60));
    std::snprintf(seconds, sizeof seconds, "%.2lld", static_cast<long long>(n % 60));
    return std::string(minutes) + ":" + seconds;
}

void KVRPlayerSliderView::init() {
    ui::View::init();
    pad_ = ui::Screen::mainScreen().isPad();
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
    const ui::Float fontSize = pad_ ? 17 : 13;
    // Handlers stored in the child buttons hold this view weakly, so view and buttons do not keep
    // each other alive.
    std::weak_ptr<KVRPlayerSliderView> weak = sharedAs<KVRPlayerSliderView>();

    stopBtn_ = ui::Button::create();
    stopBtn_->setImageForState(BaseHelper::themeImageWithImageName("playerBofang"), ui::ControlStateNormal);
    // The selected state shows the pause picture, so selected stands for playing.
    stopBtn_->setImageForState(BaseHelper::themeImageWithImageName("playerPause"), ui::ControlStateSelected);
    stopBtn_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->stopBtnClicked();
    }, ui::ControlEventTouchUpInside);
    addSubview(stopBtn_);

    currentLb_ = ui::Label::create();
    currentLb_->setFont(ui::Font::systemFontOfSize(fontSize));
    currentLb_->setTextColor(ui::Color::rgb255(228, 126, 17));
    currentLb_->setTextAlignment(ui::TextAlignment::Center);
    currentLb_->setText(changeIntToStringWithInt(0));
    addSubview(currentLb_);

    slider_ = VideoPlayProgressView::create();
    // The progress view reports drag begin, step and end to this view through the interface it
    // implements.
    slider_->delegate = std::static_pointer_cast<VideoPlayProgressViewDelegate>(weak.lock());
    slider_->setPlayProgressBackgoundColor(ui::Color::rgb255(228, 126, 17));
    slider_->setProgressBackgoundColor(ui::Color::rgb255(102, 102, 102));
    slider_->setTrackBackgoundColor(ui::Color::rgb255(125, 125, 125));
    addSubview(slider_);

    // This label stays without text until setDuration() is called.
    durationLb_ = ui::Label::create();
    durationLb_->setFont(ui::Font::systemFontOfSize(fontSize));
    durationLb_->setTextColor(ui::Color::whiteColor());
    durationLb_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(durationLb_);

    downloadBtn_ = ui::Button::create();
    downloadBtn_->setImageForState(BaseHelper::themeImageWithImageName("videoPlayer_downloadBtn_Normal"),
                                   ui::ControlStateNormal);
    downloadBtn_->setImageForState(BaseHelper::themeImageWithImageName("videoPlayer_downloadBtn_Disabled"),
                                   ui::ControlStateDisabled);
    downloadBtn_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->downloadBtnClicked();
    }, ui::ControlEventTouchUpInside);
    addSubview(downloadBtn_);
}

void KVRPlayerSliderView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float w = bounds().size.width, h = bounds().size.height;
    const ui::Float labelW = pad_ ? 70 : 60, labelH = pad_ ? 17 : 15;
    stopBtn_->setFrame({pad_ ? 30.0f : 15.0f, (h - 25) / 2, 25, 25});
    currentLb_->setFrame({stopBtn_->frame().maxX(), (h - labelH) / 2, labelW, labelH});
    // A collapsed download button takes no width, and the length label and progress bar use the
    // space. On a phone with a width of 375 the label starts at 365 - 44 - 60 = 261 and the bar is
    // 161 wide; collapsed, they are 305 and 205.
    const ui::Float side = downloadCollapsed_ ? 0 : 44;
    const ui::Float right = w - (pad_ ? 25 : 10);
    downloadBtn_->setFrame({right - side, (h - side) / 2, side, side});
    durationLb_->setFrame({right - side - labelW, (h - labelH) / 2, labelW, labelH});
    const ui::Float sliderX = currentLb_->frame().maxX();
    // On a very narrow bar the labels can meet or overlap, and the limit of 0 keeps the width from
    // going negative.
    slider_->setFrame({sliderX, (h - 25) / 2, std::max<ui::Float>(0, durationLb_->frame().minX() - sliderX), 25});
}

void KVRPlayerSliderView::setDuration(std::int64_t seconds) {
    duration_ = seconds;
    slider_->setMaximumValue(static_cast<double>(seconds));
    durationLb_->setText(changeIntToStringWithInt(seconds));
}

void KVRPlayerSliderView::setCurrentTime(std::int64_t seconds) {
    // Clamped to 0 and the duration: with a duration of 100, 130 becomes 100 and -5 becomes 0.
    // While the duration is still 0, every position becomes 0.
    currentTime_ = std::min(std::max<std::int64_t>(0, seconds), duration_);
    // During a drag the user's finger owns the bar, so a playback update must not pull it back;
    // the label still follows.
    if (!slider_->dragging()) slider_->setValue(static_cast<double>(currentTime_));
    currentLb_->setText(changeIntToStringWithInt(currentTime_));
}

void KVRPlayerSliderView::setCacheProgress(double fraction) {
    cacheProgress_ = fraction;
    // The track uses the same scale in seconds as the bar's maximum: a fraction of 0.5 with a
    // duration of 200 gives 100.
    slider_->setTrackValue(fraction * static_cast<double>(duration_));
}

void KVRPlayerSliderView::setPauseBtnState(bool selected) { stopBtn_->setSelected(selected); }
void KVRPlayerSliderView::setEnabledToDownloadBtn(bool enabled) { downloadBtn_->setEnabled(enabled); }

// Lays out at once instead of waiting for the next pass, so frames read after this call are
// current.
void KVRPlayerSliderView::hiddenDownloadBtn(bool hidden) {
    downloadCollapsed_ = hidden;
    setNeedsLayout();
    layoutIfNeeded();
}

void KVRPlayerSliderView::stopBtnClicked() {
    // Toggled before the call, so the delegate reads the new state from the button.
    // setPauseBtnState() changes the same state without telling it.
    stopBtn_->setSelected(!stopBtn_->isSelected());
    if (auto d = delegate.lock()) d->sliderViewPauseBtnClicked(*stopBtn_);
}

void KVRPlayerSliderView::downloadBtnClicked() {
    if (auto d = delegate.lock()) d->sliderViewDownloadClicked(*downloadBtn_);
}

void KVRPlayerSliderView::beiginSliderScrubbing() {
    std::fprintf(stderr, "%s[行号:%d] UISlider Begin\n", __func__, __LINE__);
    if (auto d = delegate.lock()) d->sliderViewSliderBeginDraped(*slider_);
}

void KVRPlayerSliderView::sliderScrubbing() {
    // The fraction is cut off, so 12.9 shows as 12 seconds. The stored position is updated before
    // the delegate hears of the step.
    setCurrentTime(static_cast<std::int64_t>(slider_->value()));
    if (auto d = delegate.lock()) d->sliderViewSliderDraped(*slider_);
}

// Leaves the position as the last drag step set it; acting on the final value is left to the
// delegate.
void KVRPlayerSliderView::endSliderScrubbing() {
    std::fprintf(stderr, "%s[行号:%d] UISlider End\n", __func__, __LINE__);
    if (auto d = delegate.lock()) d->sliderViewSliderEndDraped(*slider_);
}

}  // namespace kvr
