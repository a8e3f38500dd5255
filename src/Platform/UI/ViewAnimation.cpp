// The view animation blocks: the changes a block makes become basic animations on the
// views' layers, keyed by property, so a newer animation of a property replaces the older.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/AnimationEngine.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {

// Read once when a block or context opens and kept there, so a change made inside an open block
// counts only from the next one on.
bool gAnimationsEnabled = true;

// The defaults serve the begin/commit pairs, which change single fields afterwards. settingsFor
// overwrites every field for the block methods.
struct Settings {
    Float duration = 0.2;
    Float delay = 0;
    MediaTimingFunction timing = MediaTimingFunction::functionWithName(MediaTimingFunctionEaseInEaseOut);
    float repeatCount = 0;
    bool autoreverses = false;
    bool allowUserInteraction = false;
};

// Settings of an open beginAnimationsContext ... commitAnimations pair.
struct OldStyleContext {
    std::string id;
    Settings settings;
    // The value of gAnimationsEnabled when the context opened. commitAnimations goes by this and
    // not by the global, which may have changed in between.
    bool recording = true;
};
// Used as a stack: contexts may nest, the setters edit the last entry, and commitAnimations pops
// it.
std::vector<OldStyleContext>& oldStyleContexts() {
    static std::vector<OldStyleContext> contexts;
    return contexts;
}

MediaTimingFunction curveFunction(ViewAnimationCurve curve) {
    switch (curve) {
        case ViewAnimationCurve::EaseIn: return MediaTimingFunction::functionWithName(MediaTimingFunctionEaseIn);
        case ViewAnimationCurve::EaseOut: return MediaTimingFunction::functionWithName(MediaTimingFunctionEaseOut);
        case ViewAnimationCurve::Linear: return MediaTimingFunction::functionWithName(MediaTimingFunctionLinear);
        case ViewAnimationCurve::EaseInOut: break;
    }
    // Reached by EaseInOut and by a value that matches no enumerator, so a timing function is
    // returned in every case.
    return MediaTimingFunction::functionWithName(MediaTimingFunctionEaseInEaseOut);
}

Settings settingsFor(Float duration, Float delay, unsigned options) {
    Settings s;
    s.duration = duration;
    s.delay = delay;
    // The curve is packed in bits 16 and 17 of the options. For options 0x20000 the shift gives 2,
    // which is cast to the enum; with no bits set the result is 0.
    s.timing = curveFunction(static_cast<ViewAnimationCurve>((options >> 16) & 0x3u));
    // A repeating block gets an infinite count, so its animations do not end by themselves and the
    // completion waits until they are removed or replaced.
    s.repeatCount = (options & ViewAnimationOptionRepeat) ? INFINITY : 0;
    s.autoreverses = (options & ViewAnimationOptionAutoreverse) != 0;
    s.allowUserInteraction = (options & ViewAnimationOptionAllowUserInteraction) != 0;
    return s;
}

// For the paths where no animation exists to report an end. It passes true, and an empty
// completion is ignored.
void completeSoon(const View::CompletionBlock& completion) {
    if (completion) pf::runOnMain([completion] { completion(true); });
}

// Hears the end of every animation of one block and runs the block's completion once.
class BlockCompletion : public AnimationDelegate {
public:
    explicit BlockCompletion(View::CompletionBlock completion) : completion_(std::move(completion)) {}
    // Must be called before the first animation is added. With pending_ still 0, the first stop
    // would take it to -1 and run the completion while other animations are still going.
    void expect(int n) { pending_ = n; }
    void animationDidStopFinished(const std::shared_ptr<Animation>&, bool finished) override {
        // One interrupted animation makes the result false for the whole block, whatever the later
        // ones report.
        finished_ = finished_ && finished;
        // With three animations the count goes 3, 2, 1 and the first two stops return here; the
        // third reaches 0 and goes on to the completion.
        if (--pending_ > 0 || !completion_) return;
        // Taken out of the member before the call, so a stop that arrives while the completion
        // runs finds nothing left to call.
        auto completion = std::move(completion_);
        completion_ = nullptr;
        completion(finished_);
    }

private:
    View::CompletionBlock completion_;
    int pending_ = 0;
    bool finished_ = true;
};

void commitChanges(const std::vector<AnimationEngine::Change>& changes, const Settings& s,
                   const View::CompletionBlock& completion) {
    auto delegate = std::make_shared<BlockCompletion>(completion);
    std::vector<std::pair<std::shared_ptr<Layer>, std::shared_ptr<BasicAnimation>>> made;
    for (const auto& change : changes) {
        auto layer = change.layer.lock();
        // The change holds its layer weakly; a layer that died since the change was recorded is
        // skipped.
        if (!layer) continue;
        bool running = AnimationEngine::hasAnimationForKey(*layer, change.key);
        if (s.duration <= 0) {
            // Nothing to show over time, but an older animation must not keep drawing its values.
            if (running) layer->removeAnimationForKey(change.key);
            continue;
        }
        // The target is read from the model after the block has run, so several changes of one
        // property in a block end in its last value.
        AnimationValue to = AnimationEngine::valueForKeyPath(layer->modelState(), change.key);
        // Equal values need no animation unless one is already running under this key. That one
        // still heads for its old target, so a new one has to take its place.
        if (to == change.from && !running) continue;
        auto anim = BasicAnimation::animationWithKeyPath(change.key);
        anim->setFromValue(change.from);
        anim->setToValue(to);
        anim->setDuration(s.duration);
        anim->setTimingFunction(s.timing);
        anim->setRepeatCount(s.repeatCount);
        anim->setAutoreverses(s.autoreverses);
        if (s.delay > 0) {
            // Shows the old value until the delay is over.
            anim->setBeginTime(mediaTime() + s.delay);
            anim->setFillMode(FillMode::Backwards);
        }
        anim->setDelegate(delegate);
        made.emplace_back(layer, anim);
    }
    // Nothing will ever call the delegate here, as with a duration of 0 or when no value changed,
    // so the completion is sent directly.
    if (made.empty()) {
        completeSoon(completion);
        return;
    }
    // The animations are collected first and added only now, because the delegate has to know the
    // full count before any of them can stop.
    delegate->expect(static_cast<int>(made.size()));
    for (auto& [layer, anim] : made) AnimationEngine::add(*layer, anim, anim->keyPath(), !s.allowUserInteraction);
}

