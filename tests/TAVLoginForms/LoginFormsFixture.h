#pragma once
// The sign-in forms against a loopback sandbox, on a phone-sized key window and the
// virtual clock: a stand-in of the sign-in hub is the root of the navigation stack the
// forms are pushed on, and records what they ask of it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"

namespace loginforms {

// Keeps the hub's class and name; its own screen is not built.
class HubStandIn : public kvr::LoginViewControllerFor_iPhone {
public:
    static std::shared_ptr<HubStandIn> create() { return ui::make<HubStandIn>(); }
    // None of the hub's own views: skip its loading and appearance steps.
    void viewDidLoad() override { kvr::BaseViewController::viewDidLoad(); }
    void viewWillAppear(bool animated) override { kvr::BaseViewController::viewWillAppear(animated); }
    void viewWillDisappear(bool animated) override { kvr::BaseViewController::viewWillDisappear(animated); }
    void autoLoginWithUserNamePassword(const std::string& account, const std::string& password) override {
        autoLogins.emplace_back(account, password);
    }
    void displayMessageAuthenticationLoginViewWithType(long type) override { smsPanels.push_back(type); }

    std::vector<std::pair<std::string, std::string>> autoLogins;
    std::vector<long> smsPanels;

protected:
    HubStandIn() = default;
};

class FormsWindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

template <class T>
std::shared_ptr<T> findSubview(const std::shared_ptr<ui::View>& root) {
    if (!root) return nullptr;
    if (auto hit = std::dynamic_pointer_cast<T>(root)) return hit;
    for (const auto& sub : root->subviews())
        if (auto hit = findSubview<T>(sub)) return hit;
    return nullptr;
}

template <class T>
std::shared_ptr<T> findInWindows() {
    for (const auto& w : ui::Application::shared().windows())
        if (auto hit = findSubview<T>(w)) return hit;
    return nullptr;
}

class FormsTest : public kvr::testing::SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        // The log encryption's key (restored with the rest of the settings).
        pf::Config::shared().setString("crypto.ecbTextKey", "k8FormKy");
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        pf::Device::setSystemVersion("10.3");
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<FormsWindowDelegate>();
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
        kvr::ScreenClassRegistry::registerClass("LoginViewControllerFor_iPhone", "BaseViewController");
        hub = HubStandIn::create();
        nav = kvr::BaseNavigationController::initWithRootViewController(hub);
        window->setRootViewController(nav);
        pf::testing::runFor(1);
    }
    void TearDown() override {
        pf::testing::resetTextInput();
        window->setRootViewController(nullptr);
        // Lets countdowns and toasts run out, so no timer outlives the test.
        pf::testing::runFor(61);
        kvr::ScreenClassRegistry::unregisterClass("LoginViewControllerFor_iPhone");
        SandboxClientFixture::TearDown();
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
    }

    void push(const std::shared_ptr<ui::ViewController>& screen) {
        nav->pushViewControllerAnimated(screen, false);
        pf::testing::runFor(1);
    }
    // Focuses the field as a finger would and types into it.
    void typeInto(ui::TextField& field, const std::string& text) {
        if (!focus(field)) return;
        pf::testing::typeText(text);
    }
    void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) { typeInto(*field, text); }
    void replaceText(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        if (!focus(*field)) return;
        for (std::size_t n = field->text().size(); n > 0 && !field->text().empty(); --n) pf::testing::deleteBackward();
        EXPECT_EQ(field->text(), "");
        pf::testing::typeText(text);
    }
    bool focus(ui::TextField& field) {
        if (!field.isFirstResponder()) pf::testing::tap(field);
        EXPECT_TRUE(field.isFirstResponder()) << field.placeholder();
        return field.isFirstResponder();
    }
    // The text of the toast or overlay shown on any window now ("" when none).
    static std::string shownToast() {
        for (const auto& w : ui::Application::shared().windows())
            if (auto hud = kvr::ProgressHUD::HUDForView(w))
                return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
        return "";
    }
    // Waits (real time) until the toast shows `text`.
    static bool toastAppears(const std::string& text) {
        return pf::testing::runUntil([&] { return shownToast() == text; }, 20);
    }
    std::size_t requests(const std::string& path) const { return server_->requestsTo(path).size(); }
    bool waitForRequests(const std::string& path, std::size_t count) {
        return pf::testing::runUntil([&] { return requests(path) >= count; }, 20);
    }
    // Lets the answers in flight arrive and their callbacks run.
    void settle() {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 20);
        pf::testing::runUntil([] { return false; }, 0.2);
    }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<FormsWindowDelegate> delegate;
    std::shared_ptr<HubStandIn> hub;
    std::shared_ptr<kvr::BaseNavigationController> nav;
};

}  // namespace loginforms
