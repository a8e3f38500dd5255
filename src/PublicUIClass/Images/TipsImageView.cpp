/*
 * Shows a bundle picture with a hint label over its lower part. The label is created by whichever
 * comes first, setTipsText or a layout pass, and joins the view only in layoutSubviews.
 */
#include "PublicUIClass/Images/TipsImageView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

void TipsImageView::init() {
    ui::ImageView::init();
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<TipsImageView> TipsImageView::initWithFrameLoadImageNameImageBundle(const ui::Rect& frame,
                                                                                  const std::string& name,
                                                                                  const std::string& bundle) {
    auto view = ui::make<TipsImageView>(frame);
    view->setImage(BaseHelper::imageFromBundleName(bundle, name));
    return view;
}

const std::shared_ptr<ui::Label>& TipsImageView::tipsLabel() {
    if (!tipsLabel_) {
        const ui::Size s = frame().size;
        // The frame is computed once: in a view 200 points high the label runs from 130 to 190,
        // ending 10 points above the bottom.
        tipsLabel_ = ui::Label::create({0, s.height - 70, s.width, 60});
        tipsLabel_->setBackgroundColor(ui::Color::clear());
        tipsLabel_->setTextAlignment(ui::TextAlignment::Center);
        tipsLabel_->setTextColor(ui::Color::white(0.667));
        tipsLabel_->setFont(ui::Font::systemFontOfSize(18));
        tipsLabel_->setText("");
        // Zero means no limit on the number of lines.
        tipsLabel_->setNumberOfLines(0);
    }
    return tipsLabel_;
}

void TipsImageView::setTipsText(const std::string& text) {
    tipsText_ = text;
    tipsLabel()->setText(text);
    setNeedsDisplay();
}

void TipsImageView::layoutSubviews() {
    ui::ImageView::layoutSubviews();
    // Layout runs repeatedly, so the parent is checked to avoid adding the label again.
    if (tipsLabel()->superview().get() != this) addSubview(tipsLabel());
}

}  // namespace kvr
