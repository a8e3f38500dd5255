/*
 * Fits a photo into the view, keeps a square frame within it and cuts that square out of the
 * bitmap. A drag is remembered only as cropCentre_; cropRect() turns it into a clamped square that
 * layout, dragging and cutting all use. Layout has to place the image view first, since the crop
 * is measured from its frame.
 */
#include "UserInformation/Avatar/ImageCropView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PanGestureRecognizer.h"

namespace kvr {

void ImageCropView::init() {
    ui::View::init();
    imageView_ = ui::ImageView::create();
    imageView_->setImage(image_);
    addSubview(imageView_);
    cropFrameView_ = ui::View::create();
    cropFrameView_->layer()->setBorderColor(ui::Color::whiteColor());
    cropFrameView_->layer()->setBorderWidth(1);
    cropFrameView_->setUserInteractionEnabled(false);
    addSubview(cropFrameView_);
    std::weak_ptr<ImageCropView> weak = sharedAs<ImageCropView>();
    addGestureRecognizer(ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
        if (auto self = weak.lock()) self->pan(static_cast<ui::PanGestureRecognizer&>(r));
    }));
}

void ImageCropView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!image_) return;
    const ui::Size b = bounds().size;
    const ui::Size picture = image_->size();
    // The smallest of the four ratios satisfies both limits in both directions. A 400x200 photo
    // with a largest size of 300x300 in a 320x480 view gets 0.75, so it is shown at 300x150 from
    // (10, 165). The ratio may exceed 1, which enlarges a small photo.
    const ui::Float fit = std::min({largest_.width / picture.width, largest_.height / picture.height,
                                    b.width / picture.width, b.height / picture.height});
    const ui::Size shown{picture.width * fit, picture.height * fit};
    imageView_->setFrame({(b.width - shown.width) / 2, (b.height - shown.height) / 2, shown.width, shown.height});
    cropFrameView_->setFrame(cropRect());
}

ui::Rect ImageCropView::cropRect() const {
    const ui::Rect shown = imageView_->frame();
    // The side is the shorter shown edge, so the frame can move only along the longer one. For a
    // photo shown at 300x150 the centre's x stays within 75 to 225 and its y is held at 75.
    const ui::Float side = std::min(shown.size.width, shown.size.height);
    ui::Point centre = cropCentre_.x < 0 ? ui::Point{shown.size.width / 2, shown.size.height / 2} : cropCentre_;
    centre.x = std::clamp(centre.x, side / 2, shown.size.width - side / 2);
    centre.y = std::clamp(centre.y, side / 2, shown.size.height - side / 2);
    return {shown.origin.x + centre.x - side / 2, shown.origin.y + centre.y - side / 2, side, side};
}

void ImageCropView::pan(ui::PanGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    if (state != ui::GestureRecognizerState::Began && state != ui::GestureRecognizerState::Changed) return;
    const ui::Rect shown = imageView_->frame();
    const ui::Rect crop = cropRect();
    const ui::Point t = recognizer.translationInView(this);
    cropCentre_ = {crop.midX() - shown.origin.x + t.x, crop.midY() - shown.origin.y + t.y};
    // The translation adds up over a gesture; without this reset, earlier movement would be
    // counted again.
    recognizer.setTranslationInView({0, 0}, this);
    // The clamped centre is stored back. Otherwise a drag beyond the edge would pile up, and the
    // finger would have to undo it before the frame moved again.
    cropCentre_ = {cropRect().midX() - shown.origin.x, cropRect().midY() - shown.origin.y};
    cropFrameView_->setFrame(cropRect());
}

std::shared_ptr<ui::Image> ImageCropView::croppedImage() const {
    if (!image_) return nullptr;
    const ui::Rect shown = imageView_->frame();
    // Before the first layout the width can be zero, and it is the divisor below.
    if (shown.size.width <= 0) return nullptr;
    const ui::Rect crop = cropRect();
    // Bitmap pixels per shown point. Width alone is enough because the fit keeps the proportions:
    // 1200 pixels shown over 300 points give 4, so a 150-point square cuts 600 pixels.
    const ui::Float k = image_->pixelWidth() / shown.size.width;
    ui::Rect pixels{std::round((crop.minX() - shown.minX()) * k), std::round((crop.minY() - shown.minY()) * k),
                    std::round(crop.size.width * k), std::round(crop.size.height * k)};
    // Rounding position and size separately can pass the bitmap's edge by a pixel; the
    // intersection trims that.
    pixels = pixels.intersection({0, 0, static_cast<ui::Float>(image_->pixelWidth()),
                                  static_cast<ui::Float>(image_->pixelHeight())});
    auto cut = image_->croppedToPixelRect(pixels);
    return cut ? cut->withScale(1) : nullptr;
}

}  // namespace kvr
