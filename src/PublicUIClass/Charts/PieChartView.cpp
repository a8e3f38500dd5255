/*
 * Draws a ring chart with a caption column on each side and a label in the hole. drawRect first
 * paints the slices and stores their angles in the components; captionOrder and the arrow code
 * then read those angles, so the slice pass must come first. Each column keeps its own running
 * height as titles and shares are stacked from the top. The text helpers share one set of
 * attributes, so a measured height matches what is drawn.
 */
#include "PublicUIClass/Charts/PieChartView.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

namespace {

const ui::Color kBackground = ui::Color::white(0.946);
const ui::Color kShareColor = ui::Color::rgba(0.4, 0.4, 0.4);

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

ui::TextAttributes attributes(const ui::FontPtr& font, const ui::Color& colour, ui::TextAlignment alignment) {
    ui::TextAttributes a;
    a.font = font;
    a.foregroundColor = colour;
    ui::ParagraphStyle style;
    style.alignment = alignment;
    style.lineBreakMode = ui::LineBreakMode::WordWrap;
    a.paragraphStyle = style;
    return a;
}

ui::Size measure(const std::string& text, const ui::FontPtr& font, ui::Float maxW) {
    // No room gives an empty size, and drawText skips empty widths, so a narrow view loses its
    // captions but still gets its pie.
    if (maxW <= 0) return {0, 0};
    return ui::TextLayout::boundingRectWithSizeOptionsAttributes(
               text, {maxW, 100}, ui::StringDrawingUsesLineFragmentOrigin,
               attributes(font, ui::Color::black(), ui::TextAlignment::Left))
        .size;
}

void drawText(ui::GraphicsContext& ctx, const std::string& text, const ui::FontPtr& font, const ui::Color& colour,
              const ui::Rect& rect, ui::TextAlignment alignment) {
    if (rect.size.width <= 0) return;
    ui::TextContainer container;
    container.size = rect.size;
    ui::TextLayout layout(ui::AttributedString(text, attributes(font, colour, alignment)), container);
    layout.drawAtPoint(ctx.cairo(), rect.origin);
}

void fillTriangle(ui::GraphicsContext& ctx, ui::Point a, ui::Point b, ui::Point c) {
    ctx.beginPath();
    ctx.moveToPoint(a.x, a.y);
    ctx.addLineToPoint(b.x, b.y);
    ctx.addLineToPoint(c.x, c.y);
    ctx.closePath();
    ctx.fillPath();
}

// The direction the tip points. The point given to drawHead is the middle of the base, and the tip
// lies 6 beyond it.
enum class Head { Down, Up, Right, Left };

void drawHead(ui::GraphicsContext& ctx, ui::Point a, Head head) {
    switch (head) {
        case Head::Down: fillTriangle(ctx, {a.x - 2, a.y}, {a.x, a.y + 6}, {a.x + 2, a.y}); break;
        case Head::Up: fillTriangle(ctx, {a.x - 2, a.y}, {a.x, a.y - 6}, {a.x + 2, a.y}); break;
        case Head::Right: fillTriangle(ctx, {a.x, a.y - 2}, {a.x + 6, a.y}, {a.x, a.y + 2}); break;
        case Head::Left: fillTriangle(ctx, {a.x, a.y - 2}, {a.x - 6, a.y}, {a.x, a.y + 2}); break;
    }
}

// Needs at least one point, since the first is read unchecked.
void strokePolyline(ui::GraphicsContext& ctx, const std::vector<ui::Point>& points) {
    ctx.beginPath();
    ctx.moveToPoint(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) ctx.addLineToPoint(points[i].x, points[i].y);
    ctx.strokePath();
}

}  // namespace

std::shared_ptr<PieComponent> PieComponent::initWithTitleValue(std::string title, float value) {
    // With a total of 1, the head count in the caption is just the rounded value.
    return initWithTitleValueTotalCount(std::move(title), value, 1);
}

std::shared_ptr<PieComponent> PieComponent::initWithTitleValueTotalCount(std::string title, float value,
                                                                         std::int64_t totalCount) {
    auto c = std::make_shared<PieComponent>();
    c->title = std::move(title);
    c->value = value;
    c->totalCount = totalCount;
    return c;
}

std::string PieComponent::description() const {
    // Large enough for any float: the biggest has 39 digits before the point and 6 after it.
    char value[64];
    std::snprintf(value, sizeof value, "value: %f\n", static_cast<double>(this->value));
    return "title: " + title + "\n" + value;
}

void PieChartView::init() {
    View::init();
    setBackgroundColor(kBackground);
}

