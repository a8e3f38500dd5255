/*
 * Turns path, fill, stroke, clip, layer and image calls into Cairo calls on a 32-bit pixel
 * surface, and keeps a per-thread stack that tells which context is current. Cairo holds the path,
 * matrix, clip and line settings; colours, alpha and blend mode sit in a parallel stack of
 * DrawState and reach Cairo at the moment of drawing. The two stacks must move in step, so a save
 * that outlasts one call goes through saveGState and restoreGState. Calls that draw a shape of
 * their own put the caller's unfinished path aside with PathKeeper, while fillPath, strokePath and
 * clip use it up. Finished pixels leave as a copy through makeBitmap or by handover through
 * takeImage.
 */
#include "Platform/UI/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"

namespace ui {

namespace {

// Cairo has one source for fills and strokes alike, so the two colours are kept here until a draw
// needs one of them. Alpha stays separate from the colours because it also applies to images and
// layers.
struct DrawState {
    Color fill = Color::black();
    Color stroke = Color::black();
    Float alpha = 1;
    BlendMode blend = BlendMode::Normal;
};

// IN, OUT, DEST_IN and DEST_ATOP are unbounded in Cairo: they also change pixels outside the drawn
// shape, as far as the clip reaches. A caller that wants them confined has to clip first, as
// paintPiece does.
cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::XOR: return CAIRO_OPERATOR_XOR;
        case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    // Reached only by a value that is none of the enumerators.
    return CAIRO_OPERATOR_OVER;
}

// A Cairo surface over an image's pixels (read only; Cairo does not write a source).
cairo_surface_t* surfaceFor(const Image& image) {
    const Bitmap& b = image.bitmap();
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.pixels.data()));
    // An opaque picture is drawn as one: the same pixels, copied rather than blended (a
    // page or a video under the strokes, each frame). Whether it is is found once a picture.
    const cairo_format_t format = image.hasAlpha() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // The surface borrows the image's pixels, so it has to be destroyed while the image is still
    // alive. The stride of width * 4 bytes relies on rows being packed without padding.
    return cairo_image_surface_create_for_data(data, format, b.width, b.height, b.width * 4);
}

// Keeps the current path across an operation that needs its own.
class PathKeeper {
public:
    // The current path is not part of what cairo_save and cairo_restore cover, hence the explicit
    // copy. It is copied and appended in user coordinates, so the matrix must be the same at
    // destruction as here; users that change it restore Cairo's state before the keeper goes out
    // of scope.
    explicit PathKeeper(cairo_t* cr) : cr_(cr), path_(cairo_copy_path(cr)) { cairo_new_path(cr); }
    ~PathKeeper() {
        cairo_new_path(cr_);
        // A failed copy holds no usable data, so the path is then left empty.
        if (path_->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr_, path_);
        cairo_path_destroy(path_);
    }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    cairo_t* cr_;
    cairo_path_t* path_;
};

}  // namespace

struct GraphicsContext::Impl {
    cairo_surface_t* surface = nullptr;
    // The surface's pixels when they are ours (see takeImage); empty when Cairo keeps them.
    PixelVector pixels;
    // Holds at least one entry at all times, which top() depends on: it starts with the defaults,
    // and restoreGState refuses to pop the last one.
    std::vector<DrawState> stack{DrawState{}};
    // Alpha and blend of each open transparency layer, applied when it ends.
    std::vector<DrawState> layers;
    DrawState& top() { return stack.back(); }
    const DrawState& top() const { return stack.back(); }
};

