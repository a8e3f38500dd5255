#pragma once
// When the window shell draws and how long it may sleep. A frame is drawn when something
// changed (an event was handled, a task ran, the screen turned) or while animations run,
// never faster than the display refreshes; in between the loop sleeps until the next event,
// the run loop's next timer or the next frame, whichever is first.

namespace ui {

class FrameScheduler {
public:
    // `frameInterval`: seconds between the display's refreshes (a 60 Hz display: 1/60).
    explicit FrameScheduler(double frameInterval);

    double frameInterval() const { return frameInterval_; }
    void setFrameInterval(double seconds);

    // Something that shows may have changed.
    void setNeedsFrame() { dirty_ = true; }
    bool needsFrame() const { return dirty_; }

    // Whether to draw at `now` (monotonic seconds).
    bool shouldDraw(double now, bool animating) const;
    void didDraw(double now);

    // Milliseconds to wait for events at `now`; -1: until an event comes. `nextTimerDue` is
    // the run loop's earliest delayed task (negative: none). Rounded up, so the loop does
    // not wake a little early and spin until the due time.
    int waitMilliseconds(double now, double nextTimerDue, bool animating) const;

private:
    double frameInterval_;
    double lastFrame_ = -1e300;
    bool dirty_ = true;
};

}  // namespace ui
