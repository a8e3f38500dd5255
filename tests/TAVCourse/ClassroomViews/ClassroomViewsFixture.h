/*
 * Puts a test on a fresh window of a chosen screen under a virtual clock, and lets it photograph
 * views. SetUp installs the clock before the window exists, so everything the test creates runs on
 * virtual time. TearDown goes the other way: it drops the window, empties the main run loop and
 * resets the shared screen to a phone, and releases the clock last. The screen and the run loop
 * are process-wide, which is why they must be reset for the next test.
 */
#pragma once
// The classroom views on a key window of a chosen screen, on the virtual clock, with a
// helper that writes a PNG for a person and gives the picture back for pixel checks.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace classroomviewstest {

// Compares red, green and blue and leaves alpha out. The bytes widen to int before the
// subtraction, so a negative difference is handled. With the default slack, 236 accepts 220 to
// 252.
inline bool classroomPixelNear(const std::array<std::uint8_t, 4>& p, int r, int g, int b, int slack = 16) {
    return std::abs(p[0] - r) <= slack && std::abs(p[1] - g) <= slack && std::abs(p[2] - b) <= slack;
}

class ClassroomViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_.emplace();
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::rgb255(236, 236, 236));
        // Needs window_ to exist already, because useScreen resizes it to the new bounds.
        useScreen(1024, 768, true);
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        window_->setHidden(true);
        window_.reset();
        pf::RunLoop::main().reset();
        ui::Screen::mainScreen().configureAsPhone();
        clock_.reset();
    }
    void useScreen(ui::Float width, ui::Float height, bool pad, ui::Float nativeScale = 0) {
        auto& screen = ui::Screen::mainScreen();
        if (pad) screen.configureAsPad();
        else screen.configureAsPhone();
        screen.setBounds(ui::Rect(0, 0, width, height));
        screen.setNativeScale(nativeScale);
        window_->setFrame(screen.bounds());
    }
    // Lays the view out first so that the picture shows final frames. A failed PNG write is
    // recorded but does not stop the test, and the image is still rendered and returned; callers
    // that read pixels assert it first.
    std::shared_ptr<ui::Image> shoot(ui::View& view, const std::string& name) {
        view.layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/classroom-" + name + ".png";
        EXPECT_TRUE(ui::render(view, path, 1)) << path;
        return ui::renderToImage(view, 1, true);
    }

    std::optional<pf::testing::VirtualClockScope> clock_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace classroomviewstest
