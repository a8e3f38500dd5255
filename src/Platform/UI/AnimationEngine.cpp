/*
 * Runs animations on layers. Adding one stores a private copy as a record on the layer and posts
 * start and end tasks to the main run loop, which tell the delegate and retire the record.
 * Presented values do not depend on those tasks: each read goes through the records in the order
 * they were added and writes their values at the current time into a Layer::State. Tasks find
 * their record through a weak layer reference and an id, since the layer may be gone or the list
 * changed by then. A stack of change scopes also notes what views showed before an animated block
 * altered them.
 */
#include "Platform/UI/AnimationEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace ui {

namespace {

// End tasks are put this much early, so a clock moved by exactly the duration (begin +
// duration in floating point) always reaches them.
constexpr Float kDueSlack = 1e-9;

// Ids are unique across layers and start at 1. They stand in for pointers in the tasks, because
// records move when their vector grows or loses an element.
std::uint64_t gNextId = 1;
// Records added and not yet stopped (main thread only, as the store is).
std::size_t gRunning = 0;

// One level of beginChanges()/endChanges(). serialAtStart is the layer serial counter at the
// opening; a layer with a higher serial was made inside the scope and is not recorded.
struct ChangeScope {
    bool record = false;
    std::uint64_t serialAtStart = 0;
    std::vector<AnimationEngine::Change> changes;
};
std::vector<ChangeScope>& changeScopes() {
    static std::vector<ChangeScope> scopes;
    return scopes;
}

// The cast is unchecked, so the reference must have come from a Layer. Gives null once the layer
// is gone.
std::shared_ptr<Layer> lockLayer(const std::weak_ptr<Object>& weak) {
    return std::static_pointer_cast<Layer>(weak.lock());
}

// Where in its cycle (0..1, before timing) an animation is at local time `t`; nothing when
// it gives no value then. `inclusiveEnd`: the parent group holds at its end, so a child
// ending exactly there still shows its end value.
std::optional<Float> cycleFraction(const Animation& a, Float t, Float inherited, bool inclusiveEnd) {
    Float d = a.effectiveDuration(inherited);
    // A cycle without length has no fraction, and going on would divide by zero.
    if (d <= 0) return std::nullopt;
    Float active = a.activeDuration(inherited);
    FillMode fill = a.fillMode();
    bool backwards = fill == FillMode::Backwards || fill == FillMode::Both;
    bool forwards = fill == FillMode::Forwards || fill == FillMode::Both;
    // Before its start, an animation shows its first frame if it fills backwards and otherwise
    // leaves the state alone.
    if (t < 0) {
        if (!backwards) return std::nullopt;
        t = 0;
    }
    Float cycle = d * (a.autoreverses() ? 2 : 1);
    Float c;
    if (t >= active) {
        if (!forwards && !(inclusiveEnd && t <= active + 1e-9)) return std::nullopt;
        if (active <= 0) return 0.0;
        // Finds where in a cycle it ended, to hold that value. A count of 2.5 over 1 s ends half
        // way, at 0.5. A whole count leaves a remainder of 0, which has to mean the end of a cycle
        // and not its start, or the held value would jump back to the first frame.
        Float n = active / cycle;
        Float frac = n - std::floor(n);
        c = frac < 1e-9 ? cycle : frac * cycle;
    } else {
        c = std::fmod(t, cycle);
    }
    Float p = c / d;
    // The way back of an autoreversing cycle: at 1.5 durations p is 1.5 and folds to 0.5. A whole
    // reversed cycle folds from 2 to 0, its starting value.
    if (p > 1) p = 2 - p;
    return std::clamp<Float>(p, 0, 1);
}

void evaluate(const Animation& a, Float t, Float inherited, bool inclusiveEnd, Layer::State& s) {
    auto p = cycleFraction(a, t, inherited, inclusiveEnd);
    if (!p) return;
    // Easing comes after the cycle is folded, so the way back retraces the same curve in reverse.
    Float f = a.timingFunction().evaluate(*p);
    if (auto* group = dynamic_cast<const AnimationGroup*>(&a)) {
        Float d = a.effectiveDuration(inherited);
        // The group's eased fraction becomes the clock for its children, so easing or repeating a
        // group warps or repeats everything in it. A child starting at 0.2 in a group of 1 s is at
        // local time 0.3 when the fraction is 0.5.
        Float gt = f * d;
        bool atEnd = gt >= d - 1e-9;
        // d is handed down as the inherited duration, which a child without one of its own takes
        // on.
        for (const auto& child : group->animations())
            if (child) evaluate(*child, gt - child->beginTime(), d, atEnd, s);
        return;
    }
    if (auto* prop = dynamic_cast<const PropertyAnimation*>(&a)) {
        // The underlying value is read from the state being built, so it already includes what
        // earlier animations wrote. That lets a later `by` animation add to an earlier one on the
        // same path.
        AnimationValue under = AnimationEngine::valueForKeyPath(s, prop->keyPath());
        if (!hasValue(under)) return;
        AnimationValue v = a.valueAt(f, under);
        if (hasValue(v)) AnimationEngine::setValueForKeyPath(s, prop->keyPath(), v);
    }
}

// Takes a record off the schedule; a record that had not ended tells its delegate, on the
// next turn of the main queue, that it stopped unfinished.
void stopUnfinished(RunningAnimation& r) {
    auto& loop = pf::RunLoop::main();
    if (r.startTask) loop.cancel(r.startTask);
    if (r.stopTask) loop.cancel(r.stopTask);
    // Zero stands for no task pending, so a second call cancels nothing.
    r.startTask = r.stopTask = 0;
    // A finished record that was kept on its layer has already left the running count and told its
    // delegate; going on would do both twice.
    if (r.stopped) return;
    r.stopped = true;
    --gRunning;
    // Posted and not called directly, so the delegate cannot change animations while the caller is
    // still working on the list. The captures keep delegate and animation alive after the record
    // is gone.
    if (auto delegate = r.animation->delegate()) {
        auto anim = r.animation;
        pf::runOnMain([delegate, anim] { delegate->animationDidStopFinished(anim, false); });
    }
}

// The pointer goes into the vector, so it is valid only until the list next changes.
RunningAnimation* findRecord(std::uint64_t id, LayerAnimations* store) {
    if (!store) return nullptr;
    for (auto& r : store->list)
        if (r.id == id) return &r;
    return nullptr;
}

// Rides in an end task. Destroyed with the task unrun (the main queue was reset), it takes
// the animation off: nothing else would end it, and a delegate holding the owner of the
// animated layer (a dismissing overlay's completion) would keep both alive for good.
struct EndTaskGuard {
    // Held by shared_ptr in the task, so copying the task does not run this early: it fires when
    // the last copy goes.
    std::function<void()> onDrop;
    bool ran = false;
    EndTaskGuard() = default;
    EndTaskGuard(const EndTaskGuard&) = delete;
    EndTaskGuard& operator=(const EndTaskGuard&) = delete;
    // A cancelled task's record has left its layer already, or the layer is going: the
    // drop then finds nothing.
    ~EndTaskGuard() {
        if (!ran && onDrop) onDrop();
    }
};

// `ok` is only ever cleared, never set, so the caller must start it at true.
Float asDouble(const AnimationValue& v, bool& ok) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    ok = false;
    return 0;
}

}  // namespace