std::unique_ptr<GraphicsContext> GraphicsContext::createBitmap(Size size, Float scale, bool opaque) {
    // Written as a negation so that NaN falls back to 1 as well as zero and negative scales.
    if (!(scale > 0)) scale = 1;
    auto ctx = std::unique_ptr<GraphicsContext>(new GraphicsContext());
    ctx->impl_ = std::make_unique<Impl>();
    ctx->size_ = {std::max<Float>(0, size.width), std::max<Float>(0, size.height)};
    ctx->scale_ = scale;
    // A partly covered pixel counts as a whole one, but rounding noise must not add a pixel: a
    // product of 100.0000001 gives 100, while 100.5 gives 101.
    int w = static_cast<int>(std::ceil(ctx->size_.width * scale - 1e-6));
    int h = static_cast<int>(std::ceil(ctx->size_.height * scale - 1e-6));
    // Within Cairo's limits the pixels are ours, so that an image can take them over
    // rather than copy them; transparent as Cairo's own are.
    constexpr int kCairoMaxSide = 32767;
    if (w > 0 && h > 0 && w <= kCairoMaxSide && h <= kCairoMaxSide) {
        // A context with a zero side skips this branch, so its pixel vector stays empty. takeImage
        // reads an empty vector as "Cairo owns the pixels".
        ctx->impl_->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        ctx->impl_->surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(ctx->impl_->pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    } else {
        ctx->impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, w), std::max(0, h));
    }
    ctx->cr_ = cairo_create(ctx->impl_->surface);
    // Opaque sets only the starting colour. The format keeps its alpha channel, so clearRect can
    // still make such a context transparent in places.
    if (opaque) {
        cairo_set_source_rgb(ctx->cr_, 0, 0, 0);
        cairo_paint(ctx->cr_);
    }
    // This scale is the base of the matrix that later transforms build on. At scale 2, a line from
    // x = 0 to x = 10 covers 20 pixels.
    cairo_scale(ctx->cr_, scale, scale);
    return ctx;
}

// The order matters: the surface may point into impl_->pixels, and those are freed with impl_ only
// after this body has run.
GraphicsContext::~GraphicsContext() {
    if (cr_) cairo_destroy(cr_);
    if (impl_ && impl_->surface) cairo_surface_destroy(impl_->surface);
}

int GraphicsContext::pixelWidth() const { return cairo_image_surface_get_width(impl_->surface); }
int GraphicsContext::pixelHeight() const { return cairo_image_surface_get_height(impl_->surface); }

// Reads the base surface. Drawing inside a transparency layer that is still open goes to Cairo's
// group surface, so it does not appear here until endTransparencyLayer.
Bitmap GraphicsContext::makeBitmap() const {
    // Cairo may hold back drawing; a flush is required before the pixel memory is read directly.
    cairo_surface_flush(impl_->surface);
    Bitmap b;
    b.width = pixelWidth();
    b.height = pixelHeight();
    const std::size_t count = static_cast<std::size_t>(b.width) * b.height;
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    // With no pixel memory to read, the result still gets as many pixels as its width and height
    // call for.
    if (!data) {
        b.pixels.resize(count);
        return b;
    }
    // Rows are appended as blocks: no zero fill first, one copy a row (video frames come
    // through here many times a second).
    const int stride = cairo_image_surface_get_stride(impl_->surface);
    b.pixels.reserve(count);
    for (int y = 0; y < b.height; ++y) {
        // The stride is in bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels. It may be larger than width * 4, which is why rows are copied one at a
        // time.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        b.pixels.insert(b.pixels.end(), row, row + b.width);
    }
    return b;
}

std::shared_ptr<Image> GraphicsContext::makeImage() const { return Image::imageWithBitmap(makeBitmap(), scale_); }

std::shared_ptr<Image> GraphicsContext::takeImage() {
    std::shared_ptr<Image> image;
    // Pixels that Cairo allocated cannot be moved into a bitmap, so they are copied and the
    // context keeps its content.
    if (impl_->pixels.empty()) {
        image = makeImage();
    } else {
        cairo_surface_flush(impl_->surface);
        Bitmap b;
        // The sizes are asked of the surface, so they must be read before it is destroyed.
        b.width = pixelWidth();
        b.height = pixelHeight();
        cairo_destroy(cr_);
        cairo_surface_destroy(impl_->surface);
        // Moved only after the context and surface are gone, since both worked on this memory.
        b.pixels = std::move(impl_->pixels);
        // A moved-from vector is only promised to be valid, not empty. The fresh one makes sure
        // that a second takeImage takes the copying branch and does not hand out pixels again.
        impl_->pixels = PixelVector();
        image = Image::imageWithBitmap(std::move(b), scale_);
        // What stays is an empty context that may still be drawn into, harmlessly.
        impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
        cr_ = cairo_create(impl_->surface);
        size_ = {};
    }
    return image;
}

// Pushes on both stacks, so a later restoreGState brings back Cairo's matrix, clip and line
// settings together with the colours, alpha and blend mode. The new entry starts as a copy, so
// nothing changes visibly at the save.
void GraphicsContext::saveGState() {
    cairo_save(cr_);
    impl_->stack.push_back(impl_->top());
}

