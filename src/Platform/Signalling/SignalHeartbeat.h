#pragma once
// Whether a signalling connection is still alive. A connection that a router or a phone
// network forgets goes silent instead of closing, so nothing else would tell: after
// `interval` seconds with nothing heard the client pings once, and with nothing heard
// `interval + timeout` seconds the connection counts as lost. Anything that arrives (a
// frame or the pong) proves it alive; a busy connection sends no pings at all.

namespace pf {

class SignalHeartbeat {
public:
    enum class Step { Nothing, Ping, Lost };

    // An interval of 0 or less turns the check off.
    SignalHeartbeat(double interval, double timeout) : interval_(interval), timeout_(timeout > 0 ? timeout : 0) {}

    // A new connection, or anything received on it.
    void heard(double now) {
        lastHeard_ = now;
        pinged_ = false;
    }

    // What is due now. `Ping` is answered once per quiet spell; `Lost` every time once due.
    Step step(double now) {
        if (interval_ <= 0) return Step::Nothing;
        const double quiet = now - lastHeard_;
        if (quiet >= interval_ + timeout_) return Step::Lost;
        if (quiet >= interval_ && !pinged_) {
            pinged_ = true;
            return Step::Ping;
        }
        return Step::Nothing;
    }

private:
    double interval_;
    double timeout_;
    double lastHeard_ = 0;
    bool pinged_ = false;
};

}  // namespace pf
