#pragma once
// A photo fitted into the view (never larger than its largest size) under a square crop
// frame that the finger moves over the photo; the frame keeps its size when scaling is
// forbidden. croppedImage() cuts the frame's part out of the photo at its own resolution.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Image;
class ImageView;
class PanGestureRecognizer;
}  // namespace ui

namespace kvr {

class ImageCropView : public ui::View {
public:
    static std::shared_ptr<ImageCropView> create(const ui::Rect& frame, std::shared_ptr<ui::Image> image,
                                                 ui::Size largestSize) {
        return ui::make<ImageCropView>(frame, std::move(image), largestSize);
    }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::View>& cropFrameView() const { return cropFrameView_; }
    bool forbidsScaling() const { return forbidScale_; }
    void setForbidsScaling(bool forbid) { forbidScale_ = forbid; }
    // The crop frame in this view's coordinates.
    ui::Rect cropRect() const;
    std::shared_ptr<ui::Image> croppedImage() const;

    void layoutSubviews() override;

protected:
    ImageCropView(const ui::Rect& frame, std::shared_ptr<ui::Image> image, ui::Size largestSize)
        : ui::View(frame), image_(std::move(image)), largest_(largestSize) {}
    void init() override;

private:
    void pan(ui::PanGestureRecognizer& recognizer);

    std::shared_ptr<ui::Image> image_;
    ui::Size largest_;
    bool forbidScale_ = false;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::View> cropFrameView_;
    ui::Point cropCentre_{-1, -1};  // in the image view's coordinates; negative: centred
};

}  // namespace kvr
