/*
 * Hands a block to the main run loop, wrapped in a lambda that also owns the receiver. The
 * receiver is captured only for its lifetime.
 */
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"

namespace kvr {

pf::RunLoop::TaskId NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(std::shared_ptr<const void> receiver,
                                                                             std::function<void()> block,
                                                                             double delay) {
    // Negative delays and NaN both fail the comparison and become 0. An empty block is still
    // queued and does nothing when it fires.
    return pf::RunLoop::main().postAfter(delay > 0 ? delay : 0,
                                         [receiver = std::move(receiver), block = std::move(block)] {
                                             fireBlockAfterDelay(block);
                                         });
}

void NSObjectRVPerformBlockAfterDelay::fireBlockAfterDelay(const std::function<void()>& block) {
    if (block) block();
}

}  // namespace kvr
