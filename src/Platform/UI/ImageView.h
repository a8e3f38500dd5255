#pragma once
// A view showing an image (or its highlighted one) fitted by the content mode, and frame
// animations over a list of images on pf::Clock timers.

#include <memory>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

namespace pf {
class Timer;
}

namespace ui {

class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const Rect& frame = {}) { return make<ImageView>(frame); }
    // Sized to the image.
    static std::shared_ptr<ImageView> createWithImage(std::shared_ptr<Image> image,
                                                      std::shared_ptr<Image> highlightedImage = nullptr);
    ~ImageView() override;

    std::shared_ptr<Image> image() const { return image_; }
    // An animated image (Image::images) starts playing its frames, repeating.
    void setImage(std::shared_ptr<Image> image);
    std::shared_ptr<Image> highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);

    const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<Image>> images);
    // 0: one thirtieth of a second per image.
    pf::TimeInterval animationDuration() const { return animationDuration_; }
    void setAnimationDuration(pf::TimeInterval d) { animationDuration_ = d; }
    // 0: repeat until stopped.
    long animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(long n) { animationRepeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Index into animationImages of the frame on show while animating.
    std::size_t currentAnimationFrame() const { return frame_; }

    // What is drawn now: the animation frame, the highlighted image, or the image.
    std::shared_ptr<Image> displayedImage() const;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void removeFromSuperview() override;

protected:
    explicit ImageView(const Rect& frame);

private:
    void advanceFrame();
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<Image>> animationImages_;
    pf::TimeInterval animationDuration_ = 0;
    long animationRepeatCount_ = 0;
    bool animating_ = false;
    bool playsImageFrames_ = false;  // the frames are those of an animated image_
    std::size_t frame_ = 0;
    long framesShown_ = 0;
    std::shared_ptr<pf::Timer> timer_;
};

}  // namespace ui