// Slices run clockwise from the top, so those on the left go from bottom to top. Inserting each
// later one at the place of the first left slice reverses them, so their captions read from the
// top down. Starts of 0, 100, 200 and 300 come out as 0, 100, 300, 200.
std::vector<std::shared_ptr<PieComponent>> PieChartView::captionOrder() const {
    std::vector<std::shared_ptr<PieComponent>> order;
    std::optional<std::size_t> p;
    for (const auto& c : components) {
        if (c->startDeg < 180) {
            order.push_back(c);
        } else if (!p) {
            p = order.size();
            order.push_back(c);
        } else {
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(*p), c);
        }
    }
    return order;
}

// The value is taken as a fraction of totalCount for the head count, and as a part of total for
// the percentage. A value of 0.25 with 42 people and a total of 1 gives 10.5, rounded to 10, and
// 25%. The total must not be 0, which drawRect makes sure of before it calls this.
std::string PieChartView::shareText(const PieComponent& c, float total) {
    // People as a whole number (half to even), share without decimals.
    const double people = std::nearbyint(static_cast<double>(c.totalCount) * static_cast<double>(c.value));
    char text[128];
    std::snprintf(text, sizeof text, "%.0f人占比%.0f%%", people, static_cast<double>(c.value / total * 100));
    return text;
}

