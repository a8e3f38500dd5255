#pragma once
// A vector path (moves, lines, quadratic and cubic curves, closes) with its stroke settings.
// Arcs and ovals are stored as cubic curves.

#include <memory>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Layer.h"

namespace ui {

class BezierPath {
public:
    enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    struct Element {
        ElementType type;
        Point points[3];  // MoveTo/LineTo: [0]; Quad: control [0], end [1]; Curve: [0], [1], end [2]
    };

    static std::shared_ptr<BezierPath> bezierPath();
    static std::shared_ptr<BezierPath> bezierPathWithRect(const Rect& rect);
    static std::shared_ptr<BezierPath> bezierPathWithOvalInRect(const Rect& rect);
    static std::shared_ptr<BezierPath> bezierPathWithRoundedRectCornerRadius(const Rect& rect, Float radius);
    // Only the chosen corners are rounded, each an ellipse quarter of the radii.
    static std::shared_ptr<BezierPath> bezierPathWithRoundedRectByRoundingCornersCornerRadii(const Rect& rect,
                                                                                             unsigned corners,
                                                                                             Size radii);
    static std::shared_ptr<BezierPath> bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise(
        Point center, Float radius, Float startAngle, Float endAngle, bool clockwise);

    void moveToPoint(Point p);
    void addLineToPoint(Point p);
    void addQuadCurveToPointControlPoint(Point end, Point control);
    void addCurveToPointControlPoint1ControlPoint2(Point end, Point control1, Point control2);
    // Angles in radians, y down: clockwise goes from +x towards +y. Connects with a line
    // from the current point (or starts the path there).
    void addArcWithCenterRadiusStartAngleEndAngleClockwise(Point center, Float radius, Float startAngle,
                                                           Float endAngle, bool clockwise);
    // A corner arc tangent to current->p1 and p1->p2 (as CGContextAddArcToPoint).
    void addArcToPoint(Point p1, Point p2, Float radius);
    void appendPath(const BezierPath& other);
    void closePath();
    void removeAllPoints();
    void applyTransform(const AffineTransform& t);

    bool isEmpty() const { return elements_.empty(); }
    Point currentPoint() const { return current_; }
    const std::vector<Element>& elements() const { return elements_; }
    // The box of the path's outline (curves measured, not their control points).
    Rect bounds() const;
    // Inside by the path's fill rule; open subpaths count as closed.
    bool containsPoint(Point p) const;

    // Flattened to line segments: each polyline one subpath, closed ones end at their start.
    struct Polyline {
        std::vector<Point> points;
        bool closed = false;
    };
    std::vector<Polyline> flattened(Float tolerance = 0.1) const;

    Float lineWidth() const { return lineWidth_; }
    void setLineWidth(Float w) { lineWidth_ = w; }
    LineCap lineCapStyle() const { return lineCap_; }
    void setLineCapStyle(LineCap c) { lineCap_ = c; }
    LineJoin lineJoinStyle() const { return lineJoin_; }
    void setLineJoinStyle(LineJoin j) { lineJoin_ = j; }
    Float miterLimit() const { return miterLimit_; }
    void setMiterLimit(Float m) { miterLimit_ = m; }
    bool usesEvenOddFillRule() const { return evenOdd_; }
    void setUsesEvenOddFillRule(bool on) { evenOdd_ = on; }
    void setLineDashCountPhase(const std::vector<Float>& pattern, Float phase) {
        dash_ = pattern;
        dashPhase_ = phase;
    }
    const std::vector<Float>& lineDash() const { return dash_; }
    Float lineDashPhase() const { return dashPhase_; }

    // Draw into the current graphics context with the path's own settings.
    void fill() const;
    void stroke() const;
    void addClip() const;

private:
    std::vector<Element> elements_;
    Point current_;
    Point subpathStart_;
    bool hasCurrent_ = false;
    Float lineWidth_ = 1;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    Float miterLimit_ = 10;
    bool evenOdd_ = false;
    std::vector<Float> dash_;
    Float dashPhase_ = 0;
};

}  // namespace ui
