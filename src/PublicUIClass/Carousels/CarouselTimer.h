#pragma once
// The advance timer of a carousel: repeating, holding the carousel weakly, and ending
// itself once the carousel is gone.

#include <memory>

#include "Platform/Foundation/Timer.h"

namespace kvr {

template <class Carousel>
std::shared_ptr<pf::Timer> carouselAdvanceTimer(const std::shared_ptr<Carousel>& carousel, double interval) {
    std::weak_ptr<Carousel> weak = carousel;
    return pf::Timer::scheduledTimerWithTimeInterval(interval, true, [weak](pf::Timer& timer) {
        if (auto self = weak.lock())
            self->animationTimerDidFired();
        else
            timer.invalidate();
    });
}

}  // namespace kvr
