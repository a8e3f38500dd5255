#include "RVUtils/NSCategory/NSTimerAddition.h"

#include <map>
#include <mutex>

namespace kvr {

namespace {

// pf::Timer keeps its first schedule's phase and cannot move its next fire date, so a
// resumed timer stays paused underneath and these run-loop tasks fire it on the new
// phase until it is paused again or invalidated.
struct Resumed {
    std::mutex mutex;
    std::map<const pf::Timer*, pf::RunLoop::TaskId> pending;
};

Resumed& resumed() {
    static Resumed* r = new Resumed;
    return *r;
}

void cancelResumed(const pf::Timer* timer) {
    auto& r = resumed();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.pending.find(timer);
    if (it == r.pending.end()) return;
    pf::RunLoop::main().cancel(it->second);
    r.pending.erase(it);
}

void scheduleFire(const std::weak_ptr<pf::Timer>& weak, const pf::Timer* key, double delay) {
    auto& r = resumed();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.pending[key] = pf::RunLoop::main().postAfter(delay, [weak, key] {
        {
            auto& r = resumed();
            std::lock_guard<std::mutex> lock(r.mutex);
            r.pending.erase(key);
        }
        auto timer = weak.lock();
        if (!timer || !timer->isValid()) return;
        // Scheduled before firing: the handler may pause or invalidate the timer.
        if (timer->repeats()) scheduleFire(weak, key, timer->timeInterval());
        timer->fire();
        if (!timer->isValid()) cancelResumed(key);
    });
}

}  // namespace

void NSTimerAddition::pauseTimer(const std::shared_ptr<pf::Timer>& timer) {
    if (!timer) return;
    cancelResumed(timer.get());
    timer->setPaused(true);
}

void NSTimerAddition::resumeTimer(const std::shared_ptr<pf::Timer>& timer) {
    resumeTimerAfterTimeInterval(timer, 0);
}

void NSTimerAddition::resumeTimerAfterTimeInterval(const std::shared_ptr<pf::Timer>& timer, double interval) {
    if (!timer || !timer->isValid()) return;
    cancelResumed(timer.get());
    timer->setPaused(true);
    scheduleFire(timer, timer.get(), interval > 0 ? interval : 0);
}

}  // namespace kvr