void GraphicsContext::restoreGState() {
    // An unbalanced restore is ignored rather than corrupting Cairo's stack.
    if (impl_->stack.size() <= 1) return;
    cairo_restore(cr_);
    impl_->stack.pop_back();
}

void GraphicsContext::translateCTM(Float tx, Float ty) { cairo_translate(cr_, tx, ty); }
void GraphicsContext::scaleCTM(Float sx, Float sy) {
    if (sx == 0 || sy == 0) return;  // a singular matrix would put Cairo in an error state
    cairo_scale(cr_, sx, sy);
}
void GraphicsContext::rotateCTM(Float angle) { cairo_rotate(cr_, angle); }
void GraphicsContext::concatCTM(const AffineTransform& t) {
    // A zero determinant means the matrix has no inverse, which Cairo needs; the transform is then
    // ignored and the matrix stays as it was.
    if (t.a * t.d - t.b * t.c == 0) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The new transform is applied to points before the existing matrix, so it works in the
    // caller's current coordinates.
    cairo_transform(cr_, &m);
}
AffineTransform GraphicsContext::getCTM() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Cairo names its fields by row and column, hence the order xx, yx, xy, yy for a, b, c, d. The
    // base scale is included: a new context at scale 2 returns a = d = 2.
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setFillColor(const Color& c) { impl_->top().fill = c; }
void GraphicsContext::setStrokeColor(const Color& c) { impl_->top().stroke = c; }
Color GraphicsContext::fillColor() const { return impl_->top().fill; }
Color GraphicsContext::strokeColor() const { return impl_->top().stroke; }
// A negative width becomes 0, and at width 0 strokePath paints nothing.
void GraphicsContext::setLineWidth(Float width) { cairo_set_line_width(cr_, std::max<Float>(0, width)); }
void GraphicsContext::setLineCap(LineCap cap) {
    cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}
void GraphicsContext::setLineJoin(LineJoin join) {
    cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}
