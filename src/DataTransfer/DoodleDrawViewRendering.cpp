// The drawing layer's drawing: one pass over the shown strokes, the kept picture of all
// but the growing stroke, the pixels saved under a growing stroke, and the regions asked
// to be drawn again.

#include "DataTransfer/DoodleDrawView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleAction.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace kvr {

namespace {

void doodleAddArrow(ui::GraphicsContext& ctx, ui::Point start, ui::Point tip, double w) {
    ctx.addLineToPoint(tip.x, tip.y);
    double length = 5 * w, head = 5 * w;
    const double d = LocalDrawModel::distanceOfPointWithPoint(start, tip);
    if (head >= d / 2) length = head = d / 2;
    const double a = std::atan2(start.y - tip.y, start.x - tip.x);
    ctx.strokePath();
    ctx.moveToPoint(tip.x, tip.y);
    ctx.addLineToPoint(tip.x + length * std::cos(a) - head / 2 * std::sin(a),
                       tip.y + length * std::sin(a) + head / 2 * std::cos(a));
    ctx.moveToPoint(tip.x, tip.y);
    ctx.addLineToPoint(tip.x + length * std::cos(a) + head / 2 * std::sin(a),
                       tip.y + length * std::sin(a) - head / 2 * std::cos(a));
}

}  // namespace

// --- Drawing ---

void DoodleDrawView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) { localDrawRect(ctx, rect); }

namespace {

bool doodleClears(const DrawPointModelList& stroke) { return stroke.isErasureStatus() && !stroke.lineColor(); }

// Drawn as a round-capped, round-joined polyline through its points.
bool doodleIsPolyline(const DrawPointModelList& stroke) {
    return stroke.drawTypeIs(DoodleAction::kTypeEraser) || stroke.drawTypeIs(DoodleAction::kTypePen) ||
           stroke.drawTypeIs(DoodleAction::kTypeLine);
}

// Whole device pixels under a transform of a scale and a translation only (none else).
std::optional<ui::Rect> doodlePixelArea(const ui::AffineTransform& m, const ui::Rect& rect) {
    if (m.b != 0 || m.c != 0 || !(m.a > 0) || m.a != m.d) return std::nullopt;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(m.tx) || !whole(m.ty)) return std::nullopt;
    const double x0 = std::floor(rect.minX() * m.a) / m.a, y0 = std::floor(rect.minY() * m.a) / m.a;
    const double x1 = std::ceil(rect.maxX() * m.a) / m.a, y1 = std::ceil(rect.maxY() * m.a) / m.a;
    return ui::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

DoodleDrawView::KeptMark DoodleDrawView::keptMarkOf(const Stroke& stroke) {
    KeptMark mark;
    mark.stroke = stroke;
    mark.points = stroke->points().size();
    if (!stroke->points().empty()) mark.lastModel = stroke->points().back();
    mark.last = mark.lastModel ? mark.lastModel->point() : stroke->startPoint();
    mark.start = stroke->startPoint();
    mark.lineWidth = stroke->lineWidth();
    mark.lineColor = stroke->lineColor();
    return mark;
}

bool DoodleDrawView::KeptMark::matches(const Stroke& other) const {
    // Read in place, under the store's lock.
    if (other != stroke) return false;
    const auto& now = other->points();
    if (now.size() != points || (!now.empty() && now.back() != lastModel)) return false;
    const ui::Point first = other->startPoint();
    return first.x == start.x && first.y == start.y && other->lineWidth() == lineWidth &&
           other->lineColor() == lineColor;
}

void DoodleDrawView::localDrawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    const auto pixelArea = doodlePixelArea(ctx.getCTM(), rect);
    const ui::Rect area = pixelArea ? *pixelArea : rect;
    const double scale = ctx.getCTM().a;
    const ui::Rect whole = bounds();
    const auto touched = touched_.lock();

