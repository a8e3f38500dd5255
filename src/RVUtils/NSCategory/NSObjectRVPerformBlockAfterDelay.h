#pragma once
// Running a piece of work on the main run loop after a delay.

#include <functional>
#include <memory>

#include "Platform/Foundation/RunLoop.h"

namespace kvr {

struct NSObjectRVPerformBlockAfterDelay {
    // Runs `block` once `delay` seconds of the clock have passed, on the main run loop;
    // a delay of 0 runs it at the next pass, never inside this call. `receiver` (may be
    // null) is kept alive until then. The id cancels it through pf::RunLoop::cancel.
    static pf::RunLoop::TaskId performBlockAfterDelay(std::shared_ptr<const void> receiver,
                                                      std::function<void()> block, double delay);
    static void fireBlockAfterDelay(const std::function<void()>& block);
};

}  // namespace kvr
