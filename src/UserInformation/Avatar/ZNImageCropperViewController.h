#pragma once
// Moves and zooms a photo under a fixed square; "确定" hands the square's part of the
// photo, at the photo's own resolution, to the edit block and closes the screen. The
// back item closes it without a result.

#include <functional>
#include <memory>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
class Image;
class ImageView;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class View;
}  // namespace ui

namespace kvr {

class ZNImageCropperViewController : public BaseViewController {
public:
    using EditBlock = std::function<void(const std::shared_ptr<ui::Image>& cropped)>;
    static constexpr double kSpringBackDuration = 0.3;

    // The square is fixed from the screen's size now; nullptr without a picture.
    static std::shared_ptr<ZNImageCropperViewController> initWithImageLimitScaleRatio(std::shared_ptr<ui::Image> image,
                                                                                      long limit);

    KVR_CLASS_NAME(ZNImageCropperViewController)

    void setEditBlock(EditBlock block) { editBlock_ = std::move(block); }
    const std::shared_ptr<ui::Image>& originalImage() const { return originalImage_; }
    double limitRatio() const { return limitRatio_; }
    ui::Rect cropFrame() const { return cropFrame_; }
    ui::Rect oldFrame() const { return oldFrame_; }
    ui::Rect largeFrame() const { return largeFrame_; }
    ui::Rect latestFrame() const { return latestFrame_; }
    const std::shared_ptr<ui::ImageView>& showImgView() const { return showImgView_; }
    const std::shared_ptr<ui::View>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::View>& ratioView() const { return ratioView_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }

    void viewDidLoad() override;
    bool shouldAutorotate() const override { return false; }

    void submitAction();
    void pinchView(ui::PinchGestureRecognizer& recognizer);
    void panView(ui::PanGestureRecognizer& recognizer);
    ui::Rect handleScaleOverflow(ui::Rect frame) const;
    ui::Rect handleBorderOverflow(ui::Rect frame) const;
    std::shared_ptr<ui::Image> getSubImage() const;
    // The bar with "确定" at the foot of both editing screens.
    static std::shared_ptr<ui::View> submitToolbar(const ui::Rect& bounds, std::function<void()> action);
    // Decoded pictures are already upright here (orientation is applied when decoding).
    static std::shared_ptr<ui::Image> fixOrientation(std::shared_ptr<ui::Image> image) { return image; }

protected:
    ZNImageCropperViewController() = default;

private:
    void initView();
    void overlayClipping();
    // Takes the frame in an animation, transform undone, and keeps it as the latest.
    void settleImageAt(ui::Rect frame);

    EditBlock editBlock_;
    std::shared_ptr<ui::Image> originalImage_;
    double limitRatio_ = 1;
    ui::Rect cropFrame_, oldFrame_, largeFrame_, latestFrame_;
    std::shared_ptr<ui::ImageView> showImgView_;
    std::shared_ptr<ui::View> overlayView_, ratioView_, toolbar_;
    std::shared_ptr<ui::Button> submitButton_;
};

}  // namespace kvr
