#pragma once
// All time of the system goes through this clock, so tests can run on a virtual one.

namespace pf {

using TimeInterval = double;  // seconds

class Clock {
public:
    // Wall time, seconds since 1970.
    static TimeInterval now();
    // Seconds on a monotonic scale; timers and time-outs use this.
    static TimeInterval monotonic();

    // Switch to a virtual clock standing at `epochSeconds`; only `advance` moves it.
    static void useVirtual(TimeInterval epochSeconds);
    static void useReal();
    static bool isVirtual();
    // Virtual clock only: move time forward (never back).
    static void advance(TimeInterval seconds);
    // Virtual clock only: jump the wall time (monotonic time is unchanged).
    static void setVirtualNow(TimeInterval epochSeconds);
};

}  // namespace pf
