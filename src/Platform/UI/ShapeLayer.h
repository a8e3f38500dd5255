#pragma once
// A layer that draws a path: filled, stroked (dashed, caps, joins), and cut to the
// part between strokeStart and strokeEnd.

#include <memory>
#include <vector>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Layer.h"

namespace ui {

class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> create() { return make<ShapeLayer>(); }

    // The path is copied, as the layer keeps its own. Setters of what is not in the layer's
    // state ask for a display, so a frame renderer sees the change.
    std::shared_ptr<const BezierPath> path() const { return path_; }
    void setPath(const BezierPath* path);
    void setPath(const std::shared_ptr<BezierPath>& path) { setPath(path.get()); }
    // Fill colour (black at first; clear for none), stroke colour (none at first).
    Color fillColor() const { return modelState().fillColor; }
    void setFillColor(const Color& c) { mutableModelState().fillColor = c; }
    Color strokeColor() const { return modelState().strokeColor; }
    void setStrokeColor(const Color& c) { mutableModelState().strokeColor = c; }
    Float lineWidth() const { return modelState().lineWidth; }
    void setLineWidth(Float w) { mutableModelState().lineWidth = w; }
    Float strokeStart() const { return modelState().strokeStart; }
    void setStrokeStart(Float v) { mutableModelState().strokeStart = v; }
    Float strokeEnd() const { return modelState().strokeEnd; }
    void setStrokeEnd(Float v) { mutableModelState().strokeEnd = v; }
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule r) {
        fillRule_ = r;
        setNeedsDisplay();
    }
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap c) {
        lineCap_ = c;
        setNeedsDisplay();
    }
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin j) {
        lineJoin_ = j;
        setNeedsDisplay();
    }
    Float miterLimit() const { return miterLimit_; }
    void setMiterLimit(Float m) {
        miterLimit_ = m;
        setNeedsDisplay();
    }
    const std::vector<Float>& lineDashPattern() const { return dashPattern_; }
    void setLineDashPattern(const std::vector<Float>& p) {
        dashPattern_ = p;
        setNeedsDisplay();
    }
    Float lineDashPhase() const { return dashPhase_; }
    void setLineDashPhase(Float p) {
        dashPhase_ = p;
        setNeedsDisplay();
    }

    void drawInContext(GraphicsContext& ctx, const State& state) override;
    bool drawsOutsideBounds() const override { return true; }

protected:
    ShapeLayer() = default;

private:
    std::shared_ptr<const BezierPath> path_;
    FillRule fillRule_ = FillRule::NonZero;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    Float miterLimit_ = 10;
    std::vector<Float> dashPattern_;
    Float dashPhase_ = 0;
};

}  // namespace ui
