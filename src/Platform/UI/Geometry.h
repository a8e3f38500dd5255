/*
 * Does the plane arithmetic of the view system on small value types that are compared field by
 * field and exactly. Rects keep the sign of their sizes, and the edge accessors sort it out, so
 * the containment, intersection, union and mapping code reads edges rather than raw fields. A null
 * rect, marked by an infinite origin, stands for no area at all and passes through union without
 * effect. Transforms compose left to right, and the layer form is flattened into the same affine
 * matrix before use.
 */
#pragma once
// Geometry values of the view system: points, sizes, rects, insets and affine transforms.

#include <algorithm>
#include <cmath>

namespace ui {

using Float = double;

// The constructors let (x, y) build a value the way braces do, on every compiler.
struct Point {
    Float x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(Float x_, Float y_) : x(x_), y(y_) {}
    bool operator==(const Point&) const = default;
};

struct Size {
    Float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(Float w, Float h) : width(w), height(h) {}
    bool operator==(const Size&) const = default;
};

// Equality compares the stored fields, so (10, 0, -10, 5) and (0, 0, 10, 5) cover the same area
// yet are not equal; standardise both first when the area is what matters.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Float x, Float y, Float w, Float h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}
    bool operator==(const Rect&) const = default;

    // Rects with negative sizes are read as their standardised form, as on the phone.
    Float minX() const { return std::min(origin.x, origin.x + size.width); }
    Float maxX() const { return std::max(origin.x, origin.x + size.width); }
    Float minY() const { return std::min(origin.y, origin.y + size.height); }
    Float maxY() const { return std::max(origin.y, origin.y + size.height); }
    // The signed size is right here without sorting the edges: origin 10 with width -10 gives 5,
    // the middle of 0 to 10.
    Float midX() const { return origin.x + size.width / 2; }
    Float midY() const { return origin.y + size.height / 2; }
    Float width() const { return std::fabs(size.width); }
    Float height() const { return std::fabs(size.height); }
    bool isEmpty() const { return size.width == 0 || size.height == 0 || isNull(); }
    // One infinite origin coordinate is enough, whatever the size says.
    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    Rect standardized() const { return Rect(minX(), minY(), width(), height()); }

