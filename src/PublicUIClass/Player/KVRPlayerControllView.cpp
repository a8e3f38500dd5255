/*
 * Fills, sizes and centres the panel in one pass each time it is shown. The show call stores the
 * kind and the texts, attaches the panel to the host, lets the kind choose the contents, and then
 * derives the frame from the host's size. One label and one picture serve all kinds, which is why
 * the message kinds hide the picture and the others bring it back. A later change of the host's
 * size does not move the panel until the next show.
 */
#include "PublicUIClass/Player/KVRPlayerControllView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void KVRPlayerControllView::init() {
    ui::View::init();
    pad_ = ui::Screen::mainScreen().isPad();
    layer()->setCornerRadius(5);
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
    contentLb_ = ui::Label::create();
    contentLb_->setTextAlignment(ui::TextAlignment::Center);
    imageView_ = ui::ImageView::create();
    addSubview(contentLb_);
    addSubview(imageView_);
}

// Puts the theme colour on the start of the text, over the length of the left content. With left
// "01:20" and text "01:20/45:00" the range starts at 0 and is 5 long. Taking the smaller length
// keeps the range inside a text shorter than the left content, and an empty left content adds no
// colour.
ui::AttributedString KVRPlayerControllView::stringToAttributedStringWithString(const std::string& text) const {
    ui::MutableAttributedString out(text);
    const std::size_t n = std::min(pf::Text::length(leftContent_), pf::Text::length(text));
    if (n > 0) {
        ui::TextAttributes theme;
        theme.foregroundColor = ThemeColorHelper::currentThemeColor();
        out.addAttributesRange(theme, pf::Range{0, n});
    }
    return out;
}

void KVRPlayerControllView::controllViewShowInViewWithTpyeLeftContentRightContentMidContent(
    const std::shared_ptr<ui::View>& view, unsigned type, const std::string& left, const std::string& right,
    const std::string& mid) {
    type_ = type;
    textColor_ = ui::Color::whiteColor();
    font_ = ui::Font::systemFontOfSize(16);
    leftContent_ = left;
    righrContent_ = right;
    midContent_ = mid;
    presentView_ = view;
    // Without a host the new values stay stored, but nothing is attached or laid out.
    if (!view) return;
    view->addSubview(sharedView());
    // The order matters: place() needs the superview set by addSubview, and for messages it
    // measures the text that layoutContent() has just set.
    layoutContent();
    place();
}

// The argument is ignored: the panel leaves whichever view holds it.
void KVRPlayerControllView::controllViewDisMissInView(const std::shared_ptr<ui::View>&) { removeFromSuperview(); }

// A kind above 5 matches no branch and keeps the earlier contents, though place() still gives it
// the square panel.
void KVRPlayerControllView::layoutContent() {
    if (type_ == 0 || type_ == 1) {
        imageView_->setHidden(true);
        contentLb_->setText(type_ == 0 ? "视频正在下载" : "该视频已在下载队列");
    } else if (type_ == 2 || type_ == 3) {
        imageView_->setHidden(false);
        imageView_->setImage(BaseHelper::themeImageWithImageName(type_ == 2 ? "playerForward" : "playerBack"));
        contentLb_->setTextColor(textColor_);
        contentLb_->setTextAlignment(ui::TextAlignment::Center);
        contentLb_->setAdjustsFontSizeToFitWidth(true);
        contentLb_->setAttributedText(stringToAttributedStringWithString(leftContent_ + "/" + righrContent_));
    } else if (type_ == 4 || type_ == 5) {
        imageView_->setHidden(false);
        imageView_->setImage(BaseHelper::themeImageWithImageName("playerVolume"));
        contentLb_->setTextColor(textColor_);
        contentLb_->setFont(font_);
        contentLb_->setText(midContent_);
        contentLb_->setTextAlignment(ui::TextAlignment::Center);
    }
}

void KVRPlayerControllView::place() {
    auto host = superview();
    if (!host) return;
    const ui::Size hostSize = host->bounds().size;
    ui::Size size;
    if (type_ == 0 || type_ == 1) {
        const ui::Float margin = pad_ ? 20 : 10;
        // A message measured at 120 by 20 on a phone gets a panel of 140 by 40, a margin of 10 on
        // each side.
        ui::Size text = contentLb_->sizeThatFits({300, 100});
        text.width = std::min<ui::Float>(300, text.width);
        text.height = std::min<ui::Float>(100, text.height);
        size = {text.width + 2 * margin, text.height + 2 * margin};
        contentLb_->setFrame({margin, margin, text.width, text.height});
    } else {
        const ui::Float side = pad_ ? 120 : 80;
        size = {side, side};
        // On a phone the label starts at 19 + 25 + 11 = 55 and is 80 - 13 - 55 = 12 high; on a pad
        // it starts at 71 and is 29 high.
        const ui::Float top = pad_ ? 28 : 19, gap = pad_ ? 18 : 11, inset = pad_ ? 10 : 7, bottom = pad_ ? 20 : 13;
        imageView_->setFrame({(side - 25) / 2, top, 25, 25});
        const ui::Float labelTop = top + 25 + gap;
        contentLb_->setFrame({inset, labelTop, side - 2 * inset, std::max<ui::Float>(0, side - bottom - labelTop)});
    }
    setFrame({(hostSize.width - size.width) / 2, (hostSize.height - size.height) / 2, size.width, size.height});
}

}  // namespace kvr
