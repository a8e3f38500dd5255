#include "Platform/UI/Render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {

thread_local const RenderCull* gRenderCull = nullptr;

void addShape(GraphicsContext& ctx, const Rect& r, Float radius, unsigned corners) {
    if (radius <= 0) {
        ctx.addRect(r);
        return;
    }
    ctx.addPath(*BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(r, corners, {radius, radius}));
}

// An upright, square-cornered fill on whole device pixels: two views that meet at an edge
// falling inside a pixel (a window scale of 1.5 and the like) would each half cover that
// row and let what lies under them show through. Both round the shared edge alike.
Rect pixelAlignedFill(GraphicsContext& ctx, const Rect& r) {
    cairo_t* cr = ctx.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || r.isEmpty()) return r;
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // A hair of tolerance: the same edge reached through two views' transforms may differ
    // in its last bits.
    const auto snap = [](double v) { return std::floor(v + 0.5 + 1e-6); };
    x0 = snap(x0), y0 = snap(y0), x1 = snap(x1), y1 = snap(y1);
    if (x0 == x1 || y0 == y1) return r;  // thinner than a pixel: drawn as it is
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

void drawBody(GraphicsContext& ctx, const Layer& layer, const Layer::State& s) {
    Rect b = s.bounds.standardized();
    Float radius = std::min<Float>(s.cornerRadius, std::min(b.width(), b.height()) / 2);
    unsigned corners = layer.maskedCorners();
    const bool body = !gRenderCull || !gRenderCull->skipsBody(layer);

    if (body && s.backgroundColor.a > 0) {
        ctx.beginPath();
        addShape(ctx, radius > 0 ? b : pixelAlignedFill(ctx, b), radius, corners);
        ctx.setFillColor(s.backgroundColor);
        ctx.fillPath();
    }
    if (auto pattern = body ? layer.backgroundPatternImage() : nullptr) {
        ctx.saveGState();
        ctx.beginPath();
        addShape(ctx, b, radius, corners);
        ctx.clip();
        ctx.drawTiledImage(*pattern, b);
        ctx.restoreGState();
    }

    ctx.saveGState();
    if (layer.masksToBounds()) {
        ctx.beginPath();
        addShape(ctx, b, radius, corners);
        ctx.clip();
    }
    if (body) {
        ctx.saveGState();
        ctx.beginPath();
        const_cast<Layer&>(layer).drawInContext(ctx, s);
        ctx.restoreGState();
    }

    // Drawn by z position, then in order; without a z position set, in order as they are
    // (no copy of the list a frame).
    const auto& subs = layer.sublayers();
    const bool ordered = std::all_of(subs.begin(), subs.end(), [](const auto& l) { return l->zPosition() == 0; });
    if (ordered) {
        for (std::size_t i = 0; i < subs.size(); ++i) {
            auto sub = subs[i];  // held: a drawRect may change the list
            renderLayer(ctx, *sub, true);
        }
    } else {
        auto sorted = subs;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& x, const auto& y) { return x->zPosition() < y->zPosition(); });
        for (const auto& sub : sorted) renderLayer(ctx, *sub, true);
    }
    ctx.restoreGState();

    if (body && s.borderWidth > 0 && s.borderColor.a > 0) {
        // The border lies inside the bounds, over the content and the sublayers.
        Float w = std::min<Float>(s.borderWidth, std::min(b.width(), b.height()) / 2);
        ctx.beginPath();
        addShape(ctx, b, radius, corners);
        addShape(ctx, b.insetBy(w, w), std::max<Float>(0, radius - w), corners);
        ctx.setFillColor(s.borderColor);
        ctx.fillPath(FillRule::EvenOdd);
    }
}

}  // namespace

void setRenderCull(const RenderCull* cull) { gRenderCull = cull; }

void renderLayer(GraphicsContext& ctx, const Layer& layer, bool applyGeometry) {
    if (gRenderCull && gRenderCull->skipsTree(layer)) return;
    Layer::State s = layer.presentationState();
    if (applyGeometry && s.hidden) return;
    if (s.opacity <= 0) return;
    cairo_t* cr = ctx.cairo();
    ctx.saveGState();
    if (applyGeometry) ctx.concatCTM(layerPlacement(s));
    auto mask = layer.mask();
    bool grouped = s.opacity < 1 || mask;
    if (grouped) cairo_push_group(cr);
    drawBody(ctx, layer, s);
    if (grouped) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (mask) {
            cairo_push_group(cr);
            renderLayer(ctx, *mask, true);
            cairo_pattern_t* maskPattern = cairo_pop_group(cr);
            if (s.opacity < 1) cairo_push_group(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_set_source(cr, content);
            cairo_mask(cr, maskPattern);
            if (s.opacity < 1) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, s.opacity);
            }
            cairo_pattern_destroy(maskPattern);
        } else {
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_set_source(cr, content);
            cairo_paint_with_alpha(cr, s.opacity);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_pattern_destroy(content);
    }
    ctx.restoreGState();
}

std::shared_ptr<Image> renderToImage(View& view, Float scale, bool opaque) {
    if (scale <= 0) scale = Screen::mainScreen().scale();
    view.layoutIfNeeded();
    Rect b = view.bounds();
    if (b.width() <= 0 || b.height() <= 0) return nullptr;
    auto ctx = GraphicsContext::createBitmap(b.standardized().size, scale, opaque);
    ctx->translateCTM(-b.origin.x, -b.origin.y);
    renderLayer(*ctx, *view.layer(), false);
    return ctx->takeImage();
}

bool render(View& view, const std::string& pngPath, Float scale) {
    auto image = renderToImage(view, scale);
    return image && image->writePNGToFile(pngPath);
}

bool render(const std::shared_ptr<View>& view, const std::string& pngPath, Float scale) {
    return view && render(*view, pngPath, scale);
}

}  // namespace ui
