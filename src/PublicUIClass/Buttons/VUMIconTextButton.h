#pragma once
// A bordered button with an icon on the left, a title and an optional subtitle, whose
// border, texts and icon show the theme colour, and light grey while pressed or disabled.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Button.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class VUMIconTextButton : public ui::Button {
public:
    static std::shared_ptr<VUMIconTextButton> initWithFrameTitleSubTitle(const ui::Rect& frame, std::string title,
                                                                        std::string subTitle);

    std::shared_ptr<ui::ImageView> iconImgView;
    std::shared_ptr<ui::Label> topTitleLabel;
    // None without a subtitle.
    std::shared_ptr<ui::Label> subTitleLabel;

    const std::optional<ui::Color>& themeColor() const { return themeColor_; }
    void setThemeColor(const ui::Color& colour);
    // Shows the icon and tints it for both looks.
    void setIconImage(std::shared_ptr<ui::Image> image);

    // Every handled touch event flips the pressed look.
    void click();
    // The pressed look; the control's own selected state is left alone.
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;
    void setCenterForOnlyTopTitle();
    bool isPressedLook() const { return selectedFlag_; }

protected:
    VUMIconTextButton(const ui::Rect& frame, std::string title, std::string subTitle)
        : Button(frame, ui::ButtonType::Custom), title_(std::move(title)), subTitle_(std::move(subTitle)) {}

private:
    void initUI(const ui::Rect& rect);
    // Tints the icon's picture again when it is not one of the two tinted copies.
    void refreshTintedIcons();
    void applyLook(bool pressed);

    std::string title_, subTitle_;
    std::optional<ui::Color> themeColor_;
    bool selectedFlag_ = false;
    std::shared_ptr<ui::Image> sourceImage_, normalImage_, selectedImage_;
    ui::Color selectedColor_ = ui::Color::lightGray();
};

}  // namespace kvr
