#pragma once
// Operations run one at a time, in the order added, on a thread of the queue's own.
// A cancelled operation leaves the queue at once (its count drops before it has
// unwound, unless it runs on to its end), so a request made right after a cancel finds
// the queue empty.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {
class DispatchQueue;
}

namespace kvr {

class KVROperation {
public:
    virtual ~KVROperation() = default;
    // Runs on the queue's thread and returns once the operation has ended.
    virtual void start() = 0;
    // From any thread: an operation not started never starts; a running one ends soon.
    virtual void cancel() = 0;
    // Whether a running operation stops counting the moment it is cancelled; one that
    // runs on to its end after a cancel says false and holds its queue until then.
    virtual bool leavesQueueOnCancel() const { return true; }
};

class KVROperationQueue : public std::enable_shared_from_this<KVROperationQueue> {
public:
    static std::shared_ptr<KVROperationQueue> create(const std::string& label);

    void addOperation(const std::shared_ptr<KVROperation>& operation);
    // All at once: none of them starts before the last is queued.
    void addOperations(const std::vector<std::shared_ptr<KVROperation>>& operations);
    // Operations waiting or running.
    std::size_t operationCount() const;
    // Copies of the operations waiting or running, the running one first.
    std::deque<std::shared_ptr<KVROperation>> operations() const;
    void cancelAllOperations();
    // Runs `task` on the queue's thread once the running operation has returned and left
    // the count (an operation's own completion still counts it as running).
    void afterRunning(std::function<void()> task);

private:
    explicit KVROperationQueue(const std::string& label);
    void runNext();

    std::shared_ptr<pf::DispatchQueue> thread_;
    mutable std::mutex mutex_;
    std::shared_ptr<KVROperation> running_;
    std::deque<std::shared_ptr<KVROperation>> waiting_;
};

}  // namespace kvr