void GraphicsContext::setMiterLimit(Float limit) { cairo_set_miter_limit(cr_, limit); }
void GraphicsContext::setLineDash(Float phase, const std::vector<Float>& lengths) {
    // Cairo rejects patterns that are all zeros or have negatives; treat them as solid.
    bool usable = !lengths.empty() && std::all_of(lengths.begin(), lengths.end(), [](Float v) { return v >= 0; }) &&
                  std::any_of(lengths.begin(), lengths.end(), [](Float v) { return v > 0; });
    // A pattern of {0, 4} passes, while {}, {0, 0} and {-1, 3} all give a solid line and the phase
    // is dropped.
    if (!usable) {
        cairo_set_dash(cr_, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}
void GraphicsContext::setAlpha(Float alpha) { impl_->top().alpha = std::clamp<Float>(alpha, 0, 1); }
Float GraphicsContext::alpha() const { return impl_->top().alpha; }
void GraphicsContext::setBlendMode(BlendMode mode) { impl_->top().blend = mode; }
BlendMode GraphicsContext::blendMode() const { return impl_->top().blend; }
void GraphicsContext::setShouldAntialias(bool on) {
    cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void GraphicsContext::beginPath() { cairo_new_path(cr_); }
void GraphicsContext::moveToPoint(Float x, Float y) { cairo_move_to(cr_, x, y); }
void GraphicsContext::addLineToPoint(Float x, Float y) {
    // With no current point, the line's own end becomes the start of a new subpath.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, x, y);
    cairo_line_to(cr_, x, y);
}
void GraphicsContext::addCurveToPoint(Float cp1x, Float cp1y, Float cp2x, Float cp2y, Float x, Float y) {
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cp1x, cp1y);
    cairo_curve_to(cr_, cp1x, cp1y, cp2x, cp2y, x, y);
}
// Cairo has only cubic curves, so the quadratic is raised to an equal cubic: each new control
// point lies two thirds of the way from an end point to the quadratic's control point. From (0, 0)
// with control (3, 3) to (6, 0), the cubic controls are (2, 2) and (4, 2). With no current point,
// the curve starts at its control point.
void GraphicsContext::addQuadCurveToPoint(Float cpx, Float cpy, Float x, Float y) {
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cpx, cpy);
    double x0, y0;
    cairo_get_current_point(cr_, &x0, &y0);
    cairo_curve_to(cr_, x0 + 2.0 / 3 * (cpx - x0), y0 + 2.0 / 3 * (cpy - y0), x + 2.0 / 3 * (cpx - x),
                   y + 2.0 / 3 * (cpy - y), x, y);
}
// Cairo joins an existing current point to the start of the arc with a line. It also shifts the
// end angle by full turns to suit the direction: from 0 to π/2 is a quarter turn with clockwise
// false, but three quarters of a turn with it true.
void GraphicsContext::addArc(Float x, Float y, Float radius, Float startAngle, Float endAngle, bool clockwise) {
    // As Core Graphics: `clockwise` is meant in a y-up space, so in our y-down space it
    // runs towards decreasing angles.
    if (clockwise)
        cairo_arc_negative(cr_, x, y, radius, startAngle, endAngle);
    else
        cairo_arc(cr_, x, y, radius, startAngle, endAngle);
}
// Leaves the tangent geometry to a scratch BezierPath that starts at the current point, then
// copies the result into Cairo's path.
void GraphicsContext::addArcToPoint(Float x1, Float y1, Float x2, Float y2, Float radius) {
    auto path = BezierPath::bezierPath();
    if (cairo_has_current_point(cr_)) {
        double x0, y0;
        cairo_get_current_point(cr_, &x0, &y0);
        path->moveToPoint({x0, y0});
    } else {
        path->moveToPoint({x1, y1});
    }
    path->addArcToPoint({x1, y1}, {x2, y2}, radius);
    // Element 0 is the move put in above. Copying it would start a new subpath and cut the arc off
    // from the path so far.
    for (std::size_t i = 1; i < path->elements().size(); ++i) {
        const auto& e = path->elements()[i];
        if (e.type == BezierPath::ElementType::LineTo)
            cairo_line_to(cr_, e.points[0].x, e.points[0].y);
        else if (e.type == BezierPath::ElementType::CurveTo)
            cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                           e.points[2].y);
    }
    // If nothing was added and there was no current point before, the corner becomes it, so later
    // segments have a place to start.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, x1, y1);
}
void GraphicsContext::addRect(const Rect& r) { cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height); }
void GraphicsContext::addEllipseInRect(const Rect& r) { addPath(*BezierPath::bezierPathWithOvalInRect(r)); }
// Appends to the current path. The end of the last segment is tracked in `current` because a
// quadratic element can be turned into a cubic only when its start point is known.
void GraphicsContext::addPath(const BezierPath& path) {
    Point current{};
    bool has = cairo_has_current_point(cr_);
    if (has) {
        double x, y;
        cairo_get_current_point(cr_, &x, &y);
        current = {x, y};
    }
    for (const auto& e : path.elements()) {
        switch (e.type) {
            case BezierPath::ElementType::MoveTo:
                cairo_move_to(cr_, e.points[0].x, e.points[0].y);
                current = e.points[0];
                break;
            case BezierPath::ElementType::LineTo:
                cairo_line_to(cr_, e.points[0].x, e.points[0].y);
                current = e.points[0];
                break;
            case BezierPath::ElementType::QuadCurveTo: {
                Point c = e.points[0], p = e.points[1];
                // The same two-thirds conversion as in addQuadCurveToPoint.
                cairo_curve_to(cr_, current.x + 2.0 / 3 * (c.x - current.x), current.y + 2.0 / 3 * (c.y - current.y),
                               p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y), p.x, p.y);
                current = p;
                break;
            }
            case BezierPath::ElementType::CurveTo:
                cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                current = e.points[2];
                break;
            case BezierPath::ElementType::Close: {
                cairo_close_path(cr_);
                // Closing takes the current point back to the start of the subpath, so it is read
                // from Cairo and not from the last element's points.
                double x, y;
                cairo_get_current_point(cr_, &x, &y);
                current = {x, y};
                break;
            }
        }
    }
}
void GraphicsContext::closePath() {
    if (cairo_has_current_point(cr_)) cairo_close_path(cr_);
}
bool GraphicsContext::isPathEmpty() const {
    cairo_path_t* p = cairo_copy_path(cr_);
    bool empty = p->num_data == 0;
    cairo_path_destroy(p);
    return empty;
}

