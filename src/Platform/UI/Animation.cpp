/*
 * Works out animated values: an elapsed fraction is eased by a timing function, then turned into a
 * value by blending two ends or the key frames around it. The valueAt methods expect a fraction
 * that has been through MediaTimingFunction::evaluate, and lean on the animation_values helpers to
 * blend, add, subtract and measure whichever kinds of value they hold. Nothing here schedules or
 * stores progress, so the same inputs give the same value. The one shared state is the per-thread
 * held clock, which lets several reads agree on the time.
 */
#include "Platform/UI/Animation.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Clock.h"

namespace ui {

namespace {
// Both are per thread, so a hold freezes the clock for its own thread alone and has to be
// destroyed on the thread that made it. The held time has meaning only while the count is above
// zero.
thread_local int gMediaTimeHolds = 0;
thread_local Float gMediaTimeHeld = 0;
}  // namespace

Float mediaTime() { return gMediaTimeHolds > 0 ? gMediaTimeHeld : pf::Clock::monotonic(); }

MediaTimeHold::MediaTimeHold() {
    // The outermost hold alone samples the clock; a nested one just raises the count, so the time
    // cannot move on in the middle of the outer hold.
    if (gMediaTimeHolds++ == 0) gMediaTimeHeld = pf::Clock::monotonic();
}

MediaTimeHold::~MediaTimeHold() { --gMediaTimeHolds; }

// --- timing functions ---

MediaTimingFunction MediaTimingFunction::functionWithName(const std::string& name) {
    if (name == MediaTimingFunctionEaseIn) return functionWithControlPoints(0.42, 0, 1, 1);
    if (name == MediaTimingFunctionEaseOut) return functionWithControlPoints(0, 0, 0.58, 1);
    if (name == MediaTimingFunctionEaseInEaseOut) return functionWithControlPoints(0.42, 0, 0.58, 1);
    if (name == MediaTimingFunctionDefault) return functionWithControlPoints(0.25, 0.1, 0.25, 1);
    // A default-constructed function is linear, so "linear" needs no case of its own and ends up
    // here together with unknown names.
    return {};
}

MediaTimingFunction MediaTimingFunction::functionWithControlPoints(Float c1x, Float c1y, Float c2x, Float c2y) {
    MediaTimingFunction f;
    // x must stay monotonic for the curve to be a function of time.
    f.c1x_ = std::clamp<Float>(c1x, 0, 1);
    f.c1y_ = c1y;
    f.c2x_ = std::clamp<Float>(c2x, 0, 1);
    f.c2y_ = c2y;
    return f;
}

MediaTimingFunction MediaTimingFunction::springWithDampingVelocity(Float dampingRatio, Float initialVelocity,
                                                                   Float duration) {
    MediaTimingFunction f;
    f.spring_ = true;
    // springAt divides by the ratio, so zero or less is raised to 0.01, which still oscillates
    // strongly.
    f.damping_ = std::max<Float>(dampingRatio, 0.01);
    // The curve runs over fractions 0 to 1 and not over seconds, so the velocity is scaled by the
    // duration: 4 with a duration of 0.5 becomes 2 per whole run.
    f.velocity_ = initialVelocity * std::max<Float>(duration, 0);
    return f;
}

namespace {

Float bezier(Float t, Float p1, Float p2) {
    // B(t) with P0 = 0 and P3 = 1.
    Float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The derivative of bezier() with respect to t, which the Newton steps divide by.
Float bezierSlope(Float t, Float p1, Float p2) {
    Float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// The curve parameter whose x is `x`: Newton steps, then bisection when they stall.
Float solveBezierX(Float x, Float c1x, Float c2x) {
    // x itself is a close first guess, since the curve's x runs from 0 to 1 along with t, and for
    // evenly spread control points it is already the answer.
    Float t = x;
    for (int i = 0; i < 8; ++i) {
        Float err = bezier(t, c1x, c2x) - x;
        if (std::fabs(err) < 1e-10) return t;
        Float slope = bezierSlope(t, c1x, c2x);
        // A nearly flat slope would throw the next step far outside 0..1, so the search goes over
        // to bisection.
        if (std::fabs(slope) < 1e-9) break;
        t -= err / slope;
    }
    // Bisection may rely on x never decreasing with t, which holds because
    // functionWithControlPoints clamps both x coordinates to 0..1. It starts afresh from the whole
    // range, as the Newton steps may have left it.
    Float lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        Float v = bezier(t, c1x, c2x);
        if (std::fabs(v - x) < 1e-12) break;
        if (v < x)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return t;
}

// Damped oscillator from 0 to rest at 1, stiffness chosen so it has settled by t = 1.
Float springAt(Float t, Float zeta, Float v) {
    // ln 1000 is about 6.9, and e^-6.9 is 0.001: a decay at this rate leaves a thousandth of the
    // change at t = 1.
    const Float settle = std::log(1000.0);
    if (zeta < 1) {
        // Underdamped: zeta * w equals settle, so the envelope decays at the same rate whatever
        // the ratio. A ratio of 0.5 gives w of about 13.8; smaller ratios swing faster.
        Float w = settle / zeta;
        Float wd = w * std::sqrt(1 - zeta * zeta);
        // Chosen so that the slope at t = 0, which is zeta * w + b * wd, equals the start velocity
        // v.
        Float b = (v - zeta * w) / wd;
        return 1 + std::exp(-zeta * w * t) * (-std::cos(wd * t) + b * std::sin(wd * t));
    }
    if (zeta == 1) {
        Float w = 9.23;  // e^-w (1 + w) ~ 0.001
        return 1 + std::exp(-w * t) * (-1 + (v - w) * t);
    }
    // Overdamped: two plain decays without oscillation. Dividing by (zeta - root) makes the slower
    // one, r1, equal to -settle, so it too is down to a thousandth at t = 1.
    Float root = std::sqrt(zeta * zeta - 1);
    Float w = settle / (zeta - root);
    Float r1 = -w * (zeta - root), r2 = -w * (zeta + root);
    // c1 and c2 solve the two start conditions: c1 + c2 = -1 puts the value at 0, and c1 * r1 + c2
    // * r2 = v gives the start velocity.
    Float c1 = (v + r2) / (r1 - r2);
    Float c2 = -1 - c1;
    return 1 + c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

}  // namespace

Float MediaTimingFunction::evaluate(Float t) const {
    // The ends are pinned to exactly 0 and 1. Without this a spring would stop about 0.001 short
    // of its rest value. Between the ends the result may leave 0..1, for a spring or for control
    // points whose y lies outside that range.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (spring_) return springAt(t, damping_, velocity_);
    if (isLinear()) return t;
    // The input is the curve's x and the output its y, so the parameter must be solved for first;
    // feeding t straight into the y polynomial would give a different easing.
    return bezier(solveBezierX(t, c1x_, c2x_), c1y_, c2y_);
}

// --- timing ---

Float Animation::activeDuration(Float inherited) const {
    Float d = effectiveDuration(inherited);
    Float cycle = d * (autoreverses_ ? 2 : 1);
    // A repeat duration wins over any count and is taken as it is, even when it cuts a cycle
    // short. Otherwise 0.25 s with autoreverse and a count of 3 gives 3 * 0.5 = 1.5 s.
    if (repeatDuration_ > 0) return repeatDuration_;
    Float count = repeatCount_ > 0 ? repeatCount_ : 1;
    // Returned before the multiplication, because infinity times a zero cycle would be NaN.
    if (std::isinf(count)) return INFINITY;
    return count * cycle;
}

// No value of its own: a plain animation or a group yields monostate, which the engine takes as
// nothing to write.
AnimationValue Animation::valueAt(Float, const AnimationValue&) const { return {}; }

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(const std::string& path) {
    auto a = animation();
    a->setKeyPath(path);
    return a;
}

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::animationWithKeyPath(const std::string& path) {
    auto a = animation();
    a->setKeyPath(path);
    return a;
}

std::shared_ptr<Animation> AnimationGroup::copy() const {
    // The copy constructor copies the child pointers, so at first both groups share their
    // children; the loop then gives the new group its own, recursing through nested groups.
    // Delegates remain shared with the original.
    auto g = std::shared_ptr<AnimationGroup>(new AnimationGroup(*this));
    for (auto& child : g->animations_)
        if (child) child = child->copy();
    return g;
}

AnimationValue BasicAnimation::valueAt(Float f, const AnimationValue& underlying) const {
    using namespace animation_values;
    // Two given ends take precedence, so `by` is ignored when both from and to are set. From 10 by
    // 5 runs 10 to 15, and by 5 to 20 runs 15 to 20.
    bool from = hasValue(fromValue_), to = hasValue(toValue_), by = hasValue(byValue_);
    AnimationValue a, b;
    if (from && to) {
        a = fromValue_, b = toValue_;
    } else if (from && by) {
        a = fromValue_, b = add(fromValue_, byValue_);
    } else if (by && to) {
        a = subtract(toValue_, byValue_), b = toValue_;
    } else if (from) {
        a = fromValue_, b = underlying;
    } else if (to) {
        a = underlying, b = toValue_;
    } else if (by) {
        a = underlying, b = add(underlying, byValue_);
    } else {
        // With no end set there is nothing to animate; monostate leaves the key path as it was.
        return {};
    }
    return interpolate(a, b, f);
}

AnimationValue KeyframeAnimation::valueAt(Float p, const AnimationValue&) const {
    using namespace animation_values;
    const std::size_t n = values_.size();
    if (n == 0) return {};
    if (n == 1) return values_[0];
    // An easing that overshoots is cut off here, so key frames never run past their first or last
    // value.
    p = std::clamp<Float>(p, 0, 1);

    if (calculationMode_ == CalculationMode::Discrete) {
        std::vector<Float> times = keyTimes_;
        // With n + 1 times the last one is accepted but never read, as the loop below stops at n.
        if (times.size() != n && times.size() != n + 1) {
            times.clear();
            // Dividing by n, not n - 1, gives the last value a share of the time too: four values
            // start at 0, 0.25, 0.5 and 0.75, so p = 0.6 shows the third.
            for (std::size_t i = 0; i < n; ++i) times.push_back(static_cast<Float>(i) / static_cast<Float>(n));
        }
        std::size_t index = 0;
        // The last value whose time has come wins, which expects ascending times. Before the first
        // time, the first value shows.
        for (std::size_t i = 0; i < n; ++i)
            if (times[i] <= p) index = i;
        return values_[index];
    }

    std::vector<Float> times;
    bool useSegmentTiming = true;
    if (calculationMode_ == CalculationMode::Paced) {
        useSegmentTiming = false;
        Float total = 0;
        times.push_back(0);
        // Running sums of the distances become the times, so values 0, 10 and 40 give 0, 10, 40
        // and, after the division, 0, 0.25 and 1.
        for (std::size_t i = 1; i < n; ++i) times.push_back(total += distance(values_[i - 1], values_[i]));
        if (total > 0)
            for (auto& t : times) t /= total;
        else
            times.clear();
    } else if (keyTimes_.size() == n) {
        times = keyTimes_;
    }
    // Reached with a wrong number of key times, or by a paced run whose values do not differ
    // measurably. n is at least 2 here, so n - 1 is never zero; three values land on 0, 0.5 and 1.
    if (times.size() != n) {
        times.clear();
        for (std::size_t i = 0; i < n; ++i) times.push_back(static_cast<Float>(i) / static_cast<Float>(n - 1));
    }

    if (p <= times.front()) return values_.front();
    if (p >= times.back()) return values_.back();
    // Finds the segment holding p. The bound keeps i at n - 2 or less, so i + 1 is a valid index
    // below.
    std::size_t i = 0;
    while (i + 2 < n && p >= times[i + 1]) ++i;
    Float span = times[i + 1] - times[i];
    // A segment of no length counts as finished, which avoids dividing by zero.
    Float local = span > 0 ? (p - times[i]) / span : 1;
    // Function i eases segment i. When there are fewer functions than segments, the remaining
    // segments are linear.
    if (useSegmentTiming && i < timingFunctions_.size()) local = timingFunctions_[i].evaluate(local);
    return interpolate(values_[i], values_[i + 1], local);
}

// --- values ---

namespace animation_values {

namespace {
// f is not clamped: a spring's fraction of 1.1 must carry the value past its target, 0 to 100
// giving 110.
Float lerp(Float a, Float b, Float f) { return a + (b - a) * f; }

bool isTransform(const AnimationValue& v) {
    return std::holds_alternative<Transform3D>(v) || std::holds_alternative<AffineTransform>(v);
}

Transform3D asTransform3D(const AnimationValue& v) {
    if (auto* t = std::get_if<Transform3D>(&v)) return *t;
    if (auto* t = std::get_if<AffineTransform>(&v)) return decompose(*t);
    return {};
}
}  // namespace

// (a, b) is where the x axis goes: its angle is the rotation and its length sx, so sx is never
// negative. The determinant over sx gives sy, which therefore carries any mirroring: a = -1, d = 1
// comes back as a rotation of pi with sy = -1. A zero sx divides by 1 instead.
Transform3D decompose(const AffineTransform& t) {
    Transform3D r;
    r.rotation = std::atan2(t.b, t.a);
    r.sx = std::hypot(t.a, t.b);
    r.sy = (t.a * t.d - t.b * t.c) / (r.sx == 0 ? 1 : r.sx);
    r.tx = t.tx;
    r.ty = t.ty;
    return r;
}

AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, Float f) {
    // Equal indexes mean b holds the same alternative as a, so the std::get calls on b cannot
    // throw.
    if (a.index() == b.index()) {
        if (auto* x = std::get_if<double>(&a)) return lerp(*x, std::get<double>(b), f);
        if (auto* x = std::get_if<Point>(&a)) {
            auto& y = std::get<Point>(b);
            return Point{lerp(x->x, y.x, f), lerp(x->y, y.y, f)};
        }
        if (auto* x = std::get_if<Size>(&a)) {
            auto& y = std::get<Size>(b);
            return Size{lerp(x->width, y.width, f), lerp(x->height, y.height, f)};
        }
        if (auto* x = std::get_if<Rect>(&a)) {
            auto& y = std::get<Rect>(b);
            return Rect(lerp(x->origin.x, y.origin.x, f), lerp(x->origin.y, y.origin.y, f),
                        lerp(x->size.width, y.size.width, f), lerp(x->size.height, y.size.height, f));
        }
        if (auto* x = std::get_if<Color>(&a)) {
            auto& y = std::get<Color>(b);
            return Color{lerp(x->r, y.r, f), lerp(x->g, y.g, f), lerp(x->b, y.b, f), lerp(x->a, y.a, f)};
        }
    }
    // Also takes a mixed pair of transform kinds. Blending the parts makes a half turn rotate
    // instead of shrinking through zero. Angles are blended as plain numbers, so 3 to -3 passes
    // through 0 and does not take the short way round.
    if (isTransform(a) && isTransform(b)) {
        Transform3D x = asTransform3D(a), y = asTransform3D(b);
        Transform3D r{lerp(x.sx, y.sx, f), lerp(x.sy, y.sy, f), lerp(x.sz, y.sz, f), lerp(x.tx, y.tx, f),
                      lerp(x.ty, y.ty, f), lerp(x.tz, y.tz, f), lerp(x.rotation, y.rotation, f)};
        if (std::holds_alternative<AffineTransform>(a) && std::holds_alternative<AffineTransform>(b))
            return r.affine();
        return r;
    }
    // Unlike kinds cannot be blended: the first holds until the fraction reaches 1.
    return f >= 1 ? b : a;
}

AnimationValue add(const AnimationValue& a, const AnimationValue& b) {
    if (a.index() == b.index()) {
        if (auto* x = std::get_if<double>(&a)) return *x + std::get<double>(b);
        if (auto* x = std::get_if<Point>(&a)) {
            auto& y = std::get<Point>(b);
            return Point{x->x + y.x, x->y + y.y};
        }
        if (auto* x = std::get_if<Size>(&a)) {
            auto& y = std::get<Size>(b);
            return Size{x->width + y.width, x->height + y.height};
        }
        if (auto* x = std::get_if<Rect>(&a)) {
            auto& y = std::get<Rect>(b);
            return Rect(x->origin.x + y.origin.x, x->origin.y + y.origin.y, x->size.width + y.size.width,
                        x->size.height + y.size.height);
        }
        if (auto* x = std::get_if<Color>(&a)) {
            auto& y = std::get<Color>(b);
            return Color{x->r + y.r, x->g + y.g, x->b + y.b, x->a + y.a};
        }
        // Two affine transforms are combined by concatenation, not part by part; pairs with a
        // Transform3D fall through to the rule below.
        if (auto* x = std::get_if<AffineTransform>(&a)) return x->concat(std::get<AffineTransform>(b));
    }
    if (isTransform(a) && isTransform(b)) {
        Transform3D x = asTransform3D(a), y = asTransform3D(b);
        // Scales multiply while translations and angles add: scale 2 by scale 3 ends at 6. Unlike
        // kinds return a unchanged.
        return Transform3D{x.sx * y.sx,     x.sy * y.sy,     x.sz * y.sz,          x.tx + y.tx,
                           x.ty + y.ty,     x.tz + y.tz,     x.rotation + y.rotation};
    }
    return a;
}

AnimationValue subtract(const AnimationValue& a, const AnimationValue& b) {
    if (a.index() == b.index()) {
        if (auto* x = std::get_if<double>(&a)) return *x - std::get<double>(b);
        if (auto* x = std::get_if<Point>(&a)) {
            auto& y = std::get<Point>(b);
            return Point{x->x - y.x, x->y - y.y};
        }
        if (auto* x = std::get_if<Size>(&a)) {
            auto& y = std::get<Size>(b);
            return Size{x->width - y.width, x->height - y.height};
        }
        if (auto* x = std::get_if<Rect>(&a)) {
            auto& y = std::get<Rect>(b);
            return Rect(x->origin.x - y.origin.x, x->origin.y - y.origin.y, x->size.width - y.size.width,
                        x->size.height - y.size.height);
        }
        if (auto* x = std::get_if<Color>(&a)) {
            auto& y = std::get<Color>(b);
            return Color{x->r - y.r, x->g - y.g, x->b - y.b, x->a - y.a};
        }
        // Concatenating with the inverse undoes add(): for an invertible b, adding b to the result
        // leads back to a.
        if (auto* x = std::get_if<AffineTransform>(&a)) return x->concat(std::get<AffineTransform>(b).invert());
    }
    if (isTransform(a) && isTransform(b)) {
        Transform3D x = asTransform3D(a), y = asTransform3D(b);
        // The counterpart of the multiplied scales in add(); a zero divisor leaves the scale as it
        // is, so no infinity gets into the state.
        auto div = [](Float p, Float q) { return q == 0 ? p : p / q; };
        return Transform3D{div(x.sx, y.sx), div(x.sy, y.sy), div(x.sz, y.sz),         x.tx - y.tx,
                           x.ty - y.ty,     x.tz - y.tz,     x.rotation - y.rotation};
    }
    return a;
}

// Euclidean length over the components. Nested hypot calls amount to one root over all the
// squares, so a rectangle's origin and size weigh the same.
Float distance(const AnimationValue& a, const AnimationValue& b) {
    if (a.index() == b.index()) {
        if (auto* x = std::get_if<double>(&a)) return std::fabs(*x - std::get<double>(b));
        if (auto* x = std::get_if<Point>(&a)) {
            auto& y = std::get<Point>(b);
            return std::hypot(x->x - y.x, x->y - y.y);
        }
        if (auto* x = std::get_if<Size>(&a)) {
            auto& y = std::get<Size>(b);
            return std::hypot(x->width - y.width, x->height - y.height);
        }
        if (auto* x = std::get_if<Rect>(&a)) {
            auto& y = std::get<Rect>(b);
            return std::hypot(std::hypot(x->origin.x - y.origin.x, x->origin.y - y.origin.y),
                              std::hypot(x->size.width - y.size.width, x->size.height - y.size.height));
        }
        if (auto* x = std::get_if<Color>(&a)) {
            auto& y = std::get<Color>(b);
            return std::hypot(std::hypot(x->r - y.r, x->g - y.g), std::hypot(x->b - y.b, x->a - y.a));
        }
    }
    if (isTransform(a) && isTransform(b)) {
        // Both transform kinds are measured by their parts. Scale, translation and radians are
        // summed unweighted, so a move of many points outweighs a turn; sz and tz do not count.
        Transform3D x = asTransform3D(a), y = asTransform3D(b);
        return std::hypot(std::hypot(x.sx - y.sx, x.sy - y.sy),
                          std::hypot(std::hypot(x.tx - y.tx, x.ty - y.ty), x.rotation - y.rotation));
    }
    return 0;
}

}  // namespace animation_values

}  // namespace ui
