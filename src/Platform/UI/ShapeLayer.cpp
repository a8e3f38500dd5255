/*
 * Draws a path as a fill and then a stroke on top of it, after the base layer's own drawing.
 * Colours, line width and stroke range come from the state passed in, while the path, fill rule,
 * caps, joins and dashes come from the layer itself. A partial stroke goes through a helper that
 * cuts the outline by length.
 */
#include "Platform/UI/ShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace ui {

void ShapeLayer::setPath(const BezierPath* path) {
    path_ = path ? std::make_shared<const BezierPath>(*path) : nullptr;
    setNeedsDisplay();
}

namespace {

// The part of the path's outline between fractions `from` and `to` of its length.
BezierPath trimmed(const BezierPath& path, Float from, Float to) {
    BezierPath out;
    // Flattening turns curves into short straight pieces, so length can be summed and cut
    // linearly.
    auto lines = path.flattened(0.05);
    Float total = 0;
    for (const auto& l : lines)
        for (std::size_t i = 1; i < l.points.size(); ++i)
            total += std::hypot(l.points[i].x - l.points[i - 1].x, l.points[i].y - l.points[i - 1].y);
    if (total <= 0) return out;
    Float a = from * total, b = to * total, walked = 0;
    for (const auto& l : lines) {
        // Reset for each subpath, so the gap between two subpaths is never joined by a line.
        bool drawing = false;
        for (std::size_t i = 1; i < l.points.size(); ++i) {
            Point p = l.points[i - 1], q = l.points[i];
            Float len = std::hypot(q.x - p.x, q.y - p.y);
            Float s0 = walked, s1 = walked + len;
            walked = s1;
            if (len <= 0 || s1 <= a || s0 >= b) {
                drawing = false;
                continue;
            }
            // With two pieces of 100 and a range of 0.25 to 0.75, a is 50 and b is 150: the first
            // is kept from 0.5 to 1, the second from 0 to 0.5.
            Float t0 = std::max<Float>(0, (a - s0) / len), t1 = std::min<Float>(1, (b - s0) / len);
            Point start{p.x + (q.x - p.x) * t0, p.y + (q.y - p.y) * t0};
            Point end{p.x + (q.x - p.x) * t1, p.y + (q.y - p.y) * t1};
            if (!drawing) out.moveToPoint(start);
            out.addLineToPoint(end);
            drawing = t1 >= 1;
        }
    }
    return out;
}

}  // namespace

void ShapeLayer::drawInContext(GraphicsContext& ctx, const State& state) {
    Layer::drawInContext(ctx, state);
    if (!path_) return;
    if (state.fillColor.a > 0) {
        ctx.beginPath();
        ctx.addPath(*path_);
        ctx.setFillColor(state.fillColor);
        ctx.fillPath(fillRule_);
    }
    Float from = std::clamp<Float>(state.strokeStart, 0, 1), to = std::clamp<Float>(state.strokeEnd, 0, 1);
    // An empty or reversed range strokes nothing.
    if (state.strokeColor.a > 0 && state.lineWidth > 0 && to > from) {
        ctx.beginPath();
        if (from <= 0 && to >= 1)
            ctx.addPath(*path_);
        else
            ctx.addPath(trimmed(*path_, from, to));
        ctx.setStrokeColor(state.strokeColor);
        ctx.setLineWidth(state.lineWidth);
        ctx.setLineCap(lineCap_);
        ctx.setLineJoin(lineJoin_);
        ctx.setMiterLimit(miterLimit_);
        ctx.setLineDash(dashPhase_, dashPattern_);
        ctx.strokePath();
    }
}

}  // namespace ui
