#pragma once
// What the pen benchmarks share: a ruled page picture, the frame drawn by the frame
// renderer over a picture and a drawing layer (as the window shell draws each frame), Cairo
// stroking only a move's new segment clipped to the region it asks for (the anchor), and
// the loop that times each move of a stroke against that anchor.

#include <cairo.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

namespace bench {

inline double microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// A page of the size at the scale, filled with `paper` and ruled every `spacing` points
// with `rows - 1` lines `margin` points in from either side.
struct RuledPage {
    ui::Float width, height, scale;
    ui::Color paper, ink;
    ui::Float lineWidth, margin, spacing;
    int rows;
};

inline std::shared_ptr<ui::Image> ruledPagePicture(const RuledPage& p) {
    auto page = ui::GraphicsContext::createBitmap({p.width, p.height}, p.scale, true);
    page->setFillColor(p.paper);
    page->fillRect(ui::Rect(0, 0, p.width, p.height));
    page->setStrokeColor(p.ink);
    page->setLineWidth(p.lineWidth);
    for (int row = 1; row < p.rows; ++row) {
        page->beginPath();
        page->moveToPoint(p.margin, row * p.spacing);
        page->addLineToPoint(p.width - p.margin, row * p.spacing);
        page->strokePath();
    }
    return page->makeImage();
}

// A picture under a drawing layer in a root view, drawn into the kept frame by the frame
// renderer; counts the pixels each frame draws.
template <class Layer>
struct PictureUnderLayer {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<Layer> layer;
    ui::FrameRenderer renderer;
    std::vector<const ui::Layer*> roots;
    ui::Float scale;
    double drawnPixels = 0;

    PictureUnderLayer(ui::Size size, ui::Float frameScale, const ui::Color& background,
                      const std::shared_ptr<ui::Image>& picture, std::shared_ptr<Layer> drawing)
        : root(ui::View::create(ui::Rect(0, 0, size.width, size.height))), layer(std::move(drawing)),
          roots{root->layer().get()}, scale(frameScale) {
        root->setBackgroundColor(background);
        auto shown = ui::ImageView::createWithImage(picture);
        shown->setFrame(root->bounds());
        root->addSubview(shown);
        layer->setFrame(root->bounds());
        root->addSubview(layer);
        root->layoutIfNeeded();
    }
    void frame() {
        for (const auto& box : renderer.drawFrame(roots, root->bounds(), scale))
            drawnPixels += static_cast<double>(box.width()) * box.height();
    }
};

// Cairo alone on a kept surface: the new segment stroked with the pen, clipped to the
// region the move asks for.
struct SegmentAnchor {
    cairo_surface_t* surface;
    cairo_t* cr;
    double pen;

    SegmentAnchor(ui::Size size, double scale, double penWidth, const ui::Color& colour)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width * scale), int(size.height * scale))),
          cr(cairo_create(surface)), pen(penWidth) {
        cairo_scale(cr, scale, scale);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, pen);
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    }
    ~SegmentAnchor() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    SegmentAnchor(const SegmentAnchor&) = delete;
    SegmentAnchor& operator=(const SegmentAnchor&) = delete;

    __attribute__((noinline)) void segment(ui::Point a, ui::Point b) {
        const ui::Rect r = kvr::LocalDrawModel::brushRectForFirstPointSecondPointLineWidth(a, b, pen);
        cairo_save(cr);
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        cairo_clip(cr);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }
};

// One step timed at each move of a stroke, and where its times go.
struct TimedMove {
    std::function<void(ui::Point)> move;
    std::vector<double>* micros;
};

// Moves 1..`moves` of a stroke along `point`: each first stroked by the anchor, then done
// by every step in turn, each timed apart, in microseconds.
inline void timeStrokeMoves(int moves, const std::function<ui::Point(int)>& point, SegmentAnchor& anchor,
                            std::vector<double>& anchorMicros, const std::vector<TimedMove>& steps) {
    for (int i = 1; i <= moves; ++i) {
        const ui::Point p = point(i);
        auto start = std::chrono::steady_clock::now();
        anchor.segment(point(i - 1), p);
        anchorMicros.push_back(microsSince(start));
        for (const auto& step : steps) {
            start = std::chrono::steady_clock::now();
            step.move(p);
            step.micros->push_back(microsSince(start));
        }
    }
}

// The anchor alone over the same moves.
inline void timeAnchorMoves(int moves, const std::function<ui::Point(int)>& point, SegmentAnchor& anchor,
                            std::vector<double>& anchorMicros) {
    for (int i = 1; i <= moves; ++i) {
        const auto start = std::chrono::steady_clock::now();
        anchor.segment(point(i - 1), point(i));
        anchorMicros.push_back(microsSince(start));
    }
}

}  // namespace bench
