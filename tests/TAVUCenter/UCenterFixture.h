#pragma once
// The user-centre screens against an in-process sandbox: a signed-in student on a phone
// window, the screens registered by class name, and lookups of what a screen shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/BaseViewController/BaseNavigationController.h"
#include "Base/View/ProgressHUD.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/PublicView/KVRAlertView.h"

namespace kvr::testing {

class UCenterFixture : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Application::shared().reset();
        usePhone();
        KVRRoutes::registerAll();
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        pf::testing::runFor(5);
        clearOverlays();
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

    static void usePhone() {
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
    }
    static void usePad() {
        ui::Screen::mainScreen().configureAsPad();
        ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    }

    // The screen as the root of a navigation stack in the window, come to rest.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        nav_ = BaseNavigationController::initWithRootViewController(screen);
        window_->setRootViewController(nav_);
        pf::testing::runFor(1);
        return screen;
    }
    // Waits for the sandbox's replies to land.
    void settle(double seconds = 2) {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 10);
        pf::testing::runFor(seconds);
    }

    // Every label text under the view, shown or not, in tree order.
    static void collectTexts(const ui::View& view, std::vector<std::string>& out, bool shownOnly) {
        if (shownOnly && view.isHidden()) return;
        if (auto label = dynamic_cast<const ui::Label*>(&view))
            if (!label->text().empty()) out.push_back(label->text());
        for (const auto& sub : view.subviews()) collectTexts(*sub, out, shownOnly);
    }
    static std::vector<std::string> textsIn(const ui::View& view, bool shownOnly = true) {
        std::vector<std::string> out;
        collectTexts(view, out, shownOnly);
        return out;
    }
    static bool showsText(const ui::View& view, const std::string& text) {
        for (const auto& t : textsIn(view))
            if (t == text) return true;
        return false;
    }

    // The alert up now (the last one shown), or nullptr.
    static std::shared_ptr<KVRAlertView> shownAlert() {
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& sub : w->subviews())
                if (auto alert = std::dynamic_pointer_cast<KVRAlertView>(sub)) return alert;
        return nullptr;
    }
    // Taps the alert's button of that title; false when there is none.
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
    static void clearOverlays() {
        for (const auto& w : ui::Application::shared().windows()) {
            while (auto hud = ProgressHUD::HUDForView(w)) hud->removeFromSuperview();
            for (const auto& sub : w->subviews())
                if (std::dynamic_pointer_cast<KVRAlertView>(sub)) sub->removeFromSuperview();
        }
    }

    void picture(const std::string& name) {
        pf::testing::runFor(1);
        const std::string path = pf::testing::outputDirectory() + "/ucenter-" + name + ".png";
        EXPECT_TRUE(ui::render(window_, path, 1)) << path;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseNavigationController> nav_;
};

}  // namespace kvr::testing
