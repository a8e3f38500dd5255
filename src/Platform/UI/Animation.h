#pragma once
// Layer animations: timing functions, the animated value type, basic (from/to/by),
// key-frame and group animations. A layer keeps a copy of each animation it is given
// (Layer::addAnimationForKey) and the animation engine works out its value from the clock
// whenever the layer's presentation is read; the model values are never touched.

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {

// What an animated key path holds. Transforms may be given in either form.
using AnimationValue = std::variant<std::monostate, double, Point, Size, Rect, Color, Transform3D, AffineTransform>;

inline bool hasValue(const AnimationValue& v) { return !std::holds_alternative<std::monostate>(v); }

// The animation clock: pf::Clock's monotonic seconds (what beginTime is measured in).
Float mediaTime();

// While one lives, mediaTime() on this thread stays at the value it had when the outermost
// hold began: a frame reads each layer's presentation more than once (where it lies, then
// drawing it), and every read must see the same instant.
class MediaTimeHold {
public:
    MediaTimeHold();
    ~MediaTimeHold();
    MediaTimeHold(const MediaTimeHold&) = delete;
    MediaTimeHold& operator=(const MediaTimeHold&) = delete;
};

inline const char* const MediaTimingFunctionLinear = "linear";
inline const char* const MediaTimingFunctionEaseIn = "easeIn";
inline const char* const MediaTimingFunctionEaseOut = "easeOut";
inline const char* const MediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline const char* const MediaTimingFunctionDefault = "default";

// Maps the elapsed fraction of an animation to the fraction of its change: a cubic Bézier
// through (0,0) and (1,1), or a damped spring. Default-constructed: linear.
class MediaTimingFunction {
public:
    MediaTimingFunction() = default;
    // One of the names above; an unknown name gives linear.
    static MediaTimingFunction functionWithName(const std::string& name);
    static MediaTimingFunction functionWithControlPoints(Float c1x, Float c1y, Float c2x, Float c2y);
    // A spring reaching its rest value at fraction 1: damping ratio (1 = no overshoot, smaller
    // ones oscillate) and the start velocity in whole changes per `duration`-long animation.
    static MediaTimingFunction springWithDampingVelocity(Float dampingRatio, Float initialVelocity, Float duration);

    Float evaluate(Float t) const;
    bool isLinear() const { return !spring_ && c1x_ == 0 && c1y_ == 0 && c2x_ == 1 && c2y_ == 1; }

private:
    Float c1x_ = 0, c1y_ = 0, c2x_ = 1, c2y_ = 1;
    bool spring_ = false;
    Float damping_ = 1, velocity_ = 0;
};

enum class FillMode { Removed, Forwards, Backwards, Both };

class Animation;

// Told when an animation starts and stops. The animation holds its delegate strongly, as
// the phone does, so an object animating itself stays alive until it hears the stop.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(const std::shared_ptr<Animation>& anim) { (void)anim; }
    // finished: false when the animation was removed (or replaced) before its end.
    virtual void animationDidStopFinished(const std::shared_ptr<Animation>& anim, bool finished) {
        (void)anim;
        (void)finished;
    }
};

class Animation : public std::enable_shared_from_this<Animation> {
public:
    static std::shared_ptr<Animation> animation() { return std::shared_ptr<Animation>(new Animation()); }
    virtual ~Animation() = default;
    // A deep copy (groups copy their children): what a layer keeps.
    virtual std::shared_ptr<Animation> copy() const { return std::shared_ptr<Animation>(new Animation(*this)); }

    // 0 at the top level: starts when added. Otherwise a time on mediaTime()'s scale, or,
    // inside a group, seconds after the group's start.
    Float beginTime() const { return beginTime_; }
    void setBeginTime(Float t) { beginTime_ = t; }
    // 0 means the default 0.25 s (inside a group: the group's duration).
    Float duration() const { return duration_; }
    void setDuration(Float d) { duration_ = d < 0 ? 0 : d; }
    // Cycles to run (fractions allowed); INFINITY runs forever; 0 means one.
    float repeatCount() const { return repeatCount_; }
    void setRepeatCount(float n) { repeatCount_ = n < 0 ? 0 : n; }
    // Seconds to keep repeating for, in place of a count (0: unused).
    Float repeatDuration() const { return repeatDuration_; }
    void setRepeatDuration(Float d) { repeatDuration_ = d < 0 ? 0 : d; }
    // Each cycle plays forwards, then backwards.
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    // Removed from its layer when it ends (true at first). Kept ones still list in animationKeys.
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
    const MediaTimingFunction& timingFunction() const { return timingFunction_; }
    void setTimingFunction(const MediaTimingFunction& f) { timingFunction_ = f; }
    const std::shared_ptr<AnimationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<AnimationDelegate> d) { delegate_ = std::move(d); }

    // Length of one cycle's forward play, the default applied.
    Float effectiveDuration(Float inherited = 0.25) const { return duration_ > 0 ? duration_ : inherited; }
    // Time from begin to end of all cycles (INFINITY when it never ends).
    Float activeDuration(Float inherited = 0.25) const;

    // The value at `fraction` (0..1, after timing) over the `underlying` value of the key
    // path; monostate for none (a group's children give theirs through the engine).
    virtual AnimationValue valueAt(Float fraction, const AnimationValue& underlying) const;