void PieChartView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    const ui::Float w = rect.size.width, h = rect.size.height;
    // A diameter set beforehand is respected. Otherwise it is taken from the first draw and kept:
    // a 300 by 160 area gives 130.
    if (diameter == 0) diameter = static_cast<std::int64_t>(std::min(w, h) - 30);
    float total = 0;
    for (const auto& c : components) total += c->value;
    // Too small for a pie, or nothing to share out: the background only.
    if (components.empty() || diameter <= 0 || !(total > 0) || !std::isfinite(total)) {
        // The label is a subview and would otherwise stay visible from an earlier draw.
        if (centreLabel_) centreLabel_->setHidden(true);
        return;
    }
    const auto dia = static_cast<ui::Float>(diameter);
    const ui::Float originX = (w - dia) / 2, originY = (h - dia) / 2;
    // Whole-number division: a diameter of 130 gives a half of 65, a slice radius of 60 and a hole
    // radius of 43, so the visible ring is 17 thick.
    const auto half = static_cast<ui::Float>(diameter / 2);
    const ui::Float radius = half - 5;
    const ui::Point centre{originX + half, originY + half};
    const auto holeRadius = static_cast<ui::Float>(diameter / 3);

    float start = 0;
    for (const auto& c : components) {
        // Angles are in degrees clockwise from the top, hence the 90 taken off for the arc calls,
        // whose zero points right. Values 1 and 3 give 0 to 90 and 90 to 360.
        const float end = start + c->value / total * 360;
        ctx.beginPath();
        ctx.moveToPoint(centre.x, centre.y);
        ctx.addArc(centre.x, centre.y, radius, radians(start - 90), radians(end - 90), false);
        ctx.closePath();
        ctx.setFillColor(c->colour);
        ctx.fillPath();
        // The same outline is laid again for the white edge, because filling uses up the current
        // path.
        ctx.beginPath();
        ctx.moveToPoint(centre.x, centre.y);
        ctx.addArc(centre.x, centre.y, radius, radians(start - 90), radians(end - 90), false);
        ctx.closePath();
        ctx.setStrokeColor(ui::Color::whiteColor());
        ctx.setLineWidth(1);
        ctx.strokePath();
        c->startDeg = start;
        c->endDeg = end;
        start = end;
    }
    const auto order = captionOrder();

    // Painted after the slices in the view's own background colour, so their inner parts look cut
    // away.
    ctx.setFillColor(kBackground);
    ctx.fillEllipseInRect(ui::Rect(centre.x - holeRadius, centre.y - holeRadius, 2 * holeRadius, 2 * holeRadius));
    ctx.setStrokeColor(ui::Color::whiteColor());
    ctx.setLineWidth(2);
    ctx.strokeEllipseInRect(ui::Rect(centre.x - holeRadius, centre.y - holeRadius, 2 * holeRadius, 2 * holeRadius));

    // Made on the first successful draw and reused later, so redraws do not stack up labels.
    if (!centreLabel_) {
        centreLabel_ = ui::Label::create();
        centreLabel_->setBackgroundColor(ui::Color::clear());
        centreLabel_->setTextAlignment(ui::TextAlignment::Center);
        centreLabel_->setTextColor(ui::Color::gray());
        centreLabel_->setNumberOfLines(0);
        centreLabel_->setFont(ui::Font::systemFontOfSize(13));
        addSubview(centreLabel_);
    }
    centreLabel_->setHidden(false);
    centreLabel_->setFrame(ui::Rect(centre.x - 30, centre.y - 30, 60, 60));
    // The class size is read from the first component only, so the components are expected to
    // carry the same totalCount.
    centreLabel_->setText("全班" + std::to_string(components.front()->totalCount) + "人\n参与统计");

    // In a width of 300 with a diameter of 130, originX is 85 and maxW is 75. The left column then
    // spans 5 to 80 and the right one 225 to 300.
    const ui::Float maxW = originX - 10;
    ui::Float leftY = 10, rightY = 10;
    const ui::Float rightX = originX + dia + 10;
    for (const auto& c : order) {
        // A slice that starts on the right but reaches past 270 degrees is captioned on the left
        // too.
        const bool left = c->startDeg >= 180 || c->endDeg > 270;
        const ui::Color captionColour = sameColorLabel ? c->colour : ui::Color::rgba(0.1, 0.1, 0.1);
        const ui::Size caption = measure(c->title, titleFont, maxW);
        // A reference, so the additions further down move only the column this caption belongs to.
        ui::Float& y = left ? leftY : rightY;
        // Left captions get the full column width and right alignment, which keeps their ends near
        // the pie.
        if (left)
            drawText(ctx, c->title, titleFont, captionColour, ui::Rect(5, y, maxW, caption.height),
                     ui::TextAlignment::Right);
        else
            drawText(ctx, c->title, titleFont, captionColour, ui::Rect(rightX, y, caption.width, caption.height),
                     ui::TextAlignment::Left);

        if (showArrow) {
            ctx.setStrokeColor(c->colour);
            ctx.setFillColor(c->colour);
            ctx.setLineWidth(1);
            const double mid = radians(c->startDeg + c->value / total * 360 / 2 - 90);
            const ui::Float r = radius / 4 * 3;
            // The arrow aims at the middle of the slice's angle, three quarters of the way out.
            // With a radius of 60 that is 45, just outside the hole radius of 43.
            ui::Point a{std::trunc(centre.x + r * std::cos(mid)), std::trunc(centre.y + r * std::sin(mid))};
            const ui::Float m = y + caption.height / 2;
            const ui::Float d = a.y - m;
            // A small height difference would make a cramped elbow, so below 12 the arrow becomes
            // one straight line at the title's height.
            const bool level = std::fabs(d) > 0 && std::fabs(d) < 12;
            if (left) {
                const ui::Point s{5 + maxW, m};
                if (m < originY) {
                    strokePolyline(ctx, {s, {a.x, m}, a});
                    drawHead(ctx, a, Head::Down);
                } else if (m > originY + dia) {
                    strokePolyline(ctx, {s, {a.x, m}, a});
                    drawHead(ctx, a, Head::Up);
                } else if (level) {
                    a.y = std::trunc(m);
                    strokePolyline(ctx, {s, a});
                    drawHead(ctx, a, Head::Right);
                } else if (m < a.y) {
                    a.y -= 6;
                    strokePolyline(ctx, {s, {a.x - 10, y + caption.height - 8}, a});
                    drawHead(ctx, a, Head::Down);
                } else {
                    a.y += 6;
                    strokePolyline(ctx, {s, {a.x, m}, a});
                    drawHead(ctx, a, Head::Up);
                }
            } else {
                const ui::Point s{rightX, m};
                if (m < originY) {
                    strokePolyline(ctx, {{rightX - 3, m}, {a.x, m}, a});
                    drawHead(ctx, a, Head::Down);
                } else if (level) {
                    a.y = std::trunc(m);
                    strokePolyline(ctx, {s, a});
                    drawHead(ctx, a, Head::Left);
                } else if (m < a.y) {
                    a.y -= 6;
                    strokePolyline(ctx, {s, {a.x, m}, a});
                    drawHead(ctx, a, Head::Down);
                } else {
                    a.y += 6;
                    strokePolyline(ctx, {s, {a.x, m}, a});
                    drawHead(ctx, a, Head::Up);
                }
            }
        }

        // Moves below the title for the share line; the later step adds 10 before the column's
        // next caption.
        y += caption.height + (left ? 3 : 2);
        const std::string share = shareText(*c, total);
        const ui::Size shareSize = measure(share, percentageFont, maxW);
        if (left)
            drawText(ctx, share, percentageFont, kShareColor, ui::Rect(5, y, maxW, shareSize.height),
                     ui::TextAlignment::Right);
        else
            drawText(ctx, share, percentageFont, kShareColor, ui::Rect(rightX, y, shareSize.width, shareSize.height),
                     ui::TextAlignment::Left);
        y += shareSize.height + 10;
    }
}

}  // namespace kvr
