#pragma once
// A form row of a name label and a plain text field, with a hidden right arrow and a
// bottom separator.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
class TextField;
}  // namespace ui

namespace kvr {

class RVNameValueView : public ui::View {
public:
    static std::shared_ptr<RVNameValueView> initWithFrameLabelSize(const ui::Rect& frame, ui::Size labelSize);

    ui::Size pLabelSize() const { return pLabelSize_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::TextField>& valueTextField() const { return valueTextField_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    // A shown arrow takes 35 points off the text field.
    void setArrowImageView(std::shared_ptr<ui::ImageView> view);

protected:
    explicit RVNameValueView(const ui::Rect& frame) : View(frame) {}

private:
    ui::Size pLabelSize_{0, 0};
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::TextField> valueTextField_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::ImageView> arrowImageView_;
};

}  // namespace kvr
