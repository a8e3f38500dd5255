#pragma once
// The real web engine for a test program: one virtual X display and the engine on it for
// the whole process (the engine cannot move to another display), started by the first
// test that asks and stopped before the display goes. Tests without an engine skip.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/VirtualDisplay.h"
#include "Platform/Web/WebEngine.h"

namespace pf::testing {

class WebEngineEnvironment : public ::testing::Environment {
public:
    static WebEngineEnvironment& shared() {
        static auto* env = static_cast<WebEngineEnvironment*>(
            ::testing::AddGlobalTestEnvironment(new WebEngineEnvironment));
        return *env;
    }
    // True when the engine runs; else `why` tells why not.
    bool ensure(std::string* why) {
        if (!tried_) {
            tried_ = true;
            display_ = std::make_unique<VirtualDisplay>();
            if (display_->display().empty())
                why_ = "no virtual X display: " + display_->whyNot();
            else if (!ui::WebEngine::start(display_->display(), &why_))
                why_ = "the web engine did not start: " + why_;
        }
        if (why) *why = why_;
        return ui::WebEngine::isRunning();
    }
    void TearDown() override {
        ui::WebEngine::shutdown();
        display_.reset();
    }

private:
    bool tried_ = false;
    std::string why_;
    std::unique_ptr<VirtualDisplay> display_;
};

// Web views made inside a test of this fixture use the engine.
class WebEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!WebEngineEnvironment::shared().ensure(&why)) GTEST_SKIP() << why;
        ui::WebEngine::setUsedByNewPages(true);
    }
    void TearDown() override {
        ui::WebEngine::setUsedByNewPages(false);
        // Pages closing in the engine post their last events.
        drainMain();
    }
    // Real time: the engine works in its own processes.
    static bool waitFor(const std::function<bool()>& done, double seconds = 20) {
        return runUntil(done, seconds * waitScale());
    }
};

}  // namespace pf::testing

