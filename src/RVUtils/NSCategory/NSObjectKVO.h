#pragma once
// Key-value observation registry of our own, with the removal guard: removing an
// observer that is not registered for a key path (never added, or removed already)
// writes one console line and is otherwise harmless.

#include <any>
#include <functional>
#include <string>

namespace kvr {

struct NSObjectKVO {
    using Handler = std::function<void(const std::string& keyPath, const std::any& newValue)>;

    // Start-up hooks: install the guard, once. The guard is part of the registry, so
    // calling them again (or never) changes nothing.
    static void load();
    static void switchMethod();

    // Objects and observers are identified by address. Adding the same observer twice
    // needs two removals, as on the platform.
    static void addObserverForKeyPath(const void* object, const void* observer, const std::string& keyPath,
                                      Handler handler);
    // The guarded removal.
    static void removeObserverForKeyPath(const void* object, const void* observer, const std::string& keyPath);
    // The registry's own removal: false where the platform would raise (not registered).
    static bool removeObserverByMeForKeyPath(const void* object, const void* observer, const std::string& keyPath);

    // Tells the observers of `keyPath` on `object` its new value (on the calling thread).
    static void didChangeValueForKey(const void* object, const std::string& keyPath, const std::any& newValue);
    static bool isObserving(const void* object, const void* observer, const std::string& keyPath);
};

}  // namespace kvr
