/*
 * Keeps a tree of layers with their geometry, converts coordinates between them and draws each
 * layer's own content. A parent owns its sublayers, while the link back up is weak, so the two do
 * not keep each other alive. Setters write the model state, and those for animatable values first
 * report the key to a running animation block. Drawing works on a presentation state, a copy of
 * the model with animations and an optional hook applied. Requests to display gather a dirty
 * region that stays until takeDisplayRect forgets it.
 */
#include "Platform/UI/Layer.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {
std::function<void(const Layer&, Layer::State&)>& presentationHook() {
    static std::function<void(const Layer&, Layer::State&)> hook;
    return hook;
}
}  // namespace

// The first switch settles the modes that scale, the second those that keep the content's size. A
// 100 by 50 image in a 200 by 200 box is fitted at scale 2, giving 200 by 100 with y at 50;
// filling uses scale 4, giving 400 by 200 with x at -100.
Rect contentRectForMode(ContentMode mode, Size size, const Rect& bounds) {
    Rect b = bounds.standardized();
    Float w = size.width, h = size.height;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw: return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // An empty size has no aspect ratio and would divide by zero below.
            if (w <= 0 || h <= 0) return b;
            Float sx = b.width() / w, sy = b.height() / h;
            Float s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            Float fw = w * s, fh = h * s;
            return Rect(b.midX() - fw / 2, b.midY() - fh / 2, fw, fh);
        }
        default: break;
    }
    // Starts centred; each mode below then replaces just the axis or axes it pins to an edge.
    Float x = b.midX() - w / 2, y = b.midY() - h / 2;
    switch (mode) {
        case ContentMode::Top: y = b.minY(); break;
        case ContentMode::Bottom: y = b.maxY() - h; break;
        case ContentMode::Left: x = b.minX(); break;
        case ContentMode::Right: x = b.maxX() - w; break;
        case ContentMode::TopLeft: x = b.minX(), y = b.minY(); break;
        case ContentMode::TopRight: x = b.maxX() - w, y = b.minY(); break;
        case ContentMode::BottomLeft: x = b.minX(), y = b.maxY() - h; break;
        case ContentMode::BottomRight: x = b.maxX() - w, y = b.maxY() - h; break;
        default: break;
    }
    return Rect(x, y, w, h);
}

Layer::~Layer() {
    for (auto& sub : sublayers_) sub->superlayer_.reset();
}

// Moves the anchor point to the origin, applies the transform there, then moves it to position, so
// rotation and scale turn about the anchor. With bounds of 100 by 40, a centred anchor and
// position (200, 100), the corner (0, 0) lands at (150, 80).
AffineTransform Layer::transformToSuperlayer() const {
    const State& s = state_;
    Float ax = s.bounds.origin.x + s.anchorPoint.x * s.bounds.size.width;
    Float ay = s.bounds.origin.y + s.anchorPoint.y * s.bounds.size.height;
    return AffineTransform::makeTranslation(-ax, -ay)
        .concat(s.transform)
        .concat(AffineTransform::makeTranslation(s.position.x, s.position.y));
}

Rect Layer::frame() const {
    Rect local(state_.bounds.origin, state_.bounds.size);
    if (state_.transform.isIdentity()) {
        Rect b = local.standardized();
        return Rect(state_.position.x - state_.anchorPoint.x * b.width(),
                    state_.position.y - state_.anchorPoint.y * b.height(), b.width(), b.height());
    }
    return transformToSuperlayer().apply(local);
}

void Layer::setFrame(const Rect& frame) {
    // Both keys are reported while the old values still stand, before anything is written.
    willChangeKey("bounds");
    willChangeKey("position");
    Rect f = frame.standardized();
    // Only the size changes; the bounds' origin, which may be a scroll offset, is kept. A frame of
    // (10, 20, 100, 40) with a centred anchor gives position (60, 40).
    state_.bounds.size = f.size;
    state_.position = {f.origin.x + state_.anchorPoint.x * f.size.width, f.origin.y + state_.anchorPoint.y * f.size.height};
}

void Layer::setBounds(const Rect& bounds) {
    willChangeKey("bounds");
    state_.bounds = bounds;
}
void Layer::setPosition(Point position) {
    willChangeKey("position");
    state_.position = position;
}
// Position stays, so the frame moves: for a layer 100 wide, going from 0.5 to 0 in x shifts it 50
// to the right.
void Layer::setAnchorPoint(Point anchor) { state_.anchorPoint = anchor; }
void Layer::setAffineTransform(const AffineTransform& t) {
    willChangeKey("transform");
    state_.transform = t;
}
void Layer::setOpacity(Float opacity) {
    willChangeKey("opacity");
    state_.opacity = std::clamp<Float>(opacity, 0, 1);
}

Transform3D Layer::transform() const {
    const AffineTransform& t = state_.transform;
    Transform3D r;
    // Takes the matrix apart into rotation and scales. The sign of the determinant goes into sy,
    // so a mirrored matrix comes back as a negative sy; shear has no field and is lost. For a=0,
    // b=2, c=-3, d=0 this gives a quarter turn, sx 2 and sy 3.
    r.rotation = std::atan2(t.b, t.a);
    r.sx = std::hypot(t.a, t.b);
    r.sy = (t.a * t.d - t.b * t.c) / (r.sx == 0 ? 1 : r.sx);
    r.tx = t.tx;
    r.ty = t.ty;
    return r;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayerAtIndex(layer, sublayers_.size()); }

