#pragma once
// Dispatch queues: the main queue, a small global thread pool and serial queues.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/RunLoop.h"

namespace pf {

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    virtual ~DispatchQueue() = default;

    // The main queue (the main run loop).
    static std::shared_ptr<DispatchQueue> main();
    // The shared concurrent pool (default priority).
    static std::shared_ptr<DispatchQueue> global();
    // A new queue that runs one task at a time, in order, on a thread of its own.
    static std::shared_ptr<DispatchQueue> serial(const std::string& label);
    // The queue running the calling code, or nullptr on a thread no queue owns.
    static std::shared_ptr<DispatchQueue> current();

    virtual void async(Task task) = 0;
    // Runs `task` and waits for it. On a serial queue called from itself, runs inline.
    virtual void sync(Task task);
    // Runs `task` on this queue after `delay` seconds of pf::Clock.
    void after(TimeInterval delay, Task task);
    const std::string& label() const { return label_; }
    bool isCurrent() const;

protected:
    explicit DispatchQueue(std::string label) : label_(std::move(label)) {}
    std::string label_;
};

// dispatch_once
inline void once(std::once_flag& flag, const std::function<void()>& fn) { std::call_once(flag, fn); }

// Shorthands used throughout the system.
inline void dispatchAsyncMain(Task task) { DispatchQueue::main()->async(std::move(task)); }
inline void dispatchAsyncGlobal(Task task) { DispatchQueue::global()->async(std::move(task)); }

}  // namespace pf