// Sets rule, operator and source afresh, so whatever an earlier draw left in Cairo has no effect.
// The colour's alpha and the context's alpha multiply: 0.5 and 0.5 paint at 0.25. The path is
// consumed.
void GraphicsContext::fillPath(FillRule rule) {
    const DrawState& s = impl_->top();
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(cr_, cairoOperator(s.blend));
    cairo_set_source_rgba(cr_, s.fill.r, s.fill.g, s.fill.b, s.fill.a * s.alpha);
    cairo_fill(cr_);
}
void GraphicsContext::strokePath() {
    const DrawState& s = impl_->top();
    cairo_set_operator(cr_, cairoOperator(s.blend));
    cairo_set_source_rgba(cr_, s.stroke.r, s.stroke.g, s.stroke.b, s.stroke.a * s.alpha);
    // Both branches leave the path empty, so callers can count on it being consumed even when the
    // width is 0 and nothing is painted.
    if (cairo_get_line_width(cr_) > 0)
        cairo_stroke(cr_);
    else
        cairo_new_path(cr_);
}
// The keeper starts with an empty path, so fillPath sees just this rectangle; the caller's own
// path comes back on return. The other rect and ellipse calls work the same way.
void GraphicsContext::fillRect(const Rect& rect) {
    PathKeeper keep(cr_);
    addRect(rect);
    fillPath();
}
void GraphicsContext::strokeRect(const Rect& rect) {
    PathKeeper keep(cr_);
    addRect(rect);
    strokePath();
}
void GraphicsContext::strokeRectWithWidth(const Rect& rect, Float width) {
    PathKeeper keep(cr_);
    // The width is put back by hand, so the caller's line width survives without a save of the
    // whole state.
    double old = cairo_get_line_width(cr_);
    cairo_set_line_width(cr_, width);
    addRect(rect);
    strokePath();
    cairo_set_line_width(cr_, old);
}
void GraphicsContext::fillEllipseInRect(const Rect& rect) {
    PathKeeper keep(cr_);
    addEllipseInRect(rect);
    fillPath();
}
void GraphicsContext::strokeEllipseInRect(const Rect& rect) {
    PathKeeper keep(cr_);
    addEllipseInRect(rect);
    strokePath();
}
// Sets the operator itself and ignores colour, alpha and blend mode, but the clip still limits
// what is cleared. The restore runs before the keeper puts the path back.
void GraphicsContext::clearRect(const Rect& rect) {
    PathKeeper keep(cr_);
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    addRect(rect);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// A clip can only shrink. The way to widen it again is to call saveGState before clipping and
// restoreGState afterwards.
void GraphicsContext::clip(FillRule rule) {
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}
void GraphicsContext::clipToRect(const Rect& rect) {
    PathKeeper keep(cr_);
    addRect(rect);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}
// The extents come back in user coordinates, so the same clip gives other numbers after the matrix
// changes. Under a rotation this is the box around the clip, which can be larger than the clip
// itself.
Rect GraphicsContext::clipBoundingBox() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The outer alpha and blend mode are recorded first, then reset for the content. Without the
// reset, an alpha of 0.5 would count once for each shape and again for the whole layer, giving
// 0.25.
void GraphicsContext::beginTransparencyLayer() {
    impl_->layers.push_back(impl_->top());
    saveGState();
    impl_->top().alpha = 1;
    impl_->top().blend = BlendMode::Normal;
    cairo_push_group(cr_);
}
// Calls to saveGState and restoreGState made inside the layer must balance before this, because
// Cairo's group has to be the innermost thing open when it is popped. An end without a begin does
// nothing.
void GraphicsContext::endTransparencyLayer() {
    if (impl_->layers.empty()) return;
    DrawState outer = impl_->layers.back();
    impl_->layers.pop_back();
    cairo_pop_group_to_source(cr_);
    cairo_set_operator(cr_, cairoOperator(outer.blend));
    // Paints the whole group in one step, so shapes that overlap inside the layer do not show
    // through each other at partial alpha.
    cairo_paint_with_alpha(cr_, outer.alpha);
    cairo_set_source_rgb(cr_, 0, 0, 0);  // drop the group pattern
    restoreGState();
}

namespace {

// Paints source pixels `src` (image pixels) into `dst` (user points): stretched, or tiled
// at the image's own size from dst's origin.
void paintPiece(cairo_t* cr, cairo_surface_t* surface, const Image& image, const Rect& src, const Rect& dst,
                bool tile, const std::optional<Color>& tint, Float alpha, cairo_operator_t op) {
    // Nine-part drawing produces empty pieces, for example a centre column of width 0 when the
    // caps take up the image. Skipping them also keeps the scale factors below from being zero or
    // dividing by zero.
    if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width == 0 || dst.size.height == 0) return;
    // The piece gets a surface of its own so that the extend modes act at its edges: padding
    // repeats its own border pixels and tiling repeats just the piece, with no pixels from its
    // neighbours mixed in.
    cairo_surface_t* piece =
        cairo_surface_create_for_rectangle(surface, src.origin.x, src.origin.y, src.size.width, src.size.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(piece);
    cairo_matrix_t m;
    Float sx, sy;
    if (tile) {
        // One image pixel covers 1 / scale points, so a 20-pixel piece of an image at scale 2
        // repeats every 10 points.
        sx = sy = 1 / image.scale();
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    } else {
        sx = dst.size.width / src.size.width;
        sy = dst.size.height / src.size.height;
        // Smoothing near the border reads beyond the piece; padding supplies border pixels there,
        // where the default would supply transparent ones and fade the edge.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    }
    // pattern space = pixels of the piece; user -> pattern
    cairo_matrix_init_scale(&m, 1 / sx, 1 / sy);
    // The translation is applied first, then the scale. With a 20-pixel piece drawn at x = 10 and
    // 40 points wide, sx is 2, and user x = 30 maps to (30 - 10) / 2 = 10, the middle of the
    // piece.
    cairo_matrix_translate(&m, -dst.origin.x, -dst.origin.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);

    cairo_save(cr);
    // cairo_clip uses the whole current path, so a leftover path would become part of the clip.
    // The callers hold a PathKeeper, which brings theirs back.
    cairo_new_path(cr);
    cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(cr);
    cairo_set_operator(cr, op);
    // With a tint only the image's alpha counts and its own colours are ignored. An image without
    // alpha therefore becomes a solid rectangle of the tint.
    if (tint) {
        cairo_set_source_rgba(cr, tint->r, tint->g, tint->b, tint->a * alpha);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(piece);
}

}  // namespace

void GraphicsContext::drawImageInRect(const Image& image, const Rect& rect, std::optional<Color> tint) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    PathKeeper keep(cr_);
    cairo_surface_t* surface = surfaceFor(image);
    const DrawState& s = impl_->top();
    cairo_operator_t op = cairoOperator(s.blend);
    Float pw = image.pixelWidth(), ph = image.pixelHeight();
    Rect dst = rect.standardized();
    if (!image.isResizable()) {
        paintPiece(cr_, surface, image, Rect(0, 0, pw, ph), dst, false, tint, s.alpha, op);
    } else {
        // Nine parts: corners keep their size, edges and centre stretch (or tile).
        EdgeInsets in = image.capInsets();
        Float k = image.scale();
        // Insets are in points and are cut in pixels. The left cap is served first and the right
        // gets what remains: at scale 1, a 20-pixel image with insets of 15 and 10 gets l = 15 and
        // r = 5, and a centre of width 0. Top and bottom follow the same rule.
        Float l = std::clamp<Float>(in.left * k, 0, pw), r = std::clamp<Float>(in.right * k, 0, pw - l);
        Float t = std::clamp<Float>(in.top * k, 0, ph), b = std::clamp<Float>(in.bottom * k, 0, ph - t);
        Float dl = l / k, dr = r / k, dt = t / k, db = b / k;
        // A destination smaller than the caps shrinks them in proportion.
        if (dl + dr > dst.size.width && dl + dr > 0) {
            // Caps of 10 and 30 points in a 20-point destination give f = 0.5, so they become 5
            // and 15 and the centre has no width left.
            Float f = dst.size.width / (dl + dr);
            dl *= f, dr *= f;
        }
        if (dt + db > dst.size.height && dt + db > 0) {
            Float f = dst.size.height / (dt + db);
            dt *= f, db *= f;
        }
        // Four cuts on each axis bound three pieces. A 30-pixel image at scale 1 with caps of 10
        // is cut at 0, 10, 20, 30; drawn 100 points wide from x = 5, the matching cuts are 5, 15,
        // 95, 105.
        Float sxs[4] = {0, l, pw - r, pw}, sys[4] = {0, t, ph - b, ph};
        Float dxs[4] = {dst.minX(), dst.minX() + dl, dst.maxX() - dr, dst.maxX()};
        Float dys[4] = {dst.minY(), dst.minY() + dt, dst.maxY() - db, dst.maxY()};
        bool tile = image.resizingMode() == ImageResizingMode::Tile;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                Rect src(sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row]);
                Rect d(dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row]);
                // False just for the four corners, which are drawn once even when the image tiles.
                bool stretched = col == 1 || row == 1;
                paintPiece(cr_, surface, image, src, d, tile && stretched, tint, s.alpha, op);
            }
        }
    }
    cairo_surface_destroy(surface);
}