// Runs `animations` with change recording on, then turns what changed into animations.
void runBlock(const Settings& s, const View::AnimationsBlock& animations, const View::CompletionBlock& completion) {
    // Kept in a local so that a block that flips the global switch is still closed the way it was
    // opened.
    bool record = gAnimationsEnabled;
    AnimationEngine::beginChanges(record);
    // Balances beginChanges with exactly one endChanges. The destructor covers an exception thrown
    // by the block, and `open` prevents a second call after the explicit end().
    struct Close {
        std::vector<AnimationEngine::Change> changes;
        bool open = true;
        void end() {
            if (open) changes = AnimationEngine::endChanges();
            open = false;
        }
        ~Close() { end(); }
    } close;
    if (animations) animations();
    // Closed before the commit, because commitChanges needs the collected changes and its own work
    // on the layers should not fall into this recording.
    close.end();
    if (!record) {
        completeSoon(completion);
        return;
    }
    commitChanges(close.changes, s, completion);
}

}  // namespace

void View::animateWithDurationAnimations(Float duration, AnimationsBlock animations) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, std::move(animations), nullptr);
}

void View::animateWithDurationAnimationsCompletion(Float duration, AnimationsBlock animations,
                                                   CompletionBlock completion) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, std::move(animations), std::move(completion));
}

void View::animateWithDurationDelayOptionsAnimationsCompletion(Float duration, Float delay, unsigned options,
                                                               AnimationsBlock animations, CompletionBlock completion) {
    runBlock(settingsFor(duration, delay, options), animations, completion);
}

void View::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
    Float duration, Float delay, Float dampingRatio, Float velocity, unsigned options, AnimationsBlock animations,
    CompletionBlock completion) {
    Settings s = settingsFor(duration, delay, options);
    // Replaces the timing that settingsFor took from the curve bits; the repeat, autoreverse and
    // interaction options still apply.
    s.timing = MediaTimingFunction::springWithDampingVelocity(dampingRatio, velocity, duration);
    runBlock(s, animations, completion);
}

void View::transitionWithViewDurationOptionsAnimationsCompletion(const std::shared_ptr<View>& view, Float duration,
                                                                 unsigned options, AnimationsBlock animations,
                                                                 CompletionBlock completion) {
    (void)view;
    (void)options;
    performWithoutAnimation(std::move(animations));
    if (!completion) return;
    // The change itself has been made at once by now. Only the completion waits for the duration,
    // and without a duration or with animations off it goes out through completeSoon.
    if (duration > 0 && gAnimationsEnabled)
        pf::runOnMainAfter(duration, [completion] { completion(true); });
    else
        completeSoon(completion);
}

void View::performWithoutAnimation(AnimationsBlock actions) {
    AnimationEngine::beginChanges(false);
    // endChanges runs on scope exit, even if the actions throw, so an enclosing block gets its own
    // recording back. The returned changes are dropped.
    struct Close {
        ~Close() { AnimationEngine::endChanges(); }
    } close;
    if (actions) actions();
}

void View::setAnimationsEnabled(bool enabled) { gAnimationsEnabled = enabled; }
bool View::areAnimationsEnabled() { return gAnimationsEnabled; }

void View::beginAnimationsContext(const std::string& animationID, void* context) {
    (void)context;
    // Each context starts from the default settings and inherits nothing from an outer one.
    oldStyleContexts().push_back({animationID, Settings{}, gAnimationsEnabled});
    AnimationEngine::beginChanges(gAnimationsEnabled);
}

void View::setAnimationDuration(Float duration) {
    // This and the setters below act on the innermost open context and do nothing when none is
    // open. The values are read at commit, so they may be set before or after the view changes.
    if (!oldStyleContexts().empty()) oldStyleContexts().back().settings.duration = duration;
}
void View::setAnimationDelay(Float delay) {
    if (!oldStyleContexts().empty()) oldStyleContexts().back().settings.delay = delay;
}
void View::setAnimationCurve(ViewAnimationCurve curve) {
    if (!oldStyleContexts().empty()) oldStyleContexts().back().settings.timing = curveFunction(curve);
}
void View::setAnimationRepeatCount(float count) {
    if (!oldStyleContexts().empty()) oldStyleContexts().back().settings.repeatCount = count;
}
void View::setAnimationRepeatAutoreverses(bool autoreverses) {
    if (!oldStyleContexts().empty()) oldStyleContexts().back().settings.autoreverses = autoreverses;
}
void View::setAnimationBeginsFromCurrentState(bool fromCurrent) {
    // Animations always start from what is shown now.
    (void)fromCurrent;
}

void View::commitAnimations() {
    auto& contexts = oldStyleContexts();
    // A commit without a begin must return before endChanges, or it would close a recording it did
    // not open.
    if (contexts.empty()) return;
    OldStyleContext context = std::move(contexts.back());
    contexts.pop_back();
    // Called even when the context was not recording, since beginAnimationsContext called
    // beginChanges in that case too.
    auto changes = AnimationEngine::endChanges();
    if (context.recording) commitChanges(changes, context.settings, nullptr);
}

}  // namespace ui