void Layer::insertSublayerAtIndex(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    // Refuse cycles: an ancestor cannot become a sublayer.
    for (auto up = superlayer(); up; up = up->superlayer())
        if (up == layer) return;
    // Detaching can drop the old parent's reference, so this one keeps the layer alive until the
    // new list holds it.
    auto keep = layer;
    layer->removeFromSuperlayer();
    // Limited after the removal, which may have shortened this same list. The index therefore
    // counts without the layer: moving A to index 2 in A, B, C gives B, C, A.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<long>(index), layer);
    layer->superlayer_ = sharedAs<Layer>();
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    if (!layer) return;
    auto keep = layer;
    // Detached before the sibling is looked up, or the index found would be one too high when the
    // layer stood below it. Placing A above B in A, B, C searches B, C, finds 0 and inserts at 1,
    // giving B, A, C. An unknown sibling puts the layer on top.
    if (layer->superlayer().get() == this) layer->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    insertSublayerAtIndex(layer, it == sublayers_.end() ? sublayers_.size() : static_cast<std::size_t>(it - sublayers_.begin()) + 1);
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    if (!layer) return;
    auto keep = layer;
    if (layer->superlayer().get() == this) layer->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer at the bottom here.
    insertSublayerAtIndex(layer, it == sublayers_.end() ? 0 : static_cast<std::size_t>(it - sublayers_.begin()));
}

void Layer::replaceSublayerWith(const Layer* old, const std::shared_ptr<Layer>& with) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == old; });
    if (it == sublayers_.end() || !with) return;
    std::size_t index = static_cast<std::size_t>(it - sublayers_.begin());
    // Holds the old layer through its own removal, which also makes the iterator invalid; from
    // here on only the index is used.
    auto removed = *it;
    removed->removeFromSuperlayer();
    insertSublayerAtIndex(with, index);
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent) return;
    auto& subs = parent->sublayers_;
    auto it = std::find_if(subs.begin(), subs.end(), [&](auto& l) { return l.get() == this; });
    // The list may hold the last reference to this layer, so no member is touched after the erase.
    if (it != subs.end()) subs.erase(it);
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
    // A mask lives outside the sublayer list and gets no superlayer, so it must first leave any
    // list it stands in.
    if (mask) mask->removeFromSuperlayer();
    mask_ = std::move(mask);
}

namespace {
// Joins the transforms from the layer outwards. The topmost layer's own transform is left out, so
// the result is in that layer's bounds coordinates.
AffineTransform toRoot(const Layer* layer) {
    AffineTransform t;
    for (const Layer* l = layer; l;) {
        auto up = l->superlayer();
        if (!up) break;
        t = t.concat(l->transformToSuperlayer());
        l = up.get();
    }
    return t;
}
}  // namespace

// Conversions go up to the root and down again, which needs both layers in one tree. A null layer
// stands for the root's coordinates.
Point Layer::convertPointToLayer(Point p, const Layer* layer) const {
    Point r = toRoot(this).apply(p);
    return layer ? toRoot(layer).invert().apply(r) : r;
}
Point Layer::convertPointFromLayer(Point p, const Layer* layer) const {
    Point r = layer ? toRoot(layer).apply(p) : p;
    return toRoot(this).invert().apply(r);
}
Rect Layer::convertRectToLayer(const Rect& r, const Layer* layer) const {
    Rect root = toRoot(this).apply(r);
    return layer ? toRoot(layer).invert().apply(root) : root;
}
Rect Layer::convertRectFromLayer(const Rect& r, const Layer* layer) const {
    Rect root = layer ? toRoot(layer).apply(r) : r;
    return toRoot(this).invert().apply(root);
}

Layer::State Layer::presentationState() const {
    State s = state_;
    if (animations_) applyAnimations(s);
    if (auto& hook = presentationHook()) hook(*this, s);
    return s;
}

void Layer::setPresentationHook(std::function<void(const Layer&, State&)> hook) { presentationHook() = std::move(hook); }

void Layer::setNeedsDisplayInRect(const Rect& rect) {
    needsDisplay_ = true;
    ++displayRequests_;
    drawsDirtyRects_ = true;
    const Rect r = rect.standardized();
    // A rect that is empty, infinite or NaN cannot be joined to the others, so it asks for the
    // whole layer instead.
    const bool usable = std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
                        std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
    if (!usable) {
        dirtyWhole_ = true;
    } else if (!dirtyWhole_) {
        // One rect covers the parts asked for: 10 by 10 at x 0 and another at x 20 become 30 by
        // 10, gap included.
        dirty_ = dirty_ ? dirty_->unionWith(r) : r;
    }
}

void Layer::drawInContext(GraphicsContext& ctx, const State& state) {
    if (contents_) {
        ctx.drawImageInRect(*contents_, contentRectForMode(contentsGravity_, contents_->size(), state.bounds));
    }
    if (view_) {
        GraphicsContextScope scope(ctx);
        // A view's own drawing lands in its backing store: nothing outside its bounds.
        ctx.clipToRect(state.bounds);
        // Cleared before drawRect runs, so a request made while drawing is still standing
        // afterwards.
        needsDisplay_ = false;
        // A view that asks for parts is handed the part drawn now: all of what the clip
        // lets through, which holds the parts asked and whatever else this frame redraws.
        Rect rect = state.bounds;
        if (drawsDirtyRects_) {
            rect = state.bounds.standardized().intersection(ctx.clipBoundingBox());
            // The clip lets none of the bounds through, so the view is not asked to draw.
            if (rect.isEmpty()) return;
        }
        view_->drawRect(ctx, rect);
    }
}

void Layer::renderInContext(GraphicsContext& ctx) const { renderLayer(ctx, *this, false); }

}  // namespace ui
