/*
 * Builds vector paths as a list of elements, measures and hit-tests them, and draws them into the
 * current graphics context. Shapes and arcs all go through moveToPoint, addLineToPoint, the curve
 * methods and closePath, which keep the current point and the subpath start in step with the list.
 * Each adding method starts a subpath itself when there is no current point, so a non-empty list
 * begins with a MoveTo. bounds and containsPoint work on the line segments from flattened, while
 * fill, stroke and addClip hand the context the path itself.
 */
#include "Platform/UI/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr Float kPi = 3.14159265358979323846;
// Cubic control distance for a quarter circle of radius 1.
constexpr Float kKappa = 0.5522847498307936;

Point lerp(Point a, Point b, Float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Float dist(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point cubicAt(Point p0, Point p1, Point p2, Point p3, Float t) {
    Float u = 1 - t;
    Float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The count grows with the square root of the control polygon's length over the tolerance: length
// 100 at tolerance 0.1 gives sqrt(1000) = 31.6, so 32 segments. The floor on the tolerance avoids
// dividing by zero, and the clamp bounds the work for huge curves.
int segmentsFor(Float polygonLength, Float tolerance) {
    Float n = std::ceil(std::sqrt(polygonLength / std::max<Float>(tolerance, 1e-4)));
    return static_cast<int>(std::clamp<Float>(n, 2, 256));
}

}  // namespace

std::shared_ptr<BezierPath> BezierPath::bezierPath() { return std::make_shared<BezierPath>(); }

std::shared_ptr<BezierPath> BezierPath::bezierPathWithRect(const Rect& rect) {
    auto p = bezierPath();
    Rect r = rect.standardized();
    p->moveToPoint({r.minX(), r.minY()});
    p->addLineToPoint({r.maxX(), r.minY()});
    p->addLineToPoint({r.maxX(), r.maxY()});
    p->addLineToPoint({r.minX(), r.maxY()});
    p->closePath();
    return p;
}

// Four cubic quarters from the rightmost point, running towards +y first. Radii differ per axis,
// so each control offset is scaled by its own radius.
std::shared_ptr<BezierPath> BezierPath::bezierPathWithOvalInRect(const Rect& rect) {
    auto p = bezierPath();
    Rect r = rect.standardized();
    Float rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
    Float kx = rx * kKappa, ky = ry * kKappa;
    p->moveToPoint({cx + rx, cy});
    p->addCurveToPointControlPoint1ControlPoint2({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
    p->addCurveToPointControlPoint1ControlPoint2({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
    p->addCurveToPointControlPoint1ControlPoint2({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
    p->addCurveToPointControlPoint1ControlPoint2({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
    p->closePath();
    return p;
}

std::shared_ptr<BezierPath> BezierPath::bezierPathWithRoundedRectCornerRadius(const Rect& rect, Float radius) {
    return bezierPathWithRoundedRectByRoundingCornersCornerRadii(rect, RectCornerAllCorners, {radius, radius});
}

std::shared_ptr<BezierPath> BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(const Rect& rect,
                                                                                            unsigned corners,
                                                                                            Size radii) {
    auto p = bezierPath();
    Rect r = rect.standardized();
    // Each axis is limited separately so that two corners never overlap along an edge. A radius of
    // 30 on a 40 by 100 rect becomes 20 across and 30 down, an ellipse quarter instead of a
    // circle's.
    Float rx = std::clamp<Float>(radii.width, 0, r.width() / 2);
    Float ry = std::clamp<Float>(radii.height, 0, r.height() / 2);
    auto rad = [&](unsigned corner) { return (corners & corner) ? Size{rx, ry} : Size{0, 0}; };
    Size tl = rad(RectCornerTopLeft), tr = rad(RectCornerTopRight), br = rad(RectCornerBottomRight),
         bl = rad(RectCornerBottomLeft);
    Float x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    // Runs along the top edge to the right and then round by way of the right, bottom and left
    // edges. A corner that was not chosen has size zero, so the line before it ends at the corner
    // itself and its curve is skipped.
    p->moveToPoint({x0 + tl.width, y0});
    p->addLineToPoint({x1 - tr.width, y0});
    if (tr.width > 0)
        p->addCurveToPointControlPoint1ControlPoint2({x1, y0 + tr.height}, {x1 - tr.width * (1 - kKappa), y0},
                                                     {x1, y0 + tr.height * (1 - kKappa)});
    p->addLineToPoint({x1, y1 - br.height});
    if (br.width > 0)
        p->addCurveToPointControlPoint1ControlPoint2({x1 - br.width, y1}, {x1, y1 - br.height * (1 - kKappa)},
                                                     {x1 - br.width * (1 - kKappa), y1});
    p->addLineToPoint({x0 + bl.width, y1});
    if (bl.width > 0)
        p->addCurveToPointControlPoint1ControlPoint2({x0, y1 - bl.height}, {x0 + bl.width * (1 - kKappa), y1},
                                                     {x0, y1 - bl.height * (1 - kKappa)});
    p->addLineToPoint({x0, y0 + tl.height});
    if (tl.width > 0)
        p->addCurveToPointControlPoint1ControlPoint2({x0 + tl.width, y0}, {x0, y0 + tl.height * (1 - kKappa)},
                                                     {x0 + tl.width * (1 - kKappa), y0});
    p->closePath();
    return p;
}

std::shared_ptr<BezierPath> BezierPath::bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise(
    Point center, Float radius, Float startAngle, Float endAngle, bool clockwise) {
    auto p = bezierPath();
    p->addArcWithCenterRadiusStartAngleEndAngleClockwise(center, radius, startAngle, endAngle, clockwise);
    return p;
}

void BezierPath::moveToPoint(Point p) {
    elements_.push_back({ElementType::MoveTo, {p, {}, {}}});
    current_ = subpathStart_ = p;
    hasCurrent_ = true;
}

// Without a current point the path starts at p and also gets a line of zero length there.
void BezierPath::addLineToPoint(Point p) {
    if (!hasCurrent_) moveToPoint(p);
    elements_.push_back({ElementType::LineTo, {p, {}, {}}});
    current_ = p;
}

void BezierPath::addQuadCurveToPointControlPoint(Point end, Point control) {
    if (!hasCurrent_) moveToPoint(control);
    elements_.push_back({ElementType::QuadCurveTo, {control, end, {}}});
    current_ = end;
}

void BezierPath::addCurveToPointControlPoint1ControlPoint2(Point end, Point c1, Point c2) {
    if (!hasCurrent_) moveToPoint(c1);
    elements_.push_back({ElementType::CurveTo, {c1, c2, end}});
    current_ = end;
}

void BezierPath::addArcWithCenterRadiusStartAngleEndAngleClockwise(Point c, Float radius, Float start, Float end,
                                                                   bool clockwise) {
    radius = std::fabs(radius);
    // The sign of the sweep gives the direction in the rest of the method: positive runs towards
    // increasing angles.
    Float sweep = end - start;
    // Clockwise (y down) runs towards increasing angles; a sweep never exceeds a full turn.
    if (clockwise) {
        // fmod keeps the sign, so adding a turn gives a sweep above 0 and up to a full turn. From
        // 0 to -pi/2 clockwise becomes 3*pi/2, and a difference of exactly -2*pi becomes a full
        // circle.
        if (sweep < 0) sweep = std::fmod(sweep, 2 * kPi) + 2 * kPi;
        sweep = std::min(sweep, 2 * kPi);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, 2 * kPi) - 2 * kPi;
        sweep = std::max(sweep, -2 * kPi);
    }
    Point first{c.x + radius * std::cos(start), c.y + radius * std::sin(start)};
    if (hasCurrent_)
        addLineToPoint(first);
    else
        moveToPoint(first);
    // One cubic covers at most a quarter turn, which keeps it close to the true arc. The small
    // subtraction stops rounding from splitting an exact quarter in two, and the minimum of 1
    // keeps the division below valid for a zero sweep.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    Float step = sweep / pieces;
    // Control distance for a unit circle and this step. A quarter turn gives 4/3 * tan(pi/8) =
    // 0.5523, the same as kKappa. A negative step makes k negative, which turns the control points
    // to the other side for counterclockwise arcs.
    Float k = 4.0 / 3.0 * std::tan(step / 4);
    Float a = start;
    for (int i = 0; i < pieces; ++i) {
        Float b = a + step;
        Point p0{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        Point p3{c.x + radius * std::cos(b), c.y + radius * std::sin(b)};
        Point c1{p0.x - k * radius * std::sin(a), p0.y + k * radius * std::cos(a)};
        Point c2{p3.x + k * radius * std::sin(b), p3.y - k * radius * std::cos(b)};
        if (step != 0) addCurveToPointControlPoint1ControlPoint2(p3, c1, c2);
        a = b;
    }
}

// Finds the circle touching both legs of the corner at p1 and adds its arc between the touching
// points; the arc method draws the line leading up to it. From (0,0) with p1 (10,0), p2 (10,10)
// and radius 2, the touching points are (8,0) and (10,2) and the centre is (8,2). The path ends at
// the second touching point, not at p2.
void BezierPath::addArcToPoint(Point p1, Point p2, Float radius) {
    if (!hasCurrent_) moveToPoint(p1);
    Point p0 = current_;
    Float l1 = dist(p0, p1), l2 = dist(p1, p2);
    if (radius <= 0 || l1 == 0 || l2 == 0) {
        addLineToPoint(p1);
        return;
    }
    Point u1{(p0.x - p1.x) / l1, (p0.y - p1.y) / l1}, u2{(p2.x - p1.x) / l2, (p2.y - p1.y) / l2};
    // Rounding can push the dot product just past 1 or -1, where acos would return NaN.
    Float cosTheta = std::clamp<Float>(u1.x * u2.x + u1.y * u2.y, -1, 1);
    Float theta = std::acos(cosTheta);
    // At angle 0 the tangent and sine below would be zero divisors, and at pi the two unit vectors
    // cancel, leaving the bisector without a direction.
    if (theta < 1e-9 || std::fabs(theta - kPi) < 1e-9) {
        addLineToPoint(p1);  // collinear: no corner to round
        return;
    }
    Float d = radius / std::tan(theta / 2);
    Point t1{p1.x + u1.x * d, p1.y + u1.y * d}, t2{p1.x + u2.x * d, p1.y + u2.y * d};
    Point bis{u1.x + u2.x, u1.y + u2.y};
    Float bl = std::hypot(bis.x, bis.y);
    Float h = radius / std::sin(theta / 2);
    Point c{p1.x + bis.x / bl * h, p1.y + bis.y / bl * h};
    // Cross product of the two legs: above zero the corner turns clockwise with y down. In the
    // example it is 10 * 10 - 0 * 0 = 100. The angles from atan2 may lie across the -pi/pi seam;
    // the arc method wraps the sweep to suit this direction.
    Float turn = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
    Float a1 = std::atan2(t1.y - c.y, t1.x - c.x), a2 = std::atan2(t2.y - c.y, t2.x - c.x);
    addArcWithCenterRadiusStartAngleEndAngleClockwise(c, radius, a1, a2, turn > 0);
}

// Replays the elements through the adding methods so that the current point and subpath start
// follow along. Elements store control points before the end point, whereas the curve methods take
// the end first. The stroke settings and fill rule of `other` are not taken over.
void BezierPath::appendPath(const BezierPath& other) {
    for (const auto& e : other.elements_) {
        switch (e.type) {
            case ElementType::MoveTo: moveToPoint(e.points[0]); break;
            case ElementType::LineTo: addLineToPoint(e.points[0]); break;
            case ElementType::QuadCurveTo: addQuadCurveToPointControlPoint(e.points[1], e.points[0]); break;
            case ElementType::CurveTo:
                addCurveToPointControlPoint1ControlPoint2(e.points[2], e.points[0], e.points[1]);
                break;
            case ElementType::Close: closePath(); break;
        }
    }
}

void BezierPath::closePath() {
    if (!hasCurrent_) return;
    elements_.push_back({ElementType::Close, {}});
    // The current point stays valid after a close, so a following line begins a new subpath at the
    // closed one's start.
    current_ = subpathStart_;
}

void BezierPath::removeAllPoints() {
    elements_.clear();
    hasCurrent_ = false;
    current_ = subpathStart_ = {};
}

// Moving the control points moves the curves exactly, since an affine map of a Bezier curve is the
// curve of the mapped points. The line width and dashes keep their values.
void BezierPath::applyTransform(const AffineTransform& t) {
    for (auto& e : elements_)
        for (auto& p : e.points) p = t.apply(p);
    current_ = t.apply(current_);
    subpathStart_ = t.apply(subpathStart_);
}

std::vector<BezierPath::Polyline> BezierPath::flattened(Float tolerance) const {
    std::vector<Polyline> out;
    Point current{}, start{};
    auto open = [&](Point p) {
        out.push_back({{p}, false});
        current = start = p;
    };
    for (const auto& e : elements_) {
        switch (e.type) {
            case ElementType::MoveTo: open(e.points[0]); break;
            case ElementType::LineTo:
                // A line or curve right after a close has no open polyline to extend, so one is
                // opened at the closed subpath's start.
                if (out.empty() || out.back().closed) open(current);
                out.back().points.push_back(e.points[0]);
                current = e.points[0];
                break;
            case ElementType::QuadCurveTo:
            case ElementType::CurveTo: {
                if (out.empty() || out.back().closed) open(current);
                Point p0 = current, p1, p2, p3;
                if (e.type == ElementType::QuadCurveTo) {
                    // The same curve raised to a cubic: each inner control point lies two thirds
                    // of the way from an end to the quadratic control. On one axis, 0, 3, 6
                    // becomes 0, 2, 4, 6.
                    p1 = lerp(p0, e.points[0], 2.0 / 3);
                    p2 = lerp(e.points[1], e.points[0], 2.0 / 3);
                    p3 = e.points[1];
                } else {
                    p1 = e.points[0], p2 = e.points[1], p3 = e.points[2];
                }
                int n = segmentsFor(dist(p0, p1) + dist(p1, p2) + dist(p2, p3), tolerance);
                // Starts at 1 because p0 is already the polyline's last point; the last step has t
                // = 1 and lands on p3.
                for (int i = 1; i <= n; ++i) out.back().points.push_back(cubicAt(p0, p1, p2, p3, Float(i) / n));
                current = p3;
                break;
            }
            case ElementType::Close:
                if (!out.empty() && !out.back().closed) {
                    out.back().points.push_back(start);
                    out.back().closed = true;
                }
                current = start;
                break;
        }
    }
    return out;
}

Rect BezierPath::bounds() const {
    auto lines = flattened();
    bool any = false;
    Float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& l : lines)
        for (const auto& p : l.points) {
            // The first point sets all four limits, so the origin is not drawn into the box of a
            // path lying elsewhere.
            if (!any) {
                x0 = x1 = p.x, y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    if (!any) return Rect::null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Casts a ray from p towards +x and counts the edges it crosses. Inside two nested squares drawn
// in the same direction, the winding is 2 and the crossings are 2: inside by the non-zero rule,
// outside by even-odd.
bool BezierPath::containsPoint(Point p) const {
    int winding = 0, crossings = 0;
    for (const auto& line : flattened()) {
        const auto& pts = line.points;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];  // open subpaths close implicitly
            // Comparing with <= on both ends counts a vertex shared by two edges on one side only,
            // so a ray through it is not counted twice where the outline passes on. Horizontal
            // edges fail the test, which keeps the division below from being by zero.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                Float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
        }
    }
    return evenOdd_ ? (crossings % 2) == 1 : winding != 0;
}

void BezierPath::fill() const {
    GraphicsContext* ctx = graphicsGetCurrentContext();
    if (!ctx) return;
    ctx->saveGState();
    ctx->beginPath();
    ctx->addPath(*this);
    ctx->fillPath(evenOdd_ ? FillRule::EvenOdd : FillRule::NonZero);
    ctx->restoreGState();
}

void BezierPath::stroke() const {
    GraphicsContext* ctx = graphicsGetCurrentContext();
    if (!ctx) return;
    // Saved before the line settings are changed, so the caller's own width, caps and dashes
    // return afterwards.
    ctx->saveGState();
    ctx->beginPath();
    ctx->addPath(*this);
    ctx->setLineWidth(lineWidth_);
    ctx->setLineCap(lineCap_);
    ctx->setLineJoin(lineJoin_);
    ctx->setMiterLimit(miterLimit_);
    ctx->setLineDash(dashPhase_, dash_);
    ctx->strokePath();
    ctx->restoreGState();
}

// Unlike fill and stroke, this neither saves nor restores the state: the clip has to outlast the
// call. A caller who wants it gone later must save the state before calling and restore it after
// drawing.
void BezierPath::addClip() const {
    GraphicsContext* ctx = graphicsGetCurrentContext();
    if (!ctx) return;
    ctx->beginPath();
    ctx->addPath(*this);
    ctx->clip(evenOdd_ ? FillRule::EvenOdd : FillRule::NonZero);
}

}  // namespace ui
