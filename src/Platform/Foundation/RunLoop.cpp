#include "Platform/Foundation/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

namespace pf {

RunLoop::RunLoop() : thread_(std::this_thread::get_id()), wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // never destroyed: background threads may post at exit
    return *loop;
}

bool RunLoop::isMainThread() { return std::this_thread::get_id() == main().thread_; }

void RunLoop::bindToCurrentThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    thread_ = std::this_thread::get_id();
}

void RunLoop::post(Task task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_.push_back(std::move(task));
        pokeFdLocked();
    }
    cv_.notify_all();
    wake();
}

RunLoop::TaskId RunLoop::postAfter(TimeInterval delay, Task task) {
    if (!task) return 0;
    TaskId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        TimeInterval due = Clock::monotonic() + (delay > 0 ? delay : 0);
        delayed_.emplace(std::make_pair(due, id), std::move(task));
        delayedDue_[id] = due;
        pokeFdLocked();
    }
    cv_.notify_all();
    wake();
    return id;
}

bool RunLoop::cancel(TaskId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = delayedDue_.find(id);
    if (it == delayedDue_.end()) return false;
    delayed_.erase(std::make_pair(it->second, id));
    delayedDue_.erase(it);
    return true;
}

int RunLoop::runReady() { return runDueBy(Clock::monotonic()); }

int RunLoop::drain() {
    const TimeInterval start = Clock::monotonic();
    int total = 0;
    while (int count = runDueBy(start)) total += count;
    return total;
}

int RunLoop::runDueBy(TimeInterval dueBy) {
    int count = 0;
    // Move due delayed tasks behind the ready ones, in due order, then run what was
    // ready at the start; tasks posted while running wait for the next pass.
    std::deque<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!delayed_.empty() && delayed_.begin()->first.first <= dueBy) {
            auto node = delayed_.extract(delayed_.begin());
            delayedDue_.erase(node.key().second);
            ready_.push_back(std::move(node.mapped()));
        }
        batch.swap(ready_);
    }
    for (auto& task : batch) {
        task();
        ++count;
    }
    return count;
}

TimeInterval RunLoop::nextDueTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (delayed_.empty()) return -1;
    return delayed_.begin()->first.first;
}

void RunLoop::waitForWork(TimeInterval seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_.empty() || stopped_) return;
    // Nested waits (a waiter's callback waiting again) and other threads use the plain wait.
    static thread_local bool inIdleWaiter = false;
    if (idleWaiter_ && wakeFd_ >= 0 && !inIdleWaiter && std::this_thread::get_id() == thread_) {
        IdleWaiter waiter = idleWaiter_;
        waitingOnFd_ = true;
        lock.unlock();
        inIdleWaiter = true;
        const bool waited = waiter(seconds, wakeFd_);
        inIdleWaiter = false;
        lock.lock();
        waitingOnFd_ = false;
        if (std::exchange(fdPoked_, false)) {
            std::uint64_t count;  // an eventfd reads its whole count at once
            [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
        }
        if (waited || !ready_.empty() || stopped_) return;
    }
    if (!fdSources_.empty() && wakeFd_ >= 0 && !inIdleWaiter && std::this_thread::get_id() == thread_) {
        inIdleWaiter = true;
        const bool waited = waitOnFdSources(lock, seconds);
        inIdleWaiter = false;
        // A post while the lock was let go is not heard by the condition.
        if (waited || !ready_.empty() || stopped_) return;
    }
    cv_.wait_for(lock, std::chrono::duration<double>(seconds));
}