protected:
    Animation() = default;
    Animation(const Animation&) = default;

private:
    Float beginTime_ = 0;
    Float duration_ = 0;
    float repeatCount_ = 0;
    Float repeatDuration_ = 0;
    bool autoreverses_ = false;
    FillMode fillMode_ = FillMode::Removed;
    bool removedOnCompletion_ = true;
    MediaTimingFunction timingFunction_;
    std::shared_ptr<AnimationDelegate> delegate_;
};

// Animates one key path of the layer: "opacity", "position", "position.x", "position.y",
// "bounds", "bounds.size", "bounds.origin", "transform", "transform.scale", "transform.scale.x",
// "transform.scale.y", "transform.rotation.z" ("transform.rotation"), "transform.translation",
// "transform.translation.x", "transform.translation.y", "backgroundColor", "anchorPoint",
// "zPosition", "cornerRadius", "borderWidth", "borderColor", "shadowOpacity"; shape layers
// also "strokeStart", "strokeEnd", "fillColor", "strokeColor", "lineWidth".
class PropertyAnimation : public Animation {
public:
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(const std::string& path) { keyPath_ = path; }

protected:
    PropertyAnimation() = default;
    PropertyAnimation(const PropertyAnimation&) = default;

private:
    std::string keyPath_;
};

// from -> to; from -> from + by; to - by -> to; a missing end is the underlying value.
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> animation() { return std::shared_ptr<BasicAnimation>(new BasicAnimation()); }
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(const std::string& path);
    std::shared_ptr<Animation> copy() const override {
        return std::shared_ptr<BasicAnimation>(new BasicAnimation(*this));
    }

    const AnimationValue& fromValue() const { return fromValue_; }
    void setFromValue(const AnimationValue& v) { fromValue_ = v; }
    const AnimationValue& toValue() const { return toValue_; }
    void setToValue(const AnimationValue& v) { toValue_ = v; }
    const AnimationValue& byValue() const { return byValue_; }
    void setByValue(const AnimationValue& v) { byValue_ = v; }

    AnimationValue valueAt(Float fraction, const AnimationValue& underlying) const override;

protected:
    BasicAnimation() = default;
    BasicAnimation(const BasicAnimation&) = default;

private:
    AnimationValue fromValue_, toValue_, byValue_;
};

enum class CalculationMode { Linear, Discrete, Paced };

// A run through `values`. keyTimes (0..1, one per value; for discrete, one per value or one
// more) place them; none or a wrong count spaces them evenly. timingFunctions ease each
// segment (one fewer than the values). Paced ignores both and moves at an even speed.
class KeyframeAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<KeyframeAnimation> animation() {
        return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation());
    }
    static std::shared_ptr<KeyframeAnimation> animationWithKeyPath(const std::string& path);
    std::shared_ptr<Animation> copy() const override {
        return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation(*this));
    }

    const std::vector<AnimationValue>& values() const { return values_; }
    void setValues(std::vector<AnimationValue> v) { values_ = std::move(v); }
    const std::vector<Float>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<Float> t) { keyTimes_ = std::move(t); }
    const std::vector<MediaTimingFunction>& timingFunctions() const { return timingFunctions_; }
    void setTimingFunctions(std::vector<MediaTimingFunction> f) { timingFunctions_ = std::move(f); }
    CalculationMode calculationMode() const { return calculationMode_; }
    void setCalculationMode(CalculationMode m) { calculationMode_ = m; }

    AnimationValue valueAt(Float fraction, const AnimationValue& underlying) const override;

protected:
    KeyframeAnimation() = default;
    KeyframeAnimation(const KeyframeAnimation&) = default;

private:
    std::vector<AnimationValue> values_;
    std::vector<Float> keyTimes_;
    std::vector<MediaTimingFunction> timingFunctions_;
    CalculationMode calculationMode_ = CalculationMode::Linear;
};

// Runs its animations on one time line: a child's beginTime counts from the group's start,
// and the group's end cuts them. A child without a duration takes the group's.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> animation() { return std::shared_ptr<AnimationGroup>(new AnimationGroup()); }
    std::shared_ptr<Animation> copy() const override;

    const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
    void setAnimations(std::vector<std::shared_ptr<Animation>> a) { animations_ = std::move(a); }

protected:
    AnimationGroup() = default;
    AnimationGroup(const AnimationGroup&) = default;

private:
    std::vector<std::shared_ptr<Animation>> animations_;
};

// Value helpers shared with the engine and the view animations.
namespace animation_values {
// Straight-line blend (transforms through scale, rotation and translation); values of
// different kinds jump at the end.
AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, Float f);
AnimationValue add(const AnimationValue& a, const AnimationValue& b);
AnimationValue subtract(const AnimationValue& a, const AnimationValue& b);
// A size of the change between two values (for paced key frames); 0 for unlike kinds.
Float distance(const AnimationValue& a, const AnimationValue& b);
// Splits an affine transform into scale, z rotation and translation (no shear).
Transform3D decompose(const AffineTransform& t);
}  // namespace animation_values

}  // namespace ui
