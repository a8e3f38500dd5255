#include "PublicUIClass/Images/ArcRoundView.h"

#include <cmath>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace kvr {

namespace {
constexpr float kArcDegree = 0.017453292519943295f;
// Start and end of the kept arc, in degrees, for the four bite axes.
constexpr float kArcKept[4][2] = {{-35, 35}, {55, 125}, {145, -145}, {-125, -55}};
constexpr float kArcAxis[4] = {0, 90, 180, 270};
}  // namespace

void ArcRoundView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
}

void ArcRoundView::setImage(std::shared_ptr<ui::Image> image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void ArcRoundView::setDirection(long direction) {
    direction_ = direction;
    // The odd directions turn the whole circle, picture and bite, by 40 degrees.
    setTransform(direction_ > 0 && direction_ % 2 == 1 ? ui::AffineTransform::makeRotation(0.6981317007977318)
                                                      : ui::AffineTransform::identity());
    setNeedsDisplay();
}

std::shared_ptr<ui::BezierPath> ArcRoundView::outlineForDirection(long direction, ui::Float w, ui::Float h) {
    if (direction == -1) return ui::BezierPath::bezierPathWithOvalInRect({0, 0, w, h});
    if (direction < 0 || direction > 7) return nullptr;
    const int kind = static_cast<int>(direction / 2);
    const ui::Point c{w / 2, h / 2};
    const ui::Float r = w / 2;
    const float start = kArcKept[kind][0] * kArcDegree, end = kArcKept[kind][1] * kArcDegree;
    const float axis = kArcAxis[kind] * kArcDegree;
    const ui::Float k = r * (std::sin(55 * kArcDegree) - std::sin(35 * kArcDegree) * std::tan(35 * kArcDegree));
    const ui::Point corner{c.x + k * std::cos(axis), c.y + k * std::sin(axis)};
    const ui::Point startPoint{c.x + r * std::cos(start), c.y + r * std::sin(start)};
    // The kept arc runs the long way round (angle decreasing), then an equal circle's edge
    // closes the bite through the corner point.
    auto path = ui::BezierPath::bezierPath();
    path->moveToPoint(startPoint);
    path->addArcWithCenterRadiusStartAngleEndAngleClockwise(c, r, start, end, false);
    path->addArcToPoint(corner, startPoint, r);
    path->closePath();
    return path;
}

void ArcRoundView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    const ui::Size size = bounds().size;
    auto outline = outlineForDirection(direction_, size.width, size.height);
    if (outline && image_) {
        ctx.saveGState();
        ctx.addPath(*outline);
        ctx.clip();
        ctx.drawImageInRect(*image_, {0, 0, size.width, size.height});
        ctx.restoreGState();
    }
}

}  // namespace kvr
