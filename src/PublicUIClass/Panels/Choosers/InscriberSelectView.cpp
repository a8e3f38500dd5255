/*
 * Composes the strip's text from the leading word and the signer, and sets it on a label that
 * fills the view. The setters that change what is shown, setTips and updateViewSigner, store their
 * value and then call redraw.
 */
#include "PublicUIClass/Panels/Choosers/InscriberSelectView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace kvr {

std::shared_ptr<InscriberSelectView> InscriberSelectView::initWithFrameData(
    const ui::Rect& frame, const std::optional<std::vector<std::string>>& data) {
    auto view = ui::make<InscriberSelectView>(frame);
    view->dataSource_ = data.value_or(std::vector<std::string>{});
    // The first name is the initial signer; absent or empty data leaves it blank.
    view->signTitle_ = view->dataSource_.empty() ? std::string() : view->dataSource_.front();
    view->tipsLabel_ = ui::Label::create(ui::Rect(0, 0, frame.size.width, frame.size.height));
    view->tipsLabel_->setTextAlignment(ui::TextAlignment::Left);
    view->tipsLabel_->setBackgroundColor(ui::Color::whiteColor());
    // The recognizer sits on the label, so the label itself must accept touches.
    view->tipsLabel_->setUserInteractionEnabled(true);
    std::weak_ptr<InscriberSelectView> weak = view;
    view->tap_ = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapAction();
    });
    view->tipsLabel_->addGestureRecognizer(view->tap_);
    view->addSubview(view->tipsLabel_);
    // Comes last, since redraw needs both the label and the signer.
    view->redraw();
    return view;
}

std::string InscriberSelectView::stripText() const {
    return "  " + tips_.value_or(kDefaultTips) + "    " + signTitle_;
}

void InscriberSelectView::redraw() {
    const std::string text = stripText();
    auto font = ui::Font::systemFontOfSize(14);
    auto styled = BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
        text, signTitle_, font, ui::Color::rgba(0.133, 0.353, 0.576, 1), font, ui::Color::black());
    // With no signer there is nothing to colour, so the text is set plain.
    if (signTitle_.empty()) {
        tipsLabel_->setText(text);
        return;
    }
    tipsLabel_->setAttributedText(styled);
}

void InscriberSelectView::setTips(const std::optional<std::string>& tips) {
    // An absent value brings back the default word; an empty string is kept as an empty word.
    tips_ = tips;
    redraw();
}

void InscriberSelectView::updateViewSigner(const std::optional<std::string>& signer) {
    // An absent signer keeps the current one, while an empty string clears it.
    if (!signer) return;
    signTitle_ = *signer;
    redraw();
}

void InscriberSelectView::tapAction() {
    if (auto d = delegate_.lock()) d->showInscriberViewWithSignerData(signTitle_, dataSource_);
}

}  // namespace kvr
