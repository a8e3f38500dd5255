/*
 * Keeps an attributed copy of the label's text and draws that copy itself. Setting the text
 * replaces the copy, so colours, fonts and underlines must be applied after it. The three range
 * setters go through checkedRange and change only the attributes, without asking for a redraw.
 */
#include "PublicUIClass/Labels/AttributedLabel.h"

#include "Platform/Foundation/Text.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

void AttributedLabel::setText(const std::string& text) {
    Label::setText(text);
    attString_ = ui::MutableAttributedString(text);
    setNeedsDisplay();
}

// Unlike setting an empty string, this leaves no attributed string at all.
void AttributedLabel::setTextNil() {
    Label::setText("");
    attString_.reset();
    setNeedsDisplay();
}

std::optional<ui::TextRange> AttributedLabel::checkedRange(std::int64_t location, std::int64_t length) const {
    if (!attString_) return std::nullopt;
    const auto n = static_cast<std::int64_t>(attString_->length());
    // With 5 units of text, location 3 takes length 2 but not 3. Location 5 is refused even with
    // length 0, and so is every range in an empty text.
    if (location < 0 || length < 0 || location > n - 1 || location + length > n) return std::nullopt;
    return ui::TextRange{static_cast<std::size_t>(location), static_cast<std::size_t>(length)};
}

void AttributedLabel::setColorFromIndexLength(const ui::Color& color, std::int64_t location, std::int64_t length) {
    if (auto r = checkedRange(location, length)) {
        ui::TextAttributes a;
        a.foregroundColor = color;
        attString_->addAttributesRange(a, *r);
    }
}

void AttributedLabel::setFontFromIndexLength(const ui::FontPtr& font, std::int64_t location, std::int64_t length) {
    if (!font) return;
    if (auto r = checkedRange(location, length)) {
        ui::TextAttributes a;
        // Only the name and point size carry over from the given font.
        a.font = ui::Font::fontWithNameSize(font->fontName(), font->pointSize());
        attString_->addAttributesRange(a, *r);
    }
}

void AttributedLabel::setStyleFromIndexLength(std::int32_t style, std::int64_t location, std::int64_t length) {
    if (auto r = checkedRange(location, length)) {
        ui::TextAttributes a;
        // The number is used directly as the underline style's value.
        a.underlineStyle = static_cast<ui::UnderlineStyle>(style);
        attString_->addAttributesRange(a, *r);
    }
}

void AttributedLabel::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    if (!attString_ || attString_->length() == 0) return;
    ui::TextContainer c;
    c.singleLine = true;
    // The text layer's defaults: 36-point Helvetica in white would vanish on a white
    // background; the label's own font and colour stand in for ranges without attributes.
    c.defaults.font = font();
    c.defaults.foregroundColor = textColor();
    ui::TextLayout(*attString_, c).drawAtPoint(ctx.cairo(), {0, 0});
}

}  // namespace kvr
