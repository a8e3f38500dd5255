/*
 * The controller's lifecycle, layout and parent callbacks become "name.event" entries in a log
 * that several controllers can share, so a single list shows the order across them. Rotations and
 * size changes are kept in typed lists, because their arguments matter. Tests make controllers
 * with vc, act on the window and call take, which returns and empties the log so that each step
 * can be checked alone.
 */
#pragma once
// Shared pieces of the controller tests: a controller that writes its callbacks into a
// log, and a shown key window on the virtual clock with the platform state reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace vctest {

using Log = std::shared_ptr<std::vector<std::string>>;

class LogVC : public ui::ViewController {
public:
    static std::shared_ptr<LogVC> create(std::string name, Log log) { return ui::make<LogVC>(std::move(name), log); }

    std::string name;
    // May be null, in which case the controller runs without logging.
    Log log;
    bool withLayout = true;  // also log the layout callbacks
    std::vector<std::pair<ui::InterfaceOrientation, double>> willRotate;
    std::vector<ui::InterfaceOrientation> didRotate;
    std::vector<ui::Size> transitionSizes;
    // This and the next field are what the controller answers when asked about rotation, so a test
    // can change them at any point.
    unsigned long mask = ui::InterfaceOrientationMaskAll;
    bool autorotate = true;

    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void viewWillLayoutSubviews() override {
        if (withLayout) note("willLayout");
    }
    void viewDidLayoutSubviews() override {
        if (withLayout) note("didLayout");
    }
    // A null parent means the controller is being taken out, which gets an entry of its own.
    void willMoveToParentViewController(ui::ViewController* p) override { note(p ? "willMove" : "willMove(nil)"); }
    void didMoveToParentViewController(ui::ViewController* p) override { note(p ? "didMove" : "didMove(nil)"); }
    void dealloc() override { note("dealloc"); }
    unsigned long supportedInterfaceOrientations() const override { return mask; }
    bool shouldAutorotate() const override { return autorotate; }
    void willRotateToInterfaceOrientationDuration(ui::InterfaceOrientation o, double d) override {
        willRotate.emplace_back(o, d);
    }
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation o) override { didRotate.push_back(o); }
    void viewWillTransitionToSizeWithTransitionCoordinator(
        ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& c) override {
        transitionSizes.push_back(size);
        // This override passes the call on to the base class, while the other callbacks only
        // record.
        ViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, c);
    }

protected:
    LogVC(std::string n, Log l) : name(std::move(n)), log(std::move(l)) {}
    void note(const std::string& what) {
        // A controller named "a" logs "a.load", for example.
        if (log) log->push_back(name + "." + what);
    }
};

inline std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& e : v) s += (s.empty() ? "" : " ") + e;
    return s;
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        // The window below is created without a size, so the screen is set up first.
        ui::Screen::mainScreen().configureAsPhone();
        ui::Device::currentDevice().reset();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Takes the controllers off the window while the clock and the log still exist, then runs
        // a second so that pending work can finish before the shared state is reset.
        window->setRootViewController(nullptr);
        pf::testing::runFor(1);
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        ui::Device::currentDevice().reset();
    }
    // The log since the last call.
    std::string take() {
        // Joined before clearing; the vector itself stays, since the controllers hold the same
        // one.
        std::string s = joined(*log);
        log->clear();
        return s;
    }
    std::shared_ptr<LogVC> vc(const std::string& name) { return LogVC::create(name, log); }

    // Comes before the log and the window, so it is destroyed after both.
    pf::testing::VirtualClockScope clock;
    Log log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<ui::Window> window;
};

}  // namespace vctest
