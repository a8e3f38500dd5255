#include "Platform/UI/FrameRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/UI/Animation.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ShapeLayer.h"

namespace ui {

namespace {

// More separate rectangles than this are drawn as their bounding box.
constexpr std::size_t kMostDamageBoxes = 24;

PixelBox frameBoxOf(const Rect& r, const PixelBox& within) {
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
        !std::isfinite(r.size.height))
        return within;
    // A pixel of anti-aliasing on each side.
    auto lo = [](Float v, int limit) { return std::max(limit, static_cast<int>(std::floor(v)) - 1); };
    auto hi = [](Float v, int limit) { return std::min(limit, static_cast<int>(std::ceil(v)) + 1); };
    PixelBox b{lo(r.minX(), within.x0), lo(r.minY(), within.y0), hi(r.maxX(), within.x1), hi(r.maxY(), within.y1)};
    return b.empty() ? PixelBox{} : b;
}

PixelBox frameBoxMeet(const PixelBox& a, const PixelBox& b) {
    PixelBox m{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return m.empty() ? PixelBox{} : m;
}

PixelBox frameBoxJoin(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool frameBoxesTouch(const PixelBox& a, const PixelBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool frameBoxesMeet(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// What one layer showed in a frame: everything that decides its pixels, and where they lie.
struct FrameRecord {
    std::uint64_t serial = 0;
    Layer::State state;
    AffineTransform toDevice;
    PixelBox clip, own, tree;
    std::shared_ptr<Image> contents, pattern;  // held, so a new picture never reuses an address
    std::uint64_t displayRequests = 0;
    // The part of its bounds asked to display again since the last frame, when only a part was.
    std::optional<Rect> dirty;
    std::uint64_t parent = 0;
    Float alpha = 1;
    // Where its contents alone cover every pixel, if a picture without transparency may
    // (checked when it matters); and the records of its tree end before `end`.
    PixelBox cover;
    std::size_t end = 0;
    bool masks = false;
    unsigned corners = 0;
    ContentMode gravity = ContentMode::ScaleToFill;
    Float contentsScale = 1;

    // All but the requests to display again.
    bool samePlaceAndLook(const FrameRecord& o) const {
        return state == o.state && toDevice == o.toDevice && clip == o.clip && own == o.own && contents == o.contents &&
               pattern == o.pattern && parent == o.parent && alpha == o.alpha && masks == o.masks &&
               corners == o.corners && gravity == o.gravity && contentsScale == o.contentsScale;
    }
};

}  // namespace

AffineTransform layerPlacement(const Layer::State& s) {
    Float ax = s.bounds.origin.x + s.anchorPoint.x * s.bounds.size.width;
    Float ay = s.bounds.origin.y + s.anchorPoint.y * s.bounds.size.height;
    return AffineTransform::makeTranslation(-ax, -ay)
        .concat(s.transform)
        .concat(AffineTransform::makeTranslation(s.position.x, s.position.y));
}

struct FrameRenderer::Impl : RenderCull {
    std::unique_ptr<GraphicsContext> ctx;
    cairo_matrix_t base{};
    Size size;
    Float scale = 0;
    Rect area;
    bool whole = true;
    PixelBox screen;
    std::vector<FrameRecord> records, previous;
    // (serial, record) sorted by serial: found by a binary search, and no allocation once
    // the vectors have grown to the screen's layer count.
    using Index = std::vector<std::pair<std::uint64_t, std::size_t>>;
    Index at, previousAt;
    std::vector<char> seen;
    std::vector<PixelBox> damage;

    // The layer's records and its sublayers', in drawing order; gives the pixels its tree reaches.
    PixelBox walk(const Layer& layer, const AffineTransform& parentToDevice, const PixelBox& clip,
                  std::uint64_t parent, Float alpha, bool clipExact) {
        // clipExact: the clips above are rectangles and nothing above draws over its sublayers.
        const Layer::State s = layer.presentationState();
        if (s.hidden || s.opacity <= 0) return {};
        const std::size_t i = records.size();
        records.emplace_back();
        FrameRecord& r = records.back();
        r.serial = layer.serial();
        r.state = s;
        r.toDevice = layerPlacement(s).concat(parentToDevice);
        r.clip = clip;
        r.contents = layer.contents();
        r.pattern = layer.backgroundPatternImage();
        r.displayRequests = layer.displayRequests();
        if (const std::size_t* before = lookup(previousAt, r.serial);
            before && previous[*before].displayRequests != r.displayRequests) {
            if (!layer.drawsOutsideBounds()) r.dirty = layer.displayRectSince(previous[*before].displayRequests);
            layer.takeDisplayRect();
        }
        r.parent = parent;
        r.alpha = alpha;
        r.masks = layer.masksToBounds();
        r.corners = layer.maskedCorners();
        r.gravity = layer.contentsGravity();
        r.contentsScale = layer.contentsScale();
        const Rect b = s.bounds.standardized();
        if (!layer.drawsOutsideBounds()) {
            // A layer draws in its bounds, its contents where the gravity puts them.
            Rect extent = b;
            if (r.contents && !r.masks)
                extent = extent.unionWith(contentRectForMode(r.gravity, r.contents->size(), b));
            r.own = frameBoxMeet(frameBoxOf(r.toDevice.apply(extent), screen), clip);
        } else {
            r.own = clip;  // e.g. a shape's path
        }
        const AffineTransform toDevice = r.toDevice;
        const bool upright = toDevice.b == 0 && toDevice.c == 0;
        // Pixels its opaque contents fill: a plain, upright, square-cornered layer drawn
        // whole, whose picture fills its bounds, inside clips that are rectangles.
        if (r.contents && clipExact && upright && alpha == 1 && s.opacity == 1 && s.cornerRadius <= 0 &&
            !layer.mask() && (r.gravity == ContentMode::ScaleToFill || r.gravity == ContentMode::ScaleAspectFill ||
                              r.gravity == ContentMode::Redraw)) {
            const Rect d = toDevice.apply(b);
            const PixelBox in{static_cast<int>(std::ceil(d.minX())), static_cast<int>(std::ceil(d.minY())),
                              static_cast<int>(std::floor(d.maxX())), static_cast<int>(std::floor(d.maxY()))};
            r.cover = frameBoxMeet(in, clip);
        }
        const PixelBox inner = r.masks ? frameBoxMeet(clip, frameBoxOf(toDevice.apply(b), screen)) : clip;
        // Below this layer, contents may hide what is drawn before them only where its clip
        // is a rectangle, and when nothing of it is drawn over its sublayers (a border, a mask).
        const bool innerExact = clipExact && (!r.masks || (upright && s.cornerRadius <= 0)) && !layer.mask() &&
                                !(s.borderWidth > 0 && s.borderColor.a > 0);
        PixelBox tree = r.own;
        const std::uint64_t serial = r.serial;
        // r is not used past here: the walks below may move the records.
        if (auto mask = layer.mask()) tree = frameBoxJoin(tree, walk(*mask, toDevice, inner, serial, alpha, innerExact));
        const auto& subs = layer.sublayers();
        for (std::size_t k = 0; k < subs.size(); ++k)
            tree = frameBoxJoin(tree, walk(*subs[k], toDevice, inner, serial, alpha * s.opacity, innerExact));
        records[i].tree = tree;
        records[i].end = records.size();
        return tree;
    }

    void addDamage(PixelBox box) {
        box = frameBoxMeet(box, screen);
        if (box.empty()) return;
        for (std::size_t k = 0; k < damage.size();) {
            if (frameBoxesTouch(damage[k], box)) {
                box = frameBoxJoin(box, damage[k]);
                damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(k));
                k = 0;
            } else {
                ++k;
            }
        }
        damage.push_back(box);
        if (damage.size() > kMostDamageBoxes) {
            PixelBox all;
            for (const auto& d : damage) all = frameBoxJoin(all, d);
            damage.assign(1, all);
        }
    }

    void findDamage() {
        seen.assign(previous.size(), 0);
        // A layer drawn before one it was drawn after last time (brought to the front, sent
        // back) changed what overlaps it; one added or removed changed no other's order.
        std::size_t latest = 0;
        bool any = false;
        for (const auto& r : records) {
            const std::size_t* found = lookup(previousAt, r.serial);
            if (!found) {
                addDamage(r.own);
                continue;
            }
            const FrameRecord& p = previous[*found];
            seen[*found] = 1;
            const bool reordered = any && *found < latest;
            if (!any || *found > latest) latest = *found;
            any = true;
            if (!reordered && r.samePlaceAndLook(p)) {
                if (r.displayRequests == p.displayRequests) continue;
                // Asked to display a part again: that part, where the layer shows.
                if (r.dirty) {
                    addDamage(frameBoxMeet(frameBoxOf(r.toDevice.apply(*r.dirty), screen), r.own));
                    continue;
                }
            }
            addDamage(r.own);
            addDamage(p.own);
        }
        for (std::size_t k = 0; k < previous.size(); ++k)
            if (!seen[k]) addDamage(previous[k].own);
    }

    PixelBox drawing;          // the damaged rectangle being drawn
    std::size_t covered = 0;   // records before this one are hidden there by opaque contents
    bool reaches(const PixelBox& box) const { return frameBoxesMeet(drawing, box); }
    // The last record whose opaque contents fill most of the rectangle (0: none).
    std::size_t coveringRecord(const PixelBox& box) const {
        const long area = static_cast<long>(box.width()) * box.height();
        for (std::size_t k = records.size(); k-- > 0;) {
            const FrameRecord& r = records[k];
            const PixelBox part = frameBoxMeet(r.cover, box);
            if (static_cast<long>(part.width()) * part.height() * 2 > area && !r.contents->hasAlpha()) return k;
        }
        return 0;
    }

    // Draws the layers over the rectangles (`count` of them, within `box`), none before
    // `hiddenBelow` (they lie under opaque contents there).
    void drawRectangles(const std::vector<const Layer*>& roots, const PixelBox& box, const PixelBox* pieces,
                        std::size_t count, std::size_t hiddenBelow) {
        cairo_t* cr = ctx->cairo();
        drawing = box;
        covered = hiddenBelow;
        ctx->saveGState();
        cairo_identity_matrix(cr);
        for (std::size_t i = 0; i < count; ++i)
            if (!pieces[i].empty()) cairo_rectangle(cr, pieces[i].x0, pieces[i].y0, pieces[i].width(), pieces[i].height());
        cairo_clip(cr);
        if (covered == 0) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        cairo_set_matrix(cr, &base);
        for (const Layer* root : roots)
            if (root) renderLayer(*ctx, *root, true);
        ctx->restoreGState();
    }
    static const std::size_t* lookup(const Index& index, std::uint64_t serial) {
        auto it = std::lower_bound(index.begin(), index.end(), serial,
                                   [](const auto& entry, std::uint64_t s) { return entry.first < s; });
        return it != index.end() && it->first == serial ? &it->second : nullptr;
    }
    const FrameRecord* recordOf(const Layer& layer) const {
        const std::size_t* found = lookup(at, layer.serial());
        return found ? &records[*found] : nullptr;
    }
    bool skipsTree(const Layer& layer) const override {
        const FrameRecord* r = recordOf(layer);
        return r && (!reaches(r->tree) || r->end <= covered);
    }
    bool skipsBody(const Layer& layer) const override {
        const FrameRecord* r = recordOf(layer);
        return r && (!reaches(r->own) || static_cast<std::size_t>(r - records.data()) < covered);
    }
};

FrameRenderer::FrameRenderer() : impl_(std::make_unique<Impl>()) {}
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::invalidate() { impl_->whole = true; }

const std::vector<PixelBox>& FrameRenderer::drawFrame(const std::vector<const Layer*>& roots, const Rect& area,
                                                      Float scale) {
    Impl& d = *impl_;
    // Layers are placed when walked and again when drawn: both at one instant, or a moving
    // one is drawn off the place whose pixels are redrawn, and leaves a strip behind.
    const MediaTimeHold frameTime;
    if (!(scale > 0)) scale = 1;
    if (!d.ctx || d.size != area.size || d.scale != scale || d.area.origin != area.origin) {
        d.ctx = GraphicsContext::createBitmap(area.size, scale, true);
        d.ctx->translateCTM(-area.origin.x, -area.origin.y);
        cairo_get_matrix(d.ctx->cairo(), &d.base);
        d.size = area.size;
        d.scale = scale;
        d.area = area;
        d.screen = {0, 0, d.ctx->pixelWidth(), d.ctx->pixelHeight()};
        d.whole = true;
    }

    // This frame's records; the last frame's become the ones compared with.
    std::swap(d.records, d.previous);
    std::swap(d.at, d.previousAt);
    d.records.clear();
    d.at.clear();
    const AffineTransform toDevice =
        AffineTransform::makeTranslation(-area.origin.x, -area.origin.y).concat(AffineTransform::makeScale(scale, scale));
    for (std::size_t k = 0; k < roots.size(); ++k)
        if (roots[k]) d.walk(*roots[k], toDevice, d.screen, 0, 1, true);
    for (std::size_t k = 0; k < d.records.size(); ++k) d.at.emplace_back(d.records[k].serial, k);
    std::sort(d.at.begin(), d.at.end());

    d.damage.clear();
    if (d.whole) {
        d.whole = false;
        if (!d.screen.empty()) d.damage.push_back(d.screen);
    } else {
        d.findDamage();
    }
    if (d.damage.empty()) return d.damage;

    // One rectangle at a time: a layer drawn as a group (alpha, a mask) then composites a
    // group no larger than that rectangle, not the extent of them all. Where a picture
    // without transparency (a video) fills most of one, the part it fills is drawn from
    // that layer up, the thin rest around it as usual.
    setRenderCull(&d);
    for (const auto& box : d.damage) {
        const std::size_t k = d.coveringRecord(box);
        if (k == 0) {
            d.drawRectangles(roots, box, &box, 1, 0);
            continue;
        }
        const PixelBox in = frameBoxMeet(d.records[k].cover, box);
        d.drawRectangles(roots, in, &in, 1, k);
        const PixelBox ring[4] = {{box.x0, box.y0, box.x1, in.y0},
                                  {box.x0, in.y1, box.x1, box.y1},
                                  {box.x0, in.y0, in.x0, in.y1},
                                  {in.x1, in.y0, box.x1, in.y1}};
        if (!(in == box)) d.drawRectangles(roots, box, ring, 4, 0);
    }
    setRenderCull(nullptr);
    d.covered = 0;
    cairo_surface_flush(cairo_get_target(d.ctx->cairo()));
    return d.damage;
}

const std::uint8_t* FrameRenderer::pixels() const {
    return impl_->ctx ? cairo_image_surface_get_data(cairo_get_target(impl_->ctx->cairo())) : nullptr;
}
int FrameRenderer::stride() const {
    return impl_->ctx ? cairo_image_surface_get_stride(cairo_get_target(impl_->ctx->cairo())) : 0;
}
int FrameRenderer::pixelWidth() const { return impl_->ctx ? impl_->ctx->pixelWidth() : 0; }
int FrameRenderer::pixelHeight() const { return impl_->ctx ? impl_->ctx->pixelHeight() : 0; }
GraphicsContext* FrameRenderer::context() const { return impl_->ctx.get(); }

}  // namespace ui
