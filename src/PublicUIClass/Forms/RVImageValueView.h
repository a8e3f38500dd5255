#pragma once
// A form row: a leading icon and a ClearButtonTextField, bordered, or borderless with a
// bottom line. The variant without an icon keeps an empty image view as the gap.

#include <memory>
#include <optional>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

namespace ui {
class ImageView;
}

namespace kvr {

class ClearButtonTextField;

class RVImageValueView : public ui::View {
public:
    // Bordered, with an icon.
    static std::shared_ptr<RVImageValueView> initWithFrameImgSize(const ui::Rect& frame, ui::Size imgSize);
    // Bordered, with an icon; the field narrowed by twice the margin.
    static std::shared_ptr<RVImageValueView> initWithFrameImageSizeStartingPositionX(const ui::Rect& frame,
                                                                                     ui::Size imageSize,
                                                                                     ui::Float startingPositionX);
    // Bordered, no icon: a gap of that width before the field.
    static std::shared_ptr<RVImageValueView> initWithFrameSeparationDistance(const ui::Rect& frame,
                                                                             ui::Float separationDistance);
    // Borderless, with an icon and (when asked) a line just below the row's bottom edge.
    static std::shared_ptr<RVImageValueView> initWithFrameImageSizeNeedBottomLine(const ui::Rect& frame,
                                                                                  ui::Size imageSize,
                                                                                  bool needBottomLine);

    ui::Size pImgViewSize() const { return pImgViewSize_; }
    const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
    void setIconImgView(std::shared_ptr<ui::ImageView> view) { iconImgView_ = std::move(view); }
    const std::shared_ptr<ClearButtonTextField>& valueTextField() const { return valueTextField_; }
    void setValueTextField(std::shared_ptr<ClearButtonTextField> field) { valueTextField_ = std::move(field); }
    const std::optional<ui::Color>& fillBorderColor() const { return fillBorderColor_; }
    // Also the row's border colour.
    void setFillBorderColor(const ui::Color& color);
    const std::optional<ui::Color>& lineColor() const { return lineColor_; }
    // Also the bottom line's background.
    void setLineColor(const ui::Color& color);
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    void setLineView(std::shared_ptr<ui::View> view) { lineView_ = std::move(view); }

protected:
    explicit RVImageValueView(const ui::Rect& frame) : View(frame) {}

private:
    void styleBordered();
    // Adds the icon view and the field, in that order.
    void addIconAndField(const ui::Rect& iconFrame, const ui::Rect& fieldFrame);

    ui::Size pImgViewSize_{0, 0};
    std::shared_ptr<ui::ImageView> iconImgView_;
    std::shared_ptr<ClearButtonTextField> valueTextField_;
    std::optional<ui::Color> fillBorderColor_;
    std::optional<ui::Color> lineColor_;
    std::shared_ptr<ui::View> lineView_;
};

}  // namespace kvr
