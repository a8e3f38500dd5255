#pragma once
// A shown key window on the virtual clock, with the platform's device state reset, for the
// base screen tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace basetest {

// The application delegate of the tests: owns the window the sign-in screen is shown over.
class WindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        ui::Device::currentDevice().reset();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        pf::Device::setSystemVersion("10.3");
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<WindowDelegate>();
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        pf::testing::runFor(1);
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        ui::Device::currentDevice().reset();
        pf::Device::resetOverrides();
    }
    void show(const std::shared_ptr<ui::ViewController>& root) {
        window->setRootViewController(root);
        pf::testing::runFor(1);
    }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WindowDelegate> delegate;
};

}  // namespace basetest