    // The strokes that did not change come from a kept picture of them and only the changed
    // ones are stroked again: a move of a finger costs a copy of the area and the segments
    // near it, and the first move of a stroke on a page just shown draws no other stroke.
    // The kept ones are compared in place, under the store's lock, and only the strokes
    // after them are copied out: copying a full page's list on every frame cost as much as
    // comparing it.
    DrawModelList::StrokeList strokes;  // the shown strokes from `base` on
    std::size_t base = 0, total = 0, same = 0, keep = 0;
    bool adds = false, rebuild = false;
    {
        std::lock_guard<std::mutex> hold(store_->lock);
        static const DrawModelList::StrokeList kNoStrokes;
        const auto& list = store_->allPoints ? store_->allPoints->startPoints() : kNoStrokes;
        const auto at = [&](std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
        total = list.size();
        if (pixelArea && total > 1 && whole.origin.x == 0 && whole.origin.y == 0) {
            const bool fits = kept_ && keptCurrent_ && keptScale_ == scale && keptSize_.width == whole.size.width &&
                              keptSize_.height == whole.size.height && keptMarks_.size() <= total;
            // A kept stroke changes in place only while a touch grows or drags it, or by a
            // rescale, which draws the page anew: those touched since the last frame are
            // compared whole, the others by what they are (a page's strokes lie all over the
            // heap, and reading each on every frame cost most of a first move).
            std::vector<const DrawPointModelList*> touchedSince;
            if (touched) touchedSince.push_back(touched.get());
            for (const auto& before : touchedBefore_)
                if (auto stroke = before.lock()) touchedSince.push_back(stroke.get());
            touchedBefore_.clear();
            const std::size_t marks = fits ? keptMarks_.size() : 0;
            for (; same < marks; ++same) {
                const DrawPointModelList* stroke = list[same].get();
                const KeptMark& mark = keptMarks_[same];
                if (stroke != mark.stroke.get()) break;
                if (std::find(touchedSince.begin(), touchedSince.end(), stroke) != touchedSince.end() &&
                    !mark.matches(list[same]))
                    break;
            }
            // Every stroke but the one a touch grows belongs to the kept picture; the touched
            // one, when it is the last, grows over it.
            keep = touched && list.back() == touched ? total - 1 : total;
            // Strokes that came after the kept ones join the kept picture where they lie on
            // it (drawn in order onto it, as a new picture would have them), unless a touch
            // is growing one of them.
            adds = fits && same == keptMarks_.size() && same < keep &&
                   (!touched || std::find(at(same), at(keep), touched) == at(keep));
            // A clearing eraser among the strokes drawn again would make every stroke be
            // drawn again (see below): it goes into the kept picture instead.
            const bool clearsAfter = !adds && same < keep &&
                                     std::any_of(at(same), at(keep), [](const Stroke& s) { return s && doodleClears(*s); });
            rebuild = !fits || same < keptMarks_.size() || (adds ? total - keep : total - same) > kKeptStrokesRedrawn ||
                      clearsAfter;
            base = rebuild ? 0 : same;
            // A clearing eraser drawn over the kept picture has every stroke drawn again.
            if (std::any_of(at(adds || rebuild ? keep : same), list.end(),
                            [](const Stroke& s) { return s && doodleClears(*s); }))
                base = 0;
        }
        strokes.assign(at(base), list.end());
    }
    if (total == 0) {
        dropKeptPicture();
        return;
    }
    if (adds) {
        addKeptStrokes(strokes, same - base, keep - base);
        same = keep;
    }
    if (rebuild) {
        keepStrokes({strokes.begin(), strokes.begin() + static_cast<std::ptrdiff_t>(keep)}, scale);
        same = kept_ ? keep : 0;
    }
    // The stroke at `i` of the list (at or after `base`).
    const auto shown = [&](std::size_t i) -> const Stroke& { return strokes[i - base]; };
    std::size_t from = same;
    // A clearing eraser drawn again over the kept picture would clear what lies under the
    // layer: then everything is drawn again in a backing of the layer's own (the whole list
    // was copied for it).
    const bool clearing = std::any_of(strokes.begin() + static_cast<std::ptrdiff_t>(from - base), strokes.end(),
                                      [](const Stroke& s) { return s && doodleClears(*s); });
    if (clearing) from = 0;

    // A growing pen or eraser, the one stroke left over the kept picture, is drawn into the
    // kept picture, again only where it grew: a move costs its new segment's stroke and one
    // copy of the area, not every segment of the stroke inside the area.
    const bool fromGrowing = pixelArea && from > 0 && from + 1 == total && !clearing && shown(from) &&
                             doodleIsPolyline(*shown(from));
    if (fromGrowing)
        growStroke(shown(from));
    else if (from > 0)
        dropGrowing();

    ctx.saveGState();
    ctx.clipToRect(area);
    if (from > 0) ctx.drawContextAtPoint(*kept_, {0, 0});
    if (fromGrowing || from == total) {
        ctx.restoreGState();
        return;
    }
    // The layer's own backing: an eraser clears the strokes, not what lies under the layer.
    // Without a clearing eraser the strokes go straight onto the context (a backing costs
    // a whole composite on every move of a finger).
    if (clearing) ctx.beginTransparencyLayer();
    ctx.setLineCap(ui::LineCap::Round);
    ctx.setLineJoin(ui::LineJoin::Round);
    for (std::size_t i = from; i < total; ++i) drawStroke(ctx, *shown(i), area);
    if (clearing) ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void DoodleDrawView::keepStrokes(const DrawModelList::StrokeList& strokes, double scale) {
    forgetGrowing();
    keptMarks_.clear();
    const ui::Rect whole = bounds();
    if (strokes.empty() || whole.size.width <= 0 || whole.size.height <= 0) {
        dropKeptPicture();
        return;
    }
    makeKeptPicture(whole.size, scale);
    // Its own transparent backing: a clearing eraser clears the strokes under it only.
    for (const auto& stroke : strokes) drawStroke(*kept_, *stroke, whole);
    keptCurrent_ = true;
    for (const auto& stroke : strokes) keptMarks_.push_back(keptMarkOf(stroke));
}

void DoodleDrawView::makeKeptPicture(ui::Size size, double scale) {
    // A picture of the same size is cleared and used again: a new one would be faulted in
    // page by page.
    if (kept_ && keptScale_ == scale && keptSize_ == size) {
        kept_->saveGState();
        kept_->clearRect(ui::Rect(0, 0, size.width, size.height));
        kept_->restoreGState();
        return;
    }
    forgetGrowing();
    kept_.reset();
    kept_ = ui::GraphicsContext::createBitmap(size, scale);
    kept_->setLineCap(ui::LineCap::Round);
    kept_->setLineJoin(ui::LineJoin::Round);
    keptScale_ = scale;
    keptSize_ = size;
    keptCurrent_ = false;
}

void DoodleDrawView::dropKeptPicture() {
    keptMarks_.clear();
    forgetGrowing();
    keptCurrent_ = false;
    if (preparedScale_ <= 0) kept_.reset();
}

void DoodleDrawView::prepareKeptPictureAtScale(double scale) {
    preparedScale_ = scale > 0 ? scale : 0;
    const ui::Size size = bounds().size;
    if (preparedScale_ <= 0 || size.width <= 0 || size.height <= 0) return;
    if (kept_ && keptScale_ == preparedScale_ && keptSize_ == size) return;
    keptMarks_.clear();
    makeKeptPicture(size, preparedScale_);
    // A new picture's memory is only reserved: each page of it would fault in on the first
    // stroke drawn. Writing it once now moves that cost to here.
    cairo_surface_t* surface = cairo_get_target(kept_->cairo());
    cairo_surface_flush(surface);
    if (unsigned char* data = cairo_image_surface_get_data(surface)) {
        std::memset(data, 0, static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                                 static_cast<std::size_t>(kept_->pixelHeight()));
        cairo_surface_mark_dirty(surface);
    }
}

void DoodleDrawView::addKeptStrokes(const DrawModelList::StrokeList& strokes, std::size_t from, std::size_t to) {
    const ui::Rect whole(0, 0, keptSize_.width, keptSize_.height);
    for (std::size_t i = from; i < to; ++i) {
        // The stroke grown in the kept picture, as it was drawn there, is in it already.
        if (growing_.mark.stroke && strokes[i] == growing_.mark.stroke && growing_.mark.matches(strokes[i])) {
            keptMarks_.push_back(growing_.mark);
            forgetGrowing();
            continue;
        }
        // Anything else goes under a growing stroke: that one comes out first.
        dropGrowing();
        if (strokes[i]) drawStroke(*kept_, *strokes[i], whole);
        keptMarks_.push_back(keptMarkOf(strokes[i]));
    }
}

void DoodleDrawView::forgetGrowing() {
    auto& g = growing_;
    g.mark = KeptMark{};
    for (const std::size_t t : g.saved) {
        if (g.spare.size() < 64) g.spare.push_back(std::move(g.under[t]));
        g.under[t].reset();
    }
    g.saved.clear();
}

void DoodleDrawView::dropGrowing() {
    auto& g = growing_;
    if (!g.mark.stroke && g.saved.empty()) return;
    if (kept_ && !g.saved.empty()) {
        cairo_surface_t* surface = cairo_get_target(kept_->cairo());
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int w = kept_->pixelWidth(), h = kept_->pixelHeight();
        for (const std::size_t t : g.saved) {
            const int x0 = static_cast<int>(t % static_cast<std::size_t>(g.columns)) * kUnderTile;
            const int y0 = static_cast<int>(t / static_cast<std::size_t>(g.columns)) * kUnderTile;
            const int tw = std::min(kUnderTile, w - x0), th = std::min(kUnderTile, h - y0);
            const std::uint32_t* tile = g.under[t].get();
            for (int y = 0; y < th; ++y)
                std::memcpy(data + static_cast<std::size_t>(y0 + y) * stride + static_cast<std::size_t>(x0) * 4,
                            tile + static_cast<std::size_t>(y) * kUnderTile, static_cast<std::size_t>(tw) * 4);
            cairo_surface_mark_dirty_rectangle(surface, x0, y0, tw, th);
        }
    }
    forgetGrowing();
}

void DoodleDrawView::restoreUnderGrowing(int x0, int y0, int x1, int y1) {
    auto& g = growing_;
    cairo_surface_t* surface = cairo_get_target(kept_->cairo());
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = kept_->pixelWidth(), h = kept_->pixelHeight();
    const int columns = (w + kUnderTile - 1) / kUnderTile, rows = (h + kUnderTile - 1) / kUnderTile;
    if (g.columns != columns || g.rows != rows) {
        forgetGrowing();
        g.columns = columns;
        g.rows = rows;
        g.under.clear();
        g.under.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    }
    for (int ty = y0 / kUnderTile; ty <= (y1 - 1) / kUnderTile; ++ty) {
        for (int tx = x0 / kUnderTile; tx <= (x1 - 1) / kUnderTile; ++tx) {
            const std::size_t t = static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(tx);
            const int tileX = tx * kUnderTile, tileY = ty * kUnderTile;
            if (!g.under[t]) {
                // Never drawn on by the growing stroke: the kept pixels as they are.
                if (!g.spare.empty()) {
                    g.under[t] = std::move(g.spare.back());
                    g.spare.pop_back();
                } else {
                    g.under[t] = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(kUnderTile) * kUnderTile);
                }
                const int tw = std::min(kUnderTile, w - tileX), th = std::min(kUnderTile, h - tileY);
                for (int y = 0; y < th; ++y)
                    std::memcpy(g.under[t].get() + static_cast<std::size_t>(y) * kUnderTile,
                                data + static_cast<std::size_t>(tileY + y) * stride + static_cast<std::size_t>(tileX) * 4,
                                static_cast<std::size_t>(tw) * 4);
                g.saved.push_back(t);
                continue;  // its part of the box holds the kept pixels already
            }
            const int bx0 = std::max(x0, tileX), bx1 = std::min(x1, tileX + kUnderTile);
            const int by0 = std::max(y0, tileY), by1 = std::min(y1, tileY + kUnderTile);
            for (int y = by0; y < by1; ++y)
                std::memcpy(data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(bx0) * 4,
                            g.under[t].get() + static_cast<std::size_t>(y - tileY) * kUnderTile + (bx0 - tileX),
                            static_cast<std::size_t>(bx1 - bx0) * 4);
        }
    }
    cairo_surface_mark_dirty_rectangle(surface, x0, y0, x1 - x0, y1 - y0);
}

void DoodleDrawView::growStroke(const Stroke& stroke) {
    auto& g = growing_;
    const auto& points = stroke->points();
    // Grown since (points added, none changed): only the new part is drawn; another stroke,
    // or this one changed, comes out of the picture and is drawn whole.
    const KeptMark& m = g.mark;
    const bool grown = m.stroke == stroke && m.points <= points.size() && m.start == stroke->startPoint() &&
                       m.lineWidth == stroke->lineWidth() && m.lineColor == stroke->lineColor() &&
                       (m.points == 0 || points[m.points - 1]->point() == m.last);
    std::size_t first = 0;
    if (!grown) {
        dropGrowing();
    } else {
        if (m.points == points.size()) return;
        first = m.points;
    }
    // Where the new segments' ink reaches: from the point before them, half the pen and two
    // pixels of anti-aliasing out.
    ui::Point p = first == 0 ? stroke->startPoint() : points[first - 1]->point();
    double minX = p.x, minY = p.y, maxX = p.x, maxY = p.y;
    for (std::size_t i = first; i < points.size(); ++i) {
        p = points[i]->point();
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    const double margin = std::max(stroke->lineWidth(), 1.0) / 2 + 2 / keptScale_;
    const ui::Rect reach(minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin);
    g.mark = keptMarkOf(stroke);
    const ui::Rect box = reach.intersection(ui::Rect(0, 0, keptSize_.width, keptSize_.height));
    if (box.isEmpty()) return;
    // In whole pixels of the picture (its transform is its scale alone).
    const int x0 = std::max(0, static_cast<int>(std::floor(box.minX() * keptScale_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.minY() * keptScale_)));
    const int x1 = std::min(kept_->pixelWidth(), static_cast<int>(std::ceil(box.maxX() * keptScale_)));
    const int y1 = std::min(kept_->pixelHeight(), static_cast<int>(std::ceil(box.maxY() * keptScale_)));
    if (x1 <= x0 || y1 <= y0) return;
    restoreUnderGrowing(x0, y0, x1, y1);
    const ui::Rect pixels(x0 / keptScale_, y0 / keptScale_, (x1 - x0) / keptScale_, (y1 - y0) / keptScale_);
    kept_->saveGState();
    kept_->clipToRect(pixels);
    drawStroke(*kept_, *stroke, pixels, true);
    kept_->restoreGState();
}

void DoodleDrawView::drawStroke(ui::GraphicsContext& ctx, const DrawPointModelList& stroke, const ui::Rect& area,
                                bool reachesArea) {
    const ui::Point start = stroke.startPoint();
    const auto& points = stroke.points();
    const bool polyline = doodleIsPolyline(stroke);
    // How far the ink reaches from the path: half the pen for a round-capped polyline (and
    // two pixels of anti-aliasing), the pen and an arrow's head for the shapes.
    const double pen = std::max(stroke.lineWidth(), 1.0);
    const double aa = 2 / std::max(ctx.getCTM().a, 1.0);  // two device pixels
    const double margin = polyline || points.empty() ? pen / 2 + aa : 4 * pen + aa;
    // Strokes wholly outside the area redrawn are skipped: stroking every path of the page
    // on each move of a finger cost milliseconds.
    if (!reachesArea) {
        double minX = start.x, minY = start.y, maxX = start.x, maxY = start.y;
        for (const auto& model : points) {
            const ui::Point p = model->point();
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
        if (!ui::Rect(minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin).intersects(area))
            return;
    }
    ctx.setLineWidth(stroke.lineWidth());
    // A stroke without a colour is drawn black; an eraser without one clears.
    ctx.setStrokeColor(stroke.lineColor().value_or(ui::Color::black()));
    ctx.setBlendMode(doodleClears(stroke) ? ui::BlendMode::Clear : ui::BlendMode::Normal);
    ctx.beginPath();
    if (points.empty()) {
        ctx.moveToPoint(start.x, start.y);
        ctx.addLineToPoint(start.x, start.y);
        ctx.strokePath();
        return;
    }
    if (polyline) {
        // Only the segments whose ink reaches the area go into the path: a long stroke
        // growing under the finger is otherwise stroked whole on every move. The ink of a
        // round-capped, round-joined polyline is the union of its segments' ink, so the
        // segments left out change no pixel of the area.
        ui::Point from = start;
        bool open = false, any = false;
        for (const auto& model : points) {
            const ui::Point p = model->point();
            const ui::Rect segment(std::min(from.x, p.x) - margin, std::min(from.y, p.y) - margin,
                                   std::abs(p.x - from.x) + 2 * margin, std::abs(p.y - from.y) + 2 * margin);
            if (segment.intersects(area)) {
                if (!open) ctx.moveToPoint(from.x, from.y);
                ctx.addLineToPoint(p.x, p.y);
                open = any = true;
            } else {
                open = false;
            }
            from = p;
        }
        if (any)
            ctx.strokePath();
        else
            ctx.beginPath();
        return;
    }
    ctx.moveToPoint(start.x, start.y);
    for (const auto& model : points) {
        const ui::Point p = model->point();
        if (stroke.drawTypeIs(DoodleAction::kTypeRect)) {
            ctx.addRect(getDrawRectWithFirstPointSecondPointLineWidth(start, p, stroke.lineWidth()).standardized());
        } else if (stroke.drawTypeIs(DoodleAction::kTypeEllipse)) {
            ctx.addEllipseInRect(getDrawRectWithFirstPointSecondPointLineWidth(start, p, stroke.lineWidth()).standardized());
        } else if (stroke.drawTypeIs(DoodleAction::kTypeArrow)) {
            doodleAddArrow(ctx, start, p, stroke.lineWidth());
        }
    }
    ctx.strokePath();
}

void DoodleDrawView::layoutSubviews() {
    View::layoutSubviews();
    canveViewSize_ = bounds().size;
    if (preparedScale_ > 0) prepareKeptPictureAtScale(preparedScale_);
}

void DoodleDrawView::redrawRect(const ui::Rect& rect, std::optional<ui::Rect> changed) {
    // The layer's pixels change only where the new ink reaches: the rest of the region asked
    // for would be drawn again as it was (the window keeps its frame between frames).
    const ui::Rect part = changed ? rect.intersection(*changed) : rect;
    setNeedsDisplayInRect(changed && !part.isEmpty() ? part : rect);
    if (redrawObserver_) redrawObserver_(rect);
}

ui::Rect DoodleDrawView::inkReachOfSegment(ui::Point a, ui::Point b, double lineWidth) {
    // Half the pen of a round-capped segment, and two points of anti-aliasing.
    const double margin = std::max(lineWidth, 1.0) / 2 + 2;
    return ui::Rect(std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::abs(a.x - b.x) + 2 * margin,
                    std::abs(a.y - b.y) + 2 * margin);
}

void DoodleDrawView::redrawAll() {
    // Strokes may have moved or changed in place (a rescale, a restore): nothing kept holds.
    // The picture itself is drawn anew in place (a replay's seek redraws the page whole).
    keptCurrent_ = false;
    keptMarks_.clear();
    forgetGrowing();
    setNeedsDisplay();
    if (redrawObserver_) redrawObserver_(bounds());
}

std::optional<ui::Color> DoodleDrawView::eraserColor() const {
    auto background = backgroundColor();
    if (!background || background->a == 0) return std::nullopt;
    return background;
}

}  // namespace kvr
