#pragma once
// A paged horizontal row of equal pictures (in memory, by address, or a grey filler); a
// tap opens the zooming viewer on the strip's pictures, starting with the tapped one.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/ScrollView.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

namespace kvr {

class ZNSideScrollingImagePicker : public ui::ScrollView {
public:
    // A picture, an address, or anything else (shown as a grey filler).
    using Item = std::variant<std::monostate, std::shared_ptr<ui::Image>, std::string>;
    static std::shared_ptr<ZNSideScrollingImagePicker> initWithFrame(const ui::Rect& frame) {
        return ui::make<ZNSideScrollingImagePicker>(frame);
    }
    void setupWithImageURLArray(const std::vector<Item>& items);
    void setup();
    void tapAction(const std::shared_ptr<ui::ImageView>& tapped);
    double imageViewWidth() const { return imageViewWidth_; }
    double imageHeight() const { return imageHeight_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& imageViewArray() const { return imageViewArray_; }

protected:
    explicit ZNSideScrollingImagePicker(const ui::Rect& frame)
        : ui::ScrollView(frame), imageViewWidth_(0.6 * frame.size.height), imageHeight_(frame.size.height) {}
    void init() override;

private:
    double imageViewWidth_, imageHeight_;
    std::vector<Item> imageArray_;
    std::vector<std::shared_ptr<ui::ImageView>> imageViewArray_;
};

}  // namespace kvr
