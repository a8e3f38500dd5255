// BaseHelper: Widget factories and text measurement.
#include "Base/BaseHelper/BaseHelper.h"

#include <cfloat>

#include "Base/TextInput/RVTextField.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/Foundation/Regex.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

namespace {

ui::TextAttributes fontAttributes(const ui::FontPtr& font) {
    ui::TextAttributes attributes;
    attributes.font = font;
    return attributes;
}

// Leaves the font unset, so it can be laid over a range that was given its font in an earlier
// pass.
ui::TextAttributes colorAttributes(const ui::Color& color) {
    ui::TextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

ui::TextAttributes fontColorAttributes(const ui::FontPtr& font, const ui::Color& color) {
    ui::TextAttributes attributes = fontAttributes(font);
    attributes.foregroundColor = color;
    return attributes;
}

bool matchesWhole(const std::string& pattern, const std::string& text) {
    auto regex = pf::Regex::create(pattern);
    // A pattern that does not compile gives a null regex and counts as no match.
    return regex && regex->matchesEntirely(text);
}

// The measuring shared by the box-size operations: 0 x 0 for blank text.
ui::Size measureInBox(const std::string& text, const ui::FontPtr& font, ui::Float width, ui::Float height,
                      const ui::ParagraphStyle& style) {
    if (pf::Text::isBlank(text)) return {0, 0};
    ui::TextAttributes attributes = fontAttributes(font);
    attributes.paragraphStyle = style;
    // A zero side means no limit in that direction: width 200 and height 0 wrap the text at 200
    // and let it grow as tall as it needs.
    ui::Size box{width == 0 ? FLT_MAX : width, height == 0 ? FLT_MAX : height};
    ui::Rect rect =
        ui::TextLayout::boundingRectWithSizeOptionsAttributes(text, box, ui::StringDrawingUsesLineFragmentOrigin,
                                                              attributes);
    // Rounded up, so a view given this size does not cut off the last fraction of a line: 33.2
    // becomes 34.
    return ui::TextLayout::ceilSize(rect.size);
}

}  // namespace

void BaseHelper::setExtraCellLineHidden(const std::shared_ptr<ui::TableView>& tableView) {
    if (!tableView) return;
    // A table with a footer, even one of no size, stops drawing separator lines for the empty rows
    // below its last cell.
    auto footer = ui::View::create();
    footer->setBackgroundColor(ui::Color::whiteColor());
    tableView->setTableFooterView(footer);
}

std::shared_ptr<RVTextField> BaseHelper::textFieldWithFrameHolderTextColorFontSize(const ui::Rect& frame,
                                                                                   const std::string& holder,
                                                                                   const ui::Color& textColor,
                                                                                   ui::Float fontSize) {
    auto field = RVTextField::create(frame);
    field->setPlaceholder(holder);
    field->setTextColor(textColor);
    field->setFont(ui::Font::systemFontOfSize(fontSize));
    field->setTextAlignment(ui::TextAlignment::Left);
    return field;
}

// A single-line label keeps the given frame and cuts long text with an ellipsis. A multi-line one
// takes the measured size at the same origin. `width` may be null; otherwise it receives the
// measured width in both cases.
std::shared_ptr<ui::Label> BaseHelper::labelWithFrameTextFontSizeTextColorIsMultiLineWidth(
    const ui::Rect& frame, const std::string& text, ui::Float fontSize, const ui::Color& textColor,
    bool isMultiLine, std::int32_t* width) {
    auto label = ui::Label::create(frame);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setBackgroundColor(ui::Color::clear());
    auto font = ui::Font::systemFontOfSize(fontSize);
    ui::Rect measured = ui::TextLayout::boundingRectWithSizeOptionsAttributes(
        text, {frame.size.width, 0},
        ui::StringDrawingUsesLineFragmentOrigin | ui::StringDrawingUsesFontLeading |
            ui::StringDrawingTruncatesLastVisibleLine,
        fontAttributes(font));
    if (isMultiLine) {
        // Zero lifts the limit on lines, and the break mode set here replaces the truncation set
        // above.
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::CharWrap);
        label->setFrame({frame.origin, measured.size});
    }
    // The fraction is dropped, not rounded: 87.6 is handed back as 87.
    if (width) *width = static_cast<std::int32_t>(measured.size.width);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

void BaseHelper::handleURLWithStringError(const std::string& url, const std::string& error) {
    auto& app = ui::Application::shared();
    // The && makes sure a URL is opened only once the app says it can be. Either step failing
    // leads to the alert with the caller's text.
    if (app.canOpenURL(url) && app.openURL(url)) return;
    SystemAlertView::create("警告", error, "确定")->show();
}

// The picture is a single pixel at scale 1, so whoever shows it larger is stretching one colour.
std::shared_ptr<ui::Image> BaseHelper::createImageWithColorIsCircle(const ui::Color& color, bool isCircle) {
    auto ctx = ui::GraphicsContext::createBitmap({1, 1}, 1);
    ctx->setFillColor(color);
    if (isCircle)
        ctx->fillEllipseInRect({0, 0, 1, 1});
    else
        ctx->fillRect({0, 0, 1, 1});
    return ctx->makeImage();
}

// The state is fixed when the button is made: nothing here switches the picture on a tap, so a
// changed selection needs a new button or a new background image.
std::shared_ptr<ui::Button> BaseHelper::cellForAccessViewWithSelected(bool selected) {
    auto button = ui::Button::create({0, 0, 25, 25});
    button->setBackgroundImageForState(themeImageWithImageName(selected ? "choose_icon" : "choose_no_icon"),
                                       ui::ControlStateNormal);
    return button;
}

std::shared_ptr<ui::View> BaseHelper::drawOnePointLineWithOriginWidth(ui::Point origin, ui::Float width) {
    // One device pixel in points: 0.5 at scale 2, a third at scale 3.
    const ui::Float pixel = 1 / ui::Screen::mainScreen().scale();
    // Moved up by its own thickness so that its lower edge lies on origin.y: from 44 at scale 2 it
    // covers 43.5 to 44.
    auto line = ui::View::create({origin.x, origin.y - pixel, width, pixel});
    line->setBackgroundColor(ui::Color::rgb255(197, 197, 197));
    return line;
}

std::shared_ptr<ui::ImageView> BaseHelper::creatCellLine(const ui::Rect& rect) {
    auto line = ui::ImageView::create(rect);
    line->setBackgroundColor(ui::Color::gray());
    return line;
}

std::shared_ptr<ui::Label> BaseHelper::createUnreadLabelCount(std::int32_t count) {
    // Stays empty for a count of 0. The size is then 0 x 0 and the badge 15 wide but 0 high, so
    // nothing shows and callers need no special case for zero.
    std::string text;
    if (count >= 100)
        text = "99+";
    else if (count != 0)
        text = std::to_string(count);
    ui::Size size = sizeOfStringWithFont(text, ui::Font::systemFontOfSize(11));
    // At least 15 wide, so a single digit does not make a thin sliver.
    auto label = ui::Label::create({0, 0, std::max<ui::Float>(size.width, 15), size.height});
    if (!text.empty()) label->setText(text);
    label->setBackgroundColor(ui::Color::red());
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setContentMode(ui::ContentMode::Top);
    // Half the height rounds the ends fully; clipping is needed for the red background to follow
    // the curve.
    label->layer()->setCornerRadius(size.height / 2);
    label->setClipsToBounds(true);
    return label;
}

// Scales the view over 0.3 seconds and then brings it back over another 0.3, as a short pulse.
void BaseHelper::animationWithViewScale(const std::shared_ptr<ui::View>& view, ui::Float scale) {
    if (!view) return;
    // The completion holds the view weakly, so waiting for it does not keep a view alive that has
    // been dropped in the meantime.
    std::weak_ptr<ui::View> weak = view;
    ui::View::animateWithDurationAnimationsCompletion(
        0.3, [view, scale] { view->setTransform(ui::AffineTransform::makeScale(scale, scale)); },
        [weak](bool finished) {
            auto shown = weak.lock();
            // An interrupted first half, or a view that is gone, ends the pulse here without the
            // way back.
            if (!finished || !shown) return;
            // Goes back to the identity, not to what was there before, so a transform the view had
            // of its own is lost.
            ui::View::animateWithDurationAnimations(0.3,
                                                    [shown] { shown->setTransform(ui::AffineTransform::identity()); });
        });
}

std::shared_ptr<ui::Image> BaseHelper::fixOrientation(const std::shared_ptr<ui::Image>& image) {
    // An upright picture comes back as the same object, not as a copy; null comes back as null.
    if (!image || image->imageOrientation() == ui::ImageOrientation::Up) return image;
    // The platform keeps a decoded picture's pixels upright already: the redraw is the same
    // pixels at scale 1 with the orientation up.
    if (image->scale() == 1) return std::make_shared<ui::Image>(image->sharedBitmap(), 1);
    // size() is in points, so the pixels shrink along with the scale: 200 x 100 pixels at scale 2
    // become 100 x 50 at scale 1.
    return image->scaledToSize(image->size(), 1);
}

ui::Size BaseHelper::setImageToSize(const std::shared_ptr<ui::Image>& image, ui::Size size) {
    if (!image) return {0, 0};
    // Fits the size in points; getSizeOfImage gives pixels instead.
    return displaySizeForImageSizeInBox(image->size(), size);
}

// Shrinks a size in steps until it fits the box, with the same factor for both sides, so the
// proportions hold. It stops at the first step that fits and may end well inside the box.
ui::Size BaseHelper::displaySizeForImageSizeInBox(ui::Size imageSize, ui::Size size) {
    const double w = imageSize.width, h = imageSize.height, W = size.width, H = size.height;
    // A size that already fits is not enlarged. Sides of zero or less are turned away here too,
    // since they would divide by zero below or leave a box that no shrinking can reach.
    if ((h <= H && w <= W) || W <= 0 || H <= 0 || w <= 0 || h <= 0) return imageSize;
    double r = h > w ? w / h : h / w;
    // The ratio of a square is 1, and multiplying by it would keep the loop going forever.
    if (w == h) r = 0.9;
    double cw = w, ch = h;
    // 400 x 300 in a box of 200 x 200: r is 0.75, and the width is at least 300 twice, giving 300
    // x 225 and 225 x 168.75. Then 0.7 applies and 157.5 x 118.125 fits.
    while (cw > W || ch > H) {
        double m = (cw >= 1.5 * H || cw >= 1.5 * W) ? r : 0.7;
        // For a tall, narrow picture r is tiny and would cut too much at once. 400 x 4000 in the
        // same box has r 0.1, so its first factor is 0.9. The factors stay below 1 either way,
        // which is what ends the loop.
        double factor = (r < 0.3 && h > w) ? 1 - m : m;
        cw *= factor;
        ch *= factor;
    }
    return {cw, ch};
}

ui::Size BaseHelper::getSizeOfImage(const std::shared_ptr<ui::Image>& image) {
    if (!image) return {0, 0};
    // Pixels, not points: a picture of 100 x 50 points at scale 2 gives 200 x 100.
    return {static_cast<ui::Float>(image->pixelWidth()), static_cast<ui::Float>(image->pixelHeight())};
}

ui::Size BaseHelper::getSizeWithStringFontContentWidthContentHight(const std::string& text, const ui::FontPtr& font,
                                                                   ui::Float contentWidth, ui::Float contentHight) {
    // A spacing of 0 leaves the paragraph style's own line spacing in place.
    return getSizeWithStringFontContentWidthContentHightLineSpacing(text, font, contentWidth, contentHight, 0);
}

// A contentWidth or contentHight of 0 means no limit on that side, as measureInBox reads it.
// Negative spacing is ignored like zero.
ui::Size BaseHelper::getSizeWithStringFontContentWidthContentHightLineSpacing(const std::string& text,
                                                                              const ui::FontPtr& font,
                                                                              ui::Float contentWidth,
                                                                              ui::Float contentHight,
                                                                              ui::Float lineSpacing) {
    ui::ParagraphStyle style;
    style.lineBreakMode = ui::LineBreakMode::WordWrap;
    if (lineSpacing > 0) style.lineSpacing = lineSpacing;
    return measureInBox(text, font, contentWidth, contentHight, style);
}

ui::Size BaseHelper::getSizeWithStringFontContentWidthContentHightBreakMode(const std::string& text,
                                                                            const ui::FontPtr& font,
                                                                            ui::Float contentWidth,
                                                                            ui::Float contentHight,
                                                                            ui::LineBreakMode breakMode) {
    ui::ParagraphStyle style;
    style.lineBreakMode = breakMode;
    return measureInBox(text, font, contentWidth, contentHight, style);
}

// Measures without a box to wrap in and does not round up, unlike the getSize methods. Only an
// empty text is turned away here, while those give 0 x 0 for a blank one as well.
ui::Size BaseHelper::sizeOfStringWithFont(const std::string& text, const ui::FontPtr& font) {
    if (text.empty()) return {0, 0};
    return ui::TextLayout::sizeWithFont(text, font);
}

// A 1 and ten more digits, with nothing before or after: spaces, dashes or a country code make it
// fail.
bool BaseHelper::isValidateMobile(const std::string& mobile) { return matchesWhole("^1\\d{10}$", mobile); }

// Sorts a number by its first three digits: 135 gives 1, 131 gives 2, 133 gives 3. Null, empty or
// unlisted numbers, such as those starting with 154, give -1.
std::int32_t BaseHelper::getPhoneNumType(const std::optional<std::string>& phoneNum) {
    if (!phoneNum || phoneNum->empty()) return -1;
    const std::string& n = *phoneNum;
    // The outer gate: numbers that fail it are refused before the three groups are tried.
    if (!matchesWhole("^((13[0-9])|(147)|(15[^4,\\D])|(18[0,5-9]))\\d{8}$", n)) return -1;
    if (matchesWhole("^((13[4-9])|(147)|(15[0-2])|(15[7-9])|(18[2|7|8]))\\d{8}$", n)) return 1;
    if (matchesWhole("^((13[0-2])|(15[5-6])|(18[5-6]))\\d{8}$", n)) return 2;
    if (matchesWhole("^((133)|(153)|(180)|(189))\\d{8}$", n)) return 3;
    return -1;
}

ui::MutableAttributedString BaseHelper::setRangeStringStringLocation(const std::string& text, std::int32_t location) {
    return setRangeStringStringLocationPart1ColorPart2Color(text, location, ui::Color::rgba(0.929, 0.498, 0.31),
                                                            ui::Color::rgb255(124, 124, 124));
}

ui::MutableAttributedString BaseHelper::setRangeStringStringLocationPart1ColorPart2Color(const std::string& text,
                                                                                        std::int32_t location,
                                                                                        const ui::Color& part1Color,
                                                                                        const ui::Color& part2Color) {
    ui::MutableAttributedString result(text);
    // Taken from the attributed string, not from text.size(), because the ranges below are counted
    // in its units, while size() counts bytes.
    const std::size_t length = result.length();
    // Keeps the split inside the text: with length 5, a location of 8 becomes 5 and leaves part 2
    // empty, and a negative one becomes 0 and leaves part 1 empty.
    const std::size_t split = static_cast<std::size_t>(std::clamp<std::int64_t>(location, 0, length));
    result.addAttributesRange(fontColorAttributes(ui::Font::systemFontOfSize(15), part1Color), {0, split});
    // Part 2 gets a colour alone, so the font of size 15 applies to part 1 and not to the rest.
    result.addAttributesRange(colorAttributes(part2Color), {split, length - split});
    return result;
}

ui::MutableAttributedString BaseHelper::getAttributeStringWithSourceWithFontColorRangeOtherTextColor(
    const std::string& text, const ui::FontPtr& font, const ui::Color& color, ui::TextRange range,
    const ui::Color& otherTextColor) {
    ui::MutableAttributedString result(text);
    const std::size_t length = result.length();
    range = result.clampRange(range);
    // A range that is not found becomes an empty one at the end, so the whole text takes the other
    // colour and the sums below still hold.
    if (!range.found()) range = {length, 0};
    result.addAttributesRange(fontAttributes(font), {0, length});
    // The three colour runs cover the text without gap or overlap: with length 10 and a range of 4
    // from 3, they are 0 to 3, 3 to 7 and 7 to 10.
    result.addAttributesRange(colorAttributes(otherTextColor), {0, range.location});
    result.addAttributesRange(colorAttributes(color), range);
    result.addAttributesRange(colorAttributes(otherTextColor), {range.end(), length - range.end()});
    return result;
}

ui::MutableAttributedString BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
    const std::string& text, const std::string& target, const ui::FontPtr& font, const ui::Color& color,
    const ui::FontPtr& customFont, const ui::Color& customColor) {
    ui::MutableAttributedString result(text);
    pf::Range found = pf::Text::find(text, target);
    // Without the target the text comes back plain: customFont and customColor are not applied
    // either.
    if (!found.found()) return result;
    const std::size_t length = result.length();
    // The custom font covers the whole text first, so the target's own font has to be added after
    // it to win there. Only the first occurrence of the target is marked.
    result.addAttributesRange(fontAttributes(customFont), {0, length});
    result.addAttributesRange(colorAttributes(customColor), {0, found.location});
    result.addAttributesRange(fontColorAttributes(font, color), found);
    result.addAttributesRange(colorAttributes(customColor), {found.end(), length - found.end()});
    return result;
}