LayerAnimations::~LayerAnimations() {
    // Records still running when the store goes are counted off, and their delegates hear an
    // unfinished stop.
    for (auto& r : list) stopUnfinished(r);
}

// Order matters: with two animations on the same path, the one added later reads the result of the
// earlier one and then overwrites it.
void AnimationEngine::apply(const Layer& layer, Layer::State& state, Float now) {
    if (!layer.animations_) return;
    for (const auto& r : layer.animations_->list) {
        if (!r.animation) continue;
        // One that has told its delegate it finished is past its end, whatever rounding says.
        Float t = now - r.begin;
        // Being at or past the end leaves the fill mode to decide whether a kept record still
        // shows a value.
        if (r.stopped) t = std::max(t, r.animation->activeDuration());
        evaluate(*r.animation, t, 0.25, false, state);
    }
}

// Finished records kept on the layer count too. An empty key matches nothing, even though unnamed
// animations may be running.
bool AnimationEngine::hasAnimationForKey(const Layer& layer, const std::string& key) {
    if (key.empty() || !layer.animations_) return false;
    for (const auto& r : layer.animations_->list)
        if (r.key == key) return true;
    return false;
}

void AnimationEngine::add(Layer& layer, const std::shared_ptr<Animation>& animation, const std::string& key,
                          bool blocksInteraction) {
    if (!animation) return;
    // A named animation replaces the one under the same key, whose delegate hears an unfinished
    // stop. Unnamed ones pile up.
    if (!key.empty()) layer.removeAnimationForKey(key);
    if (!layer.animations_) layer.animations_ = std::make_shared<LayerAnimations>();

    RunningAnimation r;
    r.id = gNextId++;
    r.key = key;
    // The layer keeps its own copy, so later changes to the caller's object have no effect here.
    // This copy is also what the delegate is handed, so comparing pointers with the original
    // fails.
    r.animation = animation->copy();
    r.blocksInteraction = blocksInteraction;
    Float now = mediaTime();
    // A begin time already past is kept, so the animation joins part way through: begun 0.1 s ago
    // with 0.25 s to run, it ends in 0.15 s.
    r.begin = r.animation->beginTime() != 0 ? r.animation->beginTime() : now;
    r.end = r.begin + r.animation->activeDuration();

    // A strong reference in the tasks would keep the layer alive until the animation ended.
    std::weak_ptr<Object> weak = layer.weak_from_this();
    const std::uint64_t id = r.id;
    auto& loop = pf::RunLoop::main();
    r.startTask = loop.postAfter(std::max<Float>(0, r.begin - now), [weak, id] {
        auto l = lockLayer(weak);
        if (!l) return;
        RunningAnimation* rec = findRecord(id, l->animations_.get());
        if (!rec || rec->started) return;
        rec->started = true;
        rec->startTask = 0;
        // Taken before the call, since the delegate may remove this animation and leave rec
        // dangling.
        auto anim = rec->animation;
        if (auto delegate = anim->delegate()) delegate->animationDidStart(anim);
    });
    // An endless animation gets no end task; it goes when it is removed or replaced, or when its
    // layer's store is destroyed.
    if (std::isfinite(r.end)) {
        auto guard = std::make_shared<EndTaskGuard>();
        guard->onDrop = [weak, id] { dropUnended(weak, id); };
        r.stopTask = loop.postAfter(std::max<Float>(0, r.end - now - kDueSlack), [weak, id, guard] {
            // Set before any early return: once the task has run, its guard must not take the
            // record off as well.
            guard->ran = true;
            auto l = lockLayer(weak);
            if (!l) return;
            // An own reference keeps the list in existence through the rest of the task.
            auto store = l->animations_;
            RunningAnimation* rec = findRecord(id, store.get());
            if (!rec || rec->stopped) return;
            rec->stopTask = 0;
            rec->stopped = true;
            --gRunning;
            auto anim = rec->animation;
            // If the end task gets here before the start task, the start is announced below and
            // the pending start task cancelled, so the delegate hears one start and hears it
            // before the stop.
            bool announceStart = !rec->started;
            rec->started = true;
            if (rec->startTask) pf::RunLoop::main().cancel(rec->startTask);
            rec->startTask = 0;
            if (anim->isRemovedOnCompletion()) {
                auto& list = store->list;
                // rec is invalid from here on; the code below uses only anim. A record that is
                // kept stays in the list with stopped set.
                list.erase(std::find_if(list.begin(), list.end(), [&](auto& x) { return x.id == id; }));
            }
            // Called last, when the record and the count are settled, so the delegate may add or
            // remove animations on this layer.
            if (auto delegate = anim->delegate()) {
                if (announceStart) delegate->animationDidStart(anim);
                delegate->animationDidStopFinished(anim, true);
            }
        });
    }
    layer.animations_->list.push_back(std::move(r));
    ++gRunning;
}

