#include "Platform/UI/ProgressView.h"

#include <algorithm>

#include "Platform/UI/ImageView.h"

namespace ui {

ProgressView::ProgressView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

void ProgressView::init() {
    View::init();
    auto fill = ImageView::create();
    fill->setUserInteractionEnabled(false);
    fill_ = fill;
    addSubview(fill_);
    fill_->setFrame(fillRectFor(progress_));
    updateLooks();
}

std::shared_ptr<ProgressView> ProgressView::initWithProgressViewStyle(ProgressViewStyle style) {
    auto view = create(Rect(0, 0, 0, 2));
    view->setProgressViewStyle(style);
    return view;
}

void ProgressView::setFrame(const Rect& frame) {
    // The default style is always 2 points high, as on the phone.
    Rect f = frame;
    if (style_ == ProgressViewStyle::Default) f.size.height = 2;
    View::setFrame(f);
    setNeedsLayout();
}

void ProgressView::setProgressViewStyle(ProgressViewStyle style) {
    style_ = style;
    updateLooks();
}

Rect ProgressView::fillRectFor(float progress) const {
    Rect b = bounds();
    return Rect(0, 0, b.size.width * progress, b.size.height);
}

Rect ProgressView::fillFrame() const {
    auto s = fill_->layer()->presentationState();
    return Rect(s.position.x - s.bounds.size.width * s.anchorPoint.x,
                s.position.y - s.bounds.size.height * s.anchorPoint.y, s.bounds.size.width, s.bounds.size.height);
}

void ProgressView::setProgressAnimated(float progress, bool animated) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    Rect target = fillRectFor(progress_);
    if (animated)
        View::animateWithDurationAnimations(0.25, [this, target] { fill_->setFrame(target); });
    else
        View::performWithoutAnimation([this, target] { fill_->setFrame(target); });
}

void ProgressView::layoutSubviews() {
    View::layoutSubviews();
    fill_->setFrame(fillRectFor(progress_));
}

void ProgressView::setProgressTintColor(std::optional<Color> c) {
    progressTint_ = c;
    updateLooks();
}

void ProgressView::setTrackTintColor(std::optional<Color> c) {
    trackTint_ = c;
    updateLooks();
}

void ProgressView::setProgressImage(std::shared_ptr<Image> image) {
    progressImage_ = std::move(image);
    updateLooks();
}

void ProgressView::setTrackImage(std::shared_ptr<Image> image) {
    trackImage_ = std::move(image);
    updateLooks();
}

void ProgressView::updateLooks() {
    if (!fill_) return;
    auto fill = std::static_pointer_cast<ImageView>(fill_);
    fill->setImage(progressImage_);
    fill->setBackgroundColor(progressImage_ ? std::nullopt : std::optional<Color>(progressTint_.value_or(tintColor())));
    if (trackImage_) {
        setBackgroundColor(std::nullopt);
        setBackgroundPatternImage(trackImage_);
    } else {
        setBackgroundPatternImage(nullptr);
        Color fallback = style_ == ProgressViewStyle::Bar ? Color::clear() : Color::white(0.72);
        setBackgroundColor(trackTint_.value_or(fallback));
    }
}

}  // namespace ui
