#include "Platform/Foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace pf {
namespace {
std::mutex gMutex;
std::atomic<bool> gVirtual{false};
TimeInterval gVirtualEpoch = 0;      // wall time at monotonic 0 of the virtual clock
TimeInterval gVirtualMonotonic = 0;  // seconds elapsed on the virtual clock

TimeInterval realNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
TimeInterval realMonotonic() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TimeInterval Clock::now() {
    if (!gVirtual) return realNow();
    std::lock_guard<std::mutex> lock(gMutex);
    return gVirtualEpoch + gVirtualMonotonic;
}

TimeInterval Clock::monotonic() {
    if (!gVirtual) return realMonotonic();
    std::lock_guard<std::mutex> lock(gMutex);
    return gVirtualMonotonic;
}

void Clock::useVirtual(TimeInterval epochSeconds) {
    std::lock_guard<std::mutex> lock(gMutex);
    gVirtualEpoch = epochSeconds;
    gVirtualMonotonic = 0;
    gVirtual = true;
}

void Clock::useReal() {
    std::lock_guard<std::mutex> lock(gMutex);
    gVirtual = false;
}

bool Clock::isVirtual() { return gVirtual; }

void Clock::advance(TimeInterval seconds) {
    if (seconds <= 0) return;
    std::lock_guard<std::mutex> lock(gMutex);
    gVirtualMonotonic += seconds;
}

void Clock::setVirtualNow(TimeInterval epochSeconds) {
    std::lock_guard<std::mutex> lock(gMutex);
    gVirtualEpoch = epochSeconds - gVirtualMonotonic;
}

}  // namespace pf