std::size_t AnimationEngine::runningCount() { return gRunning; }

// Takes a record that will never end off its layer, silently: the queue that would have
// ended it, and carried the news to its delegate, dropped its tasks.
void AnimationEngine::dropUnended(const std::weak_ptr<Object>& weak, std::uint64_t id) {
    auto l = lockLayer(weak);
    if (!l) return;
    auto store = l->animations_;
    if (!store) return;
    auto& list = store->list;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.id == id; });
    // Nothing left to do if the record was taken off earlier or had already finished.
    if (it == list.end() || it->stopped) return;
    // Its animation's delegate may hold this very layer: it is let go after the erase.
    RunningAnimation r = std::move(*it);
    list.erase(it);
    // Only the start task is cancelled: this call comes from the end task's own guard, so that
    // task is already being destroyed.
    if (r.startTask) pf::RunLoop::main().cancel(r.startTask);
    --gRunning;
}

// Gives monostate for an unknown path, which evaluate() takes as a reason to skip the animation.
// The kind returned for a path is the kind setValueForKeyPath() accepts back, so a blended value
// can be written where it was read.
AnimationValue AnimationEngine::valueForKeyPath(const Layer::State& s, const std::string& k) {
    if (k == "opacity") return s.opacity;
    if (k == "position") return s.position;
    if (k == "position.x") return s.position.x;
    if (k == "position.y") return s.position.y;
    if (k == "bounds") return s.bounds;
    if (k == "bounds.size") return s.bounds.size;
    if (k == "bounds.origin") return s.bounds.origin;
    if (k == "bounds.size.width") return s.bounds.size.width;
    if (k == "bounds.size.height") return s.bounds.size.height;
    if (k == "transform") return s.transform;
    if (k.rfind("transform.", 0) == 0) {
        Transform3D t = animation_values::decompose(s.transform);
        // A uniform scale is read from x alone, although writing "transform.scale" sets both axes.
        if (k == "transform.scale" || k == "transform.scale.x") return t.sx;
        if (k == "transform.scale.y") return t.sy;
        if (k == "transform.rotation" || k == "transform.rotation.z") return t.rotation;
        if (k == "transform.translation") return Size{t.tx, t.ty};
        if (k == "transform.translation.x") return t.tx;
        if (k == "transform.translation.y") return t.ty;
        return {};
    }
    if (k == "backgroundColor") return s.backgroundColor;
    if (k == "anchorPoint") return s.anchorPoint;
    if (k == "zPosition") return s.zPosition;
    if (k == "cornerRadius") return s.cornerRadius;
    if (k == "borderWidth") return s.borderWidth;
    if (k == "borderColor") return s.borderColor;
    if (k == "shadowOpacity") return s.shadowOpacity;
    if (k == "strokeStart") return s.strokeStart;
    if (k == "strokeEnd") return s.strokeEnd;
    if (k == "fillColor") return s.fillColor;
    if (k == "strokeColor") return s.strokeColor;
    if (k == "lineWidth") return s.lineWidth;
    return {};
}

