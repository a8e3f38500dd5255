#include "RVUtils/NSCategory/NSTimerAddition.h"

namespace kvr {

void NSTimerAddition::pauseTimer(const std::shared_ptr<pf::Timer>& timer) {
    if (!timer || !timer->isValid()) return;
    timer->setPaused(true);
}

void NSTimerAddition::resumeTimer(const std::shared_ptr<pf::Timer>& timer) { resumeTimerAfterTimeInterval(timer, 0); }

void NSTimerAddition::resumeTimerAfterTimeInterval(const std::shared_ptr<pf::Timer>& timer, double interval) {
    if (!timer || !timer->isValid()) return;
    timer->setPaused(false);
    timer->setFireDateAfter(interval);
}

}  // namespace kvr
