/*
 * Builds a square tip centred on a button and fills it with a direction icon, a title and a pair
 * of times. The subviews are created once in init and stay in place; afterwards the tip is only
 * shown, refilled and hidden. Both init and the setter end in showContent, which composes the
 * bottom line from the two stored strings, so these must be stored before it runs.
 */
#include "TAVCourse/Replay/PlayerPanButton.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace kvr {

void PlayerPanButton::init() {
    Button::init();
    container_ = ui::View::create();
    container_->setBackgroundColor(ui::Color::rgb255(220, 224, 229, 0.9));
    container_->layer()->setCornerRadius(10);
    container_->setClipsToBounds(true);
    container_->setHidden(true);
    // The tip lies on top of the button, so it takes no touches itself; a pan that crosses it
    // still reaches the button.
    container_->setUserInteractionEnabled(false);
    addSubview(container_);
    labelTitle_ = ui::Label::create();
    labelTitle_->setFont(ui::Font::boldSystemFontOfSize(15));
    labelTitle_->setTextColor(ui::Color::rgb255(100, 101, 102));
    labelTitle_->setText("快进");
    container_->addSubview(labelTitle_);
    imageViewLogo_ = ui::ImageView::create();
    imageViewLogo_->setImage(BaseHelper::themeImageWithImageName("playerForward"));
    container_->addSubview(imageViewLogo_);
    labelContent_ = ui::Label::create();
    labelContent_->setFont(ui::Font::systemFontOfSize(16));
    labelContent_->setTextColor(ui::Color::rgb255(143, 153, 163));
    labelContent_->setTextAlignment(ui::TextAlignment::Center);
    // The label's width is fixed below at 155 - 20 = 135 points, so a long pair of times shrinks
    // its font to fit.
    labelContent_->setAdjustsFontSizeToFitWidth(true);
    container_->addSubview(labelContent_);
    // The casts give the braced list a single element type, without which it could not be deduced.
    // Turning the mask off keeps automatic frame constraints from conflicting with the ones
    // activated next.
    for (auto& view : {container_, std::static_pointer_cast<ui::View>(labelTitle_),
                       std::static_pointer_cast<ui::View>(imageViewLogo_),
                       std::static_pointer_cast<ui::View>(labelContent_)})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Activated only after the addSubview calls, because constraints between views need a common
    // ancestor.
    ui::LayoutConstraint::activateConstraints({
        container_->centerXAnchor().constraintEqualToAnchor(centerXAnchor()),
        container_->centerYAnchor().constraintEqualToAnchor(centerYAnchor()),
        container_->widthAnchor().constraintEqualToConstant(kTipSide),
        container_->heightAnchor().constraintEqualToConstant(kTipSide),
        labelTitle_->centerXAnchor().constraintEqualToAnchor(container_->centerXAnchor()),
        labelTitle_->topAnchor().constraintEqualToAnchorConstant(container_->topAnchor(), 15),
        imageViewLogo_->centerXAnchor().constraintEqualToAnchor(container_->centerXAnchor()),
        imageViewLogo_->centerYAnchor().constraintEqualToAnchor(container_->centerYAnchor()),
        imageViewLogo_->widthAnchor().constraintEqualToConstant(kTipSide / 2),
        imageViewLogo_->heightAnchor().constraintEqualToConstant(kTipSide / 2),
        labelContent_->centerXAnchor().constraintEqualToAnchor(container_->centerXAnchor()),
        labelContent_->bottomAnchor().constraintEqualToAnchorConstant(container_->bottomAnchor(), -15),
        labelContent_->widthAnchor().constraintEqualToConstant(kTipSide - 20),
    });
    // Puts the default "00:00/00:00" into the label while the tip is still hidden.
    showContent();
}

void PlayerPanButton::setTipsWithTypeAndLeftContentAndRightContent(int type, const std::string& left,
                                                                  const std::string& right) {
    container_->setHidden(false);
    if (type == 0) {
        imageViewLogo_->setImage(BaseHelper::themeImageWithImageName("playerForward"));
        labelTitle_->setText("快进");
    } else if (type == 1) {
        imageViewLogo_->setImage(BaseHelper::themeImageWithImageName("playerBack"));
        labelTitle_->setText("快退");
    }
    // Stored for every type, so an unlisted type still updates the times.
    leftContent_ = left;
    rightContent_ = right;
    showContent();
}

// Reads the theme colour on each call, so a changed theme shows from the next update on.
void PlayerPanButton::showContent() {
    // The target in the theme colour, "/total" in the label's own.
    ui::MutableAttributedString text(leftContent_ + "/" + rightContent_,
                                     ui::TextAttributes{.font = labelContent_->font(),
                                                        .foregroundColor = ui::Color::rgb255(143, 153, 163)});
    ui::TextAttributes theme;
    theme.foregroundColor = ThemeColorHelper::currentThemeColor();
    // The range counts UTF-16 units while size() counts bytes, hence the conversion. For "01:05"
    // and "45:00" it covers units 0 to 4, and the slash at 5 keeps the grey.
    text.addAttributesRange(theme, ui::TextRange{0, pf::Text::utf16IndexForUTF8Offset(leftContent_, leftContent_.size())});
    labelContent_->setAttributedText(text);
}

// Hides the tip alone: the button stays in place, and the last icon, title and times are kept.
void PlayerPanButton::hideTips() { container_->setHidden(true); }

}  // namespace kvr