    // Half-open: the left and top edges belong to the rect, the right and bottom ones do not, so a
    // point on the edge shared by two adjacent rects falls in just one of them.
    bool containsPoint(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Edges are inclusive here, so a rect contains itself.
    bool containsRect(const Rect& r) const {
        return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
    }
    // Rects that only share an edge do not intersect: their intersection has zero width or height
    // and counts as empty.
    bool intersects(const Rect& r) const { return !intersection(r).isNull() && !intersection(r).isEmpty(); }
    Rect intersection(const Rect& r) const {
        Float x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
        Float x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
        // Strictly less: touching rects give a zero-width or zero-height rect at the shared edge,
        // and only a real gap gives null.
        if (x1 < x0 || y1 < y0) return null();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Only null is skipped. An empty rect still pulls the result to its origin, so start an
    // accumulation from null(), not zero(), which would always drag in the point (0, 0).
    Rect unionWith(const Rect& r) const {
        if (isNull()) return r;
        if (r.isNull()) return *this;
        Float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        Float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Positive amounts shrink the rect on both sides, negative ones grow it: (0, 0, 10, 10) by (2,
    // 3) gives (2, 3, 6, 4).
    Rect insetBy(Float dx, Float dy) const {
        Rect s = standardized();
        return Rect(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
    }
    Rect offsetBy(Float dx, Float dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
    // The smallest whole-number rect that covers this one. Both edges are rounded outwards, not
    // the size: (0.5, 0.5, 1, 1) ends at 1.5, so it becomes (0, 0, 2, 2).
    Rect integral() const {
        Rect s = standardized();
        Float x0 = std::floor(s.minX()), y0 = std::floor(s.minY());
        return Rect(x0, y0, std::ceil(s.maxX()) - x0, std::ceil(s.maxY()) - y0);
    }
    static Rect zero() { return Rect(); }
    static Rect null() { return Rect(INFINITY, INFINITY, 0, 0); }
};

struct EdgeInsets {
    Float top = 0, left = 0, bottom = 0, right = 0;
    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(Float t, Float l, Float b, Float r) : top(t), left(l), bottom(b), right(r) {}
    bool operator==(const EdgeInsets&) const = default;
    static EdgeInsets zero() { return {}; }
};

// Uses the raw origin and size, so left and top mean the smaller edges only when the rect's sizes
// are not negative.
inline Rect insetRect(const Rect& r, const EdgeInsets& i) {
    return Rect(r.origin.x + i.left, r.origin.y + i.top, r.size.width - i.left - i.right,
                r.size.height - i.top - i.bottom);
}

struct Offset {
    Float horizontal = 0, vertical = 0;
    bool operator==(const Offset&) const = default;
};

// [ a  b  0 ]
// [ c  d  0 ]
// [ tx ty 1 ]  (row vectors, as Core Graphics)
struct AffineTransform {
    Float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeTranslation(Float x, Float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform makeScale(Float sx, Float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles, in radians, turn the x axis towards the y axis.
    static AffineTransform makeRotation(Float angle) {
        Float c = std::cos(angle), s = std::sin(angle);
        return {c, s, -s, c, 0, 0};
    }
    // An exact comparison: a rotation by a full turn leaves a tiny rounding error in the sine and
    // does not count as identity.
    bool isIdentity() const { return *this == identity(); }
    // this followed by t
    AffineTransform concat(const AffineTransform& t) const {
        // Order matters. Scaling by 2 and then moving by (5, 0) gives tx = 5; moving first and
        // then scaling gives tx = 5 * 2 = 10.
        return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
                c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    // These three put the new step before the existing transform, so it works in the inner
    // coordinates: on a scale of 2, translate(10, 0) sends the origin to x = 20.
    AffineTransform translate(Float x, Float y) const { return makeTranslation(x, y).concat(*this); }
    AffineTransform scale(Float sx, Float sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform rotate(Float angle) const { return makeRotation(angle).concat(*this); }
    AffineTransform invert() const {
        Float det = a * d - b * c;
        // A transform that flattens the plane has no inverse and comes back unchanged, so callers
        // that need a true inverse must check for this case.
        if (det == 0) return *this;
        // For scale (2, 4) with translation (6, 8), det is 8 and the result is scale (0.5, 0.25)
        // with translation (-3, -2), which takes (8, 12) back to (1, 1).
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A size ignores the translation and can come out negative: a quarter turn makes (10, 20) into
    // about (-20, 10).
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // Gives the upright box around the four mapped corners. All four are needed because rotation
    // can make any of them the extreme one: a quarter turn takes (0, 0, 10, 20) to about (-20, 0,
    // 20, 10). After an oblique rotation the box is larger than the shape.
    Rect apply(const Rect& r) const {
        Rect s = r.standardized();
        Point p[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                      apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
        Float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

// The part of a 3D layer transform the system uses: scale and translation, plus a 2D core.
struct Transform3D {
    Float sx = 1, sy = 1, sz = 1;
    Float tx = 0, ty = 0, tz = 0;
    Float rotation = 0;  // about z
    bool operator==(const Transform3D&) const = default;
    static Transform3D identity() { return {}; }
    static Transform3D makeScale(Float x, Float y, Float z) { return {x, y, z, 0, 0, 0, 0}; }
    static Transform3D makeTranslation(Float x, Float y, Float z) { return {1, 1, 1, x, y, z, 0}; }
    // Scales, then rotates, then moves, so the translation is neither scaled nor rotated. sz and
    // tz have no effect on the result.
    AffineTransform affine() const {
        return AffineTransform::makeScale(sx, sy).concat(AffineTransform::makeRotation(rotation)).concat(
            AffineTransform::makeTranslation(tx, ty));
    }
};

}  // namespace ui
