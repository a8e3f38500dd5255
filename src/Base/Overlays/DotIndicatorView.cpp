#include "Base/Overlays/DotIndicatorView.h"

#include <cmath>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {
constexpr ui::Float kDotGap = 12;
constexpr const char* kFadeKey = "dotFade";
}  // namespace

std::shared_ptr<DotIndicatorView> DotIndicatorView::initWithFrameDotTitleDotStyleDotColorDotSize(
    const ui::Rect& frame, const std::optional<std::string>& dotTitle, long dotStyle, const ui::Color& dotColor,
    ui::Size dotSize) {
    auto view = ui::make<DotIndicatorView>(frame);
    const ui::Float w = frame.size.width, h = frame.size.height;
    const ui::Float rowWidth = 3 * dotSize.width + 2 * kDotGap;
    const ui::Float top = h / 2 - dotSize.height / 2 + 20;
    const ui::Float resting[3] = {0, 0.3, 0.6};
    for (int i = 0; i < 3; ++i) {
        auto dot = ui::View::create(
            ui::Rect((w - rowWidth) / 2 + i * (dotSize.width + kDotGap), top, dotSize.width, dotSize.height));
        dot->setBackgroundColor(dotColor);
        if (dotStyle == 1) dot->layer()->setCornerRadius(2);
        if (dotStyle == 2) dot->layer()->setCornerRadius(dotSize.width / 2);
        dot->setAlpha(resting[i]);
        view->addSubview(dot);
        view->dots_.push_back(dot);
    }
    if (dotTitle) {
        auto label = ui::Label::create(ui::Rect(10, top - 10 - 30, w - 20, 30));
        label->setFont(ui::Font::boldSystemFontOfSize(17));
        label->setTextColor(ui::Color::whiteColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clear());
        label->setText(*dotTitle);
        view->addSubview(label);
        view->titleLabel_ = label;
    }
    return view;
}

void DotIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    const ui::Float now = ui::mediaTime();
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        auto fade = ui::BasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(0.3);
        fade->setToValue(1.0);
        fade->setDuration(0.9);
        fade->setAutoreverses(true);
        fade->setRepeatCount(INFINITY);
        fade->setBeginTime(now + 0.4 * static_cast<ui::Float>(i));
        dots_[i]->layer()->addAnimationForKey(fade, kFadeKey);
    }
}

void DotIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    for (auto& dot : dots_) dot->layer()->removeAnimationForKey(kFadeKey);
}

void DotIndicatorView::removeFromSuperview() {
    stopAnimating();
    View::removeFromSuperview();
}

}  // namespace kvr