// Returns false for an unknown path or a value of the wrong kind, and then leaves the state
// unchanged.
bool AnimationEngine::setValueForKeyPath(Layer::State& s, const std::string& k, const AnimationValue& v) {
    bool ok = true;
    auto number = [&](Float& field) {
        Float d = asDouble(v, ok);
        if (ok) field = d;
        return ok;
    };
    auto point = [&](Point& field) {
        if (auto* p = std::get_if<Point>(&v)) return field = *p, true;
        return false;
    };
    auto color = [&](Color& field) {
        if (auto* c = std::get_if<Color>(&v)) return field = *c, true;
        return false;
    };
    if (k == "opacity") {
        Float d = asDouble(v, ok);
        // Clamped because an overshooting spring can pass the target: 1.05 is stored as 1.
        if (ok) s.opacity = std::clamp<Float>(d, 0, 1);
        return ok;
    }
    if (k == "position") return point(s.position);
    if (k == "position.x") return number(s.position.x);
    if (k == "position.y") return number(s.position.y);
    if (k == "bounds") {
        if (auto* r = std::get_if<Rect>(&v)) return s.bounds = *r, true;
        return false;
    }
    if (k == "bounds.size") {
        if (auto* z = std::get_if<Size>(&v)) return s.bounds.size = *z, true;
        return false;
    }
    if (k == "bounds.origin") return point(s.bounds.origin);
    if (k == "bounds.size.width") return number(s.bounds.size.width);
    if (k == "bounds.size.height") return number(s.bounds.size.height);
    if (k == "transform") {
        if (auto* t = std::get_if<AffineTransform>(&v)) return s.transform = *t, true;
        if (auto* t = std::get_if<Transform3D>(&v)) return s.transform = t->affine(), true;
        return false;
    }
    if (k.rfind("transform.", 0) == 0) {
        // Changing one part takes the matrix apart and rebuilds it, so the other parts keep their
        // values but any shear is lost. Several part animations on one layer combine this way,
        // each rewriting its own part.
        Transform3D t = animation_values::decompose(s.transform);
        if (k == "transform.translation") {
            auto* z = std::get_if<Size>(&v);
            if (!z) return false;
            t.tx = z->width, t.ty = z->height;
        } else {
            Float d = asDouble(v, ok);
            if (!ok) return false;
            if (k == "transform.scale")
                t.sx = t.sy = d;
            else if (k == "transform.scale.x")
                t.sx = d;
            else if (k == "transform.scale.y")
                t.sy = d;
            else if (k == "transform.rotation" || k == "transform.rotation.z")
                t.rotation = d;
            else if (k == "transform.translation.x")
                t.tx = d;
            else if (k == "transform.translation.y")
                t.ty = d;
            else
                return false;
        }
        s.transform = t.affine();
        return true;
    }
    if (k == "backgroundColor") return color(s.backgroundColor);
    if (k == "anchorPoint") return point(s.anchorPoint);
    if (k == "zPosition") return number(s.zPosition);
    if (k == "cornerRadius") return number(s.cornerRadius);
    if (k == "borderWidth") return number(s.borderWidth);
    if (k == "borderColor") return color(s.borderColor);
    if (k == "shadowOpacity") return number(s.shadowOpacity);
    if (k == "strokeStart") return number(s.strokeStart);
    if (k == "strokeEnd") return number(s.strokeEnd);
    if (k == "fillColor") return color(s.fillColor);
    if (k == "strokeColor") return color(s.strokeColor);
    if (k == "lineWidth") return number(s.lineWidth);
    return false;
}

