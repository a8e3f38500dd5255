#pragma once
// The user-centre screens against an in-process sandbox: a signed-in student on a phone
// window, the screens registered by class name, and lookups of what a screen shows.
// Timers and animations run on the virtual clock; a pause still waits for the sandbox's
// replies in flight.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "PublicUIClass/ScreenFixtureSupport.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr::testing {

class UCenterFixture : public SandboxClientFixture, protected ScreenFixtureSupport {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Application::shared().reset();
        usePhone();
        KVRRoutes::registerAll();
        window_ = showWhiteKeyWindow();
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

    pf::testing::VirtualClockScope clock_;
    SandboxWorkScope sandboxWork_{server_};
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseNavigationController> nav_;
};

}  // namespace kvr::testing