// Polls the sources' descriptors with the loop's wake fd; false (and the lock held again)
// when no source had anything to wait on.
bool RunLoop::waitOnFdSources(std::unique_lock<std::mutex>& lock, TimeInterval seconds) {
    // The lists keep their room from wait to wait (only the loop's thread waits here, and
    // not within its own wait).
    static thread_local std::vector<std::shared_ptr<FdSource>> sources;
    static thread_local std::vector<pollfd> fds;
    static thread_local std::vector<FdSource*> asked;
    sources.assign(fdSources_.begin(), fdSources_.end());
    waitingOnFd_ = true;
    lock.unlock();
    fds.assign(1, {wakeFd_, POLLIN, 0});
    asked.clear();
    for (auto& source : sources) {
        int fd = -1;
        short events = 0;
        if (!source->beginWait(fd, events) || fd < 0) continue;
        fds.push_back({fd, events, 0});
        asked.push_back(source.get());
    }
    if (!asked.empty()) {
        const double ms = std::ceil(std::clamp(seconds, 0.0, 86400.0) * 1000);
        // Posted from this thread while the sources were asked: no wait.
        bool ready;
        {
            std::lock_guard<std::mutex> relock(mutex_);
            ready = !ready_.empty() || stopped_;
        }
        ::poll(fds.data(), fds.size(), ready ? 0 : static_cast<int>(ms));
        // Sources take turns: once one has handed the queue work, that work runs before the
        // others are served (what they wait for is still there at the next wait), and the
        // next wait begins with the source after it.
        static thread_local const FdSource* lastHanded = nullptr;
        std::size_t first = 0;
        for (std::size_t i = 0; i < asked.size(); ++i)
            if (asked[i] == lastHanded) first = i + 1;
        bool handed = false;
        for (std::size_t n = 0; n < asked.size(); ++n) {
            const std::size_t i = (first + n) % asked.size();
            const short revents = handed ? 0 : fds[i + 1].revents;
            asked[i]->endWait(revents);
            if (revents && hasReadyWork()) {
                handed = true;
                lastHanded = asked[i];
            }
        }
    }
    lock.lock();
    waitingOnFd_ = false;
    if (std::exchange(fdPoked_, false)) {
        std::uint64_t count;
        [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
    }
    const bool waited = !asked.empty();
    sources.clear();
    return waited;
}

void RunLoop::addFdSource(std::shared_ptr<FdSource> source) {
    if (!source) return;
    std::lock_guard<std::mutex> lock(mutex_);
    fdSources_.push_back(std::move(source));
}

void RunLoop::removeFdSource(const FdSource* source) {
    std::shared_ptr<FdSource> removed;  // released outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = std::find_if(fdSources_.begin(), fdSources_.end(), [&](auto& s) { return s.get() == source; });
    if (found == fdSources_.end()) return;
    removed = std::move(*found);
    fdSources_.erase(found);
}

void RunLoop::runFor(TimeInterval seconds) {
    using namespace std::chrono;
    auto end = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
    runReady();
    while (steady_clock::now() < end) {
        TimeInterval wait = duration<double>(end - steady_clock::now()).count();
        if (!Clock::isVirtual()) {
            TimeInterval due = nextDueTime();
            if (due >= 0) {
                TimeInterval untilDue = due - Clock::monotonic();
                if (untilDue < wait) wait = untilDue;
            }
        }
        if (wait > 0) waitForWork(wait);
        runReady();
    }
}

void RunLoop::run() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = false;
    }
    for (;;) {
        runReady();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopped_) return;
        }
        TimeInterval wait = 0.5;
        if (!Clock::isVirtual()) {
            TimeInterval due = nextDueTime();
            if (due >= 0) wait = std::max(0.0, std::min(wait, due - Clock::monotonic()));
        }
        waitForWork(wait);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        pokeFdLocked();
    }
    cv_.notify_all();
    wake();
}

RunLoop::IdleWaiter RunLoop::setIdleWaiter(IdleWaiter waiter) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(idleWaiter_, waiter);
}

// Under the lock: the waiter that finds `fdPoked_` set after its wait then finds the count
// written too, and reading it leaves the descriptor quiet. Written after the lock is let go,
// the count could land after that read and keep every later wait from blocking.
void RunLoop::pokeFdLocked() {
    if (!waitingOnFd_ || fdPoked_ || std::this_thread::get_id() == thread_) return;
    fdPoked_ = true;
    const std::uint64_t one = 1;
    // A full counter still reads as readable: nothing to do when the write fails.
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

void RunLoop::setWakeHandler(std::function<void()> handler) {
    auto next = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(next);
}

void RunLoop::wake() {
    std::shared_ptr<const std::function<void()>> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = wake_;
    }
    if (handler) (*handler)();
}

void RunLoop::reset() {
    std::deque<Task> ready;
    std::multimap<std::pair<TimeInterval, TaskId>, Task> delayed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(ready_);
        delayed.swap(delayed_);
        delayedDue_.clear();
        stopped_ = false;
    }
    // Destroyed outside the lock: a task's captures may post again.
}

bool RunLoop::hasReadyWork() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !ready_.empty() || stopped_;
}

std::size_t RunLoop::pendingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_.size() + delayed_.size();
}

}  // namespace pf
