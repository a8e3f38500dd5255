#pragma once
// The booking screens against a loopback sandbox, on a phone-sized key window: a plain
// screen stands in for the course home at the root of the navigation stack the form is
// pushed on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

namespace booking {

class BookingWindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

class BookingTest : public kvr::testing::SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Application::shared().reset();
        useDevice(false);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<BookingWindowDelegate>();
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
        home = kvr::BaseViewController::create();
        nav = kvr::BaseNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        pf::testing::runFor(1);
    }
    void TearDown() override {
        pf::testing::resetTextInput();
        window->setRootViewController(nullptr);
        // Toasts and carousels run out, so no timer outlives the test.
        pf::testing::runFor(10);
        SandboxClientFixture::TearDown();
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
    }
    static void useDevice(bool pad) {
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
    }
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        nav->pushViewControllerAnimated(screen, false);
        pf::testing::runFor(1);
    }
    void replaceText(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        if (!field->isFirstResponder()) pf::testing::tap(*field);
        ASSERT_TRUE(field->isFirstResponder());
        while (!field->text().empty()) pf::testing::deleteBackward();
        pf::testing::typeText(text);
    }
    // The text of the toast shown now, on a window or in `view` ("" when none).
    static std::string shownToast(const std::shared_ptr<ui::View>& view = nullptr) {
        auto textOf = [](const std::shared_ptr<kvr::ProgressHUD>& hud) {
            return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
        };
        if (view)
            if (auto hud = kvr::ProgressHUD::HUDForView(view)) return textOf(hud);
        for (const auto& w : ui::Application::shared().windows())
            if (auto hud = kvr::ProgressHUD::HUDForView(w)) return textOf(hud);
        return "";
    }
    static bool toastAppears(const std::string& text, const std::shared_ptr<ui::View>& view = nullptr) {
        return pf::testing::runUntil([&] { return shownToast(view) == text; }, 20);
    }
    void settle() {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 20);
        pf::testing::runUntil([] { return false; }, 0.2);
    }
    std::size_t requests(const std::string& path) const { return server_->requestsTo(path).size(); }

    pf::testing::VirtualClockScope clock;
    // A pause on the clock also waits for the sandbox's answers to reach the screen: the
    // server's count of requests in flight drops before the client has handled the reply.
    kvr::testing::SandboxWorkScope sandboxWork_{server_};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BookingWindowDelegate> delegate;
    std::shared_ptr<kvr::BaseViewController> home;
    std::shared_ptr<kvr::BaseNavigationController> nav;
};

}  // namespace booking
