/*
 * Shows a still image or steps through a list of images on a repeating timer. startAnimating sets
 * up the timer, each tick moves frame_ on through advanceFrame, and displayedImage turns that
 * state into the one image drawRect paints. setImage feeds the same list when its image carries
 * several frames, and playsImageFrames_ records that the list came from there.
 */
#include "Platform/UI/ImageView.h"

#include "Platform/Foundation/Timer.h"
#include "Platform/UI/GraphicsContext.h"

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::~ImageView() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<ImageView> ImageView::createWithImage(std::shared_ptr<Image> image,
                                                      std::shared_ptr<Image> highlightedImage) {
    Rect frame = image ? Rect(Point{}, image->size()) : Rect();
    auto view = create(frame);
    view->setImage(std::move(image));
    view->setHighlightedImage(std::move(highlightedImage));
    return view;
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    // Setting the image already held changes nothing, so a running animation is not restarted from
    // its first frame.
    if (image == image_) return;
    image_ = std::move(image);
    // An animated image plays its frames on its own, over and over.
    if (image_ && image_->images().size() > 1) {
        playsImageFrames_ = true;
        animationImages_ = image_->images();
        animationDuration_ = image_->duration();
        animationRepeatCount_ = 0;
        startAnimating();
    } else if (playsImageFrames_) {
        // Only frames taken from the previous image are dropped; a list given through
        // setAnimationImages survives a change to a still image.
        playsImageFrames_ = false;
        animationImages_.clear();
        stopAnimating();
    }
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<Image>> images) {
    playsImageFrames_ = false;
    // A running timer goes on with the new list at its old interval, since the step is computed
    // only in startAnimating.
    animationImages_ = std::move(images);
    if (animationImages_.empty()) stopAnimating();
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    if (timer_) timer_->invalidate();
    std::size_t count = animationImages_.size();
    // With no duration set, 15 images take 0.5 s, a step of 1/30 s.
    pf::TimeInterval duration = animationDuration_ > 0 ? animationDuration_ : count / 30.0;
    animating_ = true;
    frame_ = 0;
    // The first image counts as shown before the timer first fires.
    framesShown_ = 1;
    // The callback holds the view weakly, so the timer does not keep it alive.
    std::weak_ptr<ImageView> weak = sharedAs<ImageView>();
    timer_ = pf::Timer::scheduledTimerWithTimeInterval(duration / count, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->advanceFrame();
    });
    setNeedsDisplay();
}

void ImageView::advanceFrame() {
    std::size_t count = animationImages_.size();
    if (count == 0) {
        stopAnimating();
        return;
    }
    // Every image of every repeat is shown for one step, then the animation ends.
    if (animationRepeatCount_ > 0 && framesShown_ >= animationRepeatCount_ * static_cast<long>(count)) {
        // With 3 images and 2 repeats the limit is 6: five ticks raise framesShown_ from 1 to 6,
        // and the sixth stops.
        stopAnimating();
        return;
    }
    frame_ = (frame_ + 1) % count;
    ++framesShown_;
    setNeedsDisplay();
}

void ImageView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    animating_ = false;
    frame_ = 0;
    setNeedsDisplay();
}

std::shared_ptr<Image> ImageView::displayedImage() const {
    // The range check covers a list replaced by a shorter one between ticks; until the next tick
    // wraps frame_, the still image shows.
    if (animating_ && frame_ < animationImages_.size()) return animationImages_[frame_];
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

Size ImageView::intrinsicContentSize() const {
    if (!image_) return {ViewNoIntrinsicMetric, ViewNoIntrinsicMetric};
    return image_->size();
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

void ImageView::drawRect(GraphicsContext& ctx, const Rect&) {
    auto img = displayedImage();
    if (!img) return;
    Rect target = img->isResizable() ? bounds() : contentRectForMode(contentMode(), img->size(), bounds());
    std::optional<Color> tint;
    if (img->renderingMode() == ImageRenderingMode::AlwaysTemplate) tint = tintColor();
    ctx.drawImageInRect(*img, target, tint);
}

void ImageView::removeFromSuperview() {
    // The list is kept, so startAnimating can later play it from the first image.
    stopAnimating();
    View::removeFromSuperview();
}

}  // namespace ui
