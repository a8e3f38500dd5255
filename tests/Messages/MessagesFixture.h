#pragma once
// The message and feedback screens against an in-process sandbox, on a phone or pad window.
// Timers and animations run on the virtual clock; a pause still waits for the sandbox's
// replies in flight.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/Screens/BaseNavigationController.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "PublicUIClass/ScreenFixtureSupport.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr::testing {

class MessagesFixture : public SandboxClientFixture, protected ScreenFixtureSupport {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Application::shared().reset();
        usePhone();
    }
    void TearDown() override {
        pf::testing::runFor(3);
        if (window_) {
            window_->setRootViewController(nullptr);
            window_->setHidden(true);
        }
        nav_.reset(), window_.reset();
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
        SandboxClientFixture::TearDown();
    }
    void makeWindow() {
        if (window_) window_->setHidden(true);
        window_ = showWhiteKeyWindow();
    }
    void usePhone() {
        ScreenFixtureSupport::usePhone();
        makeWindow();
    }
    void usePad() {
        ScreenFixtureSupport::usePad();
        makeWindow();
    }
    void settle(double seconds = 1) {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 10);
        pf::testing::runFor(seconds);
    }
    // The list's download starts after a read of the cache on a background queue: waits
    // until `count` downloads were answered, then lets the screens settle.
    void waitForDownloads(std::size_t count) {
        pf::testing::runUntil([this, count] { return server_->requestsTo("message/list").size() >= count; }, 20);
        settle(2);
    }
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        nav_ = BaseNavigationController::initWithRootViewController(screen);
        window_->setRootViewController(nav_);
        pf::testing::runFor(1);
        return screen;
    }
    void picture(const std::string& name) {
        pf::testing::runFor(1);
        EXPECT_TRUE(ui::render(window_, pf::testing::outputDirectory() + "/messages-" + name + ".png", 1));
    }
    pf::testing::VirtualClockScope clock_;
    SandboxWorkScope sandboxWork_{server_};
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseNavigationController> nav_;
};

}  // namespace kvr::testing
