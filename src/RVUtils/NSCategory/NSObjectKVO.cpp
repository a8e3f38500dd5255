/*
 * Keeps one process-wide list of registrations, guarded by a mutex, and calls the matching
 * handlers when a caller reports a new value. Adding appends, removing takes out one entry, and
 * notifying copies the matches under the lock before running them. Nothing watches the objects
 * themselves: a change is seen only through didChangeValueForKey.
 */
#include "RVUtils/NSCategory/NSObjectKVO.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace kvr {

namespace {

// The two addresses are compared, never dereferenced, and neither object is kept alive by its
// entry.
struct Registration {
    const void* object;
    const void* observer;
    std::string keyPath;
    std::shared_ptr<NSObjectKVO::Handler> handler;
};

struct Registry {
    std::mutex mutex;
    std::vector<Registration> entries;
    bool guardInstalled = false;
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: removals may run during exit
    return *r;
}

}  // namespace

void NSObjectKVO::load() { switchMethod(); }

void NSObjectKVO::switchMethod() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.guardInstalled = true;
}

void NSObjectKVO::addObserverForKeyPath(const void* object, const void* observer, const std::string& keyPath,
                                        Handler handler) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.entries.push_back({object, observer, keyPath, std::make_shared<Handler>(std::move(handler))});
}

bool NSObjectKVO::removeObserverByMeForKeyPath(const void* object, const void* observer,
                                               const std::string& keyPath) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Searches from the newest entry, so of two equal registrations the later one goes first and
    // the earlier keeps its handler.
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it) {
        if (it->object == object && it->observer == observer && it->keyPath == keyPath) {
            // erase needs a forward iterator, and base() points one past the reverse iterator's
            // element, hence the step by next first.
            r.entries.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

void NSObjectKVO::removeObserverForKeyPath(const void* object, const void* observer, const std::string& keyPath) {
    if (!removeObserverByMeForKeyPath(object, observer, keyPath)) std::fprintf(stderr, "-[NSObject+KVO] KVO移除异常\n");
}

void NSObjectKVO::didChangeValueForKey(const void* object, const std::string& keyPath, const std::any& newValue) {
    // Shared pointers keep each handler alive through this round, so one removed by an earlier
    // handler still runs once more.
    std::vector<std::shared_ptr<Handler>> handlers;
    {
        auto& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const auto& e : r.entries)
            if (e.object == object && e.keyPath == keyPath) handlers.push_back(e.handler);
    }
    // Outside the lock: a handler may add or remove observers.
    for (const auto& h : handlers)
        if (*h) (*h)(keyPath, newValue);
}

bool NSObjectKVO::isObserving(const void* object, const void* observer, const std::string& keyPath) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const auto& e : r.entries)
        if (e.object == object && e.observer == observer && e.keyPath == keyPath) return true;
    return false;
}

}  // namespace kvr
