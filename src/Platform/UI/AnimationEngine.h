#pragma once
// The store of running layer animations and the clock that drives them. Values are worked
// out lazily from mediaTime() whenever a layer's presentation is read (the renderer; hit
// tests use the model), so nothing ticks; each animation only has a task on the main queue for its
// start and one for its end, where the delegate hears of it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Layer.h"

namespace ui {

// One animation as a layer runs it.
struct RunningAnimation {
    std::uint64_t id = 0;
    std::string key;
    std::shared_ptr<Animation> animation;  // the layer's own copy
    Float begin = 0;                       // mediaTime() of its start
    Float end = 0;                         // begin + active duration (INFINITY: never)
    pf::RunLoop::TaskId startTask = 0, stopTask = 0;
    bool started = false, stopped = false;
    bool blocksInteraction = false;  // a view animation without allowUserInteraction
};

class LayerAnimations {
public:
    LayerAnimations() = default;
    LayerAnimations(const LayerAnimations&) = delete;
    LayerAnimations& operator=(const LayerAnimations&) = delete;
    // A layer going away stops what still runs (finished = false).
    ~LayerAnimations();

    std::vector<RunningAnimation> list;  // in the order added; later ones draw over earlier
};

class AnimationEngine {
public:
    // `blocksInteraction` marks animations made by view animation blocks.
    static void add(Layer& layer, const std::shared_ptr<Animation>& animation, const std::string& key,
                    bool blocksInteraction = false);
    static bool hasAnimationForKey(const Layer& layer, const std::string& key);
    // Animations added and not yet stopped, on every layer (the window shell draws frames
    // while there are any).
    static std::size_t runningCount();

    // Key-path access to layer values ("position.x", "transform.scale", ...).
    static AnimationValue valueForKeyPath(const Layer::State& state, const std::string& keyPath);
    // False when the key path is unknown or the value of the wrong kind.
    static bool setValueForKeyPath(Layer::State& state, const std::string& keyPath, const AnimationValue& value);

    // Applies the layer's animations at `now` over `state`.
    static void apply(const Layer& layer, Layer::State& state, Float now);

    // View animation blocks: while one is open, view-backed layers made before it report
    // the first change of each animatable key with the value shown just before it.
    struct Change {
        std::weak_ptr<Layer> layer;
        std::string key;
        AnimationValue from;
    };
    // `record` false: changes inside go through unanimated (performWithoutAnimation).
    static void beginChanges(bool record);
    static std::vector<Change> endChanges();

private:
    friend class Layer;
    static void recordChange(Layer& layer, const char* key);
    // Takes animation `id` off the layer unannounced: its end task was dropped unrun.
    static void dropUnended(const std::weak_ptr<Object>& layer, std::uint64_t id);
};

}  // namespace ui