// Scopes nest, and recordChange() looks at the innermost alone, so opening one with record false
// suspends recording until it is closed.
void AnimationEngine::beginChanges(bool record) {
    auto& scopes = changeScopes();
    scopes.push_back({record, Layer::serialCounter_, {}});
    // Holds the nesting depth: above zero while a scope is open, and back to zero with the last
    // endChanges().
    Layer::changeRecording_ = static_cast<int>(scopes.size());
}

std::vector<AnimationEngine::Change> AnimationEngine::endChanges() {
    auto& scopes = changeScopes();
    // A call without a matching beginChanges() gives an empty list and leaves the depth alone.
    if (scopes.empty()) return {};
    auto changes = std::move(scopes.back().changes);
    scopes.pop_back();
    Layer::changeRecording_ = static_cast<int>(scopes.size());
    return changes;
}

void AnimationEngine::recordChange(Layer& layer, const char* key) {
    auto& scopes = changeScopes();
    if (scopes.empty()) return;
    auto& scope = scopes.back();
    // Only views animate in blocks, and only those that were there before the block.
    if (!scope.record || !layer.view_ || layer.serial_ > scope.serialAtStart) return;
    // The first change to a key wins. If opacity is set twice in one block, the stored value is
    // still the one from before the block.
    for (const auto& c : scope.changes)
        if (c.key == key && c.layer.lock().get() == &layer) return;
    auto self = lockLayer(layer.weak_from_this());
    if (!self) return;
    // Taken from the presentation, so a layer caught in mid-animation continues from what it
    // shows. It is read at this moment, so the call has to come before the new value is written.
    scope.changes.push_back({self, key, valueForKeyPath(layer.presentationState(), key)});
}

// --- Layer's animation members ---

void Layer::recordChange(const char* key) { AnimationEngine::recordChange(*this, key); }

void Layer::applyAnimations(State& state) const {
    // Requires animations_ to be set, as it is dereferenced unchecked. The time comes from
    // mediaTime(), so reads under one MediaTimeHold see the same instant.
    if (!animations_->list.empty()) AnimationEngine::apply(*this, state, mediaTime());
}

void Layer::addAnimationForKey(const std::shared_ptr<Animation>& animation, const std::string& key) {
    AnimationEngine::add(*this, animation, key);
}

// Returns the layer's copy, not the object that was passed in, and finds finished animations that
// were kept. Unnamed ones cannot be looked up.
std::shared_ptr<Animation> Layer::animationForKey(const std::string& key) const {
    if (key.empty() || !animations_) return nullptr;
    for (const auto& r : animations_->list)
        if (r.key == key) return r.animation;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    if (animations_)
        for (const auto& r : animations_->list)
            if (!r.key.empty()) keys.push_back(r.key);
    return keys;
}

void Layer::removeAnimationForKey(const std::string& key) {
    if (key.empty() || !animations_) return;
    auto store = animations_;
    auto& list = store->list;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.key == key; });
    if (it == list.end()) return;
    // The record leaves the list before stopUnfinished() cancels its tasks. Cancelling may destroy
    // the end task and fire its guard, which would otherwise find the record still listed and
    // count it off a second time.
    RunningAnimation r = std::move(*it);
    list.erase(it);
    stopUnfinished(r);
}

void Layer::removeAllAnimations() {
    if (!animations_ || animations_->list.empty()) return;
    // The list is emptied first for the same reason: guards fired by the cancelling then find
    // nothing. clear() is needed because a moved-from vector's contents are unspecified.
    auto list = std::move(animations_->list);
    animations_->list.clear();
    for (auto& r : list) stopUnfinished(r);
}

AnimationValue Layer::presentationValue(const std::string& keyPath) const {
    return AnimationEngine::valueForKeyPath(presentationState(), keyPath);
}

// A finished record kept for its fill no longer blocks, or the layer would stay closed to input
// for as long as it was held.
bool Layer::isInteractionBlockedByAnimation() const {
    if (!animations_) return false;
    for (const auto& r : animations_->list)
        if (r.blocksInteraction && !r.stopped) return true;
    return false;
}

}  // namespace ui
