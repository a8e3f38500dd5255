/*
 * The view's four touch callbacks all run through note, which logs the phase, keeps a location
 * and, if asked, calls the base handler so the touch travels on. Tests read the result with
 * joined, as one string with spaces between entries. The fixture drops its window before it resets
 * the shared application.
 */
#pragma once
// Shared pieces of the touch, gesture and control tests: a shown window on the virtual
// clock and a view that writes down the touches it is told about.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/Window.h"

namespace touchtest {

class Recorder : public ui::View {
public:
    static std::shared_ptr<Recorder> create(const ui::Rect& frame) { return ui::make<Recorder>(frame); }
    std::vector<std::string> log;
    bool passOn = false;  // also hand the touches up the chain
    // In this view's own coordinates, taken from the first touch of the latest set, so it says
    // little when several touches arrive together.
    ui::Point lastLocation;

    void touchesBeganWithEvent(const ui::TouchSet& t, ui::Event* e) override { note("began", t, e); }
    void touchesMovedWithEvent(const ui::TouchSet& t, ui::Event* e) override { note("moved", t, e); }
    void touchesEndedWithEvent(const ui::TouchSet& t, ui::Event* e) override { note("ended", t, e); }
    void touchesCancelledWithEvent(const ui::TouchSet& t, ui::Event* e) override { note("cancelled", t, e); }
    std::string joined() const {
        std::string s;
        for (auto& l : log) s += (s.empty() ? "" : " ") + l;
        return s;
    }

protected:
    explicit Recorder(const ui::Rect& frame) : View(frame) {}

private:
    void note(const char* what, const ui::TouchSet& t, ui::Event* e) {
        // One touch logs "ended", two log "endedx2".
        log.push_back(t.size() > 1 ? std::string(what) + "x" + std::to_string(t.size()) : what);
        // The check for an empty set comes first because begin() could not be dereferenced
        // otherwise.
        if (!t.empty()) lastLocation = (*t.begin())->locationInView(this);
        if (passOn) {
            // Copied into a string so that the comparisons below look at the text and not at
            // pointers.
            std::string w = what;
            if (w == "began") View::touchesBeganWithEvent(t, e);
            if (w == "moved") View::touchesMovedWithEvent(t, e);
            if (w == "ended") View::touchesEndedWithEvent(t, e);
            if (w == "cancelled") View::touchesCancelledWithEvent(t, e);
        }
    }
};

class TouchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        ui::Application::shared().reset();
    }
    // Declared before the window so that it is destroyed after it.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

}  // namespace touchtest