// The whole image is the tile; cap insets and the resizing mode play no part here.
void GraphicsContext::drawTiledImage(const Image& image, const Rect& rect) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    PathKeeper keep(cr_);
    cairo_surface_t* surface = surfaceFor(image);
    const DrawState& s = impl_->top();
    paintPiece(cr_, surface, image, Rect(0, 0, image.pixelWidth(), image.pixelHeight()), rect.standardized(), true,
               std::nullopt, s.alpha, cairoOperator(s.blend));
    cairo_surface_destroy(surface);
}

void GraphicsContext::drawContextAtPoint(const GraphicsContext& source, Point origin) {
    if (&source == this || source.pixelWidth() <= 0 || source.pixelHeight() <= 0) return;
    PathKeeper keep(cr_);
    // The source may still have drawing pending that must reach its pixels before they are read.
    cairo_surface_flush(source.impl_->surface);
    const DrawState& s = impl_->top();
    cairo_save(cr_);
    cairo_translate(cr_, origin.x, origin.y);
    // Makes one source pixel 1 / scale points, so 200 pixels at scale 2 cover 100 points. If this
    // context is also at scale 2 with no other scaling, the factors cancel and pixels map one to
    // one.
    cairo_scale(cr_, 1 / source.scale_, 1 / source.scale_);
    cairo_set_source_surface(cr_, source.impl_->surface, 0, 0);
    cairo_set_operator(cr_, cairoOperator(s.blend));
    cairo_paint_with_alpha(cr_, s.alpha);
    cairo_restore(cr_);
}

