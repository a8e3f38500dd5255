/*
 * Draws a small count badge from filled shapes and centred text. Changing the number or the colour
 * asks for a redraw, and drawing derives both the shape and the text from the stored number. The
 * two static helpers depend on their arguments alone.
 */
#include "PublicUIClass/Lists/NumberCircle.h"

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

std::shared_ptr<NumberCircle> NumberCircle::initWithFrame(const ui::Rect& frame) {
    auto badge = ui::make<NumberCircle>(ui::Rect(frame.origin.x, frame.origin.y, 24, 24));
    badge->setBackgroundColor(ui::Color::clear());
    // The number starts at 0, so the badge stays hidden until setNumber gets at least 1.
    badge->setHidden(true);
    return badge;
}

void NumberCircle::setNumber(std::int64_t number) {
    number_ = number;
    setHidden(number < 1);
    setNeedsDisplay();
}

void NumberCircle::setNumberBgColor(const ui::Color& colour) {
    numberBgColor_ = colour;
    setNeedsDisplay();
}

NumberCircle::Shape NumberCircle::shapeForNumber(std::int64_t number, ui::Float wv) {
    constexpr ui::Float p = 6;
    // The shift between the two circles. At width 24 the circles are 18 across: 5 gives one circle
    // at x 3, 42 gives circles at x 1 and 5, and 100 gives circles at x 0 and 6, filling the
    // width. A shift above p would push the first circle to a negative x.
    const ui::Float s = number < 10 ? 0 : (number < 100 ? 4 : 6);
    Shape shape;
    shape.first = ui::Rect((p - s) / 2, p / 2, wv - p, wv - p);
    if (s == 0) return shape;
    shape.pill = true;
    shape.second = shape.first.offsetBy(s, 0);
    shape.bridge = ui::Rect((wv - p) / 2, p / 2, s, wv - p);
    return shape;
}

std::string NumberCircle::textForNumber(std::int64_t number) {
    return number >= 100 ? "99+" : std::to_string(number);
}

void NumberCircle::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    const ui::Float wv = bounds().size.width;
    const Shape shape = shapeForNumber(number_, wv);
    ctx.setFillColor(numberBgColor_);
    ctx.fillEllipseInRect(shape.first);
    if (shape.pill) {
        ctx.fillEllipseInRect(shape.second);
        ctx.fillRect(shape.bridge);
    }
    ui::TextAttributes attributes;
    attributes.font = ui::Font::boldSystemFontOfSize(11);
    attributes.foregroundColor = ui::Color::whiteColor();
    ui::ParagraphStyle style;
    style.alignment = ui::TextAlignment::Center;
    attributes.paragraphStyle = style;
    const std::string text = textForNumber(number_);
    // Shrunk to the width when it would not fit.
    ui::Size size = ui::TextLayout::sizeWithAttributes(text, attributes);
    if (size.width > wv && size.width > 0) {
        // Text measuring 30 in a badge 24 wide drops from size 11 to 8.8. It is measured again
        // because the new height is needed to centre it vertically.
        attributes.font = ui::Font::boldSystemFontOfSize(11 * wv / size.width);
        size = ui::TextLayout::sizeWithAttributes(text, attributes);
    }
    ui::TextContainer container;
    // The container spans the whole width so that the centred paragraph style places the text
    // horizontally; the draw point handles only the vertical.
    container.size = {wv, size.height};
    ui::TextLayout layout(ui::AttributedString(text, attributes), container);
    layout.drawAtPoint(ctx.cairo(), {0, (bounds().size.height - size.height) / 2});
}

}  // namespace kvr
