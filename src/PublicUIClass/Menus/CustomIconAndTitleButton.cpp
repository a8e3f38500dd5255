/*
 * Lays out a label and an image view side by side in a content view held at the button's centre,
 * and keeps the two in one colour. init builds the views and constraints once; the setters then
 * swap the text or image and ask for a new layout. The optional titleBaseColor_ links them:
 * setting it recolours the image already shown, and the icon setters read it to tint the images
 * that come later.
 */
#include "PublicUIClass/Menus/CustomIconAndTitleButton.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {
constexpr double kHeight = 40, kSpacing = 8, kPadding = 2;
}  // namespace

void CustomIconAndTitleButton::init() {
    ui::Button::init();
    customContentView_ = ui::View::create();
    customContentView_->setBackgroundColor(ui::Color::whiteColor());
    // The content view covers the middle of the button, so it must let touches through; otherwise
    // a tap on the title would not reach the button itself.
    customContentView_->setUserInteractionEnabled(false);
    customContentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(customContentView_);

    btnTitleLabel_ = ui::Label::create();
    btnTitleLabel_->setFont(ui::Font::systemFontOfSize(ui::Screen::mainScreen().isPad() ? 14 : 13));
    btnTitleLabel_->setTextColor(ui::Color::whiteColor());
    btnTitleLabel_->setUserInteractionEnabled(false);
    btnTitleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    customContentView_->addSubview(btnTitleLabel_);

    displayIconImageView_ = ui::ImageView::create();
    displayIconImageView_->setUserInteractionEnabled(false);
    displayIconImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    customContentView_->addSubview(displayIconImageView_);

    std::map<std::string, std::shared_ptr<ui::View>> views{
        {"_btnTitleLabel", btnTitleLabel_}, {"_displayIconImageView", displayIconImageView_},
        {"_customContentView", customContentView_}};
    std::map<std::string, double> metrics{{"height", kHeight}, {"spacing", kSpacing}, {"padding", kPadding}};
    // The content view gets its width from this row: 2 + title + at least 8 + icon + 2. A title 50
    // wide and an icon 10 wide make it at least 72.
    auto row = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "|-(padding)-[_btnTitleLabel]-(>=spacing)-[_displayIconImageView]-(padding)-|", 0, metrics, views);
    auto tall = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "V:[_customContentView(>=height)]", 0, metrics, views);
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all = row;
    all.insert(all.end(), tall.begin(), tall.end());
    all.push_back(btnTitleLabel_->centerYAnchor().constraintEqualToAnchor(customContentView_->centerYAnchor()));
    all.push_back(
        displayIconImageView_->centerYAnchor().constraintEqualToAnchor(customContentView_->centerYAnchor()));
    all.push_back(customContentView_->centerXAnchor().constraintEqualToAnchor(centerXAnchor()));
    all.push_back(customContentView_->centerYAnchor().constraintEqualToAnchor(centerYAnchor()));
    // Activated last, because a constraint between two views needs them to share an ancestor,
    // which the addSubview calls have set up by now.
    ui::LayoutConstraint::activateConstraints(all);
}

void CustomIconAndTitleButton::setBaseTitle(const std::string& title) {
    baseTitle_ = title;
    btnTitleLabel_->setText(title);
    btnTitleLabel_->invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void CustomIconAndTitleButton::setTitleBaseColor(const ui::Color& color) {
    titleBaseColor_ = color;
    btnTitleLabel_->setTextColor(color);
    // Recolours whatever image the view holds now, whichever setter put it there.
    displayIconImage_ = UIImageCategory::changeImageColor(displayIconImageView_->image(), color);
    displayIconImageView_->setImage(displayIconImage_);
}

void CustomIconAndTitleButton::setDisplayIconName(const std::string& name) {
    displayIconName_ = name;
    auto image = BaseHelper::themeImageWithImageName(name);
    // Until a title colour is set, the theme image keeps its own colours.
    if (titleBaseColor_) image = UIImageCategory::changeImageColor(image, titleBaseColor_);
    displayIconImageView_->setImage(image);
    displayIconImageView_->invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void CustomIconAndTitleButton::setDisplayIconImage(const std::shared_ptr<ui::Image>& image) {
    displayIconImage_ = titleBaseColor_ ? UIImageCategory::changeImageColor(image, titleBaseColor_) : image;
    displayIconImageView_->setImage(displayIconImage_);
    // The new icon may differ in size, so the old intrinsic size is dropped before the row is
    // measured again.
    displayIconImageView_->invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void CustomIconAndTitleButton::changeButtonStatusWithtransformAngle(double angle) {
    // The block holds the image view weakly, so a running animation does not prolong its life.
    std::weak_ptr<ui::ImageView> arrow = displayIconImageView_;
    ui::View::animateWithDurationAnimations(0.5, [arrow, angle] {
        if (auto a = arrow.lock()) a->setTransform(ui::AffineTransform::makeRotation(angle));
    });
}

}  // namespace kvr
