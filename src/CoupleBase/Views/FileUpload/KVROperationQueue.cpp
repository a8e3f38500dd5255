/*
 * Runs operations one after another on a serial dispatch queue. Adding appends to waiting_ and
 * posts one runNext task per operation; a task moves the head to running_, calls start() with the
 * mutex released, then clears running_. The mutex guards both fields, so counts and copies taken
 * from other threads stay consistent. Cancelling empties waiting_ under the lock and cancels the
 * operations afterwards.
 */
#include "CoupleBase/Views/FileUpload/KVROperationQueue.h"

#include "Platform/Foundation/DispatchQueue.h"

namespace kvr {

std::shared_ptr<KVROperationQueue> KVROperationQueue::create(const std::string& label) {
    return std::shared_ptr<KVROperationQueue>(new KVROperationQueue(label));
}

KVROperationQueue::KVROperationQueue(const std::string& label) : thread_(pf::DispatchQueue::serial(label)) {}

void KVROperationQueue::addOperation(const std::shared_ptr<KVROperation>& operation) {
    addOperations({operation});
}

void KVROperationQueue::addOperations(const std::vector<std::shared_ptr<KVROperation>>& operations) {
    std::size_t added = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& operation : operations)
            if (operation) {
                waiting_.push_back(operation);
                ++added;
            }
    }
    // One drain task per operation: the serial thread takes them in order.
    std::weak_ptr<KVROperationQueue> weak = shared_from_this();
    for (std::size_t i = 0; i < added; ++i)
        thread_->async([weak] {
            // Tasks hold the queue weakly, so pending ones do nothing once its last owner is gone.
            if (auto self = weak.lock()) self->runNext();
        });
}

void KVROperationQueue::runNext() {
    std::shared_ptr<KVROperation> next;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (waiting_.empty()) return;  // cancelled before its turn
        next = waiting_.front();
        waiting_.pop_front();
        running_ = next;
    }
    next->start();
    std::lock_guard<std::mutex> lock(mutex_);
    // cancelAllOperations may have cleared running_ during start(), so only this operation's own
    // entry is reset.
    if (running_ == next) running_.reset();
}

std::size_t KVROperationQueue::operationCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size() + (running_ ? 1 : 0);
}

std::deque<std::shared_ptr<KVROperation>> KVROperationQueue::operations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto all = waiting_;
    if (running_) all.push_front(running_);
    return all;
}

void KVROperationQueue::cancelAllOperations() {
    std::deque<std::shared_ptr<KVROperation>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all.swap(waiting_);
        if (running_) all.push_front(running_);
        if (running_ && running_->leavesQueueOnCancel()) running_.reset();
    }
    // Called with the mutex released, so an operation can query the queue from cancel() without
    // deadlocking on it.
    for (auto& operation : all) operation->cancel();
}

void KVROperationQueue::afterRunning(std::function<void()> task) {
    if (task) thread_->async(std::move(task));
}

}  // namespace kvr
