#pragma once
// The main queue: tasks, delayed calls and timers, run on the main thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Foundation/Clock.h"

namespace pf {

using Task = std::function<void()>;

class RunLoop {
public:
    using TaskId = std::uint64_t;

    // The main run loop. The thread that first asks for it is the main thread,
    // unless `bindToCurrentThread` says otherwise.
    static RunLoop& main();
    static bool isMainThread();
    void bindToCurrentThread();

    // Runs `task` on the main thread, after tasks already queued.
    void post(Task task);
    // Runs `task` once `delay` seconds of the clock have passed. The id cancels it.
    TaskId postAfter(TimeInterval delay, Task task);
    bool cancel(TaskId id);

    // Runs ready tasks for up to `seconds` of real time (0: only what is ready now).
    // With the virtual clock, time does not move here; see pf::testing::runFor.
    void runFor(TimeInterval seconds);
    // Runs until `stop` is called.
    void run();
    void stop();

    // Runs every task that is ready now (queued, or delayed and due). Returns how many ran.
    int runReady();
    // Runs what is ready, what that posts in turn, and the delayed tasks that were due
    // when the drain began; returns how many ran. A repeating timer that takes longer
    // than its interval is due again at every pass, so it does not keep a drain going.
    int drain();
    // Monotonic time of the earliest delayed task, or a negative value when none.
    TimeInterval nextDueTime();
    // Waits (real time) until a task is posted or `seconds` pass.
    void waitForWork(TimeInterval seconds);
    // Drops every queued and delayed task (tests reset between cases).
    void reset();
    std::size_t pendingCount();
    // A task is queued to run now (delayed ones not counted), or the loop was stopped:
    // waitForWork would return at once.
    bool hasReadyWork();

    // Called on the posting thread after every post, postAfter and stop, so that a loop
    // that waits on other events as well (the window shell's) wakes up. Empty: none.
    void setWakeHandler(std::function<void()> handler);

    // Events the loop's own thread may wait on itself while it waits for work (the HTTP
    // client's sockets), so that what arrives is handled on this thread with no hand-over.
    // The waiter blocks until its own events were handled, `wakeFd` turns readable (work
    // was posted from another thread) or `seconds` pass, and answers false when it had
    // nothing to wait on. Work posted by the waiter's own thread (a completion it ran)
    // does not signal `wakeFd`: it checks hasReadyWork() before it blocks.
    // Returns the waiter it replaces (nullptr: none).
    using IdleWaiter = bool (*)(TimeInterval seconds, int wakeFd);
    IdleWaiter setIdleWaiter(IdleWaiter waiter);

    // A descriptor the loop's own thread polls while it waits for work and no idle waiter
    // waited (a socket whose reader should run on this thread with no hand-over). Both
    // calls come on the loop's thread, outside the loop's lock; they must not wait.
    class FdSource {
    public:
        virtual ~FdSource() = default;
        // As a wait begins: the descriptor and poll events to wait on (false: none now).
        virtual bool beginWait(int& fd, short& events) = 0;
        // As that wait ends, for every source whose beginWait said yes, with what poll
        // saw (0: nothing, or a source before it handed the queue work, which runs first:
        // the events are still there at the next wait).
        virtual void endWait(short revents) = 0;
    };
    // Any thread. A source removed while the loop waits on it may still see that wait's
    // endWait; it is held until then.
    void addFdSource(std::shared_ptr<FdSource> source);
    void removeFdSource(const FdSource* source);

private:
    RunLoop();
    struct Delayed {
        TimeInterval due;
        TaskId id;
        Task task;
    };
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Task> ready_;
    std::multimap<std::pair<TimeInterval, TaskId>, Task> delayed_;
    std::map<TaskId, TimeInterval> delayedDue_;
    TaskId nextId_ = 1;
    std::thread::id thread_;
    bool stopped_ = false;
    std::shared_ptr<const std::function<void()>> wake_;
    IdleWaiter idleWaiter_ = nullptr;
    int wakeFd_ = -1;          // eventfd, signalled while the thread waits in the idle waiter
    bool waitingOnFd_ = false;
    bool fdPoked_ = false;
    std::vector<std::shared_ptr<FdSource>> fdSources_;
    bool waitOnFdSources(std::unique_lock<std::mutex>& lock, TimeInterval seconds);
    void wake();
    void pokeFdLocked();
    int runDueBy(TimeInterval dueBy);
};

// dispatch_async(main) / dispatch_after(main) conveniences.
inline void runOnMain(Task task) { RunLoop::main().post(std::move(task)); }
inline RunLoop::TaskId runOnMainAfter(TimeInterval delay, Task task) {
    return RunLoop::main().postAfter(delay, std::move(task));
}

}  // namespace pf