// --- image contexts ---

namespace {
// `ctx` is the context to draw into. `owned` is set for image contexts and null for those borrowed
// by a GraphicsContextScope; the functions below use this to tell the two kinds apart.
struct ContextEntry {
    GraphicsContext* ctx;
    std::unique_ptr<GraphicsContext> owned;
};
std::vector<ContextEntry>& contextStack() {
    thread_local std::vector<ContextEntry> stack;
    return stack;
}
}  // namespace

// Uses a scale of 1, not the screen's.
void graphicsBeginImageContext(Size size) { graphicsBeginImageContextWithOptions(size, false, 1); }

void graphicsBeginImageContextWithOptions(Size size, bool opaque, Float scale) {
    if (scale <= 0) scale = Screen::mainScreen().scale();
    auto ctx = GraphicsContext::createBitmap(size, scale, opaque);
    // Moving the unique_ptr does not move the context itself, so this pointer stays valid for as
    // long as the entry exists.
    GraphicsContext* raw = ctx.get();
    contextStack().push_back({raw, std::move(ctx)});
}

// The pointer is not owning. For an image context it dangles once graphicsEndImageContext has
// removed the entry.
GraphicsContext* graphicsGetCurrentContext() {
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back().ctx;
}

// Looks past borrowed contexts to the innermost image context and copies its pixels, so the
// context stays open and can be drawn into further. Returns null when no image context is open.
std::shared_ptr<Image> graphicsGetImageFromCurrentImageContext() {
    auto& stack = contextStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->owned) return it->owned->makeImage();
    return nullptr;
}

void graphicsEndImageContext() {
    auto& stack = contextStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->owned) {
            // base() of a reverse iterator points one element further on, so the step by one is
            // needed to hit the element `it` refers to. With three entries and `it` at the last,
            // it.base() is index 3 and next(it).base() is index 2. Erasing the entry destroys the
            // context it owns.
            stack.erase(std::next(it).base());
            return;
        }
    }
}

// The context is only borrowed and must outlive the scope.
GraphicsContextScope::GraphicsContextScope(GraphicsContext& ctx) { contextStack().push_back({&ctx, nullptr}); }
GraphicsContextScope::~GraphicsContextScope() {
    auto& stack = contextStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // Removes the innermost borrowed entry, not simply the top one, so an image context begun
        // inside the scope and still open stays on the stack.
        if (!it->owned) {
            stack.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace ui
