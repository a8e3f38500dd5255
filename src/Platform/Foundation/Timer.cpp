/*
 * Drives a timer with one delayed task at a time on the main run loop: when it comes due, onDue
 * posts the next one if the timer repeats, then runs the handler there or hands it to the queue.
 * The posted task holds a strong reference, so dropping the owner's pointer does not stop the
 * timer. pending_ holds that task's id, and swapping it for 0 lets a single caller cancel it.
 */
#include "Platform/Foundation/Timer.h"

namespace pf {

// An interval of zero, below zero or NaN fails the comparison and becomes 0.0001, so a repeating
// timer cannot repost itself with no delay.
Timer::Timer(TimeInterval interval, bool repeats, Handler handler, std::shared_ptr<DispatchQueue> queue)
    : interval_(interval > 0.0001 ? interval : 0.0001),
      repeats_(repeats),
      handler_(std::move(handler)),
      queue_(std::move(queue)) {}

Timer::~Timer() {
    if (auto id = pending_.exchange(0)) RunLoop::main().cancel(id);
}

Timer::Handler Timer::currentHandler() const {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    return handler_;
}

std::shared_ptr<Timer> Timer::scheduledTimerWithTimeInterval(TimeInterval interval, bool repeats, Handler handler) {
    std::shared_ptr<Timer> t(new Timer(interval, repeats, std::move(handler), nullptr));
    // schedule calls shared_from_this, so it has to wait until a shared_ptr owns the timer; the
    // constructor could not do it.
    t->schedule(t->interval_);
    return t;
}

std::shared_ptr<Timer> Timer::dispatchTimer(std::shared_ptr<DispatchQueue> queue, TimeInterval startDelay,
                                            TimeInterval interval, Handler handler) {
    std::shared_ptr<Timer> t(new Timer(interval, true, std::move(handler), std::move(queue)));
    t->schedule(startDelay);
    return t;
}

void Timer::schedule(TimeInterval delay) {
    nextFire_ = Clock::monotonic() + delay;
    // As on the phone, the run loop keeps a scheduled timer alive until it is invalidated.
    auto self = shared_from_this();
    pending_ = RunLoop::main().postAfter(delay, [self] { self->onDue(); });
}

void Timer::onDue() {
    pending_ = 0;
    if (!valid_) return;
    auto self = shared_from_this();
    // Posted before the handler runs, so a handler that calls invalidate or setFireDateAfter
    // cancels this next task. The delay counts from now: a 1 s timer due at 10.0 but run at 10.2
    // is next due at 11.2.
    if (repeats_) schedule(interval_);
    if (paused_) return;
    if (queue_) {
        std::weak_ptr<Timer> weak = self;
        queue_->async([weak] {
            auto t = weak.lock();
            if (!t || !t->valid_) return;
            if (auto handler = t->currentHandler()) handler(*t);
        });
    } else {
        auto handler = currentHandler();  // the handler may invalidate the timer
        if (handler) handler(*this);
    }
    if (!repeats_) invalidate();
}

void Timer::fire() {
    if (!valid_) return;
    auto self = shared_from_this();
    auto handler = currentHandler();
    if (handler) handler(*this);
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    valid_ = false;
    if (auto id = pending_.exchange(0)) RunLoop::main().cancel(id);
    Handler dropped;
    {
        std::lock_guard<std::mutex> lock(handlerMutex_);
        dropped.swap(handler_);
    }
    // `dropped` goes here, outside the lock: what it holds may invalidate other timers.
}

void Timer::setPaused(bool paused) { paused_ = paused; }

void Timer::setFireDateAfter(TimeInterval delay) {
    if (!valid_) return;
    // Without this cancel the old task would still come due and a repeating timer would run two
    // chains.
    if (auto id = pending_.exchange(0)) RunLoop::main().cancel(id);
    schedule(delay > 0 ? delay : 0);
}

}  // namespace pf
