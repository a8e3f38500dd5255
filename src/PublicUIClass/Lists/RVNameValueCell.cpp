#include "PublicUIClass/Lists/RVNameValueCell.h"

#include "Base/Layout/UIViewCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Lists/RVNameValueModel.h"
#include "PublicUIClass/Lists/SettingsRowLayout.h"

namespace kvr {

void RVNameValueCell::init() {
    TableViewCell::init();
    setFrame(settingsRowRect());
    initUI(settingsRowRect());
}

void RVNameValueCell::initUI(const ui::Rect& rect) {
    const ui::Float W = rect.size.width;
    leftLabel = ui::Label::create(ui::Rect(15, 0, 90, 44));
    leftLabel->setFont(ui::Font::boldSystemFontOfSize(15));
    leftLabel->setBackgroundColor(ui::Color::clear());
    addSubview(leftLabel);
    rightLabel = ui::Label::create(ui::Rect(leftLabel->frame().maxX(), 0, W - 135, 44));
    rightLabel->setFont(ui::Font::systemFontOfSize(14));
    rightLabel->setTextColor(kSettingsRowGrey);
    rightLabel->setBackgroundColor(ui::Color::clear());
    rightLabel->setTextAlignment(ui::TextAlignment::Right);
    addSubview(rightLabel);
    arrowImgView = settingsRowArrow(*this, W);
}

void RVNameValueCell::setNameValModel(const std::shared_ptr<RVNameValueModel>& model) {
    nameValModel_ = model;
    leftLabel->setText(model && model->name ? *model->name : "");
    UIViewCategory::setUIViewMiddle(*leftLabel);
    rightLabel->setText(model && model->val ? *model->val : "");
    UIViewCategory::setUIViewMiddle(*rightLabel);
    UIViewCategory::setFrameX(*rightLabel, arrowImgView->frame().origin.x - rightLabel->frame().size.width - 10);
}

}  // namespace kvr
