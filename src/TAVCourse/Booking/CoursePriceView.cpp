/*
 * Lays out and fills one row with a course's price, its struck-out original price, a separator and
 * the coins. setUpUI creates the views hidden, chains each to the right edge of the one before it
 * and applies the colours of the chosen style. A model update then sets texts and fonts and
 * decides which views are seen. Updates rely on the labels, the fonts and the adjustable gap made
 * during set-up, and do nothing before it.
 */
#include "TAVCourse/Booking/CoursePriceView.h"

#include <cmath>
#include <limits>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "BaseDatas/Model/CourseOTMDetailModel.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

ui::Color coursePriceHex(const char* hex) { return UIColorCategory::colorWithHexadecimal(hex); }

}  // namespace

std::shared_ptr<CoursePriceView> CoursePriceView::initWithFrameStyle(const ui::Rect& frame, std::uint64_t style) {
    return ui::make<CoursePriceView>(frame, style);
}

// Only the price size depends on the flag, 21 or 18. The fonts are just stored here, so labels
// already on screen change at the next model update.
void CoursePriceView::setCourseStyleFont(bool large) {
    fontFree_ = ui::Font::systemFontOfSize(16);
    fontPriceIcon_ = ui::Font::systemFontOfSize(15);
    fontPrice_ = ui::Font::systemFontOfSize(large ? 21 : 18);
    fontPriceOrigin_ = ui::Font::systemFontOfSize(12);
}

void CoursePriceView::setUpUI() {
    setCourseStyleFont(true);
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints;
    // Each view starts hidden, so the row stays blank until a model arrives. Constraints are
    // collected and activated together at the end, when all the views share this parent;
    // activating one between views without a common ancestor is an error.
    auto place = [&](const std::shared_ptr<ui::View>& view) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        view->setHidden(true);
        addSubview(view);
        constraints.push_back(view->centerYAnchor().constraintEqualToAnchor(centerYAnchor()));
    };
    priceLabel_ = ui::Label::create();
    place(priceLabel_);
    constraints.push_back(priceLabel_->leftAnchor().constraintEqualToAnchorConstant(leftAnchor(), 10));

    originPriceLabel_ = ui::Label::create();
    originPriceLabel_->setTextAlignment(ui::TextAlignment::Left);
    place(originPriceLabel_);
    // Kept as a member because model updates change this gap.
    originPriceLeft_ = originPriceLabel_->leftAnchor().constraintEqualToAnchorConstant(priceLabel_->rightAnchor(), 6);
    constraints.push_back(originPriceLeft_);

    verticalLineView_ = ui::View::create();
    place(verticalLineView_);
    constraints.push_back(verticalLineView_->leftAnchor().constraintEqualToAnchorConstant(originPriceLabel_->rightAnchor(), 6));
    constraints.push_back(verticalLineView_->widthAnchor().constraintEqualToConstant(1));
    constraints.push_back(verticalLineView_->heightAnchor().constraintEqualToConstant(15));

    coinIconImgView_ = ui::ImageView::create();
    coinIconImgView_->setImage(BaseHelper::themeImageWithImageName("coinIcon"));
    place(coinIconImgView_);
    constraints.push_back(coinIconImgView_->leftAnchor().constraintEqualToAnchorConstant(verticalLineView_->rightAnchor(), 6));

    coinsLabel_ = ui::Label::create();
    coinsLabel_->setTextAlignment(ui::TextAlignment::Left);
    coinsLabel_->setFont(ui::Font::systemFontOfSize(21));
    coinsLabel_->setTextColor(ThemeColorHelper::currentThemeColor());
    place(coinsLabel_);
    constraints.push_back(coinsLabel_->leftAnchor().constraintEqualToAnchorConstant(coinIconImgView_->rightAnchor(), 4));
    // An upper limit, not a fixed edge: the coins label may end anywhere up to 20 short of the
    // right side, so a short row is not stretched.
    constraints.push_back(coinsLabel_->rightAnchor().constraintLessThanOrEqualToAnchorConstant(rightAnchor(), -20));
    ui::LayoutConstraint::activateConstraints(constraints);

    // Any style value other than the series one gets the special look.
    if (style_ == kSeriesCourseStyle)
        seriesCourseStyle();
    else
        SpecialCourseStyle();
}

