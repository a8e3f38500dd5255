#pragma once
// Addresses the system hands the app from outside it (a payment app's return link, a link
// the app is opened with): the phone gives each to the app delegate's open-URL operation.
// Here the shell hands them over (`--open-url` on the command line) and the app delegate
// takes them by setting the receiver at launch. An address that comes before there is a
// receiver waits for it, as a link that starts the app reaches it once it has launched.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class ExternalURL {
public:
    using Receiver = std::function<bool(const std::string& url)>;

    // Hands over the addresses that were waiting, in order. An empty receiver stops taking.
    static void setReceiver(Receiver receiver) {
        auto& s = state();
        s.receiver = std::move(receiver);
        if (!s.receiver) return;
        auto waiting = std::move(s.waiting);
        s.waiting.clear();
        for (const auto& url : waiting)
            if (s.receiver) s.receiver(url);
    }

    // The receiver's answer; false while there is none (the address then waits).
    static bool open(const std::string& url) {
        auto& s = state();
        if (url.empty()) return false;
        if (!s.receiver) {
            s.waiting.push_back(url);
            return false;
        }
        auto receiver = s.receiver;
        return receiver(url);
    }

    // Forgets the receiver and what waits (tests).
    static void reset() {
        state().receiver = nullptr;
        state().waiting.clear();
    }

private:
    struct State {
        Receiver receiver;
        std::vector<std::string> waiting;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace ui