ui::MutableAttributedString
BaseHelper::setSourceStringFirstTargetStringSecondTargetStringForFontColorCustomFontCustomColor(
    const std::string& text, const std::string& firstTarget, const std::string& secondTarget, const ui::FontPtr& font,
    const ui::Color& color, const ui::FontPtr& customFont, const ui::Color& customColor) {
    ui::MutableAttributedString result(text);
    pf::Range first = pf::Text::find(text, firstTarget);
    // Searched from the end, so the two targets may be the same word: the first and last
    // occurrence are then marked, provided they do not overlap.
    pf::Range second = pf::Text::findLast(text, secondTarget);
    // The second target must start at or after the end of the first. Otherwise the length of the
    // middle run below would wrap below zero, so the text goes back plain.
    if (!first.found() || !second.found() || second.location < first.end()) return result;
    const std::size_t length = result.length();
    result.addAttributesRange(fontAttributes(customFont), {0, length});
    // Five colour runs cover the text in order. In "a1b2c" with targets "1" and "2" they are one
    // character long each; targets that touch leave the middle run empty.
    result.addAttributesRange(colorAttributes(customColor), {0, first.location});
    result.addAttributesRange(fontColorAttributes(font, color), first);
    result.addAttributesRange(colorAttributes(customColor), {first.end(), second.location - first.end()});
    result.addAttributesRange(fontColorAttributes(font, color), second);
    result.addAttributesRange(colorAttributes(customColor), {second.end(), length - second.end()});
    return result;
}

}  // namespace kvr