void CoursePriceView::seriesCourseStyle() {
    // On a pad the series row lets its parent's background show through; elsewhere it is white.
    setBackgroundColor(isPadDevice() ? ui::Color::clear() : ui::Color::whiteColor());
    if (originPriceLabel_) originPriceLabel_->setTextColor(coursePriceHex("bbbbbb"));
    if (verticalLineView_) verticalLineView_->setBackgroundColor(coursePriceHex("dddddd"));
}

void CoursePriceView::SpecialCourseStyle() {
    setBackgroundColor(isPadDevice() ? ThemeColorHelper::baseBackgroundColor() : coursePriceHex("f5f5f5"));
    if (originPriceLabel_) originPriceLabel_->setTextColor(coursePriceHex("b4b4b4"));
    if (verticalLineView_) verticalLineView_->setBackgroundColor(coursePriceHex("dddddd"));
}

// Replaces the style's background. The two style methods set the background as well, so calling
// one of them afterwards would undo this.
void CoursePriceView::setRebuildBackgroundColor(const ui::Color& color) {
    rebuildBackgroundColor_ = color;
    setBackgroundColor(color);
}

// Gives 6 or 0 after set-up, depending on the last model, and 0 before the constraint exists.
double CoursePriceView::originPriceGap() const { return originPriceLeft_ ? originPriceLeft_->constant() : 0; }

// Can be called again with another model: visibility is set both ways, so nothing shown for the
// previous course lingers. A null model leaves the row as it was.
void CoursePriceView::updateUIWithCourseOTMDetailModel(const std::shared_ptr<CourseOTMDetailModel>& model) {
    if (!model || !priceLabel_) return;
    priceLabel_->setHidden(false);
    originPriceLabel_->setHidden(false);
    const ui::Color accent = ThemeColorHelper::currentThemeColor();
    // Free or paid decides only the price label and its fonts. The original price and the coins
    // are handled separately below, so a free course can still show both.
    if (model->isFree()) {
        priceLabel_->setFont(fontFree_);
        priceLabel_->setTextColor(ui::Color::rgba(0.3216, 0.6471, 0.298, 1));
        priceLabel_->setText("免费");
    } else {
        coinsLabel_->setFont(fontPrice_);
        priceLabel_->setFont(fontPrice_);
        priceLabel_->setTextColor(accent);
        // A missing price leaves the currency sign standing alone. The sign and the amount differ
        // in font but share the accent colour.
        priceLabel_->setAttributedText(BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
            "￥" + model->price().value_or(""), "￥", fontPriceIcon_, accent, fontPrice_, accent));
    }
    const auto& origin = model->originPrice();
    const bool hasOrigin = !NSStringCategory::isNullOrEmpty(origin);
    if (hasOrigin) {
        const std::string text = "原价￥" + *origin;
        ui::TextAttributes attributes;
        attributes.font = fontPriceOrigin_;
        attributes.foregroundColor = coursePriceHex("bbbbbb");
        attributes.strikethroughStyle = ui::UnderlineStyle::Single;
        ui::MutableAttributedString struck(text);
        // The length comes from the text library because the range has to cover characters, while
        // text.size() counts bytes: in UTF-8 the three-character prefix alone takes 9.
        struck.addAttributesRange(attributes, ui::TextRange{0, pf::Text::length(text)});
        originPriceLabel_->setAttributedText(struck);
    } else {
        originPriceLabel_->setHidden(true);
    }
    // A hidden view still takes part in the layout, so the gap has to be closed by hand when there
    // is no original price.
    originPriceLeft_->setConstant(hasOrigin ? 6 : 0);

    const float coins = model->coins();
    const bool noCoins = coins == 0;
    // The separator, icon and amount appear or vanish together, so no separator is left with
    // nothing after it.
    verticalLineView_->setHidden(noCoins);
    coinIconImgView_->setHidden(noCoins);
    coinsLabel_->setHidden(noCoins);
    // Whole coins only; a value beyond the integer range (or not a number) shows as 0.
    const double whole = std::trunc(static_cast<double>(coins));
    // The check has to come before the cast, as converting a value out of range to an integer is
    // undefined. The limit lies just under 2^53, up to which a double holds every whole number
    // exactly. So 12.9 shows as 12, and 1e20 as 0.
    const bool fits = std::isfinite(whole) && std::fabs(whole) < 9.0e15;
    coinsLabel_->setText(std::to_string(fits ? static_cast<long long>(whole) : 0LL));
}

}  // namespace kvr
