#pragma once
// The message and feedback screens against an in-process sandbox, on a phone or pad window.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/BaseViewController/BaseNavigationController.h"
#include "Base/View/ProgressHUD.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/PublicView/KVRAlertView.h"

namespace kvr::testing {

class MessagesFixture : public SandboxClientFixture {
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
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->makeKeyAndVisible();
    }
    void usePhone() {
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        makeWindow();
    }
    void usePad() {
        ui::Screen::mainScreen().configureAsPad();
        ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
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
    // The text of the topmost toast, "" when none is up.
    static std::string toast() {
        const auto windows = ui::Application::shared().windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            std::vector<std::shared_ptr<ui::View>> stack = {*it};
            while (!stack.empty()) {
                auto v = stack.back();
                stack.pop_back();
                if (auto hud = ProgressHUD::HUDForView(v)) {
                    if (!hud->detailsLabelText().empty()) return hud->detailsLabelText();
                    if (!hud->labelText().empty()) return hud->labelText();
                }
                for (const auto& sub : v->subviews()) stack.push_back(sub);
            }
        }
        return "";
    }
    // The alert up now, or nullptr.
    static std::shared_ptr<KVRAlertView> shownAlert() {
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& sub : w->subviews())
                if (auto alert = std::dynamic_pointer_cast<KVRAlertView>(sub)) return alert;
        return nullptr;
    }
    static bool tapAlertButton(const std::string& title) {
        auto alert = shownAlert();
        if (!alert) return false;
        std::vector<std::shared_ptr<ui::Button>> buttons = alert->otherButtons();
        if (alert->btnCancel()) buttons.push_back(alert->btnCancel());
        for (const auto& b : buttons)
            if (b && b->titleForState(ui::ControlStateNormal).value_or("") == title) {
                b->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
                pf::testing::runFor(1);
                return true;
            }
        return false;
    }
    void picture(const std::string& name) {
        pf::testing::runFor(1);
        EXPECT_TRUE(ui::render(window_, pf::testing::outputDirectory() + "/messages-" + name + ".png", 1));
    }
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseNavigationController> nav_;
};

}  // namespace kvr::testing
