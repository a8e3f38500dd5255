#pragma once
// Timers on the main run loop (or firing onto another queue), driven by pf::Clock.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Foundation/DispatchQueue.h"

namespace pf {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Handler = std::function<void(Timer&)>;

    // Scheduled at once; the first fire is `interval` seconds from now.
    static std::shared_ptr<Timer> scheduledTimerWithTimeInterval(TimeInterval interval, bool repeats, Handler handler);
    // A repeating source whose handler runs on `queue` (the first fire after `startDelay`).
    static std::shared_ptr<Timer> dispatchTimer(std::shared_ptr<DispatchQueue> queue, TimeInterval startDelay,
                                                TimeInterval interval, Handler handler);

    ~Timer();
    void invalidate();
    bool isValid() const { return valid_; }
    // Fires now, out of schedule; a repeating timer keeps its schedule.
    void fire();
    TimeInterval timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Monotonic time of the next fire.
    TimeInterval fireDate() const { return nextFire_; }
    // Moves the next fire to `delay` seconds from now; a repeating timer goes on every
    // interval from there. Nothing for an invalidated timer.
    void setFireDateAfter(TimeInterval delay);
    // Pause / resume (a paused timer stays valid but does not fire).
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

private:
    Timer(TimeInterval interval, bool repeats, Handler handler, std::shared_ptr<DispatchQueue> queue);
    void schedule(TimeInterval delay);
    void onDue();
    Handler currentHandler() const;
    TimeInterval interval_;
    bool repeats_;
    // A queue timer's handler runs on that queue while the owner may invalidate it on the
    // main thread: the handler is read and dropped under the lock, and run from a copy.
    mutable std::mutex handlerMutex_;
    Handler handler_;
    std::shared_ptr<DispatchQueue> queue_;  // null: run on the main run loop directly
    std::atomic<bool> valid_{true};
    std::atomic<bool> paused_{false};
    TimeInterval nextFire_ = 0;
    std::atomic<RunLoop::TaskId> pending_{0};
};

}  // namespace pf
