#pragma once
// One header of the pull-down filter bar: a title followed by a small arrow, the pair
// centred in the button; the arrow turns (absolutely) when the header's list opens or closes.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Button.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CustomIconAndTitleButton : public ui::Button {
public:
    static std::shared_ptr<CustomIconAndTitleButton> create() { return ui::make<CustomIconAndTitleButton>(); }

    const std::string& baseTitle() const { return baseTitle_; }
    void setBaseTitle(const std::string& title);
    // Also the tint of the arrow.
    const std::optional<ui::Color>& titleBaseColor() const { return titleBaseColor_; }
    void setTitleBaseColor(const ui::Color& color);
    const std::string& displayIconName() const { return displayIconName_; }
    // A theme image, tinted with the title colour once one is set.
    void setDisplayIconName(const std::string& name);
    const std::shared_ptr<ui::Image>& displayIconImage() const { return displayIconImage_; }
    void setDisplayIconImage(const std::shared_ptr<ui::Image>& image);

    // A 0.5 s turn of the arrow to `angle` radians (not added to the current turn).
    void changeButtonStatusWithtransformAngle(double angle);

    const std::shared_ptr<ui::Label>& btnTitleLabel() const { return btnTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& displayIconImageView() const { return displayIconImageView_; }
    const std::shared_ptr<ui::View>& customContentView() const { return customContentView_; }

protected:
    CustomIconAndTitleButton() : ui::Button(ui::Rect{}, ui::ButtonType::Custom) {}
    void init() override;

private:
    std::string baseTitle_;
    std::optional<ui::Color> titleBaseColor_;
    std::string displayIconName_;
    std::shared_ptr<ui::Image> displayIconImage_;
    std::shared_ptr<ui::Label> btnTitleLabel_;
    std::shared_ptr<ui::ImageView> displayIconImageView_;
    std::shared_ptr<ui::View> customContentView_;
};

}  // namespace kvr
