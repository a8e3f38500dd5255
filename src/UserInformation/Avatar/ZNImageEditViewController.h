#pragma once
// The simpler avatar editor: the photo in an image crop view whose square frame the user
// moves; "确定" hands the frame's part to the result block and closes the screen, the back
// item closes it without a result.

#include <functional>
#include <memory>

#include "Base/Screens/BaseViewController.h"

namespace ui {
class Image;
}

namespace kvr {

class ImageCropView;

class ZNImageEditViewController : public BaseViewController {
public:
    using ResultBlock = std::function<void(const std::shared_ptr<ui::Image>& cropped)>;
    static constexpr ui::Size kLargestSize{1024, 600};

    static std::shared_ptr<ZNImageEditViewController> initWithRultBlock(ResultBlock block) {
        auto screen = ui::make<ZNImageEditViewController>();
        screen->resultBlock_ = std::move(block);
        return screen;
    }

    KVR_CLASS_NAME(ZNImageEditViewController)

    const std::shared_ptr<ui::Image>& editImage() const { return editImage_; }
    // Set before the screen loads.
    void setEditImage(std::shared_ptr<ui::Image> image) { editImage_ = std::move(image); }
    const std::shared_ptr<ImageCropView>& imageCropper() const { return imageCropper_; }

    void viewDidLoad() override;
    void submitAction();

protected:
    ZNImageEditViewController() = default;

private:
    ResultBlock resultBlock_;
    std::shared_ptr<ui::Image> editImage_;
    std::shared_ptr<ImageCropView> imageCropper_;
};

}  // namespace kvr
