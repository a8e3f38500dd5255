#pragma once
// Pausing and resuming a repeating timer without invalidating it.

#include <memory>

#include "Platform/Foundation/Timer.h"

namespace kvr {

struct NSTimerAddition {
    // The timer stays valid but does not fire until resumed.
    static void pauseTimer(const std::shared_ptr<pf::Timer>& timer);
    // Fires at the next pass of the main run loop, then every interval from there.
    static void resumeTimer(const std::shared_ptr<pf::Timer>& timer);
    // Fires `interval` seconds from now, then every timer interval from there.
    static void resumeTimerAfterTimeInterval(const std::shared_ptr<pf::Timer>& timer, double interval);
};

}  // namespace kvr
