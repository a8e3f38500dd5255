/*
 * Centres a 15-point title in a tab cell and, on each progress update, changes its colour and the
 * cell's size together.
 */
#include "Base/Tabs/RVScrollViewMenuViewCell.h"

#include <algorithm>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

void RVScrollViewMenuViewCell::init() {
    ui::CollectionViewCell::init();
    label_ = ui::Label::create(bounds());
    label_->setFont(ui::Font::systemFontOfSize(15));
    label_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(label_);
}

void RVScrollViewMenuViewCell::setScale(double scale) {
    label_->setTextColor(scale >= 0.9 ? std::optional<ui::Color>(ThemeColorHelper::currentThemeColor())
                                      : unSelectedColor_);
    scale_ = scale;
    // A scale of 0.5 gives 0.95 and 1 gives full size; only values below 0 or above 2 are changed
    // by the clamp.
    const double factor = std::clamp(0.9 + 0.1 * scale, 0.9, 1.1);
    setTransform(ui::AffineTransform::makeScale(factor, factor));
}

}  // namespace kvr
