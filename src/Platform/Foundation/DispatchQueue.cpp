/*
 * Runs tasks on the main run loop, on a shared pool of worker threads or on a serial queue's own
 * thread. Each kind of queue supplies its own async, which wraps or runs the task inside a
 * CurrentScope, so code in the task can ask current() and isCurrent() where it is. The base sync
 * and after are built on async: one blocks until the task has signalled, the other lets the main
 * run loop hold the delay first. The main and global queues live for the whole process, while a
 * serial queue finishes its tasks when its last owner lets go.
 */
#include "Platform/Foundation/DispatchQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

namespace pf {
namespace {

// The raw pointer is for identity tests in isCurrent(). The weak one lets current() hand out a
// shared owner without keeping the queue alive by itself.
thread_local DispatchQueue* tCurrent = nullptr;
thread_local std::weak_ptr<DispatchQueue> tCurrentWeak;

// Restores the previous values rather than clearing them, so a scope opened inside another leaves
// the outer queue current when it ends.
struct CurrentScope {
    DispatchQueue* saved;
    std::weak_ptr<DispatchQueue> savedWeak;
    CurrentScope(DispatchQueue* q, std::weak_ptr<DispatchQueue> w) : saved(tCurrent), savedWeak(tCurrentWeak) {
        tCurrent = q;
        tCurrentWeak = std::move(w);
    }
    ~CurrentScope() {
        tCurrent = saved;
        tCurrentWeak = savedWeak;
    }
};

class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue("com.apple.main-thread") {}
    void async(Task task) override {
        std::weak_ptr<DispatchQueue> self = weak_from_this();
        RunLoop::main().post([this, self, task = std::move(task)] {
            CurrentScope scope(this, self);
            task();
        });
    }
    void sync(Task task) override {
        // Posting from the main thread and then waiting would block the very loop that has to run
        // the task, so it runs inline.
        if (RunLoop::isMainThread()) {
            task();
            return;
        }
        DispatchQueue::sync(std::move(task));
    }
};

// A pool of worker threads shared by the global queue and every serial queue's drain.
class WorkerPool {
public:
    // The first worker starts the others: the thread that first asks for the pool (the
    // main thread, at launch) pays for one thread, not for all of them.
    explicit WorkerPool(unsigned count) {
        // With a count of 4, this thread starts three others and then becomes the fourth worker.
        // All are detached and use `this`, so the pool must never be deleted.
        std::thread([this, count] {
            for (unsigned i = 1; i < count; ++i) std::thread([this] { work(); }).detach();
            work();
        }).detach();  // lives for the process
    }
    void submit(Task task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        cv_.notify_one();
    }

private:
    void work() {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The predicate is tested before sleeping, so a task submitted while every worker
                // was busy is picked up without a new notification.
                cv_.wait(lock, [this] { return !tasks_.empty(); });
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // Runs with the mutex released, so other workers can take tasks and this task may
            // itself submit more.
            task();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Task> tasks_;
};

class GlobalQueue final : public DispatchQueue {
public:
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound of 4 covers
    // that too.
    GlobalQueue()
        : DispatchQueue("com.apple.root.default-qos"),
          pool_(new WorkerPool(std::max(4u, std::thread::hardware_concurrency()))) {}
    void async(Task task) override {
        std::weak_ptr<DispatchQueue> self = weak_from_this();
        pool_->submit([this, self, task = std::move(task)] {
            CurrentScope scope(this, self);
            task();
        });
    }

private:
    WorkerPool* pool_;  // never destroyed
};

// A serial queue with its own thread; the thread ends when the queue is destroyed
// and its remaining tasks have run.
class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label) : DispatchQueue(std::move(label)) {
        state_ = std::make_shared<State>();
    }
    // Setting `closing` under the mutex keeps the worker from missing it between its test and its
    // sleep. The join waits for the remaining tasks. When a task drops the last reference, this
    // runs on the queue's own thread, which cannot join itself and is detached instead.
    ~SerialQueue() override {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->closing = true;
        }
        state_->cv.notify_all();
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id())
                thread_.detach();
            else
                thread_.join();
        }
    }
    void async(Task task) override {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->tasks.push_back(std::move(task));
            // The thread is created by the first task, under the mutex, so two simultaneous first
            // calls cannot start two threads.
            if (!thread_.joinable()) start();
        }
        state_->cv.notify_one();
    }
    void sync(Task task) override {
        if (isCurrent()) {
            task();
            return;
        }
        DispatchQueue::sync(std::move(task));
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        std::deque<Task> tasks;
        bool closing = false;
    };
    void start() {
        // The thread holds its own share of the state, because after a detach it still uses the
        // mutex and the tasks when the queue object is gone.
        auto state = state_;
        DispatchQueue* raw = this;
        std::weak_ptr<DispatchQueue> weak = weak_from_this();
        thread_ = std::thread([state, raw, weak] {
            CurrentScope scope(raw, weak);
            for (;;) {
                Task task;
                {
                    std::unique_lock<std::mutex> lock(state->mutex);
                    state->cv.wait(lock, [&] { return !state->tasks.empty() || state->closing; });
                    // An empty list here means `closing` is set. Testing the list rather than the
                    // flag lets queued tasks run before the thread ends.
                    if (state->tasks.empty()) return;
                    task = std::move(state->tasks.front());
                    state->tasks.pop_front();
                }
                task();
            }
        });
    }
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    // The pointer is deliberately not freed, so threads still running at process exit never meet a
    // destroyed queue.
    static auto* q = new std::shared_ptr<DispatchQueue>(std::make_shared<MainQueue>());
    return *q;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
    static auto* q = new std::shared_ptr<DispatchQueue>(std::make_shared<GlobalQueue>());
    return *q;
}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(const std::string& label) {
    return std::make_shared<SerialQueue>(label);
}

std::shared_ptr<DispatchQueue> DispatchQueue::current() {
    // Main-thread code that runs outside any CurrentScope, such as a task given straight to the
    // run loop, still gets the main queue from the second test.
    if (auto q = tCurrentWeak.lock()) return q;
    if (RunLoop::isMainThread()) return main();
    return nullptr;
}

bool DispatchQueue::isCurrent() const {
    if (tCurrent == this) return true;
    return this == main().get() && RunLoop::isMainThread();
}

void DispatchQueue::sync(Task task) {
    std::promise<void> done;
    auto future = done.get_future();
    // Capturing by reference works because this frame stays in place until the wait returns.
    async([&] {
        task();
        done.set_value();
    });
    future.wait();
}

void DispatchQueue::after(TimeInterval delay, Task task) {
    std::weak_ptr<DispatchQueue> weak = weak_from_this();
    if (this == main().get()) {
        RunLoop::main().postAfter(delay, std::move(task));
        return;
    }
    // Delays are kept by the main run loop's clock so virtual time drives them too.
    auto self = shared_from_this();
    RunLoop::main().postAfter(delay, [self, task = std::move(task)]() mutable { self->async(std::move(task)); });
}

}  // namespace pf
